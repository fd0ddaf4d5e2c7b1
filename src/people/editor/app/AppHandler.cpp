/*
 * Brings a look to the mirror avatar by handing it in turn to the blend shape, shader and style
 * handlers, each found through its static instance and skipped when absent. The public loads
 * differ in which record of JsonHandler they set and which parts they apply; those that apply a
 * look end in a delayed event that tells listeners it has settled. The events live in one slot
 * outside the component, so a listener can subscribe without an AppHandler.
 */
#include "people/editor/app/AppHandler.h"

#include "foundation/core/device/DeviceInfo.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/session/LoginState.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/avatar_api/goods/VirtualGoods.h"
#include "people/avatar_api/styles/AssetHandler.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/UiHandler.h"
#include "platform/base/App.h"
#include "platform/base/Json.h"
#include "platform/base/Wait.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

namespace {

struct Events {
    Event<> loadAvatarPrefabDone, resetAll;
    Event<int> lodForce;
    Event<bool> razor, pencil, lipstick, bottle;
};

Events& AllEvents() {
    return Slot<Events>();
}

/// A copy made by a round trip through the look's JSON form.
model::AvatarPreset DeepCopy(const model::AvatarPreset& look) {
    return FromJson<model::AvatarPreset>(ToJson(look));
}

}  // namespace

Ref<AppHandler>& AppHandler::Instance() {
    return Slot<Ref<AppHandler>>();
}

Event<>& AppHandler::onLoadAvatarPrefabDone() {
    return AllEvents().loadAvatarPrefabDone;
}
Event<int>& AppHandler::onLodForce() {
    return AllEvents().lodForce;
}
Event<bool>& AppHandler::BeardRazorGrabbed() {
    return AllEvents().razor;
}
Event<bool>& AppHandler::MakeupPencilGrabbed() {
    return AllEvents().pencil;
}
Event<bool>& AppHandler::MakeupLipstickGrabbed() {
    return AllEvents().lipstick;
}
Event<bool>& AppHandler::HairBottleGrabbed() {
    return AllEvents().bottle;
}
Event<>& AppHandler::ResetAllAction() {
    return AllEvents().resetAll;
}

void AppHandler::OnCreate() {
    // The first handler to be created keeps the slot, and OnDestroy empties it only for that one,
    // so a second handler that comes and goes leaves the first in place.
    if (!Instance()) Instance() = this;
    if (faceUiAvatarEditor) faceUiAvatarEditor->SetActive(true);
    isVrMode = true;
    isEditor = bool(scene::FindScene("AvatarEditor 2D Viewer"));
    if (localAvatarEditor) localAvatarEditor->SetActive(true);
    core::DeviceInfo::SetSystemDisplayFrequency(float(kTargetFrameRate));
}

void AppHandler::OnStart() {
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->LoadDeclarationJson();
    if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) shapes->LoadBlendShapes();
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) {
        // The avatar as the editor builds it, before any look reaches it, is the look a new identity starts from.
        // It is nobody's look: the current one stays as it was, empty until the user's arrives.
        if (json->defaultAvatarObj.name.empty()) {
            // The current look is set aside around the call and put back after it, so generating
            // the default cannot leave its result there. An existing default, known by its name,
            // is not generated again.
            const model::AvatarPreset current = json->currentAvatarObj;
            json->GenerateDefaultAvatarObj();
            json->currentAvatarObj = current;
        }
        json->ImportJsonPresets();
        json->ImportJsonShopProducts();
    }
}

void AppHandler::OnDestroy() {
    if (Instance() == this) Instance() = {};
    avatar_api::Inventory::Dispose();
    avatar_api::VirtualGoods::Dispose();
}

// Applies the chosen parts in a fixed order, with the motive after the cloth it is printed on. The
// handlers work on a local copy, so the caller's look stays as it was. The applied flag is set
// even when a handler is absent.
void AppHandler::_applyParts(const model::AvatarPreset& given, Parts parts) {
    model::AvatarPreset look = given;
    lookApplied = true;
    if (parts.shapes) {
        if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) shapes->ApplyBlendShapeWeights(look);
    }
    if (parts.shaders) {
        if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance()) shaders->ApplyShaderValues(look);
    }
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    if (!styles) return;
    if (parts.hair) styles->ApplyHair(look);
    if (parts.accessories) styles->ApplyAccessories(look);
    if (parts.beard) styles->ApplyBeard(look);
    if (parts.cloth) styles->ApplyCloth(look);
    if (parts.motive) styles->LoadClothMotive(look);
}

void AppHandler::LoadAvatarPrefab(const model::AvatarPreset& given) {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (json) json->currentAvatarObj = DeepCopy(given);
    model::AvatarPreset look = given;
    // Cloth and motive are held back here because the old print has to be cleared first; both
    // follow below.
    _applyParts(look, {.cloth = false, .motive = false});
    const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance();
    // Black stands in for the last look's print until a new one is loaded, so that print does not
    // linger on the new cloth.
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->clothMaterial)
        shaders->clothMaterial->SetTexture("_MapMotive", graphics::Texture::Black());
    if (styles) {
        styles->currentMotive.reset();
        styles->ApplyCloth(look);
        // A cloth style with a print of its own keeps it; any other takes the user's motive.
        const auto clothStyle = look.body.cloth ? avatar_api::AssetHandler::ParseAccessory(*look.body.cloth) : nullptr;
        // The user's motive is loaded when the look has no cloth, when the cloth does not parse to
        // a style, or when the style names no motive texture.
        if (!clothStyle || clothStyle->motiveTexture.empty()) styles->LoadClothMotive(look);
    }
    if (json) json->currentAvatarStyleObj.reset();
    _settle();
}

// With loadLook false this only records the identity and asks for its styles; the avatar and the
// current style stay untouched and no done event follows. The request is started and not waited
// for, so the styles can arrive after this returns.
void AppHandler::LoadIdentity(const model::AvatarPreset& look, bool loadLook) {
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->currentAvatarIdentityObj = look;
    if (loadLook) {
        _applyParts(look, {});
        if (const Ref<UiHandler> ui = UiHandler::Instance()) ui->ResetStylePrefabPanel();
        if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->currentAvatarStyleObj.reset();
        _settle();
    }
    if (const Ref<AvatarApiHandler> api = AvatarApiHandler::Instance()) Run(api->GetStyleAll(look.uid));
}

// Unlike LoadIdentity, this writes the "latest" record, applies the look in every case and
// requests no styles.
void AppHandler::LoadIdentityLatest(const model::AvatarPreset& look) {
    const Ref<JsonHandler> json = JsonHandler::Instance();
    if (json) json->currentAvatarIdentityLatestObj = look;
    _applyParts(look, {});
    if (const Ref<UiHandler> ui = UiHandler::Instance()) ui->ResetStylePrefabPanel();
    if (json) json->currentAvatarStyleObj.reset();
    _settle();
}

void AppHandler::LoadStyle(const model::AvatarPreset& look) {
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) json->currentAvatarStyleObj = look;
    _applyParts(look, {.shapes = false});
    _settle();
}

// Each call starts a wait of its own and cancels none, so two loads 0.1 s apart raise the done
// event twice, also about 0.1 s apart.
void AppHandler::_settle() {
    Run(_raiseDone());
}

Task<> AppHandler::_raiseDone() {
    co_await RealSeconds(kLookSettleSeconds);
    onLoadAvatarPrefabDone()();
}

// Changes the avatar directly through the handlers: no record in JsonHandler is set here and no
// done event is raised.
void AppHandler::RandomAll() {
    if (const Ref<BlendshapeHandler> shapes = BlendshapeHandler::Instance()) shapes->RandomBlendshapeValuesAll();
    if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance()) {
        styles->PlaceRandomEyewear();
        styles->PlaceRandomHair();
        styles->PlaceRandomBeard();
    }
}

void AppHandler::ResetAll() {
    ResetAllAction()();
}

void AppHandler::LoadAvatarLod(int level) {
    if (avatarLodGroup) avatarLodGroup->forcedLevel = level;
    // Listeners run before currentLodState changes, so during the event it still holds the
    // previous level; they should use the level they are given.
    onLodForce()(level);
    currentLodState = level;
}

void AppHandler::MenuButtonPressed(const std::string& category) {
    if (const Ref<UiHandler> ui = UiHandler::Instance()) ui->GenerateConfigPanel(category);
    if (const Ref<AnimationHandler> animation = AnimationHandler::Instance())
        animation->ToggleEyeLid(category == "Makeup");
}

void AppHandler::ToggleBeardRazorGrab(bool held) {
    BeardRazorGrabbed()(held);
}
void AppHandler::ToggleMakeupPencilGrab(bool held) {
    MakeupPencilGrabbed()(held);
}
void AppHandler::ToggleMakeupLipstickGrab(bool held) {
    MakeupLipstickGrabbed()(held);
}
void AppHandler::ToggleHairBottleGrab(bool held) {
    HairBottleGrabbed()(held);
}

void AppHandler::ApplicationQuit() {
    App::Current().Quit();
}

// Only the production branch is limited. There, a user who is not whitelisted gets 5 without the
// desktop viewer and the largest int with it, so a plain comparison of a count with the limit
// works in both cases.
int AppHandler::IdentityLimit() const {
    if (model::AppConfig::DevelopmentBranch() != model::DevelopmentBranchEnum::Production) return kNoLimit;
    // Without a login manager (the stand-alone editor) nobody counts as whitelisted.
    const session::LoginState& login = session::LoginState::Current();
    const bool whitelisted = login.actions && login.isWhitelist;
    return whitelisted || isEditor ? kNoLimit : kProductionLimit;
}

void AppHandler::ListFields(Fields& fields) {
    ATRIUM_FIELDS(currentLodState, isVrMode, isEditor);
}

}  // namespace atrium::editor
