/*
 * Turns a place on an image into a colour of TextureSource. The pointer events and OnMove store a
 * world position and call _pick, which scales it to the texture, reads the pixel and raises Event.
 * OnPointerEnter has to come first, as _pick does nothing while the pointer is outside.
 */
#include "people/editor/presets/CustomColorPicker.h"

#include "platform/canvas/RectTransform.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

void CustomColorPicker::OnCreate() {
    _image = Get<canvas::Image>();
    if (!TextureSource || !_image) {
        Log::Error("Color Picker: Missing script objects. Please check all required objects.");
        if (!_image) Log::Error("Color Picker - Additional: The script is not assigned to the UI Image object!");
        // _pick checks for this, so a picker without its texture or image stays silent.
        SetEnabled(false);
        return;
    }
    _textureSize = {float(TextureSource->Width()), float(TextureSource->Height())};
}

void CustomColorPicker::OnPointerEnter(const canvas::PointerEvent&) {
    _inside = true;
}

void CustomColorPicker::OnPointerExit(const canvas::PointerEvent&) {
    _inside = false;
}

void CustomColorPicker::OnPointerDown(const canvas::PointerEvent& event) {
    _position = event.worldPosition;
    _pick();
}

void CustomColorPicker::OnPointerClick(const canvas::PointerEvent& event) {
    _position = event.worldPosition;
    _pick();
}

void CustomColorPicker::OnDrag(const canvas::PointerEvent& event) {
    _position = event.worldPosition;
    _pick();
    _showPointer();
}

void CustomColorPicker::OnMove(Vec2 move) {
    // The move is taken as a position, not as a step added to the last one.
    _position = {move.x, move.y, 0};
    _pick();
    _showPointer();
}

void CustomColorPicker::_showPointer() {
    if (ShowHidePointerOnDragDrop && Pointer) Pointer->SetActive(true);
}

void CustomColorPicker::_pick() {
    if (!IsEnabled() || !_inside || !TextureSource) return;
    if (Pointer) Pointer->SetPosition(_position);
    const Ref<canvas::RectTransform> rect = Get<canvas::RectTransform>();
    const Vec3 local = GetNode().PointToLocal(_position);
    const Vec2 size = rect ? rect->Size() : Vec2(1);
    if (size.x > 0 && size.y > 0) {
        // Scales from the rectangle to the texture: local x 50 in a width of 200, on a texture
        // 1024 wide, gives 256.
        const float x = local.x * _textureSize.x / size.x, y = local.y * _textureSize.y / size.y;
        // The far edge counts as inside, so 1024 is held to pixel 1023. Outside, Result keeps its
        // last colour and Event reports that.
        if (x >= 0 && x <= _textureSize.x && y >= 0 && y <= _textureSize.y)
            Result = TextureSource->GetPixel(std::min(int(x), int(_textureSize.x) - 1),
                                             std::min(int(y), int(_textureSize.y) - 1));
    }
    if (!IncludeAlphaChannel) Result.a = 1;
    Event(Result);
}

void CustomColorPicker::ListFields(Fields& fields) {
    ATRIUM_FIELDS(IncludeAlphaChannel, ShowHidePointerOnDragDrop);
}

}  // namespace atrium::editor
