// The look that the user wears: the one kept on the avatar back end, or a preset for whoever is not logged in.
#include <array>
#include <charconv>

#include "app/lobby/login/LoginManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/User.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/SessionManager.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/editor/app/AppHandler.h"
#include "platform/base/Json.h"
#include "platform/relay/Client.h"

namespace atrium::lobby {

using avatar_api::AvatarApiFacade;
using model::AvatarPreset;

namespace {

constexpr double kBeforeUserLook = 0.05, kBeforeRequest = 0.1;
constexpr int kNotFound = 404;
using Version = std::array<int, 3>;
/// Looks of editors from after this one up to the converter's own are upgraded.
constexpr Version kOldestConverted{0, 82, 5};

/// "1.2" reads as 1.2.0; what is not a number as 0.
Version VersionOf(const std::string& text) {
    // Every place starts at 0, and `from_chars` leaves a place alone when it finds no digits, so
    // "1.x.7" reads as 1.0.7.
    Version version{};
    for (size_t place = 0, start = 0; place < version.size() && start <= text.size(); ++place) {
        // After the last dot `find` gives npos, which `min` turns into the length of the text;
        // `start` then lands one past it and ends the loop. For "1.2" the ends are 1 and 3, and
        // the third place keeps its 0.
        const size_t end = std::min(text.find('.', start), text.size());
        std::from_chars(text.data() + start, text.data() + end, version[place]);
        start = end + 1;
    }
    return version;
}

// Arrays compare place by place as numbers, so 0.100.0 counts as newer than 0.82.5. The lower
// bound is exclusive: 0.82.5 itself is left as it is, and so is a look without a version, which
// reads as 0.0.0.
bool NeedsUpgrade(const AvatarPreset& look) {
    const Version version = VersionOf(look.editorVersion);
    return version > kOldestConverted && version <= VersionOf(avatar_api::AvatarConverter::kEditorVersion);
}

// The token is handed over only at the first call. A later login with another token has to pass it
// on itself, as `_directJoinWorkspace` does.
void EnsureAvatarBackEnd() {
    if (!AvatarApiFacade::IsInitialized()) AvatarApiFacade::Init(api::ApiV2::Token());
}

void PublishLook(const AvatarPreset& look) {
    try {
        avatar::Avatar::Publish(look);
    } catch (const std::exception& failure) {
        Log::Error("Failed to get override avatar. \n{} \n", failure.what());
    }
}

}  // namespace

void LoginManager::_loadAvatar() {
    _avatarLoading.Cancel();
    _avatarLoading = _getCurrentAvatar();
}

Task<> LoginManager::_getCurrentAvatar() {
    if (session::SessionManager::IsDebug()) Log::Info("_getUserAvatar");
    std::optional<AvatarPreset> fallback;
    // The presets are for everyone, logged in or not: the avatars that have no look of their own draw from them.
    try {
        EnsureAvatarBackEnd();
        const auto presets = co_await AvatarApiFacade::GetPresetsAll();
        avatar::AvatarConfigLoader::UpdatePresets(presets ? presets->presets : std::vector<AvatarPreset>());
        fallback = co_await AvatarApiFacade::GetPreset(presets && presets->random ? presets->random->uid : "");
    } catch (const Cancelled&) {
        // A cancelled load must stop here. If it were taken for a failed request, it would go on
        // and publish its look beside that of the load replacing it.
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("LoginManager: no avatar presets: {}", failure.what());
    }
    co_await Seconds(kBeforeUserLook);

    if (api::ApiV2::IsAuthorized() && _loggedinUser) {
        co_await Seconds(kBeforeRequest);
        std::optional<AvatarPreset> look = co_await _getUserAvatarFromApi();
        if (!look) {
            Log::Warning("Warning did not get user avatar");
            look = fallback;
        }
        // The user is checked again because a logout may have come while the request was waiting.
        // The look is kept on the user first, then published.
        if (look && _loggedinUser) {
            _loggedinUser->avatarConfig = model::UserAvatarConfig{.currentLook = ToValue(*look, Dialect::Plain)};
            PublishLook(*look);
        }
        try {
            co_await avatar_api::Inventory::Init();
        } catch (const std::exception& failure) {
            Log::Warning("LoginManager: the inventory did not load: {}", failure.what());
        }
        co_return;
    }

    // For whoever is not logged in, a look already published on the relay client takes the place
    // of the random preset. If its text cannot be parsed, the preset stays.
    const Value published = relay::Client::Current().Me().Property(model::player_key::kAvatarLook);
    if (published.Is(Value::Kind::Text) && !published.AsText().empty()) {
        try {
            fallback = FromJson<AvatarPreset>(published.AsText(), Dialect::Plain);
        } catch (const ValueError& error) {
            Log::Warning("LoginManager: the published look is unreadable: {}", error.what());
        }
    } else {
        Log::Info("User not logged in. Load random config preset via api");
    }
    // A preset with neither uid nor name is an empty one, and nothing is published for it.
    if (fallback && (!fallback->uid.empty() || !fallback->name.empty())) {
        PublishLook(*fallback);
        if (const Ref<editor::AppHandler> editor = editor::AppHandler::Instance()) editor->LoadAvatarPrefab(*fallback);
    }
}

// A failed request is no proof that the user has no look: only an answer that says so lets an older one replace it.
Task<std::optional<AvatarPreset>> LoginManager::_getUserAvatarFromApi() {
    std::optional<AvatarPreset> look;
    bool isNone = false;
    try {
        EnsureAvatarBackEnd();
        const auto answer = co_await AvatarApiFacade::FetchCurrent();
        if (answer && answer->isSuccessStatusCode) look = answer->data;
        // Two answers prove that there is no look: a 404, or a success without data. A 500 or a
        // missing answer leaves this false, so an older look may still be worn but is not saved
        // over the current one.
        isNone = answer && (answer->httpStatus == kNotFound || (answer->isSuccessStatusCode && !answer->data));
        if (_loggedinUser) AvatarApiFacade::SetUserId(_loggedinUser->user);
    } catch (const std::exception& failure) {
        Log::Warning("LoginManager: the avatar back end did not answer: {}", failure.what());
    }
    if (look) co_return _upgraded(std::move(*look));

    try {
        const std::optional<model::ApiUserAvatarObject> old = co_await api::User::UserAvatarGet();
        if (!old || !old->avatar || old->avatar->currentLook.IsNull()) co_return std::nullopt;
        look = FromJson<AvatarPreset>(WriteJson(old->avatar->currentLook), Dialect::Plain);
    } catch (const std::exception& failure) {
        Log::Warning("LoginManager: no old avatar record: {}", failure.what());
        co_return std::nullopt;
    }
    Log::Info("Found old user avatar");
    // The save gets its own copy, in the form the old record had, and is not awaited. The caller
    // receives the upgraded look without waiting for it.
    if (isNone) _saveAvatarConfig(*look);
    co_return _upgraded(std::move(*look));
}

AvatarPreset LoginManager::_upgraded(AvatarPreset look) {
    if (!NeedsUpgrade(look)) return look;
    Log::Info("Upgrade avatar");
    return avatar_api::AvatarConverter::ConvertAvatar(look);
}

Task<> LoginManager::_saveAvatarConfig(AvatarPreset look) {
    if (!_state().IsLoggedIn()) co_return;
    Log::Info("Save avatar config to user");
    try {
        co_await AvatarApiFacade::SetCurrent(std::move(look));
    } catch (const std::exception& failure) {
        Log::Warning("LoginManager: the look was not saved: {}", failure.what());
    }
}

}  // namespace atrium::lobby
