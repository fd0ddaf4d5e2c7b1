/*
 * Turns role names into flags or into entries of the role table, and lists the serialized fields
 * of both types.
 */
#include "foundation/model/user/UserRole.h"

#include "platform/base/Fields.h"
#include "platform/base/Text.h"

namespace atrium::model {

UserRoleEnum UserRole::GetRole() const {
    // The enumerators are lower case without blanks, so "Billing User" has to become "billinguser"
    // before it can match.
    return ParseEnum<UserRoleEnum>(ToLower(Replace(name, " ", ""))).value_or(UserRoleEnum::none);
}

const UserRole& UserRoles::GetRole(std::string_view roleName) const {
    // `none` and `all` have no entry in the table and end up as `guest` through the default. The
    // result refers into this table and must not outlive it.
    switch (ParseEnum<UserRoleEnum>(ToLower(roleName)).value_or(UserRoleEnum::guest)) {
        case UserRoleEnum::superadmin: return superadmin;
        case UserRoleEnum::support: return support;
        case UserRoleEnum::billinguser: return billinguser;
        case UserRoleEnum::owner: return owner;
        case UserRoleEnum::admin: return admin;
        case UserRoleEnum::host: return host;
        case UserRoleEnum::user: return user;
        default: return guest;
    }
}

void UserRole::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, color, backgroundColor);
}

void UserRoles::ListFields(Fields& fields) {
    ATRIUM_FIELDS(superadmin, support, billinguser, owner, admin, host, user, guest);
}

}  // namespace atrium::model
