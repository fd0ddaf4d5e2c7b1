#pragma once

#include <string>
#include <string_view>

#include "foundation/model/Record.h"
#include "platform/base/EnumNames.h"

namespace atrium::model {

/// Flags, in rising order of rank.
enum class UserRoleEnum {
    all = -1,
    none = 0,
    guest = 2,
    user = 4,
    host = 8,
    admin = 16,
    owner = 32,
    billinguser = 64,
    support = 128,
    superadmin = 256
};
ATRIUM_ENUM_NAMES(UserRoleEnum, none, guest, user, host, admin, owner, billinguser, support, superadmin, all)

constexpr UserRoleEnum operator|(UserRoleEnum a, UserRoleEnum b) {
    return UserRoleEnum(int(a) | int(b));
}

constexpr bool HasAnyRole(UserRoleEnum roles, UserRoleEnum wanted) {
    return (int(roles) & int(wanted)) != 0;
}

struct UserRole {
    std::string name, color, backgroundColor;
    void ListFields(Fields& fields);

    /// The flag of that name, blanks and case aside; `none` when there is none.
    UserRoleEnum GetRole() const;
};

/// The back end's table of roles and their label colours.
struct UserRoles {
    UserRole superadmin, support, billinguser, owner, admin, host, user, guest;
    void ListFields(Fields& fields);

    /// In any case. An unknown name is a guest.
    const UserRole& GetRole(std::string_view roleName) const;
};

}  // namespace atrium::model
