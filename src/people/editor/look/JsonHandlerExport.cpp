// Saving the edited look: as the user's current look, as an identity, or as a style of the current identity.
#include "foundation/core/signals/Signals.h"
#include "foundation/model/notices/SystemSoundsEnum.h"
#include "foundation/model/user/LookRules.h"
#include "people/avatar/Avatar.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "platform/base/Json.h"

namespace atrium::editor {

namespace {

// A round trip through JSON builds a new look from text, so the Strip functions cut down the copy
// while `currentAvatarObj` stays whole.
model::AvatarPreset DeepCopy(const model::AvatarPreset& look) {
    return FromJson<model::AvatarPreset>(ToJson(look));
}

}  // namespace

Task<> JsonHandler::ExportCurrentToJson(std::string) {
    co_await SetCurrentToJson();
}

// GenerateAvatarObj is asked for a preset without a name, which leaves the uid empty. The uid of
// the current identity is then put on the local copy, and `currentAvatarObj` keeps the empty one.
Task<> JsonHandler::SetCurrentToJson() {
    const std::string identity = currentAvatarIdentityObj.uid;
    model::AvatarPreset look = GenerateAvatarObj(true, std::nullopt);
    look.uid = identity;
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (!api) co_return;
    // A save that fails ends here, so neither the publishing nor the screenshot below shows a look
    // that was not stored.
    if (!co_await api->SetCurrent(look)) co_return;
    // Everyone in the next room sees what was saved.
    avatar::Avatar::Publish(look);
    if (const Ref<ScreenshotHandler> screenshots = ScreenshotHandler::Instance())
        co_await screenshots->CaptureScreenshot(ScreenshotType::Current, {}, {}, false);
}

Task<> JsonHandler::LoadCurrentAsAvatar() {
    try {
        if (const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance()) co_await api->GetCurrent();
    } catch (const Cancelled&) {
        // Cancellation goes on to the caller and skips LoadAvatarPrefab. Other failures are
        // logged, and the avatar is then built from whatever `currentAvatarObj` holds.
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("The current look did not load: {}", failure.what());
    }
    if (const Ref<AppHandler> app = AppHandler::Instance()) app->LoadAvatarPrefab(currentAvatarObj);
}

Task<> JsonHandler::ExportIdentityToJson(bool isUpdate) {
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (!api) co_return;
    if (isUpdate) {
        // The stripped copy carries the current identity's uid, and the same uid tells the handler
        // which identity to replace.
        model::AvatarPreset look = DeepCopy(GenerateAvatarObj(false, std::nullopt));
        model::StripToIdentity(look);
        look.uid = currentAvatarIdentityObj.uid;
        co_await api->UpdateIdentity(look, currentAvatarIdentityObj.uid);
        co_return;
    }
    // With a limit of 3 and 3 stored uids, the sound plays and nothing is created. Without an
    // AppHandler there is no limit.
    const int limit = AppHandler::Instance() ? AppHandler::Instance()->IdentityLimit() : AppHandler::kNoLimit;
    if (int(api->identityUidList.size()) >= limit) {
        core::Signals::Dispatch("PlaySystemSound", model::SystemSoundsEnum::LimitReached);
        co_return;
    }
    // A new identity starts from the default look, not from the one being edited.
    co_await api->NewIdentity(DeepCopy(defaultAvatarObj));
}

void JsonHandler::ExportIdentityToJsonButton(bool isUpdate) {
    // A button has no caller to await the task, so the member holds it. Both button methods share
    // this one slot.
    _export = ExportIdentityToJson(isUpdate);
}

Task<> JsonHandler::ExportStyleToJson(bool isUpdate) {
    // The look is read before the checks below, so `currentAvatarObj` is renewed even when no
    // style gets saved.
    model::AvatarPreset look = DeepCopy(GenerateAvatarObj(false, std::nullopt));
    model::StripToStyle(look);
    const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance();
    if (!api) co_return;
    if (isUpdate) {
        if (!currentAvatarStyleObj) {
            Log::Error("No style selected");
            co_return;
        }
        // GenerateAvatarObj filled in the uid of the identity, so an update has to replace it with
        // the uid of the selected style.
        look.uid = currentAvatarStyleObj->uid;
        co_await api->UpdateStyle(look, currentAvatarIdentityObj.uid, currentAvatarStyleObj->uid);
        co_return;
    }
    co_await api->NewStyle(look, currentAvatarIdentityObj.uid);
}

void JsonHandler::ExportStyleToJsonButton(bool isUpdate) {
    _export = ExportStyleToJson(isUpdate);
}

}  // namespace atrium::editor
