/*
 * Lists the serialized fields of accounts, their users and credentials, and finds a user's name by
 * id.
 */
#include "foundation/model/user/UserObject.h"

#include <algorithm>

#include "platform/base/Fields.h"

namespace atrium::model {

std::string AccountObject::GetName(std::string_view userId) const {
    // A linear search that compares `user`, the id; with duplicate ids the first entry gives the
    // name.
    const auto found = std::ranges::find(idmappings, userId, &UserObject::user);
    return found == idmappings.end() ? "" : found->name;
}

void UserObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(user, name, role, avatarConfig);
}

void CredentialObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(username, password);
}

void AccountObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(company, room, videodisplay, videodisplayposter, presentation, credentials, idmappings);
}

}  // namespace atrium::model
