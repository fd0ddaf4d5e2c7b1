#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/user/AvatarLook.h"
#include "platform/base/Value.h"

// What the avatar back end stores for a user, and the ready-made looks it offers.
namespace atrium::model {

/// A saved look: the user's current one, an identity, a style, or a ready-made one.
struct AvatarPreset : AvatarLook {
    std::string uid;
    /// Storage path of the preview picture.
    std::string previewUrl;
    void ListFields(Fields& fields);
};

/// A motive (a print for the cloth) that a user uploaded or the presets offer.
struct AvatarUserClothImage {
    std::string uid, url, compressedUrl;
    void ListFields(Fields& fields);
};

struct AvatarPresets {
    int32_t randomIndex = 0;
    std::vector<AvatarUserClothImage> clothImages;
    std::optional<AvatarPreset> random;
    std::vector<AvatarPreset> presets;
    void ListFields(Fields& fields);
};

struct AvatarIdentityData {
    std::string uid;
    int64_t lastModified = 0;
    std::string previewUrl, identity_var_1;
    void ListFields(Fields& fields);
};

struct AvatarStyleData {
    std::string uid;
    int64_t lastModified = 0;
    std::string previewUrl;
    void ListFields(Fields& fields);
};

struct AvatarData {
    std::string uid;
    int64_t lastModified = 0;
    std::string previewUrl, name, gender, avatar_var_1;
    void ListFields(Fields& fields);
};

struct AvatarUser {
    std::vector<AvatarUserClothImage> clothImages;
    void ListFields(Fields& fields);
};

struct AvatarSetup {
    std::optional<AvatarUser> user;
    std::vector<AvatarPreset> presets;
    void ListFields(Fields& fields);
};

struct AvatarApiPresetAbstract {
    std::string name, gender, previewUrl;
    void ListFields(Fields& fields);
};

struct AvatarApiSetupResponseData {
    std::optional<AvatarUser> user;
    std::optional<AvatarApiPresetAbstract> _default;
    std::vector<AvatarApiPresetAbstract> presets;
    void ListFields(Fields& fields);
};

struct AvatarApiExportedIdentityData {
    int64_t iat = 0, exp = 0;
    std::string by, code, identity, previewUrl;
    void ListFields(Fields& fields);
};

struct AvatarApiRedeemIdentityData {
    std::string identity, user, code;
    bool setAsCurrent = false;
    void ListFields(Fields& fields);
};

/// Where a user's cloth motive is stored.
struct AvatarApiUserMediaNode {
    std::string user, cloth;
    bool hasImage = false, hasCompressedImage = false;
    std::string imageUrl;
    Value compressedImageUrl;
    void ListFields(Fields& fields);
};

/// The avatar editor's face sliders; carried from the back end to the editor untouched.
struct BlendShapeConfig {
    Value config;
    std::vector<std::string> eyeBrowBlendShapes;
    std::vector<Value> blendshapes;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
