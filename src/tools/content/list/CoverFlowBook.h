#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::media {
class ImageDisplay;
}

namespace atrium::content {

/// The covers around a list. Closed, only the front cover with its title shows; open, the elements do. It closes for
/// everybody when nobody has used it for a minute.
class CoverFlowBook : public scene::Component {
public:
    static constexpr float kIdleSeconds = 60;

    /// What shows only while it is open.
    Ref<scene::Node> pages;
    /// The two covers, which swing apart as it opens.
    Ref<scene::Node> pageFront, pageBack;
    Ref<media::ImageDisplay> displayFront, displayBack;
    Ref<graphics::TextRenderer> textBlock, typeBlock;
    float _moveDuration = 0.6f, _rotateDuration = 0.4f;
    Event<> OnBeginOpen, OnOpen, OnBeginClose, OnClosed;

    bool IsOpen() const { return _isOpen; }
    /// Its texts and covers; an empty front cover shows no pictures.
    void Init(bool isOpen, const std::string& title, const std::string& description, const std::string& imageCoverFront,
              const std::string& imageCoverBack, const std::string& type, const std::string& source, int timeStamp);
    void Open(bool instant, float position);
    void Close(bool instant);
    /// Keeps it open.
    void MarkUsed();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _checkIdle();
    void _swing(bool open, bool instant);

    bool _isOpen = false;
    double _lastUse = 0;
};

}  // namespace atrium::content
