#pragma once

namespace atrium::avatar_api::AvatarApiRoutes {

inline constexpr const char* AuthLogin = "/auth/login";
inline constexpr const char* AvatarSetup = "/avatar/setup";
inline constexpr const char* AvatarConfigUiSettings = "/avatar/config/ui-settings";
inline constexpr const char* AvatarPreset = "/avatar/presets";
inline constexpr const char* AvatarCurrent = "/avatar/current";
inline constexpr const char* AvatarIdentity = "/avatar/identities";
inline constexpr const char* AvatarIdentityStyle = "/avatar/identities/styles";
inline constexpr const char* AvatarIdentityLatest = "/avatar/identities/latest";
inline constexpr const char* AvatarIdentityTransfer = "/avatar/identities/transfer";
inline constexpr const char* AvatarMediaUser = "/avatar/media/user";
inline constexpr const char* AvatarLists = "/lists";
inline constexpr const char* AvatarProducts = "/lists/products";
inline constexpr const char* AvatarProductsById = "/lists/products/id";
inline constexpr const char* AvatarProductsByCategory = "/lists/products/category";
inline constexpr const char* AvatarProductsSearch = "/lists/products/search";
inline constexpr const char* AvatarUserLists = "/lists/user";

}  // namespace atrium::avatar_api::AvatarApiRoutes
