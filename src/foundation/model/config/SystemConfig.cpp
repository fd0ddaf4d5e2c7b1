#include "foundation/model/config/SystemConfig.h"

#include "platform/base/Fields.h"

namespace atrium::model {

void VersionControl::ListFields(Fields& fields) {
    ATRIUM_FIELDS(MinimumVersion);
}

void RegionObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(region, nameserver, protocol, voice);
}

void ApiServerConfigObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(host, port);
}

void ApiLogServerConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(primary, secondary);
}

void TrialMessageObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(enabled, loginPin, deviceHash, workspace, maxUsers, language, title, description, ageRestriction);
}

}  // namespace atrium::model
