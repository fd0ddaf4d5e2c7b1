/*
 * Packs a screen's state into flat fields that travel as JSON, and unpacks it again. Media and
 * display configuration sit inside the state as JSON texts of their own, so a sent state is
 * encoded twice: each part into its string, then the whole record around it. Reading is lazy:
 * `FromJson` restores the outer record, and a nested text is parsed anew at each call of `Media`
 * or `GetDisplayConfiguration`. A `ValueError` raised while reading ends here as an empty result.
 */
#include "tools/display/sync/DisplaySyncState.h"

#include "foundation/model/media/MediaNode.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace atrium::display {

using model::MediaType;

WireMedia ToWire(const std::shared_ptr<model::MediaNode>& media) {
    if (!media) return {};
    // Screens write a node with every text there, an unset one as "": the null that the back end's records take
    // for an unset text is theirs alone.
    Value node = ToValue(*media);
    // The loop covers the node's top-level entries; a null deeper inside a nested value stays
    // null.
    for (auto& [key, field] : node.EditMap()) {
        if (field.IsNull()) field = Value(std::string());
    }
    return {WriteJson(node), int(media->MediaType)};
}

// The type picks the class to build and is not written into the node. Its number is cast
// unchecked, so one outside the cases below lands in `default` and gives null.
std::shared_ptr<model::MediaNode> FromWire(const std::string& json, int type, std::string_view source) {
    if (json.empty()) return nullptr;
    try {
        switch (MediaType(type)) {
            case MediaType::Image: return std::make_shared<model::ImageNode>(atrium::FromJson<model::ImageNode>(json));
            case MediaType::Video: return std::make_shared<model::VideoNode>(atrium::FromJson<model::VideoNode>(json));
            case MediaType::Web:
            case MediaType::WebStream:
            case MediaType::WebClone: return std::make_shared<model::WebNode>(atrium::FromJson<model::WebNode>(json));
            default:
                if (source == "DisplaySyncState") {
                    Log::Warning("[DisplaySyncState] Unknown media type: {}", EnumName(MediaType(type)));
                } else {
                    Log::Warning("[PhotonSyncManager] Unknown media type: {}", EnumName(MediaType(type)));
                }
        }
    } catch (const ValueError& error) {
        Log::Warning("[{}] A media node does not read: {}", source, error.what());
    }
    return nullptr;
}

void DisplaySyncState::ListFields(Fields& fields) {
    ATRIUM_FIELDS(mediaJson, mediaType, state, timestamp, volume, isLooping, triggerContext, triggerId, syncMode,
                  displayConfigJson, serverTimestamp);
}

std::shared_ptr<model::MediaNode> DisplaySyncState::Media() const {
    return FromWire(mediaJson, mediaType, "DisplaySyncState");
}

// Text and type change together, because the type decides how the text is read. Null media stores
// "" and 1, which `Media` turns back into null.
void DisplaySyncState::SetMedia(const std::shared_ptr<model::MediaNode>& media) {
    WireMedia wire = display::ToWire(media);
    mediaJson = std::move(wire.json);
    mediaType = wire.type;
}

void DisplaySyncState::SetIsPlaying(bool playing) {
    if (playing) state = int(DisplayState::Playing);
}

// Fails silently, unlike `FromWire`: a caller can't tell a missing configuration from an
// unreadable one.
std::optional<DisplayConfiguration> DisplaySyncState::GetDisplayConfiguration() const {
    if (displayConfigJson.empty()) return std::nullopt;
    try {
        return atrium::FromJson<DisplayConfiguration>(displayConfigJson);
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

void DisplaySyncState::SetDisplayConfiguration(const std::optional<DisplayConfiguration>& config) {
    displayConfigJson = config ? config->Serialize() : std::string();
}

std::string DisplaySyncState::ToJson() const {
    return atrium::ToJson(*this);
}

// Success vouches for the outer record alone: a state whose `mediaJson` is damaged still comes
// back, and its `Media()` is then null.
std::optional<DisplaySyncState> DisplaySyncState::FromJson(std::string_view json) {
    if (json.empty()) return std::nullopt;
    try {
        return atrium::FromJson<DisplaySyncState>(json);
    } catch (const ValueError&) {
        return std::nullopt;
    }
}

// Shows the media's type without parsing its JSON, so a state with no media prints the same type
// as a picture.
std::string DisplaySyncState::ToString() const {
    return fmt::format("DisplaySyncState(Media={}, State={}, Timestamp={:.2f}, ", EnumName(MediaType(mediaType)),
                       EnumName(DisplayState(state)), timestamp) +
           fmt::format("Volume={:.2f}, Looping={}, Trigger={}/{}, ", volume, isLooping,
                       EnumName(TriggerContext(triggerContext)), triggerId) +
           fmt::format("SyncMode={}, ServerTs={})", EnumName(SyncMode(syncMode)), serverTimestamp);
}

}  // namespace atrium::display
