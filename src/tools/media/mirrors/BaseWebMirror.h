#pragma once

#include "platform/scene/Component.h"
#include "tools/media/DisplayControls.h"

namespace atrium::browser {
class PointerDetector;
class WebSurface;
struct SurfacePointer;
}  // namespace atrium::browser
namespace atrium::graphics {
class Renderer;
}

namespace atrium::media {

/// A screen's face that shows the page of a browser panel elsewhere in the room, without a browser of its own, and
/// lends the panel its detector while a pointer moves on it. Its media node's path begins with the networked view id
/// of the panel's object.
class BaseWebMirror : public scene::Component, public IDisplay {
public:
    static constexpr float kPollSeconds = 0.2f;
    static constexpr int kPolls = 50;

    /// Found among its children when empty.
    Ref<browser::PointerDetector> inputDetector;
    Ref<scene::Component> touchInput;
    /// Its screen.
    Ref<graphics::Renderer> target;
    /// The source's own.
    Ref<browser::PointerDetector> originalDetector;
    /// The source.
    Ref<browser::WebSurface> Prefab;
    /// The source is worked from the mirror now.
    bool cloneActive = false;

    void Init(std::shared_ptr<model::MediaNode> mediaNode) override;
    void Show() override;
    void Hide() override;
    void SetSize(Vec2) override {}
    /// The initialisation's run.
    const Task<>& Binding() const { return _binding; }

    void ListFields(Fields& fields) override;

protected:
    virtual void _toggleInput(bool on);
    Task<> _bind(std::shared_ptr<model::MediaNode> mediaNode);

    Task<> _binding;

private:
    void _onPointerExited(const browser::SurfacePointer& pointer);
    void _onPointerMoved(const browser::SurfacePointer& pointer);
};

}  // namespace atrium::media
