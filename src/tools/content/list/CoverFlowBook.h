#pragma once

#include "platform/scene/Component.h"

namespace atrium::content {

/// The covers around a list. Closed, only the front cover with its title shows; open, the elements do. It closes for
/// everybody when nobody has used it for a minute.
class CoverFlowBook : public scene::Component {
public:
    static constexpr float kIdleSeconds = 60;

    /// What shows only while it is open.
    Ref<scene::Node> pages;
    Event<> OnBeginOpen, OnOpen, OnBeginClose, OnClosed;

    bool IsOpen() const { return _isOpen; }
    void Open(bool instant, float position);
    void Close(bool instant);
    /// Keeps it open.
    void MarkUsed();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(pages); }

private:
    void OnCreate() override;
    void _checkIdle();

    bool _isOpen = false;
    double _lastUse = 0;
};

}  // namespace atrium::content
