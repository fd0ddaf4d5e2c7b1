// The screen in the room's saved state: what it keeps, the order in which a restore tries its sources, the default
// media of an empty screen, and the screen's shape.

#include "foundation/model/media/MediaContainer.h"
#include "foundation/model/media/MediaNode.h"
#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/facade/DisplayFacade.h"
#include "tools/display/managers/MediaManager.h"
#include "tools/display/managers/PlaybackManager.h"
#include "tools/display/state/DisplayStateMachine.h"
#include "tools/display/sync/DisplaySyncManager.h"

namespace atrium::display {

using model::MediaType;

namespace {

// GetConfig fills this many places and writes 2 to 5: uid, node as JSON, loop and screen shape.
// Place 1 is read for an older container but left empty when saving.
constexpr int kConfigLength = 9;
// Counts the first try as well, so there are at most two waits between searches.
constexpr int kSearchAttempts = 3;

/// A text element, or none when it is missing, empty or not a text.
std::string TextAt(const Value::Array& config, size_t index) {
    // The size is checked first, so an array of four elements, the shortest that SetConfig takes,
    // simply yields no screen shape at index 5.
    if (index >= config.size() || !config[index].Is(Value::Kind::Text)) return {};
    return config[index].AsText();
}

/// The loop mode: a whole number of any width, a truth value or a text of digits; none when it is none of these.
std::optional<int> LoopModeAt(const Value::Array& config, size_t index) {
    // A missing or null value means no loop, not an error; only a value that is present but
    // unreadable gives none and stops the restore.
    if (index >= config.size() || config[index].IsNull()) return 0;
    const Value& value = config[index];
    if (value.Is(Value::Kind::Bool)) return value.AsBool() ? 1 : 0;
    if (value.Is(Value::Kind::Text)) {
        const std::string& text = value.AsText();
        if (text.empty()) return 0;
        // Signs and points are refused, so "-1" and "1.5" give none. "12" gives 12, which the
        // callers treat as no loop because they test for 1.
        if (!std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        try {
            // A run of digits too long for an int throws here and ends up as none.
            return std::stoi(text);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    if (value.IsNumber()) {
        const double number = value.ToDouble();
        // 1.5 is refused, while a whole number other than 1, such as 2, becomes 0. Comparing as a
        // double avoids narrowing a wide integer.
        if (number != std::floor(number)) return std::nullopt;
        return number == 1 ? 1 : 0;
    }
    return std::nullopt;
}

// The three web types share one node class, and a type without a case of its own is read as an
// image. Parse errors go to the caller, which logs them.
std::shared_ptr<model::MediaNode> ReadNodeAs(MediaType type, const std::string& json) {
    switch (type) {
        case MediaType::Video: return std::make_shared<model::VideoNode>(FromJson<model::VideoNode>(json));
        case MediaType::Web:
        case MediaType::WebStream:
        case MediaType::WebClone: return std::make_shared<model::WebNode>(FromJson<model::WebNode>(json));
        default: return std::make_shared<model::ImageNode>(FromJson<model::ImageNode>(json));
    }
}

bool IsWebType(MediaType type) {
    return type == MediaType::Web || type == MediaType::WebStream || type == MediaType::WebClone;
}

}  // namespace

// The saved array.

void DisplayFacade::ParseInstantiationData(const Value::Array& instantiationData) {
    // A tool slot's screen has its array at 2; a screen spawned into the room, or brought back by the room's restore,
    // at 3, behind the sender and the hand.
    for (size_t index : {2, 3}) {
        // The first place that holds an array wins, 2 before 3; if neither does, nothing is
        // restored.
        if (instantiationData.size() > index && instantiationData[index].Is(Value::Kind::Array)) {
            return SetConfig(instantiationData[index].AsArray());
        }
    }
}

// Needs at least the places up to the node's JSON. A default or restore still under way is
// cancelled first, so an older one cannot finish later and replace this configuration's media.
void DisplayFacade::SetConfig(const Value::Array& config) {
    if (config.size() < 4) return;
    _defaultMediaRoutineTask.Cancel();
    _restoreTask.Cancel();
    _restoreTask = _restore(config);
}

// Applies the shape first, then tries the older container, then the uid and JSON, and last the
// default media. The array is taken by value, so the coroutine does not depend on the caller
// keeping its own.
Task<> DisplayFacade::_restore(Value::Array config) {
    const std::string legacy = TextAt(config, 1), uid = TextAt(config, 2), json = TextAt(config, 3),
                      screen = TextAt(config, 5);
    const std::optional<int> loopMode = LoopModeAt(config, 4);
    // Checked before anything is applied: a bad loop mode leaves the shape and media untouched and
    // does not start the default media either.
    if (!loopMode) {
        Log::Error("[DisplayFacade] Saved loop mode is not a whole number; nothing is restored");
        co_return;
    }

    if (displayConfig) {
        const Ref<relay::View> view = relay::View::Of(*this);
        const Value::Array* spawn = view ? &view->SpawnData() : nullptr;
        // The slot's id is the second spawn element. Without a view or with a shorter array the
        // screen counts as an ordinary one.
        const bool extraLarge =
            spawn && spawn->size() > 1 && (*spawn)[1].Is(Value::Kind::Text) && (*spawn)[1].AsText() == ExtraLargeSlotId;
        // A screen in this slot takes its fixed preset, and its saved shape is not read.
        if (extraLarge) {
            displayConfig->ApplyPreset("XL");
            displayConfig->showShadow = false;
            displayConfig->ToggleFrame();
        } else if (!screen.empty()) {
            // A shape that cannot be read is only logged; the media is still restored.
            try {
                displayConfig->ApplyConfiguration(FromJson<DisplayConfiguration>(screen));
            } catch (const std::exception& error) {
                Log::Error("[DisplayFacade] Failed to parse display config: {}", error.what());
            }
        }
    }

    if (!legacy.empty()) {
        std::shared_ptr<model::MediaNode> node;
        try {
            const auto container = FromJson<model::MediaContainer>(legacy);
            // Only the container's first node is used. If it is empty, unreadable or has no web
            // fallback, node stays null and the newer fields get their turn.
            if (!container.MediaNodes.empty()) node = _webFallback(container.MediaNodes.front());
        } catch (const std::exception& error) {
            Log::Error("[DisplayFacade] Failed to parse media container: {}", error.what());
        }
        // The older container is held to the workspace's browser switch too, as the newer fields are.
        if (node && !_isWebAllowed(*node)) {
            _startDefaultMedia();
            co_return;
        }
        if (node) {
            ToggleDefaultBackdrop(false);
            LoadMediaQueued(node, true);
            // Looping is only set for videos, and after the load has been queued.
            if (node->MediaType == MediaType::Video) SetLoopLocal(*loopMode == 1);
            co_return;
        }
    }

    if (uid.empty() && json.empty()) {
        _startDefaultMedia();
        co_return;
    }
    const bool restored = co_await _tryRestoreFromUidOrJson(uid, json, *loopMode);
    // False means that nothing was placed on the screen. True also covers the case where the
    // default media was already started inside the call, so it is not started twice.
    if (!restored) _startDefaultMedia();
}

// Tries the saved uid, then the uid inside the JSON, then the JSON itself, so a node found in the
// workspace is preferred to the saved copy. The parameters are copies because the searches
// suspend.
Task<bool> DisplayFacade::_tryRestoreFromUidOrJson(std::string uid, std::string json, int loopMode) {
    std::shared_ptr<model::MediaNode> found;
    if (!uid.empty()) found = co_await _searchByUid(uid);
    if (!found && !json.empty()) {
        // Read as an image node just to learn the type and uid; the JSON is read again as the
        // proper class if the search finds nothing.
        model::ImageNode probe;
        try {
            probe = FromJson<model::ImageNode>(json);
        } catch (const std::exception&) {
            co_return false;
        }
        const std::optional<std::string> otherUid = probe.TryGetUid();
        // The same uid is not searched again, which would repeat all the failed tries and their
        // waits.
        if (otherUid && *otherUid != uid) found = co_await _searchByUid(*otherUid);
        if (!found) {
            try {
                found = ReadNodeAs(probe.MediaType, json);
            } catch (const std::exception& error) {
                Log::Error("[DisplayFacade] Failed to deserialize media node as {0}: {1}", EnumName(probe.MediaType),
                           error.what());
            }
        }
    }
    if (!found) co_return false;
    // A stream or clone may have no page to fall back to; the null then counts as not restored.
    found = _webFallback(found);
    if (!found) co_return false;
    if (!_isWebAllowed(*found)) {
        _startDefaultMedia();
        co_return true;
    }
    ToggleDefaultBackdrop(false);
    const bool video = found->MediaType == MediaType::Video;
    LoadMediaQueued(found, video);
    if (video) SetLoopLocal(loopMode == 1);
    co_return true;
}

// Returns the node or null after the last try. An empty result and a failed search are both tried
// again.
Task<std::shared_ptr<model::MediaNode>> DisplayFacade::_searchByUid(std::string uid) {
    const auto workspace = session::SessionManager::Current().Workspace;
    for (int attempt = 1; attempt <= kSearchAttempts; ++attempt) {
        if (workspace) {
            try {
                // Cancellation must pass through and is caught ahead of the general handler,
                // otherwise it could be logged as a failed search and the loop would carry on.
                if (auto node = co_await workspace->SearchMediaNode(uid)) co_return node;
            } catch (const Cancelled&) {
                throw;
            } catch (const std::exception& error) {
                Log::Error("[DisplayFacade] Failed to search media by UID '{0}' (attempt {1}/{2}): {3}", uid, attempt,
                           kSearchAttempts, error.what());
            }
        }
        // No wait after the last try: three tries wait twice, 1 s in all besides the searches.
        if (attempt < kSearchAttempts) co_await Seconds(0.5);
    }
    co_return nullptr;
}

// A saved stream or clone is replaced by an ordinary page: the slideshow address first, then the
// session's start page. With neither the result is null. Other media, and null, come back
// unchanged.
std::shared_ptr<model::MediaNode> DisplayFacade::_webFallback(std::shared_ptr<model::MediaNode> media) const {
    if (!media || (media->MediaType != MediaType::WebStream && media->MediaType != MediaType::WebClone)) return media;
    std::string url;
    url = _configuredSlideshowUrl();
    const auto& session = session::SessionManager::Current().SessionConfig;
    if (url.empty() && session) url = session->browserStartUrl;
    if (url.empty()) return nullptr;
    return std::make_shared<model::WebNode>(url, MediaType::Web);
}

bool DisplayFacade::_isWebAllowed(const model::MediaNode& media) const {
    if (!IsWebType(media.MediaType)) return true;
    const relay::Client& client = relay::Client::Current();
    // The workspace's switch only counts in a room; offline or outside one, web media is allowed.
    if (!client.IsConnected() || !client.InRoom()) return true;
    const auto& config = session::Workspace::Loaded().Config;
    // A missing workspace configuration counts as web not allowed.
    return config && config->browser;
}

// Builds the array that _restore reads back. A screen without media gives an empty value rather
// than an array.
Value DisplayFacade::GetConfig() const {
    if (!stateMachine || !stateMachine->CurrentMedia()) return {};
    std::shared_ptr<model::MediaNode> media = stateMachine->CurrentMedia();
    // A clone is saved as an ordinary page if an address is known. A stream is saved as it is and
    // exchanged by _webFallback when restored.
    if (media->MediaType == MediaType::Web || media->MediaType == MediaType::WebClone) {
        // The page that the users browsed to, rather than the first; a web face that has been blanked for a clean-up
        // still remembers the last real page.
        const std::string url = _lastWebUrl();
        if (!url.empty()) media = std::make_shared<model::WebNode>(url, MediaType::Web);
    }
    const bool loop = playbackManager && playbackManager->IsLooping();
    std::string screen;
    if (displayConfig) screen = displayConfig->GetConfiguration().Serialize();
    std::string json;
    // If the node cannot be written, its JSON stays empty but the uid is still saved, so a restore
    // can search for it.
    try {
        json = ToJson(*media);
    } catch (const std::exception& error) {
        Log::Error("[DisplayFacade] Failed to serialize media node: {}", error.what());
    }
    // Every place starts as empty text, which TextAt reads as none; place 1 therefore sends a
    // restore on to the uid and JSON.
    Value::Array config(kConfigLength, Value(std::string()));
    config[2] = media->Uid;
    config[3] = json;
    config[4] = int32_t(loop ? 1 : 0);
    config[5] = screen;
    return Value(std::move(config));
}

std::string DisplayFacade::_lastWebUrl() const {
    const std::string url = GetCurrentWebUrl();
    // Asking also updates the memory, although the method is const. A blank or empty current
    // address leaves it alone, and the earlier page is returned.
    if (!url.empty() && url != "about:blank") _lastSavedWebUrl = url;
    return _lastSavedWebUrl;
}

// Default media.

void DisplayFacade::_startDefaultMedia() {
    // A routine still waiting is cancelled, so that only one of them can choose the media.
    _defaultMediaRoutineTask.Cancel();
    _defaultMediaRoutineTask = _defaultMediaRoutine();
}

Task<> DisplayFacade::_defaultMediaRoutine() {
    while (!relay::Client::Current().InRoom()) co_await NextFrame();
    // While a saved session is being brought back, its objects come first; choosing earlier could
    // put the default media where restored media belongs.
    while (session::RestoreState::Current().SaveSessionData && !session::RestoreState::Current().isSpawningFinished) {
        co_await NextFrame();
    }
    // Looked at only after the waits, because media may have arrived in the meantime.
    if (CurrentMedia() || CurrentState() == DisplayState::Loading || _isQueuedLoadInProgress) {
        ToggleDefaultBackdrop(false);
        co_return;
    }
    // Only the master chooses; the others get its state.
    if (!relay::Client::Current().IsMaster()) co_return;
    const auto& account = session::SessionManager::Current().AccountObject;
    // The account's own video comes first and plays by itself, then the default image; with
    // neither, the backdrop is shown.
    if (account && !account->videodisplay.empty()) {
        ToggleDefaultBackdrop(false);
        LoadMediaQueued(std::make_shared<model::VideoNode>(account->videodisplay, model::FileLocation::Remote), true);
    } else if (_defaultImageNode && !_defaultImageNode->IsEmpty()) {
        ToggleDefaultBackdrop(false);
        LoadMediaQueued(_defaultImageNode, false);
    } else {
        ToggleDefaultBackdrop(true);
    }
}

// The screen's shape.

void DisplayFacade::ApplyDisplayConfig(const std::optional<DisplayConfiguration>& configuration) {
    if (!configuration) return;
    const std::string json = configuration->Serialize();
    // When the change is broadcast or requested, nothing is applied in this method; only a screen
    // that does neither changes its shape directly.
    if (ShouldBroadcast()) {
        displaySyncManager->BroadcastDisplayConfig(json);
    } else if (ShouldRequest()) {
        displaySyncManager->RequestDisplayConfig(json);
    } else {
        ApplyDisplayConfigLocal(json);
    }
}

void DisplayFacade::ApplyPreset(const std::string& presetId) {
    if (!displayConfig) {
        Log::Error("[DisplayFacade] DisplayConfig not assigned");
        return;
    }
    // Works on a copy with one field changed and sends the whole configuration, so the other
    // settings travel along unchanged.
    DisplayConfiguration configuration = displayConfig->GetConfiguration();
    configuration.preset = presetId;
    ApplyDisplayConfig(configuration);
}

void DisplayFacade::SetAspect(float aspect) {
    if (!displayConfig) {
        Log::Error("[DisplayFacade] DisplayConfig not assigned");
        return;
    }
    DisplayConfiguration configuration = displayConfig->GetConfiguration();
    configuration.aspect = aspect;
    ApplyDisplayConfig(configuration);
}

void DisplayFacade::NextPreset() {
    if (!displayConfig) {
        Log::Error("[DisplayFacade] DisplayConfig not assigned");
        return;
    }
    // Without a following preset the shape stays as it is.
    if (auto next = DisplayConfigScriptable::Instance()->NextConfig(displayConfig->SelectedPreset())) {
        ApplyPreset(next->presetId);
    }
}

void DisplayFacade::NextAspect() {
    if (!displayConfig) {
        Log::Error("[DisplayFacade] DisplayConfig not assigned");
        return;
    }
    const auto& table = DisplayConfig::AspectDict;
    if (table.empty()) return;
    for (size_t i = 0; i < table.size(); ++i) {
        // Compared with a tolerance because the aspects are floating-point values that need not
        // match exactly. In a table of three, a match at index 2 goes on to (2 + 1) % 3 = 0, the
        // first entry.
        if (std::abs(table[i].second - displayConfig->targetAspect) <= 0.01f) {
            SetAspect(table[(i + 1) % table.size()].second);
            return;
        }
    }
    // The current aspect is not in the table, so the cycle begins at its first entry.
    SetAspect(table.front().second);
}

void DisplayFacade::ApplyDisplayConfigLocal(const std::string& json) {
    if (!displayConfig || json.empty()) return;
    try {
        // The text is parsed before anything is applied, so JSON that cannot be read leaves the
        // shape as it was.
        displayConfig->ApplyConfiguration(FromJson<DisplayConfiguration>(json));
    } catch (const std::exception& error) {
        Log::Error("[DisplayFacade] Failed to parse display config: {}", error.what());
    }
}

// Passes a change of this screen's shape on to the room: the master broadcasts it, a follower asks
// the master to. Offline there is nobody to tell.
void DisplayFacade::_handleDisplayConfigChanged(const DisplayConfiguration& configuration) {
    if (!_isOnline()) return;
    const std::string json = configuration.Serialize();
    if (_isRoomMaster()) {
        displaySyncManager->BroadcastDisplayConfig(json);
    } else {
        displaySyncManager->RequestDisplayConfig(json);
    }
}

}  // namespace atrium::display
