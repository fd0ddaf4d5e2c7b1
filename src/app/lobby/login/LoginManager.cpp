// The ways of logging in and out, and the consent that follows a login.
#include "app/lobby/login/LoginManager.h"

#include "app/lobby/legal/LegalManager.h"
#include "foundation/api/ApiV2.h"
#include "foundation/api/Legal.h"
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/diagnostics/CrashReport.h"
#include "foundation/core/encryption/AES.h"
#include "foundation/core/encryption/DeviceCookie.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "foundation/view/camera/CameraManager.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/goods/Inventory.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/relay/Client.h"
#include "world/interaction/rig/SeatedManager.h"
#include "world/room/Connection.h"

namespace atrium::lobby {

using api::Gateway;
using core::CrashReport;
using core::DeviceCookie;
using model::SystemSoundsEnum;
using session::MessageFactory;

namespace {

// Stands in wherever a request fails without a text of its own.
constexpr const char* kNoAnswer = "Unable to handle request.";
constexpr float kErrorSeconds = 10, kConsentSeconds = 300;
constexpr double kPauseBeforeDocument = 0.5, kPauseAfterDocument = 3;

std::string DeviceType() {
    using core::DeviceInfo;
    std::string type = DeviceInfo::IsHeadsetConnected() ? DeviceInfo::DeviceName() : "PC";
    // A known model takes precedence over both the device's name and "PC"; the value 0 leaves them
    // as they are. Underscores in the enum's name then become spaces.
    if (const auto model = DeviceInfo::CurrentDevice().model; int(model) != 0) type = EnumName(model);
    return Replace(type, "_", " ");
}

/// What is handed over may still wear its JSON quotes.
std::string Unquote(const std::string& text) {
    // Takes out each backslash followed by a quote: \"abc\" becomes abc, while a quote without a
    // backslash stays.
    return Replace(text, "\\\"", "");
}

// Places the message 0.6 ahead of the head and a little below it, lower for a seated user. Without
// a head it is queued with the position it came with.
void ShowAtCamera(session::StatusMessage message) {
    constexpr float kDistance = 0.6f, kDropSeated = 0.3f, kDropStanding = 0.05f;
    if (Ref<scene::Node> head = view::CameraManager::CurrentHead()) {
        const auto& seat = interaction::SeatedManager::Instance();
        const float drop = seat && seat->IsSeated() ? kDropSeated : kDropStanding;
        message->position = head->Position() + head->Forward() * kDistance - kUp * drop;
        // Keeps the turn about the vertical axis alone, so the message stands upright even if the
        // head is tilted.
        message->rotation = {0, ToEuler(head->Rotation()).y, 0};
    }
    session::MessageQueue::Current().QueueMessage(std::move(message));
}

void ReportFailure(const std::string& text) {
    Log::Error("LoginManager: {}", text);
    if (auto& analytics = view::Analytics::Instance()) analytics->ReportFailedLogin();
    room::PlaySystemSound(SystemSoundsEnum::LoginFailed);
}

}  // namespace

// Remembers the input first, because the outcome of the login is shown on it once the request
// ends.
void LoginManager::SetCredentials(const model::CredentialObject& credentials, Ref<IAuthenticationInput> input) {
    _input = input;
    Login(credentials.password);
}

void LoginManager::SetInviteCode(const model::CredentialObject& credentials, Ref<IAuthenticationInput> input) {
    _input = input;
    InviteJoin(credentials.password);
}

// Offline, the gateway calls neither callback: that is a failure too, or the pad would wait for ever.
Task<std::string> LoginManager::_attempt(Request request) {
    // Starts as a failure and is cleared by the success callback, so an empty result means success
    // to the callers. Both callbacks share ownership of the text, which keeps it alive for as long
    // as they are.
    const auto error = std::make_shared<std::string>(kNoAnswer);
    try {
        if (api::ApiV2::Current()) {
            // An error without a text must be given one here, or the empty string would read as
            // success.
            co_await request([error] { error->clear(); },
                             [error](const std::string& text) { *error = text.empty() ? kNoAnswer : text; });
        }
    } catch (const api::RequestFailure& failure) {
        Log::Warning("LoginManager: {}", failure.what());
    }
    co_return *error;
}

Task<std::string> LoginManager::_authorize(std::string pin, std::string deviceHash, bool storeLogin) {
    // An empty hash means the login is for this device; trial and direct logins may bring their
    // own.
    if (deviceHash.empty()) deviceHash = DeviceCookie::GetDeviceHash();
    // Captured by copy: this method is no coroutine, so its parameters may be gone while the
    // request still runs.
    return _attempt([=](auto onSuccess, auto onError) {
        return Gateway().AuthUser(deviceHash, core::AES().EncryptString(pin), DeviceType(), storeLogin, onSuccess,
                                  onError);
    });
}

Task<> LoginManager::Login(std::string pin) {
    // Set before the request, since a successful login goes on to CheckAppLegals, which reads it.
    _state().IsTrialWorkspace = false;
    const std::string error = co_await _authorize(pin, "", true);
    error.empty() ? _onAuthSuccessful() : _onAuthFailed("Login Failed: " + error);
}

// Goes straight to the join and leaves out _onAuthSuccessful, and with it the consent check and
// the listing that starts there. The login is not stored.
Task<> LoginManager::LoginTrial(std::string pin, std::string deviceHash, std::string workspaceId) {
    _state().IsTrialWorkspace = true;
    const std::string error = co_await _authorize(Unquote(pin), deviceHash, false);
    if (!error.empty()) co_return _onAuthFailed("Login Failed");
    _directJoinWorkspace(Unquote(workspaceId), true, false);
}

// Logs in with a handed-over PIN. The caller decides whether the legal check is skipped and
// whether the login is stored; an empty workspaceId logs in without joining.
Task<> LoginManager::LoginDirect(std::string pin, std::string deviceHash, std::string workspaceId, bool skipLegalCheck,
                                 bool storeLogin) {
    _skipLegalCheck = skipLegalCheck;
    _state().IsTrialWorkspace = true;
    const std::string error = co_await _authorize(Unquote(pin), deviceHash, storeLogin);
    error.empty() ? _onHandedOver(workspaceId) : _onAuthFailed("Login Failed");
}

// Like LoginDirect, but the token takes the place of PIN and device hash, the legal check is
// skipped in every case and the session does not count as a trial.
Task<> LoginManager::LoginWithToken(std::string token, std::string tokenData, std::string workspaceId,
                                    bool storeLogin) {
    _skipLegalCheck = true;
    _state().IsTrialWorkspace = false;
    const std::string error = co_await _attempt([=](auto onSuccess, auto onError) {
        return Gateway().AuthUserToken(token, tokenData, storeLogin, onSuccess, onError);
    });
    error.empty() ? _onHandedOver(workspaceId) : _onAuthFailed("Login Failed: " + error);
}

// An invitation code that works is a full login and ends like one. A refused code is reported as a
// failed invitation, not through _onAuthFailed.
Task<> LoginManager::InviteJoin(std::string code) {
    const std::string error = co_await _attempt([=](auto onSuccess, auto onError) {
        return Gateway().InviteJoin(DeviceCookie::GetDeviceHash(), code, DeviceType(), true, onSuccess, onError);
    });
    if (error.empty()) co_return _onAuthSuccessful();
    _loggedinUser.reset();
    if (_input) _input->ShowValidationResult(false);
    _onInviteFailed("Unable to accept invitation: " + error);
}

Task<> LoginManager::InviteAccept(std::string code) {
    const std::string error = co_await _attempt([=](auto onSuccess, auto onError) {
        return Gateway().InviteAccept(DeviceCookie::GetDeviceHash(), code, DeviceType(), onSuccess, onError);
    });
    if (!error.empty()) _onInviteFailed("Unable to accept invitation: " + error);
    // Fetched after a refusal too, so that the listing shows what the back end now holds.
    GetWorkspaces();
}

Task<> LoginManager::InviteReject(std::string code) {
    const std::string error = co_await _attempt(
        [=](auto onSuccess, auto onError) { return Gateway().InviteReject(code, onSuccess, onError); });
    if (!error.empty()) {
        _onInviteFailed("Unable to reject invitation: " + error);
        // Shown to the user for 10 seconds, on top of the event that _onInviteFailed raises.
        ShowAtCamera(MessageFactory::CreateMessage(
            "Invitation Error", "Unable to reject invitation.\nDid not find the invitation code.", kErrorSeconds));
    }
    GetWorkspaces();
}

// Takes the user out of the parts that hold one: the timer, the room, the inventory, the gateway,
// the session, the crash report and the avatar service. It can run with no gateway or avatar
// service there, as both are checked for first.
void LoginManager::Logout() {
    if (session::SessionManager::IsDebug()) Log::Info("LoginManager: User logged out");
    _loggedinUser.reset();
    CancelCalls(kRefreshTimer);
    // The look that the room saw goes with the user.
    relay::LocalPlayer& me = relay::Client::Current().Me();
    if (!me.Property(model::player_key::kAvatarLook).IsNull()) me.SetProperty(model::player_key::kAvatarLook, Value());
    avatar_api::Inventory::Dispose();
    // Before OnLogout, whose listeners ask the gateway for the user's name: the listing's greeting
    // is one.
    if (api::ApiV2::Current()) Gateway().LogOutUser();
    _state().OnLogout();
    CrashReport::Current().metadata.erase(CrashReport::kUserId);
    if (avatar_api::AvatarApiFacade::IsInitialized()) avatar_api::AvatarApiFacade::ResetToken();
    // After the token is reset, so the avatar is loaded for nobody in particular.
    _loadAvatar();
}

void LoginManager::_adoptGatewayUser() {
    _loggedinAccount = {};
    // Falls back to a default user if the gateway has none, so _loggedinUser holds a value
    // afterwards and the callers can dereference it.
    _loggedinUser = api::ApiV2::GetUserData().value_or(model::UserObject());
    _loggedinUser->role = _role("guest");
}

void LoginManager::_onAuthSuccessful() {
    // The token has to be in place before _loadAvatar runs below.
    if (avatar_api::AvatarApiFacade::IsInitialized()) avatar_api::AvatarApiFacade::SetToken(api::ApiV2::Token());
    if (_input) _input->ShowValidationResult(true);
    _adoptGatewayUser();
    _state().OnAuthSuccess(_loggedinAccount, *_loggedinUser);
    // Not awaited, so the steps below run while the documents are still on their way. The listing
    // starts from the success callback, hence after consent.
    CheckAppLegals({this, &LoginManager::_startUpdatingWorkspaceListing}, {this, &LoginManager::_onAppLegalsFailed});
    // The login's answer does not wait for a slow avatar back end.
    _loadAvatar();
    // The report carries a hash in place of the id; a stable one lets reports of the same user be
    // matched.
    CrashReport::Current().metadata[CrashReport::kUserId] = std::to_string(StableHash(UserId()));
    room::PlaySystemSound(SystemSoundsEnum::LoginSuccessful);
}

// The shorter ending for handed-over logins: it announces the user and joins, but starts neither
// the consent check nor the listing.
void LoginManager::_onHandedOver(const std::string& workspaceId) {
    _adoptGatewayUser();
    _state().OnAuthSuccess(_loggedinAccount, *_loggedinUser);
    if (!workspaceId.empty()) _directJoinWorkspace(Unquote(workspaceId), false, true);
}

void LoginManager::_onAuthFailed(const std::string& text) {
    // The user is dropped before OnAuthFail is raised, so its listeners meet a manager without
    // one.
    _loggedinUser.reset();
    CancelCalls(kRefreshTimer);
    ReportFailure(text);
    _state().OnAuthFail(text);
    if (_input) _input->ShowValidationResult(false);
    CrashReport::Current().metadata.erase(CrashReport::kUserId);
}

// Leaves the user alone, unlike _onAuthFailed: somebody who is logged in stays so when an
// invitation fails.
void LoginManager::_onInviteFailed(const std::string& text) {
    ReportFailure(text);
    _state().OnInviteFail(text);
}

// Fetches the documents, then lets LegalManager watch for the answers while _showAppLegals asks
// for them. A failed fetch ends in onFailed without a question being asked.
Task<> LoginManager::CheckAppLegals(Action<> onSuccess, Action<> onFailed) {
    LegalManager::Legals legals;
    // No answer, or one without documents, is a failure too.
    bool received = false;
    std::string failure;
    try {
        const auto [documents, error] = co_await api::Legal::GetLegal();
        received = error.empty();
        failure = error;
        for (const auto& document : documents.value_or(std::vector<model::LegalObject>())) {
            // Answers given under a shared trial login are not to be stored.
            legals.emplace_back(std::make_shared<model::LegalObject>(document))->storeResult =
                !_state().IsTrialWorkspace;
        }
    } catch (const Cancelled&) {
        // Passed on, so that a cancelled check is not taken for a failed one, which would log the
        // user out and close the app.
        throw;
    } catch (const std::exception& error) {
        failure = error.what();
    }
    if (!received) co_return _onAppLegalsReceiveFailed(failure, onFailed);
    // The documents are held by shared pointers, so the check and the messages below work on the
    // same objects.
    LegalManager::Instance()->CheckLegals(legals, "", model::LegalTypeEnum::App, onSuccess, onFailed);
    _showAppLegals(legals);
}

void LoginManager::_onAppLegalsReceiveFailed(const std::string& text, const Action<>& onFailed) {
    Log::Error("App legals receive failed {}", text);
    onFailed();
}

// Takes the list by value, as the pauses outlast the caller's copy.
Task<> LoginManager::_showAppLegals(LegalManager::Legals legals) {
    for (const auto& legal : legals) {
        // Looked at when the document's turn comes, so one that has been answered by then is not
        // asked about.
        if (legal->Accepted || legal->Denied) continue;
        co_await Seconds(kPauseBeforeDocument);
        // The answer sets a flag on the document. The loop does not wait for it: the next document
        // follows after the pauses, 3.5 seconds in all.
        ShowAtCamera(MessageFactory::CreateMessage(
            model::StatusMessageObject::kConsent, legal->title, legal->contents, kConsentSeconds,
            [legal](bool accepted) { (accepted ? legal->Accepted : legal->Denied) = true; }));
        co_await Seconds(kPauseAfterDocument);
    }
}

void LoginManager::_onAppLegalsFailed() {
    constexpr float kQuitSeconds = 6;
    Log::Error("App legals failed");
    Logout();
    // Said before the app closes, so that nobody is left wondering why it did.
    ShowAtCamera(MessageFactory::CreateMessage(
        "Login Failed", "The app's terms could not be confirmed.\nThe app closes.", kQuitSeconds));
    // The same 6 seconds as the message, so it can be read until the app closes.
    CallAfter("Quit", kQuitSeconds, [] { App::Current().Quit(); });
}

}  // namespace atrium::lobby
