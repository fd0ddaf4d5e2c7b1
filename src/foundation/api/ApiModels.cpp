#include "foundation/api/ApiModels.h"

#include "platform/base/Fields.h"

namespace atrium::api {

void ApiTokenRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(devicecookie, pin, deviceType);
}

void ApiInviteAcceptRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(devicecookie, code, deviceType);
}

void ApiInviteRejectRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(code);
}

void ApiUserAvatarRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(avatar);
}

void ApiWorkspaceDataRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(includeWhitelistData);
}

void ApiThreeDRequestContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, includeItems);
}

void ApiThreeDItemsQueryContent::ListFields(Fields& fields) {
    ATRIUM_FIELDS(id, items);
}

void ApiServerTimeResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(time, date, dayShort, day, month, isLeapYear, timezone);
}

void ApiTokenResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(token, tokenData);
}

void ApiTokenData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(iat, exp, iss, uuuid, unick);
}

void ApiThreeDItemsQueryApiResponseData::ListFields(Fields& fields) {
    ATRIUM_FIELDS(items);
}

void MediaResponse::ListFields(Fields& fields) {
    ATRIUM_FIELDS(option, workspace, user, ImageNodes, VideoNodes);
}

void BloxResponse::ListFields(Fields& fields) {
    ATRIUM_FIELDS(groups);
}

}  // namespace atrium::api
