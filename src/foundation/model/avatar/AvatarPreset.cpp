#include "foundation/model/avatar/AvatarPreset.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void AvatarPreset::ListFields(Fields& fields) {
    AvatarLook::ListFields(fields);
    ATRIUM_FIELDS(uid, previewUrl);
}

void AvatarUserClothImage::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, url, compressedUrl);
}

void AvatarPresets::ListFields(Fields& fields) {
    ATRIUM_FIELDS(randomIndex, clothImages, random, presets);
}

void AvatarIdentityData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, lastModified, previewUrl, identity_var_1);
}

void AvatarStyleData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, lastModified, previewUrl);
}

void AvatarData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uid, lastModified, previewUrl, name, gender, avatar_var_1);
}

void AvatarUser::ListFields(Fields& fields) {
    ATRIUM_FIELDS(clothImages);
}

void AvatarSetup::ListFields(Fields& fields) {
    ATRIUM_FIELDS(user, presets);
}

void AvatarApiPresetAbstract::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, gender, previewUrl);
}

void AvatarApiSetupResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(user, _default, presets);
}

void AvatarApiExportedIdentityData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(iat, exp, by, code, identity, previewUrl);
}

void AvatarApiRedeemIdentityData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(identity, user, code, setAsCurrent);
}

void AvatarApiUserMediaNode::ListFields(Fields& fields) {
    ATRIUM_FIELDS(user, cloth, hasImage, hasCompressedImage, imageUrl, compressedImageUrl);
}

void BlendShapeConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(config, eyeBrowBlendShapes, blendshapes);
}

}  // namespace atrium::model
