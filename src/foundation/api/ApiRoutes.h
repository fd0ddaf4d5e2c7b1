#pragma once

namespace atrium::api {

/// Every path of the back end's API, relative to its base address.
namespace ApiRoutes {

// Login and user.
inline constexpr const char* AuthToken = "/app/auth";
inline constexpr const char* AuthValidate = "/app/auth/validate";
inline constexpr const char* AuthInviteAccept = "/app/invitation/accept";
inline constexpr const char* AuthInviteReject = "/app/invitation/reject";
inline constexpr const char* UserAvatar = "/app/user/avatar";
inline constexpr const char* ServerTime = "/datetime";

// System.
inline constexpr const char* System = "/app/system";
inline constexpr const char* SystemVersion = "/app/system/version";
inline constexpr const char* SystemLogging = "/app/system/logging";
inline constexpr const char* SystemStatus = "/app/system/status";
inline constexpr const char* SystemTrial = "/app/system/trial";
inline constexpr const char* SystemCity = "/app/system/city";
inline constexpr const char* SystemNetworkConfig = "/app/system/network-config";

// Legal documents.
inline constexpr const char* LegalsStartup = "/app/legal/startup";
inline constexpr const char* SaveAppLegal = "/app/legal/confirm";
inline constexpr const char* GetWorkspaceLegal = "/app/legal/workspace/get";
inline constexpr const char* SaveWorkspaceLegal = "/app/legal/workspace/confirm";

// Workspaces.
inline constexpr const char* WorkspaceListing = "/app/data";
inline constexpr const char* WorkspaceRoot = "/app/workspace";

// What follows the root and a workspace's id.
inline constexpr const char* WorkspaceAccessValidation = "/access/check";
inline constexpr const char* WormholeAccessValidation = "/access/check/portal";
inline constexpr const char* WorkspaceSessionState = "/session/state";
inline constexpr const char* WorkspaceData = "/data";
inline constexpr const char* WorkspaceDataConfig = "/data/config";
inline constexpr const char* WorkspaceDataConfigUserImages = "/data/config+user+images+quality";
inline constexpr const char* WorkspaceDataPortal = "/portal-data";
inline constexpr const char* WorkspaceDataConfigRefresh = "/data/config/refresh";
inline constexpr const char* WorkspaceSaveStateTools = "/savestate/tools";
inline constexpr const char* WorkspaceSaveStateBookmarks = "/savestate/bookmarks";
inline constexpr const char* WorkspaceSaveStateLines = "/savestate/lines";
inline constexpr const char* WorkspaceSaveStateToolConfig = "/savestate/toolconfig";
inline constexpr const char* WorkspaceImagesGet = "/images/get";
inline constexpr const char* WorkspaceVideosGet = "/videos/get";
inline constexpr const char* WorkspacePhotosGet = "/screenshots/get";
inline constexpr const char* WorkspacePhotosUpload = "/screenshot/upload";
inline constexpr const char* WorkspaceBrowserStreamUpload = "/browser/stream";
inline constexpr const char* WorkspaceSlideshowGet = "/slideshow/get";
inline constexpr const char* WorkspaceSlideshowsGet = "/slideshows/get";
inline constexpr const char* WorkspaceSlideshowsView = "/view/slideshows";

// Storage.
inline constexpr const char* StorageScreenshots = "/storage/screenshots";
inline constexpr const char* StorageImage = "/app/storage/image";
inline constexpr const char* StorageUpload = "/app/storage/upload";

// The 3D catalogue.
inline constexpr const char* ThreeDGroupsSymbols = "/app/threed/groups/symbols";
inline constexpr const char* ThreeDGroupsModels = "/app/threed/groups/models";
inline constexpr const char* ThreeDGroupsLocations = "/app/threed/groups/locations";
inline constexpr const char* ThreeDGroupsScenes = "/app/threed/groups/scenes";
inline constexpr const char* ThreeDGroupsLocationAddons = "/app/threed/groups/locationaddons";
inline constexpr const char* ThreeDGroupsPaintings = "/app/threed/groups/paintings";
inline constexpr const char* ThreeDGroupsSnaps = "/app/threed/groups/snaps";
inline constexpr const char* ThreeDQueryItems = "/app/threed/items";
inline constexpr const char* ThreeDDependencyDirectories = "/app/threed/dependencies/directories";

// Tools and media.
inline constexpr const char* WorkspaceToolsBloxAll = "/app/blox/groups";
inline constexpr const char* WorkspaceToolsMusicStationPlaylist = "/app/tools/musicstation/playlist";
inline constexpr const char* WorkspaceToolsDisplayPresets = "/app/tools/display/presets";
inline constexpr const char* WorkspaceToolsBillboards = "/app/tools/billboards";
inline constexpr const char* MediaNodeSearch = "/app/media/search";

// Wormholes.
inline constexpr const char* WormholesGet = "/app/wormholes/portal/get";
inline constexpr const char* WormholesCreate = "/app/wormholes/portal/create";
inline constexpr const char* WormholesUpdate = "/app/wormholes/portal/update";
inline constexpr const char* WormholesPortImageUpload = "/app/wormholes/portal/upload";
inline constexpr const char* WormholesDelete = "/app/wormholes/portal/delete";

}  // namespace ApiRoutes

}  // namespace atrium::api
