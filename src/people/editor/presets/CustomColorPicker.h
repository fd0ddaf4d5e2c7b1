/*
 * Offers the chosen colour in two ways: Event pushes it at each pick, and Result keeps it for
 * PUBLIC_GetColor. The hover handlers decide whether a press, drag or move may pick at all.
 */
#pragma once

#include "platform/canvas/Image.h"
#include "platform/canvas/PointerEvents.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

/// Picks the colour of a texture shown in the interface, under the pointer.
class CustomColorPicker : public scene::Component,
                          public canvas::IHoverHandler,
                          public canvas::IPressHandler,
                          public canvas::IDragHandler {
public:
    // Has to be set before OnCreate, which disables the component without it.
    std::shared_ptr<graphics::Texture> TextureSource;
    Ref<scene::Node> Pointer;
    // White until the first pick.
    Color Result = kWhite;
    // When false, a pick sets alpha to 1 whatever the texture holds.
    bool IncludeAlphaChannel = false;
    atrium::Event<Color> Event;
    // When true, a drag or a move also activates Pointer.
    bool ShowHidePointerOnDragDrop = false;

    Color PUBLIC_GetColor() const { return Result; }
    /// A navigation move, as a vector in the image's plane.
    void OnMove(Vec2 move);

    void OnPointerEnter(const canvas::PointerEvent& event) override;
    void OnPointerExit(const canvas::PointerEvent& event) override;
    void OnPointerDown(const canvas::PointerEvent& event) override;
    void OnPointerClick(const canvas::PointerEvent& event) override;
    void OnDrag(const canvas::PointerEvent& event) override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _pick();
    void _showPointer();

    Vec3 _position{};
    bool _inside = false;
    Ref<canvas::Image> _image;
    Vec2 _textureSize{};
};

}  // namespace atrium::editor
