#pragma once

#include <cstdint>

// What the clients of a room say to each other. Every code and key stands here, so that none is used twice.
namespace atrium::model {

/// Codes of room events. Those from 200 up are the room service's own.
namespace PhotonEvents {
/// {actor number, view id of the avatar}: to the others on joining, and to each newcomer.
inline constexpr uint8_t InstantiateVrAvatarEventCode = 1;
/// {`SystemCommandEnum`, its arguments...}, always reliable.
inline constexpr uint8_t AppSystemCommands = 5;
inline constexpr uint8_t photonParentUpdate = 151;
inline constexpr uint8_t photonArrayParentUpdate = 152;
inline constexpr uint8_t photonPaintStrokeUpdate = 161;
inline constexpr uint8_t photonMultipleLinesUpdate = 162;
inline constexpr uint8_t photonArrayLineUpdate = 163;
inline constexpr uint8_t photonNetworkLineUpdate = 164;
/// A `SpawnInfo` in its event form, to the master.
inline constexpr uint8_t DynamicToolInstantiate = 181;
inline constexpr uint8_t StaticToolInstantiate = 182;
inline constexpr uint8_t DeleteObject = 183;
inline constexpr uint8_t ReservePhotonId = 184;
inline constexpr uint8_t AlignmentUpdate = 185;
inline constexpr uint8_t SpacegridConfigUpdate = 186;
/// A synced number from its owner, and the request for it.
inline constexpr uint8_t SendUpdate = 187;
inline constexpr uint8_t RequestUpdate = 188;
/// To the master, and from it.
inline constexpr uint8_t TimerCommand = 189;
inline constexpr uint8_t TimerState = 190;
/// {voice id, sequence, voice rooms, compressed frame}: unreliable, in the interest group of each room.
inline constexpr uint8_t VoiceFrame = 191;
/// One message of a shared web view's pictures (`media::WebViewFrameChunk`), as bytes, to the others.
inline constexpr uint8_t WebViewFrameChunk = 192;
inline constexpr uint8_t DissonancePlayerMuteState = 197;
/// Reserved.
inline constexpr uint8_t DissonanceSetPlayerName = 198;
inline constexpr uint8_t VRTK_SummonPlayersEvent = 199;
}  // namespace PhotonEvents

namespace PhotonCustomTypeCodes {
inline constexpr uint8_t VrLineTypeCode = 65;
inline constexpr uint8_t AlignmentCoordinateTypeCode = 66;
}  // namespace PhotonCustomTypeCodes

/// The first element of a system command. A receiver ignores those it does not handle.
enum class SystemCommandEnum {
    ForceDisconnectAll = 3,      ///< to all
    ForceReconnectAll = 4,       ///< reserved
    SetMasterClient = 8,         ///< {8, actor number}, to the master
    MasterClientHeartbeat = 12,  ///< reserved
    JoinNewWorkspace = 21,       ///< {21, workspace id, true, actor numbers, position or null, Euler angles or null}
    JoinWormhole = 31,           ///< to the travellers
};

namespace room_key {
inline constexpr const char* kSessionId = "SID";            ///< double: UTC milliseconds at creation
inline constexpr const char* kSessionStart = "STM";         ///< double: UTC milliseconds
inline constexpr const char* kSecondaryMaster = "SMCL";     ///< byte: an actor number, or 0
inline constexpr const char* kEnvironment = "env";          ///< text: the branch; the only key listed in the lobby
inline constexpr const char* kTimeout = "TMOUT";            ///< double: the session's end, if it has one
inline constexpr const char* kSlideshow = "sldshw";         ///< bool
inline constexpr const char* kSlideshowActor = "sldshwId";  ///< int: who wrote the change
inline constexpr const char* kSlideshowUrl = "sldshwUrl";   ///< text
inline constexpr const char* kSongIndex = "SINDX";          ///< int
inline constexpr const char* kKeptTools = "keptTools";      ///< text: saved tools that were not restored, as JSON
inline constexpr const char* kToolsUnread = "toolsUnread";  ///< bool: the saved tools could not be downloaded
inline constexpr const char* kLinesUnread = "linesUnread";  ///< bool: nor the saved lines
/// A web stream has a bool under its id, and an int under its id and this.
inline constexpr const char* kStreamSenderSuffix = "Send";
}  // namespace room_key

namespace player_key {
inline constexpr const char* kUserId = "uuuid";             ///< text
inline constexpr const char* kRole = "role";                ///< text
inline constexpr const char* kServer = "SRV";               ///< bool, always false
inline constexpr const char* kDesktop = "PC";               ///< bool
inline constexpr const char* kHeartbeat = "UPD";            ///< int: server time in milliseconds
inline constexpr const char* kPing = "PNG";                 ///< int: milliseconds
inline constexpr const char* kStatistics = "PST";           ///< array
inline constexpr const char* kAvatarLook = "cfg";           ///< text: JSON
inline constexpr const char* kVoiceId = "UID";              ///< text
inline constexpr const char* kSpeakTime = "SPKT";           ///< int: seconds
inline constexpr const char* kOwnerName = "ONA";            ///< text; only read
inline constexpr const char* kOwnerId = "OID";              ///< text; only read
inline constexpr const char* kPlayerColor = "PlayerColor";  ///< float; for join tests
}  // namespace player_key

/// The remote calls of the room's own mechanics. Each tool names its own.
namespace remote_call {
inline constexpr const char* kToolIdentity = "_syncToolInstanceData";  ///< the identity as JSON
inline constexpr const char* kPlayerName = "UpdatePlayerName";         ///< view id, name
inline constexpr const char* kTransformInit = "_syncInit";
inline constexpr const char* kRigidBodyInit = "_syncRigidInit";
inline constexpr const char* kAssetToggleState = "_updateAssetToggleState";
inline constexpr const char* kRequestAssetToggleState = "_requestAssetToggleState";
inline constexpr const char* kParent = "Receive_Parent";
/// Followed by the name of a debug action.
inline constexpr const char* kDebugPrefix = "_rpc_";
}  // namespace remote_call

}  // namespace atrium::model
