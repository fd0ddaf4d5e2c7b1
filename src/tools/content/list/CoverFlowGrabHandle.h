#pragma once

#include "platform/scene/Component.h"

namespace atrium::graphics {
class Renderer;
}
namespace atrium::physics {
class Collider;
}
namespace atrium::toolkit {
class Interactable;
struct Interaction;
}  // namespace atrium::toolkit

namespace atrium::content {

class CoverFlowBook;
class CoverFlowList;
class CoverFlowSync;

/// A small bar below an open list, by which its owner carries it. It shows while the book is open, and always for a
/// list without a book.
class CoverFlowGrabHandle : public scene::Component {
public:
    /// Along the list's up and forward.
    static constexpr float YOffset = 0.2075f, ZOffset = 0.0075f;

    Ref<physics::Collider> colliderHandle, colliderBook;
    Ref<graphics::Renderer> rendererHandle;

    CoverFlowGrabHandle& Init(CoverFlowList& list);
    void ToggleHandle(bool state);
    void ToggleBook(bool state);
    bool IsGrabbed() const { return _isGrabbed; }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(colliderHandle, colliderBook, rendererHandle); }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void _place();
    void _onGrabbed(const toolkit::Interaction& interaction);
    void _onReleased(const toolkit::Interaction& interaction);
    void _onBeginOpen();
    void _onClosed();

    Ref<toolkit::Interactable> _io;
    bool _isGrabbed = false;
    Ref<CoverFlowList> _coverFlowList;
    Ref<scene::Node> _coverFlowTransform;
    Ref<CoverFlowBook> _coverFlowBook;
    Ref<CoverFlowSync> _coverFlowSync;
};

}  // namespace atrium::content
