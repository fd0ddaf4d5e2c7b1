#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/base/Fields.h"
#include "tools/display/config/DisplayConfiguration.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::display {

/// A media node as it travels: the JSON of its own kind and its `MediaType`. No media is an empty text with type
/// `Image`.
struct WireMedia {
    std::string json;
    int type = 1;
};
WireMedia ToWire(const std::shared_ptr<model::MediaNode>& media);
/// Pictures, videos and the three kinds of web page; anything else is none, with a warning under `source`'s name.
/// So is JSON that does not read as the node.
std::shared_ptr<model::MediaNode> FromWire(const std::string& json, int type, std::string_view source);

/// A screen's whole state, as the master sends it to a late joiner, to a client that must catch up at once, and to
/// the members of a trigger group.
class DisplaySyncState {
public:
    std::shared_ptr<model::MediaNode> Media() const;
    void SetMedia(const std::shared_ptr<model::MediaNode>& media);
    std::shared_ptr<model::MediaNode> CurrentMedia() const { return Media(); }
    void SetCurrentMedia(const std::shared_ptr<model::MediaNode>& media) { SetMedia(media); }

    DisplayState CurrentState() const { return DisplayState(state); }
    void SetCurrentState(DisplayState value) { state = int(value); }
    /// Seconds, at `ServerTimestamp`.
    float CurrentTimestamp() const { return timestamp; }
    void SetCurrentTimestamp(float value) { timestamp = value; }
    TriggerContext CurrentTriggerContext() const { return TriggerContext(triggerContext); }
    void SetCurrentTriggerContext(TriggerContext value) { triggerContext = int(value); }
    const std::string& CurrentTriggerId() const { return triggerId; }
    void SetCurrentTriggerId(std::string value) { triggerId = std::move(value); }
    SyncMode CurrentSyncMode() const { return SyncMode(syncMode); }
    void SetCurrentSyncMode(SyncMode value) { syncMode = int(value); }
    float Volume() const { return volume; }
    void SetVolume(float value) { volume = value; }
    bool IsLooping() const { return isLooping; }
    void SetIsLooping(bool value) { isLooping = value; }
    const std::string& DisplayConfigJson() const { return displayConfigJson; }
    void SetDisplayConfigJson(std::string value) { displayConfigJson = std::move(value); }
    /// Milliseconds of the server's wrapping clock, when the state was taken.
    int32_t ServerTimestamp() const { return serverTimestamp; }
    void SetServerTimestamp(int32_t value) { serverTimestamp = value; }

    bool IsPlaying() const { return state == int(DisplayState::Playing); }
    /// True makes the state `Playing`; false leaves it as it is.
    void SetIsPlaying(bool playing);

    /// None when there is none or it does not read.
    std::optional<DisplayConfiguration> GetDisplayConfiguration() const;
    void SetDisplayConfiguration(const std::optional<DisplayConfiguration>& config);

    std::string ToJson() const;
    /// None for an empty text and for one that does not read as a state.
    static std::optional<DisplaySyncState> FromJson(std::string_view json);
    std::string ToString() const;

    void ListFields(Fields& fields);

private:
    std::string mediaJson;
    int mediaType = 1;
    int state = 0;
    float timestamp = 0;
    float volume = 0;
    bool isLooping = false;
    int triggerContext = 0;
    std::string triggerId;
    int syncMode = 0;
    std::string displayConfigJson;
    int32_t serverTimestamp = 0;
};

}  // namespace atrium::display
