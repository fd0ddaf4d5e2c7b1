/*
 * Lists the serialized fields of the user's stored avatar settings.
 */
#include "foundation/model/user/UserAvatarConfig.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void AvatarConfigBase::ListFields(Fields& fields) {
    ATRIUM_FIELDS(hideFlags, version);
}

void UserAvatarConfig::ListFields(Fields& fields) {
    // Called by name because this function hides the base's; otherwise `hideFlags` and `version`
    // would be lost.
    AvatarConfigBase::ListFields(fields);
    ATRIUM_FIELDS(currentLook, currentAvatarIdentity, currentAvatarStyle, identities, styles);
}

void ApiUserAvatarObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(oculus, avatar);
}

}  // namespace atrium::model
