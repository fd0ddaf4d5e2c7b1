#include "foundation/api/ApiTypes.h"

#include "platform/base/Fields.h"

namespace atrium::api {

void ApiUserAvatarResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(uuid, avatar);
}

void ApiThreeDApiResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(which, groups);
}

}  // namespace atrium::api
