/*
 * Turns a slider's number into float properties of the avatar's skin material and, for a beard
 * region, a switch on the style handler, and reads it back from there, so without them a write is
 * dropped and a read gives 0.
 */
#include "people/editor/faceui/FaceUiValueParser.h"

#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"

namespace atrium::editor {

namespace {
graphics::Material* Skin() {
    const Ref<ShaderHandler>& shaders = ShaderHandler::Instance();
    return shaders && shaders->avatarMaterial ? shaders->avatarMaterial.get() : nullptr;
}
}  // namespace

void FaceUiMakeUpParser::SetValue(float value) {
    if (graphics::Material* skin = Skin()) skin->SetFloat(_skinIntensityProperty, value);
}

float FaceUiMakeUpParser::GetValue() const {
    const graphics::Material* skin = Skin();
    return skin ? skin->GetFloat(_skinIntensityProperty) : 0;
}

void FaceUiBeardParser::SetValue(float value) {
    if (graphics::Material* skin = Skin()) {
        // One switch serves all beard regions, so lowering this region leaves it at 1 for the
        // others.
        if (value > kStubbleAbove) skin->SetFloat(kFacialHair, 1);
        skin->SetFloat(_skinMaterialProperty, value > kStubbleAbove ? 1.f : 0.f);
    }
    if (const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance())
        styles->BeardButtonClicked(_beardMaterialProperty, value > kBeardAbove);
}

float FaceUiBeardParser::GetValue() const {
    const Ref<StyleObjectHandler>& styles = StyleObjectHandler::Instance();
    if (styles && styles->GetBeardButtonClicked(_beardMaterialProperty)) return 1;
    const graphics::Material* skin = Skin();
    // 0.4 lies between the two thresholds, so writing it back gives stubble without the 3D part
    // again.
    return skin && skin->GetFloat(_skinMaterialProperty) > 0 ? 0.4f : 0;
}

}  // namespace atrium::editor
