/*
 * Names the serialized fields of each part of a look, from a single shader value up to the whole
 * `AvatarLook`. Every `ListFields` passes its members to the `Fields` it is given, and since the
 * member names are the JSON keys, renaming a member here changes the stored format.
 */
#include "foundation/model/user/AvatarLook.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void Shape::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, v);
}

void ShaderColorElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, c);
}

void ShaderFloatElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, f);
}

void ShaderTextureElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, f);
}

void BeardBoolElement::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, b);
}

void ShaderElements::ListFields(Fields& fields) {
    // The switches in `shaderBoolElements` are `ShaderFloatElement`s, so they are listed as `n`
    // and `f`, not as a bool.
    ATRIUM_FIELDS(shaderColorElements, shaderFloatElements, shaderBoolElements, shaderTextureElements);
}

void Accessory::ListFields(Fields& fields) {
    ATRIUM_FIELDS(n, modelName, styleUid, packageUid, virtualGood);
}

void HairElements::ListFields(Fields& fields) {
    // `ListFields` is not virtual and this one hides the base's, so without this call the
    // accessory's own fields would be missing.
    Accessory::ListFields(fields);
    ATRIUM_FIELDS(hairString, shaderElements, shaderSkinElements);
}

void Hat::ListFields(Fields& fields) {
    Accessory::ListFields(fields);
    ATRIUM_FIELDS(texture);
}

void Cloth::ListFields(Fields& fields) {
    Accessory::ListFields(fields);
    ATRIUM_FIELDS(motive, shaderElements);
}

void BeardElements::ListFields(Fields& fields) {
    ATRIUM_FIELDS(beardBoolElements, beardShaderElements);
}

void AccessoriesList::ListFields(Fields& fields) {
    ATRIUM_FIELDS(hat, shade);
}

void Head::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shapes, shaderElements, hairElements, beardElements, accessoriesList);
}

void Body::ListFields(Fields& fields) {
    ATRIUM_FIELDS(shapes, shaderColorElements, cloth);
}

void AvatarLook::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, title, gender, editorVersion, lastModified, head, body, keyColor);
}

}  // namespace atrium::model
