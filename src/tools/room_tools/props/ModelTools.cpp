/*
 * Runs two props: a menu whose buttons open media lists or a catalogue cover flow, and a switcher
 * that turns models and scenes on and off for everybody in the room. In the switcher a button
 * first changes the local flags; then the states of all entries are sent through the relay view,
 * and _toggleModels applies them on each receiver. Without a networked view it is called directly.
 * The master sends the same list to a player who enters later. A timer, apart from that path,
 * shows the panels near the camera.
 */
#include "tools/room_tools/props/ModelTools.h"

#include "foundation/session/SessionManager.h"
#include "foundation/view/analytics/Analytics.h"
#include "platform/canvas/Canvas.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/RelayEvents.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "tools/media/list/CoverflowSpawner.h"
#include "world/interaction/buttons/Build.h"
#include "world/interaction/buttons/Toggle.h"

namespace atrium::room_tools {

using relay::Client;
using scene::Node;

// The 3D menu.

void Tool3DMenu::ListFields(Fields& fields) {
    ATRIUM_FIELDS(buttonPhotos, buttonImages, buttonVideos, buttonPrimitives, buttonIcons, coverflowSpawner);
}

void Tool3DMenu::OnStart() {
    // A spawner assigned beforehand is kept; the search below this node is the fallback.
    if (!coverflowSpawner) coverflowSpawner = GetNode().GetInChildren<media::CoverflowSpawner>(scene::Search::All);
    const auto bind = [this](const Ref<interaction::ButtonBase>& button, MediaTypeEnum type) {
        if (button) button->OnPressCallback.Add(this, [this, type] { _toggleCoverflow(type); });
    };
    bind(buttonPhotos, MediaTypeEnum::Photos);
    bind(buttonImages, MediaTypeEnum::Images);
    bind(buttonVideos, MediaTypeEnum::Videos);
    const auto& config = session::SessionManager::Current().SessionConfig;
    // Decided once, at start. A config with Archive off disables the two catalogue buttons and
    // leaves them unbound; with no config at all the test fails and all five buttons are bound.
    if (config && !config->Archive) {
        for (const auto& button : {buttonPrimitives, buttonIcons})
            if (button) button->SetState(interaction::ButtonState::Disabled);
        return;
    }
    bind(buttonPrimitives, MediaTypeEnum::Primitives);
    bind(buttonIcons, MediaTypeEnum::Icons);
}

void Tool3DMenu::_toggleCoverflow(MediaTypeEnum type) {
    // Looked up at each press, so a hook added to the spawner's node after the start is still
    // found.
    IGenericCoverFlowSpawner* generic =
        coverflowSpawner ? coverflowSpawner->GetNode().Get<IGenericCoverFlowSpawner>().Get() : nullptr;
    if (generic) generic->Hide();
    // Any attached list is closed first, whichever button opened it: pressing Videos while Photos
    // is open closes Photos, and a second press opens Videos.
    const auto toggleList = [this](int listType, const char* path) {
        if (!coverflowSpawner) return;
        if (coverflowSpawner->IsMediaListAttached()) return coverflowSpawner->HideMediaList();
        coverflowSpawner->ShowMediaList(listType, {}, path);
    };
    switch (type) {
        case MediaTypeEnum::Primitives:
        case MediaTypeEnum::Icons:
            // A media list gives way even when there is no cover flow to take its place.
            if (coverflowSpawner && coverflowSpawner->IsMediaListAttached()) coverflowSpawner->HideMediaList();
            if (!generic) return;
            generic->SetMediaType(type == MediaTypeEnum::Primitives ? 4 : 5);
            generic->Spawn();
            return;
        case MediaTypeEnum::Images: return toggleList(97, "images");
        case MediaTypeEnum::Videos: return toggleList(98, "");
        case MediaTypeEnum::Photos: return toggleList(0, "");
    }
}

// The model switcher.

void Tool3DModelLoader::GeoToggle::SetActive(bool active) {
    // Changes the flag and the look of the buttons, nothing more. Objects and scenes follow in
    // Toggle, when the states come back through _toggleModels.
    _isActive = active;
    for (const Ref<interaction::Toggle>& button : buttons)
        if (button) button->IsActive = active;
}

void Tool3DModelLoader::GeoToggle::Toggle(bool state) {
    SetActive(state);
    for (const Ref<interaction::Toggle>& button : buttons) {
        if (!button) continue;
        state ? button->OnToggleOn() : button->OnToggleOff();
    }
    if (geo) geo->SetActive(state);
    // An entry may be an object, a scene or both; without a scene name the work ends here.
    if (sceneName.empty()) return;
    const std::vector<Ref<scene::Scene>> loaded = scene::LoadedScenes();
    const auto isNamed = [&](const Ref<scene::Scene>& each) { return each && each->Name() == sceneName; };
    if (state) {
        // The states of all entries arrive at each change, so an entry that is already on gets
        // here again; the check keeps its scene from being loaded twice.
        if (std::ranges::none_of(loaded, isNamed) && scene::CanLoadScene(sceneName))
            scene::LoadScene(sceneName, scene::LoadMode::Additive);
        return;
    }
    // The loop runs over the vector taken above, so unloading does not disturb it, and every
    // loaded scene of that name goes.
    for (const Ref<scene::Scene>& each : loaded)
        if (isNamed(each)) scene::UnloadScene(each);
}

void Tool3DModelLoader::ListFields(Fields& fields) {
    ATRIUM_FIELDS(singleModel, canvases, masks);
}

void Tool3DModelLoader::OnStart() {
    _view = relay::View::Of(*this);
    // The name has to match the string used in both calls through the view.
    if (_view) _view->Bind("_toggleModels", this, &Tool3DModelLoader::_toggleModels);
    if (const Ref<graphics::Camera> main = graphics::Camera::Main()) _cameraTransform = main->GetNode();
    // Entries must be in Toggles by now, since buttons added later are not bound. The callbacks
    // hold the index, not a reference, so they survive a reallocation of the vector, but not a
    // change of order.
    for (size_t i = 0; i < Toggles.size(); ++i) {
        for (const Ref<interaction::Toggle>& button : Toggles[i].buttons) {
            if (!button) continue;
            button->OnActivateCallback.Add(this, [this, i] {
                // The flag is set before OnToggleModel, which reads it to switch the others off
                // and to collect the states.
                Toggles[i].SetActive(true);
                OnToggleModel(i);
                if (const auto& analytics = view::Analytics::Instance()) {
                    if (Toggles[i].geo) analytics->Report3DModelSwitch(Toggles[i].geo->name);
                    if (!Toggles[i].sceneName.empty()) analytics->Report3DModelSwitch(Toggles[i].sceneName);
                }
            });
            button->OnDeactivateCallback.Add(this, [this, i] {
                Toggles[i].SetActive(false);
                OnToggleModel(i);
            });
        }
    }
    // Checked at once, so the panels need not wait for the timer's first call.
    _checkVisibility();
    CallEvery("Visibility", 0.2f, 0.2f, {this, &Tool3DModelLoader::_checkVisibility});
}

void Tool3DModelLoader::OnEnable() {
    relay::RelayEvents::Current().OnPlayerEntered.Add(this, &Tool3DModelLoader::_onPlayerEntered);
}

void Tool3DModelLoader::OnDisable() {
    relay::RelayEvents::Current().OnPlayerEntered.RemoveAll(this);
}

std::vector<bool> Tool3DModelLoader::_states() const {
    std::vector<bool> states;
    for (const GeoToggle& toggle : Toggles) states.push_back(toggle.IsActive());
    return states;
}

void Tool3DModelLoader::_checkVisibility() {
    // The main camera may appear after the start, so the lookup is repeated until it succeeds.
    // Without a camera the panels are hidden.
    if (!_cameraTransform) {
        if (const Ref<graphics::Camera> main = graphics::Camera::Main()) _cameraTransform = main->GetNode();
    }
    const bool near =
        _cameraTransform && glm::distance(_cameraTransform->Position(), GetNode().Position()) < kPanelDistance;
    _panelsShown = near;
    for (const Ref<Node>& canvas : canvases)
        if (canvas) canvas->SetActive(near);
    for (const Ref<canvas::Mask>& mask : masks)
        if (mask) mask->SetEnabled(near);
}

void Tool3DModelLoader::OnToggleModel(size_t index) {
    // Switching on the second of two entries turns {true, false} into {true, true} and then into
    // {false, true}. Switching one off leaves the others alone, so it is possible that none is on.
    if (singleModel && Toggles[index].IsActive()) {
        for (size_t i = 0; i < Toggles.size(); ++i)
            if (i != index) Toggles[i].SetActive(false);
    }
    if (session::SessionManager::IsDebug()) Log::Info("Send OnToggleModel");
    if (!_view || !_view->IsNetworked()) return _toggleModels(-1, _states());
    // The sender's own objects and scenes change in _toggleModels too, so the target has to
    // include the sender. The -1 stands where the call to a single player has an actor number; the
    // receiver only logs it.
    _view->Call(relay::Target::AllViaServer, "_toggleModels", -1, _states());
}

void Tool3DModelLoader::_toggleModels(int id, const std::vector<bool>& states) {
    if (session::SessionManager::IsDebug()) Log::Info("Receive OnToggleModel {}", id);
    // A peer with another list of entries: its states say nothing of these.
    if (states.size() != Toggles.size()) {
        Log::Warning("[Tool3DModelLoader] {} states for {} entries are ignored", states.size(), Toggles.size());
        return;
    }
    for (size_t i = 0; i < Toggles.size(); ++i) Toggles[i].Toggle(states[i]);
}

void Tool3DModelLoader::_onPlayerEntered(relay::Player& player) {
    // One peer answers, so that a newcomer gets a single list and not one from everybody.
    if (!Client::Current().IsMaster() || !_view || !_view->IsNetworked()) return;
    _view->Call(player, "_toggleModels", player.ActorNumber(), _states());
}

Tool3DModelLoader& AddModelSwitcher(Node& parent, int sceneViewId, Vec3 position, float yaw) {
    using namespace graphics;
    constexpr float kHeight = 0.9f;
    Node& root = parent.AddChild("Model Switcher", position, Euler(0, yaw, 0));
    root.Add<relay::View>().sceneId = sceneViewId;
    auto& loader = root.Add<Tool3DModelLoader>();
    theme::AddPedestal(root, {}, kHeight, 0.3f);
    physics::AddBoxCollider(root, {0.6f, kHeight, 0.6f}, {0, kHeight / 2, 0});
    Node& models = root.AddChild("Models", {0, kHeight, 0});
    Node& house = models.AddChild("House");
    theme::AddBlock(house, "Walls", {0.34f, 0.22f, 0.26f}, theme::Matte(theme::kLinen), {0, 0.11f, 0});
    theme::AddShape(house, "Roof", shapes::Cone(0.26f, 0.16f, 0), theme::Matte(theme::kClay), {0, 0.3f, 0});
    theme::AddBlock(house, "Door", {0.06f, 0.11f, 0.01f}, theme::Wood(theme::kDarkWood), {0, 0.055f, -0.131f});
    Node& tower = models.AddChild("Tower");
    for (int level = 0; level < 4; ++level) {
        theme::AddShape(tower, "Level", shapes::Cylinder(0.12f - 0.02f * float(level), 0.12f, 0.01f),
                        theme::Glossy(level % 2 ? theme::kTeal : theme::kPaper), {0, 0.06f + 0.12f * float(level), 0});
    }
    // Both models start hidden, in keeping with entries whose flag starts as false.
    house.SetActive(false);
    tower.SetActive(false);
    // The panel stands before the models, towards -z.
    Node& panel = root.AddChild("Panel", {0, 1.35f, -0.32f}, Euler(10, 0, 0));
    theme::AddCard(panel, "Card", {0.44f, 0.16f});
    theme::AddLabel(panel, "Title", "Models", {0, 0.05f, -theme::kLift}, {.size = theme::kHeadingSize});
    std::pair<const char*, Ref<Node>> entries[] = {{"House", house}, {"Tower", tower}};
    for (int i = 0; i < 2; ++i) {
        // The centres are at -0.1 and 0.1, so two buttons 0.18 wide leave a gap of 0.02.
        auto& toggle =
            interaction::AddToggle(panel, entries[i].first, {.label = entries[i].first, .size = {0.18f, 0.05f}},
                                   {0.1f * float(2 * i - 1), -0.025f, 0});
        loader.Toggles.push_back({.geo = entries[i].second, .buttons = {toggle}});
    }
    // Only the panel comes and goes with the distance; the pedestal and the models are not in this
    // list.
    loader.canvases = {panel};
    return loader;
}

void RegisterModelTools() {
    scene::RegisterComponent<Tool3DMenu>("Tool3DMenu");
    scene::RegisterComponent<Tool3DModelLoader>("Tool3DModelLoader");
}

}  // namespace atrium::room_tools
