/*
 * Carries looks, identities and styles between the editor and the avatar back end and reports the
 * results through events. On start it validates the stored token, then loads the current look and
 * the identity list; a login that succeeds later takes the same path. Reads put their results into
 * JsonHandler, AppHandler or the two entry lists. A write is split in two: the public method hands
 * its arguments to a private coroutine kept in _writes, and that coroutine calls the back end and
 * deals with the answer. Overlapping rebuilds of a list are told apart by a request counter for
 * each list.
 */
#include "people/editor/api/AvatarApiHandler.h"

#include "foundation/core/encryption/AES.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/user/LookRules.h"
#include "foundation/session/LoginState.h"
#include "people/avatar/Avatar.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Preferences.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Texture.h"

namespace atrium::editor {

using avatar_api::AvatarApiFacade;

namespace {

model::AvatarPreset MakeEntry(const std::string& uid, const std::string& previewUrl) {
    model::AvatarPreset entry;
    entry.uid = uid;
    entry.previewUrl = previewUrl;
    return entry;
}

// Copies by way of JSON, so the result holds what the JSON form carries and can be stripped or
// cleared without touching the look it came from.
model::AvatarPreset DeepCopy(const model::AvatarPreset& look) {
    return FromJson<model::AvatarPreset>(ToJson(look));
}

}  // namespace

Ref<AvatarApiHandler>& AvatarApiHandler::Instance() {
    return Slot<Ref<AvatarApiHandler>>();
}

std::string AvatarApiHandler::AvatarTokenKey() {
    return AvatarApiFacade::TokenSettingKey();
}

std::string AvatarApiHandler::MainTokenKey() {
    return "APIV2Token_" + std::string(EnumName(model::AppConfig::DevelopmentBranch()));
}

// The first handler created holds the slot; a later one leaves it alone.
void AvatarApiHandler::OnCreate() {
    if (!Instance()) Instance() = this;
}

// The slot is cleared only by the handler that holds it, so destroying a second one does not
// unregister the first. The subscription must go too, because the avatar's event does not belong
// to this handler and could otherwise still call it.
void AvatarApiHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
    if (_waitsForPublishedLook) avatar::Avatar::onConfigUpdated().Remove(this, &AvatarApiHandler::_onConfigUpdated);
}

void AvatarApiHandler::OnEnable() {
    session::LoginState& login = session::LoginState::Current();
    if (login.actions) login.OnAuthSuccess.Add(this, &AvatarApiHandler::_onAuthSuccess);
}

void AvatarApiHandler::OnDisable() {
    session::LoginState::Current().OnAuthSuccess.Remove(this, &AvatarApiHandler::_onAuthSuccess);
}

// The task is stored in a member so that the login goes on after OnStart has returned.
void AvatarApiHandler::OnStart() {
    retryCount = 0;
    _login = _loginWithStoredToken();
}

std::optional<std::string> AvatarApiHandler::_readToken() {
    Preferences& store = Preferences::Current();
    // The main token is looked at only while the editor has none of its own. Once copied, the
    // editor's token wins, until a failed validation removes it and the next call copies the main
    // one afresh.
    if (!store.Has(AvatarTokenKey()) && store.Has(MainTokenKey())) {
        // The main login's token is kept enciphered; an older one in the clear still counts. Ours stays enciphered.
        std::string token = store.GetText(MainTokenKey());
        // When decryption throws, the assignment does not happen, so token still holds the text as
        // it was stored and that text is copied.
        try {
            token = core::AES().DecryptString(token);
        } catch (const ValueError&) {
        }
        if (!token.empty()) store.SetProtected(AvatarTokenKey(), token);
    }
    return AvatarApiFacade::StoredToken();
}

// Loops until a token validates, none is left, the back end cannot be reached or the tries run
// out. With kMaxRetries 10 that is at most 11 validations with 10 pauses of half a second between
// them, about 5 seconds of waiting.
Task<> AvatarApiHandler::_loginWithStoredToken() {
    for (;;) {
        const std::optional<std::string> token = _readToken();
        if (!token || token->empty()) {
            // The flag keeps the subscription single and tells OnDestroy whether there is one to
            // remove. Without a login, the next look the avatar publishes is shown instead.
            if (!_waitsForPublishedLook) {
                _waitsForPublishedLook = true;
                avatar::Avatar::onConfigUpdated().Add(this, &AvatarApiHandler::_onConfigUpdated);
            }
            co_return;
        }
        if (!AvatarApiFacade::IsInitialized()) AvatarApiFacade::Init();
        // Three outcomes matter here: true, false, and empty for no verdict. Comparing an empty
        // optional with true or false yields false, so an empty one passes both tests below and is
        // retried with the token kept.
        std::optional<bool> valid;
        try {
            valid = co_await AvatarApiFacade::ValidateToken();
        } catch (const Cancelled&) {
            // Cancellation has to leave the coroutine; it must not be taken for a back end that
            // does not answer.
            throw;
        } catch (const std::exception& failure) {
            // An unreachable back end says nothing of the token, which stays for the next start; asking again
            // would not reach it either.
            Log::Warning("The avatar back end cannot be reached: {}", failure.what());
            co_return;
        }
        if (valid == true) {
            co_await _loadAfterLogin();
            co_return;
        }
        if (valid == false) {
            // After the removal the next pass reads the main token again. If there is none, that
            // pass ends in the wait for a published look.
            Preferences::Current().Remove(AvatarTokenKey());
            Log::Error("invalid stored token");
        }
        if (retryCount > kMaxRetries - 1) co_return;
        co_await Seconds(kRetrySeconds);
        ++retryCount;
    }
}

// Serves one look only: it unsubscribes before loading, so a look published during the load does
// not come back here.
void AvatarApiHandler::_onConfigUpdated(const model::AvatarLook& look) {
    avatar::Avatar::onConfigUpdated().Remove(this, &AvatarApiHandler::_onConfigUpdated);
    _waitsForPublishedLook = false;
    model::AvatarPreset preset;
    // Only the AvatarLook part is assigned; the fields that AvatarPreset adds keep their defaults.
    static_cast<model::AvatarLook&>(preset) = look;
    if (const Ref<AppHandler> app = AppHandler::Instance()) app->LoadAvatarPrefab(preset);
}

void AvatarApiHandler::_onAuthSuccess(const model::AccountObject&, const model::UserObject&) {
    _loading = _loadAfterLogin();
}

Task<> AvatarApiHandler::_loadAfterLogin() {
    co_await _loadAndApplyCurrent();
    co_await GetIdentityAll();
}

// Falls back to the random preset when the user has no current look. If that yields nothing
// either, JsonHandler keeps the look it had, and OnCurrentLoaded is still raised, so listeners
// must not take the event as proof of a new look.
Task<> AvatarApiHandler::GetCurrent() {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    std::optional<model::AvatarPreset> current = co_await AvatarApiFacade::GetCurrent();
    if (!current) {
        const auto presets = co_await AvatarApiFacade::GetPresetsAll();
        if (presets && presets->random) current = co_await AvatarApiFacade::GetPreset(presets->random->uid);
    }
    if (current && json) json->currentAvatarObj = *current;
    co_await _loadMotives();
    OnCurrentLoaded();
}

Task<> AvatarApiHandler::_loadMotives() {
    const auto setup = co_await AvatarApiFacade::GetSetup();
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!setup || !setup->user || !styles) co_return;
    for (const model::AvatarUserClothImage& image : setup->user->clothImages) {
        // Loading the look again brings the same motives again: each is listed once.
        if (std::ranges::any_of(styles->MotiveList, [&](const TextureObject& known) { return known.uid == image.uid; }))
            continue;
        styles->MotiveList.push_back({.uid = image.uid,
                                      .url = image.url,
                                      .compressedUrl = image.compressedUrl,
                                      .textureCategory = TextureModeCategory::motive});
    }
}

Task<> AvatarApiHandler::_loadAndApplyCurrent() {
    bool loaded = false;
    try {
        co_await GetCurrent();
        // Set before the identity is asked for, so a failure of that second request still counts
        // the look as loaded.
        loaded = true;
        const Ref<JsonHandler> json = JsonHandler::Instance();
        const std::string uid = json ? json->currentAvatarObj.uid : "";
        if (!uid.empty()) {
            if (const auto latest = co_await AvatarApiFacade::GetIdentityLatest(uid); latest && json) {
                // The latest state stands in for both the identity and its latest version until an
                // identity is loaded explicitly.
                json->currentAvatarIdentityLatestObj = *latest;
                json->currentAvatarIdentityObj = *latest;
                OnIdentityCurrent(uid);
            }
        }
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("The avatar back end did not answer: {}", failure.what());
    }
    const Ref<JsonHandler> json = JsonHandler::Instance();
    const Ref<AppHandler> app = AppHandler::Instance();
    // After a failure the look already held is still put on if it has a name or uid. On a first
    // start with no answer both are empty, and the avatar is left as it is.
    if (app && json && (loaded || !json->currentAvatarObj.name.empty() || !json->currentAvatarObj.uid.empty()))
        app->LoadAvatarPrefab(json->currentAvatarObj);
}

// The writes are the handler's: what they change of its lists and what they tell of a refusal is done also when
// the one who asked stops waiting, and ends only with the handler.

Task<bool> AvatarApiHandler::SetCurrent(model::AvatarPreset look) {
    // This and the following methods are plain functions that return at once, so the arguments are
    // taken by value and moved into the private coroutine, which then owns them across its waits.
    return _writes.Keep(_setCurrent(std::move(look)));
}

Task<> AvatarApiHandler::UploadImgCurrent(Texture image) {
    return _writes.Keep(_uploadImgCurrent(std::move(image)));
}

Task<> AvatarApiHandler::NewIdentity(model::AvatarPreset look) {
    return _writes.Keep(_newIdentity(std::move(look)));
}

Task<bool> AvatarApiHandler::UpdateIdentity(model::AvatarPreset look, std::string uid) {
    return _writes.Keep(_updateIdentity(std::move(look), std::move(uid)));
}

Task<bool> AvatarApiHandler::UpdateIdentityLatest(model::AvatarPreset look, std::string uid) {
    return _writes.Keep(_updateIdentityLatest(std::move(look), std::move(uid)));
}

Task<bool> AvatarApiHandler::DeleteIdentity(std::string uid) {
    return _writes.Keep(_deleteIdentity(std::move(uid)));
}

Task<> AvatarApiHandler::UploadImgIdentity(Texture image, std::string uid, bool encode) {
    return _writes.Keep(_uploadImgIdentity(std::move(image), std::move(uid), encode));
}

Task<> AvatarApiHandler::NewStyle(model::AvatarPreset look, std::string identityUid) {
    return _writes.Keep(_newStyle(std::move(look), std::move(identityUid)));
}

Task<bool> AvatarApiHandler::UpdateStyle(model::AvatarPreset look, std::string identityUid, std::string styleUid) {
    return _writes.Keep(_updateStyle(std::move(look), std::move(identityUid), std::move(styleUid)));
}

Task<bool> AvatarApiHandler::DeleteStyle(std::string identityUid, std::string styleUid) {
    return _writes.Keep(_deleteStyle(std::move(identityUid), std::move(styleUid)));
}

Task<> AvatarApiHandler::UploadImgStyle(Texture image, std::string identityUid, std::string styleUid) {
    return _writes.Keep(_uploadImgStyle(std::move(image), std::move(identityUid), std::move(styleUid)));
}

Task<bool> AvatarApiHandler::_setCurrent(model::AvatarPreset look) {
    const bool stored = co_await AvatarApiFacade::SetCurrent(std::move(look));
    if (!stored) _alert("Could not upload current config");
    co_return stored;
}

Task<bool> AvatarApiHandler::StoreCurrent(model::AvatarPreset look) {
    // With no handler there is no _writes to hold the call, so the lines below ask the back end
    // within this coroutine.
    if (const Ref<AvatarApiHandler> api = Instance()) co_return co_await api->SetCurrent(std::move(look));
    const bool stored = co_await AvatarApiFacade::SetCurrent(std::move(look));
    if (!stored) _alert("Could not upload current config");
    co_return stored;
}

Task<> AvatarApiHandler::_uploadImgCurrent(Texture image) {
    co_await AvatarApiFacade::UploadImgCurrent(std::move(image));
}

Task<> AvatarApiHandler::GetIdentityAll() {
    // If calls 1 and 2 overlap, the answer to 1 finds the counter at 2 and is dropped, whichever
    // arrives first.
    const uint64_t request = ++_identityListRequest;
    identityUidList.clear();
    const auto answer = co_await AvatarApiFacade::GetIdentityAll();
    // Only the newest of overlapping rebuilds fills the list.
    if (request != _identityListRequest || !answer) co_return;
    // Cleared a second time because an upload may have added an entry during the wait; it would
    // stand twice if the answer lists it too.
    identityUidList.clear();
    for (const model::AvatarIdentityData& item : *answer) {
        identityUidList.push_back(MakeEntry(item.uid, item.previewUrl));
        // The event passes a reference into the vector. The next push_back may move the entries,
        // so a listener that wants to keep one must copy it.
        OnGetIdentityAll(identityUidList.back());
    }
}

Task<> AvatarApiHandler::GetIdentity(std::string uid, bool loadLook) {
    const auto look = co_await AvatarApiFacade::GetIdentity(uid);
    if (look && AppHandler::Instance()) AppHandler::Instance()->LoadIdentity(*look, loadLook);
}

// Prefers the latest state and falls back to the identity itself when there is none.
// OnIdentityCurrent follows in either case, but is not raised if both requests come back empty.
Task<> AvatarApiHandler::GetIdentityLatest(std::string uid) {
    if (auto latest = co_await AvatarApiFacade::GetIdentityLatest(uid)) {
        latest->uid = uid;
        if (AppHandler::Instance()) AppHandler::Instance()->LoadIdentityLatest(*latest);
        // The look has just been loaded from the latest state, so the identity is fetched with
        // loadLook false.
        co_await GetIdentity(uid, false);
        OnIdentityCurrent(uid);
        co_return;
    }
    if (const auto identity = co_await AvatarApiFacade::GetIdentity(uid)) {
        if (JsonHandler::Instance()) JsonHandler::Instance()->currentAvatarIdentityObj = *identity;
        if (AppHandler::Instance()) AppHandler::Instance()->LoadIdentityLatest(*identity);
        OnIdentityCurrent(uid);
    }
}

// Stores two things: a copy reduced to its identity part, without a uid, and then the full look as
// that identity's latest state under the uid the back end returned. OnIdentityCreated comes last,
// when the picture's upload has been tried.
Task<> AvatarApiHandler::_newIdentity(model::AvatarPreset look) {
    model::AvatarPreset identity = DeepCopy(look);
    identity.uid.clear();
    model::StripToIdentity(identity);
    const auto stored = co_await AvatarApiFacade::NewIdentity(identity);
    if (!stored) co_return;
    look.uid = stored->uid;
    co_await UpdateIdentityLatest(look, stored->uid);
    co_await UploadImgIdentity(defaultAvatarTexture, stored->uid, false);
    OnIdentityCreated(stored->uid);
}

Task<bool> AvatarApiHandler::_updateIdentity(model::AvatarPreset look, std::string uid) {
    OnUpdateIdentity();
    const auto stored = co_await AvatarApiFacade::UpdateIdentity(look, uid);
    if (!stored) {
        _alert("Could not Update Identity:\n" + uid);
        co_return false;
    }
    // The entry stays listed until the update is stored; the preview's upload lists it again.
    const Ref<JsonHandler> json = JsonHandler::Instance();
    const std::string current = json ? json->currentAvatarIdentityObj.uid : uid;
    std::erase_if(identityUidList, [&](const Entry& entry) { return entry.uid == current; });
    Texture preview;
    if (const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance())
        preview = co_await screenshots->CaptureScreenshot(ScreenshotType::Identity, stored->uid, {}, true);
    // A refusal here raises its own alert and marks the identity as unsaved; the result stays true
    // because the identity itself is stored.
    co_await UpdateIdentityLatest(look, uid);
    if (preview) co_await AvatarApiFacade::UploadImgIdentityLatest(uid, preview);
    OnIdentityUpdated(uid);
    co_return true;
}

Task<bool> AvatarApiHandler::_updateIdentityLatest(model::AvatarPreset look, std::string uid) {
    look.uid = uid;
    // The store goes on should the editor close meanwhile; what it tells this handler ends with the handler.
    const Task<AvatarApiFacade::Preset> store = AvatarApiFacade::UpdateIdentityLatest(std::move(look), uid);
    store.Detach();
    const auto stored = co_await store;
    if (!stored) {
        _unsavedIdentity = uid;
        _alert("Could not Update Identity:\n" + uid);
        co_return false;
    }
    // Only a save of the same identity clears the mark. If A failed and B is then saved, A stays
    // marked; if B fails as well, the mark moves to B.
    if (_unsavedIdentity == uid) _unsavedIdentity.clear();
    co_return true;
}

Task<bool> AvatarApiHandler::_deleteIdentity(std::string uid) {
    const bool deleted = co_await AvatarApiFacade::DeleteIdentity(uid);
    if (!deleted) {
        _alert("Could not Delete Identity:\n" + uid);
        co_return false;
    }
    // Raised before the entry is erased, so listeners can still find it in the list. The search
    // comes afterwards, so a listener that changes the list cannot leave it with a stale iterator.
    OnIdentityDeleted(uid);
    if (const auto found = std::ranges::find(identityUidList, uid, &Entry::uid); found != identityUidList.end())
        identityUidList.erase(found);
    co_return true;
}

Task<> AvatarApiHandler::_uploadImgIdentity(Texture image, std::string uid, bool encode) {
    // A picture that is not to be encoded as it is gets drawn into a plain copy of its own size first.
    if (!encode && image) image = std::make_shared<graphics::Texture>(image->ToImage(), false);
    const auto answer = co_await AvatarApiFacade::UploadImgIdentity(uid, image);
    if (!answer) co_return;
    // Appends without looking for an entry with the same uid. That is why _updateIdentity erases
    // the old entry before the new preview is taken.
    identityUidList.push_back(MakeEntry(uid, answer->url));
    OnUploadImgIdentity(identityUidList.back());
}

Task<> AvatarApiHandler::GetStyleAll(std::string identityUid) {
    // Styles have their own counter, so a rebuild of the identities does not discard them. After a
    // switch from identity A to B, a late answer for A is ignored.
    const uint64_t request = ++_styleListRequest;
    styleUidList.clear();
    const auto answer = co_await AvatarApiFacade::GetStyleAll(identityUid);
    if (request != _styleListRequest || !answer) co_return;
    styleUidList.clear();
    for (const model::AvatarStyleData& item : *answer) {
        styleUidList.push_back(MakeEntry(item.uid, item.previewUrl));
        OnGetStyleAll(styleUidList.back());
    }
}

Task<> AvatarApiHandler::GetStyle(std::string identityUid, std::string styleUid) {
    auto look = co_await AvatarApiFacade::GetStyle(identityUid, styleUid);
    if (!look) co_return;
    // _newStyle sends the look unreduced, so the reduction to the style part takes place here,
    // before the look reaches AppHandler.
    model::StripToStyle(*look);
    if (AppHandler::Instance()) AppHandler::Instance()->LoadStyle(*look);
}

Task<> AvatarApiHandler::_newStyle(model::AvatarPreset look, std::string identityUid) {
    model::AvatarPreset style = DeepCopy(look);
    style.uid.clear();
    const auto stored = co_await AvatarApiFacade::NewStyle(style, identityUid);
    if (!stored) {
        // The alert names the identity, since a refused style has no uid yet.
        _alert("Could not upload Style:\n" + identityUid);
        co_return;
    }
    if (const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance())
        co_await screenshots->CaptureScreenshot(ScreenshotType::Style, identityUid, stored->uid, false);
    OnStyleCreated(identityUid);
}

Task<bool> AvatarApiHandler::_updateStyle(model::AvatarPreset look, std::string identityUid, std::string styleUid) {
    OnUpdateStyle();
    const auto stored = co_await AvatarApiFacade::UpdateStyle(look, identityUid, styleUid);
    if (!stored) {
        _alert("Could not Update Style:\n" + styleUid);
        co_return false;
    }
    const Ref<JsonHandler> json = JsonHandler::Instance();
    // currentAvatarStyleObj may be empty, when no style is current; the uid passed in is used
    // then.
    const std::string current = json && json->currentAvatarStyleObj ? json->currentAvatarStyleObj->uid : styleUid;
    std::erase_if(styleUidList, [&](const Entry& entry) { return entry.uid == current; });
    if (const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance())
        co_await screenshots->CaptureScreenshot(ScreenshotType::Style, identityUid, stored->uid, true);
    OnStyleUpdated(identityUid);
    co_return true;
}

Task<bool> AvatarApiHandler::_deleteStyle(std::string identityUid, std::string styleUid) {
    const bool deleted = co_await AvatarApiFacade::DeleteStyle(identityUid, styleUid);
    if (!deleted) {
        _alert("Could not Delete Style:\n" + styleUid);
        co_return false;
    }
    // The same order as in _deleteIdentity: the event first, then the search and the erase.
    OnStyleDeleted(styleUid);
    if (const auto found = std::ranges::find(styleUidList, styleUid, &Entry::uid); found != styleUidList.end())
        styleUidList.erase(found);
    co_return true;
}

Task<> AvatarApiHandler::_uploadImgStyle(Texture image, std::string identityUid, std::string styleUid) {
    const auto answer = co_await AvatarApiFacade::UploadImgStyle(identityUid, styleUid, std::move(image));
    if (!answer) co_return;
    styleUidList.push_back(MakeEntry(styleUid, answer->url));
    OnUploadImgStyle(styleUidList.back());
}

// Static, so that StoreCurrent can use it when no handler stands. Without an ErrorHandler to show
// the text, it goes to the log.
void AvatarApiHandler::_alert(const std::string& text) {
    if (const Ref<ErrorHandler> alerts = ErrorHandler::Instance()) {
        alerts->InvokeError(text, ErrorHandler::AlertCategory::Error);
    } else {
        Log::Error("{}", text);
    }
}

void AvatarApiHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(retryCount);
}

}  // namespace atrium::editor
