/*
 * Carries out the diagnostics board's operations and shows frame rate and player count. Apart from
 * the plants and the disconnect, a public operation goes through _send, which calls the matching
 * _rpc_ method directly unless _start found the client in a room; then it sends the method's name
 * over the relay view. On arrival the wrapper from _bind runs the method if the session config
 * enables the debug interface. The _rpc_ methods change this client's scene, and some remember
 * what they hid so that a later call can restore it. Show and Hide drive the board itself.
 */
#include "app/room_flow/debug/DebugPanel.h"

#include <algorithm>

#include "foundation/rendering/occlusion/OcclusionSystem.h"
#include "foundation/rendering/quality/PerformanceManager.h"
#include "foundation/session/SessionManager.h"
#include "foundation/view/camera/CameraManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Text.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "tools/drawing/notes/ToolSticky.h"
#include "tools/drawing/pen/PenController.h"
#include "tools/media/spawn/MediaNodeSpawnItem.h"
#include "tools/room_tools/shapes/ShapeItem.h"
#include "world/room/Connection.h"
#include "world/room/ILocalVoice.h"
#include "world/room/tools/ToolInstance.h"
#include "world/tooling/session/SpawnManager.h"
#include "world/tooling/session/Switches.h"

namespace atrium::room_flow {

using scene::Node;

namespace {

constexpr const char* kSimpleShader = "Mobile/Unlit (Supports Lightmap)";
// Serves both as the name to look up and as a part of a shader's name by which _rpc_ToggleShaders
// recognises materials to pass over.
constexpr const char* kDoubleSidedShader = "Unlit DoubleSided";
/// What a peer may set: a physics step outside these hangs the loop or does nothing, a scale outside these starves
/// the memory or shows nothing.
constexpr float kLeastStep = 0.001f, kLongestStep = 0.1f, kLeastScale = 0.1f, kLargestScale = 2;

// Empty references are passed over, since a list may outlive the nodes in it.
void SetActive(const DebugPanel::Nodes& nodes, bool state) {
    for (const Ref<Node>& node : nodes) {
        if (node) node->SetActive(state);
    }
}

/// The active roots and their children whose names begin so, as the factory names fixed and chosen tools.
DebugPanel::Nodes ActiveToolsNamed(std::string_view name) {
    // The text may stand anywhere in the node's name, and upper and lower case differ: "Worldmap"
    // does not match "WorldMap".
    DebugPanel::Nodes found;
    for (const Ref<room::ToolInstance>& tool : scene::FindAll<room::ToolInstance>()) {
        if (tool->GetNode().name.find(name) != std::string::npos) found.push_back(tool->GetNode());
    }
    return found;
}

// Reads the texture before the shader changes and sets it again afterwards, so that it is kept
// whatever SetShader does to the material's properties.
void Recolor(graphics::Material& material, std::string_view shader, Color color) {
    const std::shared_ptr<graphics::Texture> texture = material.MainTexture();
    material.SetShader(shader);
    material.SetMainTexture(texture);
    material.SetMainColor(color);
}

}  // namespace

void DebugPanel::ListFields(Fields& fields) {
    ATRIUM_FIELDS(autoSwitchShader, waterObjects, waterPuddleObjects, plantAObjects, plantBObjects, plantCObjects,
                  shadowObjects, largeObjects, smallObjects, textObjects, textMeshProObjects, textMeshProUGuiObjects,
                  shaderObjects, materialsDiffuse, materialsMetal, canvasses, fpsText, playersText, updateInterval);
}

// The argument types come from the handler's signature, so a new operation needs no wrapper of its
// own. The lambda holds the name as a string of its own, for the warning it may log long after
// this call has returned.
template <class... Args>
void DebugPanel::_bind(const char* name, void (DebugPanel::*handler)(Args...)) {
    Require<relay::View>()->Bind(name, this, [this, handler, name = std::string(name)](Args... arguments) {
        // Asked at each call and not once at binding, because the session config can arrive or
        // change after OnCreate.
        if (!_mayRun()) return Log::Warning("The debug panel ignores {}: the workspace has no debug interface", name);
        (this->*handler)(std::move(arguments)...);
    });
}

// Takes the handler twice, as a pointer for the direct call and as a name for the relay. Args is
// deduced from the handler and from the values alike, so the two must agree exactly: a handler
// that takes a float needs a float here, not an int.
template <class... Args>
void DebugPanel::_send(relay::Target target, void (DebugPanel::*handler)(Args...), const char* name,
                       Args... arguments) {
    // Without a room at start there is nobody to tell, and the operation works on this client
    // alone.
    if (!_initialized) return (this->*handler)(std::move(arguments)...);
    GetView()->Call(target, name, arguments...);
}

void DebugPanel::OnCreate() {
    // The colliders, texts and canvas are gathered once, for _setVisible to switch.
    // _rpc_ToggleTexts and _rpc_ToggleCanvasses also use them to leave the board's own parts out
    // of their scene searches.
    _clientList = GetNode().GetInChildren<DebugPanelClientList>(scene::Search::All);
    _colliders = GetNode().GetAllInChildren<physics::Collider>(scene::Search::All);
    _textMeshProUguis = GetNode().GetAllInChildren<graphics::TextRenderer>(scene::Search::All);
    _canvas = GetNode().GetInChildren<canvas::Canvas>(scene::Search::All);
    // Each name must equal the one its public method sends, since the call carries the name and
    // not the pointer. An operation that is added needs its line here as well.
    _bind("_rpc_ToggleCamera", &DebugPanel::_rpc_ToggleCamera);
    _bind("_rpc_ToggleCulling", &DebugPanel::_rpc_ToggleCulling);
    _bind("_rpc_ToggleTransparent", &DebugPanel::_rpc_ToggleTransparent);
    _bind("_rpc_TogglePlantsA", &DebugPanel::_rpc_TogglePlantsA);
    _bind("_rpc_TogglePlantsB", &DebugPanel::_rpc_TogglePlantsB);
    _bind("_rpc_TogglePlantsC", &DebugPanel::_rpc_TogglePlantsC);
    _bind("_rpc_ToggleTexts", &DebugPanel::_rpc_ToggleTexts);
    _bind("_rpc_ToggleSmallObjects", &DebugPanel::_rpc_ToggleSmallObjects);
    _bind("_rpc_ToggleShadows", &DebugPanel::_rpc_ToggleShadows);
    _bind("_rpc_ToggleLargeObjects", &DebugPanel::_rpc_ToggleLargeObjects);
    _bind("_rpc_ToggleWater", &DebugPanel::_rpc_ToggleWater);
    _bind("_rpc_ToggleWaterPuddle", &DebugPanel::_rpc_ToggleWaterPuddle);
    _bind("_rpc_ToggleTaskDesks", &DebugPanel::_rpc_ToggleTaskDesks);
    _bind("_rpc_ToggleCanvasses", &DebugPanel::_rpc_ToggleCanvasses);
    _bind("_rpc_ToggleStickies", &DebugPanel::_rpc_ToggleStickies);
    _bind("_rpc_ClearStickies", &DebugPanel::_rpc_ClearStickies);
    _bind("_rpc_ClearMedias", &DebugPanel::_rpc_ClearMedias);
    _bind("_rpc_ClearGeos", &DebugPanel::_rpc_ClearGeos);
    _bind("_rpc_ToggleStrokes", &DebugPanel::_rpc_ToggleStrokes);
    _bind("_rpc_ClearStrokes", &DebugPanel::_rpc_ClearStrokes);
    _bind("_rpc_ToggleShaders", &DebugPanel::_rpc_ToggleShaders);
    _bind("_rpc_ToggleSubsample", &DebugPanel::_rpc_ToggleSubsample);
    _bind("_rpc_SetQuality", &DebugPanel::_rpc_SetQuality);
    _bind("_rpc_ToggleMute", &DebugPanel::_rpc_ToggleMute);
    _bind("_rpc_SetTimestep", &DebugPanel::_rpc_SetTimestep);
    // Calls the handler directly, so this recolouring stays on this client and no peer is told.
    if (autoSwitchShader) _rpc_ToggleShaders(true);
}

void DebugPanel::OnStart() {
    Run(_start());
}

Task<> DebugPanel::_start() {
    _simpleShader = graphics::FindShader(kSimpleShader);
    // _visible begins as true, which is what lets this first Hide pass its own check and switch
    // the board's parts off.
    Hide();
    while (!view::CameraManager::CurrentCamera()) co_await NextFrame();
    _cam = view::CameraManager::CurrentCamera()->GetNode();
    if (autoSwitchShader) _rpc_ToggleShaders(true);
    // Read once, after the wait for a camera, and not updated later. It decides for the panel's
    // lifetime whether _send calls directly or goes through the relay.
    _initialized = relay::Client::Current().InRoom();
    // The joined-room notice may have come before this panel was there.
    if (_initialized) _hideUnlessEnabled();
}

// A missing config counts as a refusal here, whereas _hideUnlessEnabled leaves the panel alone
// until a config exists that says no.
bool DebugPanel::_mayRun() const {
    const auto& config = session::SessionManager::Current().SessionConfig;
    return config && config->DebugUi;
}

void DebugPanel::OnJoinedRoom() {
    _hideUnlessEnabled();
}

void DebugPanel::_hideUnlessEnabled() {
    const auto& config = session::SessionManager::Current().SessionConfig;
    // Deactivates the whole node, which goes further than Hide: Show returns at once on an
    // inactive node, so the board's opening switch then has no effect.
    if (config && !config->DebugUi) GetNode().SetActive(false);
}

// The operations, each for the room.

void DebugPanel::ToggleCamera(bool state) {
    // The operations below follow this pattern: target, handler, the handler's name as bound in
    // OnCreate, then the values.
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleCamera, "_rpc_ToggleCamera", state);
}
void DebugPanel::ToggleCulling(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleCulling, "_rpc_ToggleCulling", state);
}
void DebugPanel::ToggleTransparent(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleTransparent, "_rpc_ToggleTransparent", state);
}
// The plants are told to the room even from a panel that started outside it.
void DebugPanel::TogglePlantsA(bool state) {
    GetView()->Call(relay::Target::All, "_rpc_TogglePlantsA", state);
}
void DebugPanel::TogglePlantsB(bool state) {
    GetView()->Call(relay::Target::All, "_rpc_TogglePlantsB", state);
}
void DebugPanel::TogglePlantsC(bool state) {
    GetView()->Call(relay::Target::All, "_rpc_TogglePlantsC", state);
}
void DebugPanel::ToggleTexts(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleTexts, "_rpc_ToggleTexts", state);
}
void DebugPanel::ToggleSmallObjects(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleSmallObjects, "_rpc_ToggleSmallObjects", state);
}
void DebugPanel::ToggleShadows(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleShadows, "_rpc_ToggleShadows", state);
}
void DebugPanel::ToggleLargeObjects(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleLargeObjects, "_rpc_ToggleLargeObjects", state);
}
void DebugPanel::ToggleWater(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleWater, "_rpc_ToggleWater", state);
}
void DebugPanel::ToggleWaterPuddle(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleWaterPuddle, "_rpc_ToggleWaterPuddle", state);
}
void DebugPanel::ToggleTaskDesks(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleTaskDesks, "_rpc_ToggleTaskDesks", state);
}
void DebugPanel::ToggleCanvasses(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleCanvasses, "_rpc_ToggleCanvasses", state);
}
void DebugPanel::ToggleStickies(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleStickies, "_rpc_ToggleStickies", state);
}
void DebugPanel::ClearStickies() {
    _send(relay::Target::All, &DebugPanel::_rpc_ClearStickies, "_rpc_ClearStickies");
}
void DebugPanel::ClearMedias() {
    // Goes to the master alone, so that one client deletes the items instead of all of them trying
    // at once. ClearGeos does the same.
    _send(relay::Target::Master, &DebugPanel::_rpc_ClearMedias, "_rpc_ClearMedias");
}
void DebugPanel::ClearGeos() {
    _send(relay::Target::Master, &DebugPanel::_rpc_ClearGeos, "_rpc_ClearGeos");
}
void DebugPanel::ToggleStrokes(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleStrokes, "_rpc_ToggleStrokes", state);
}
void DebugPanel::ClearStrokes() {
    // The caller's line manager is emptied directly. The call that follows reaches every client,
    // but its handler goes on just on the master, which destroys the pens' views.
    if (const auto lines = scene::FindFirst<drawing::VRDrawManager>()) lines->DeleteAllLines();
    _send(relay::Target::All, &DebugPanel::_rpc_ClearStrokes, "_rpc_ClearStrokes");
}
void DebugPanel::ToggleShaders(bool state) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleShaders, "_rpc_ToggleShaders", state);
}
void DebugPanel::ToggleSubsample(float scale) {
    _send(relay::Target::All, &DebugPanel::_rpc_ToggleSubsample, "_rpc_ToggleSubsample", scale);
}
void DebugPanel::SetQuality(std::string name) {
    _send(relay::Target::All, &DebugPanel::_rpc_SetQuality, "_rpc_SetQuality", std::move(name));
}
void DebugPanel::ToggleMute(bool state) {
    // In a room, the target leaves the caller out, so the others are muted while the caller can
    // still speak to them.
    _send(relay::Target::Others, &DebugPanel::_rpc_ToggleMute, "_rpc_ToggleMute", state);
}
void DebugPanel::SetTimestep(float seconds) {
    _send(relay::Target::All, &DebugPanel::_rpc_SetTimestep, "_rpc_SetTimestep", seconds);
}

// Has no _rpc_ method of its own: the request is handed to Connection instead of passing through
// _send.
void DebugPanel::DisconnectAll() {
    Log::Error("DebugPanel - Send Disconnect All");
    room::Connection::DisconnectAllClients();
}

// What each client does.

void DebugPanel::_rpc_ToggleCamera(bool state) {
    if (const auto camera = view::CameraManager::CurrentCamera()) camera->SetEnabled(state);
}

void DebugPanel::_rpc_ToggleCulling(bool state) {
    if (const auto& occlusion = rendering::OcclusionSystem::Instance()) occlusion->SetEnabled(state);
}

// Switches the renderers and not the nodes, so the glass objects themselves stay active. Without a
// performance controller there is no list of glass, and nothing happens.
void DebugPanel::_rpc_ToggleTransparent(bool state) {
    const auto& performance = rendering::LocationPerformanceController::Instance();
    if (!performance) return;
    for (const Ref<Node>& glass : performance->disableGlassObjects) {
        if (!glass) continue;
        for (const auto& renderer : glass->GetAllInChildren<graphics::Renderer>(scene::Search::All)) {
            renderer->SetEnabled(state);
        }
    }
    performance->ToggleGlass(state);
}

void DebugPanel::_rpc_TogglePlantsA(bool state) {
    SetActive(plantAObjects, state);
    // Group A also drives the location's own plants through the performance controller. Groups B
    // and C have just their lists.
    if (const auto& performance = rendering::LocationPerformanceController::Instance()) {
        performance->TogglePlants(state);
    }
}
void DebugPanel::_rpc_TogglePlantsB(bool state) {
    SetActive(plantBObjects, state);
}
void DebugPanel::_rpc_TogglePlantsC(bool state) {
    SetActive(plantCObjects, state);
}

void DebugPanel::_rpc_ToggleTexts(bool state) {
    SetActive(textObjects, state);
    // std::exchange returns the old flag and sets it in one step, so the search through the scene
    // happens on the first call and is not repeated, even if it finds nothing.
    if (!std::exchange(_textsCollected, true)) {
        // Both answers are taken before the loop, because the first text pushed makes its list
        // non-empty. Asked inside the loop, the test would stop the collection after one text.
        const bool inWorld = textMeshProObjects.empty(), onPanels = textMeshProUGuiObjects.empty();
        for (const auto& text : scene::FindAll<graphics::TextRenderer>()) {
            // The board's own texts are left out, since their visibility belongs to _setVisible.
            if (std::ranges::find(_textMeshProUguis, text) != _textMeshProUguis.end()) continue;
            // A flat text goes to the panel list or nowhere. When that list was filled beforehand,
            // the text is skipped and does not fall through to the world list.
            if (auto* flat = dynamic_cast<canvas::Text*>(text.Get())) {
                if (onPanels) textMeshProUGuiObjects.push_back(Ref<canvas::Text>(flat));
            } else if (inWorld) {
                textMeshProObjects.push_back(text);
            }
        }
    }
    for (const auto& text : textMeshProObjects) {
        if (text) text->SetEnabled(state);
    }
    for (const auto& text : textMeshProUGuiObjects) {
        if (text) text->SetEnabled(state);
    }
}

void DebugPanel::_rpc_ToggleSmallObjects(bool state) {
    SetActive(smallObjects, state);
    // Without a spawn manager the listed objects have still been switched above; just the three
    // tools of the session config are left out.
    const Ref<tooling::SpawnManager>& spawns = tooling::SpawnManager::Instance();
    if (!spawns) return;
    // The loop runs over pointers, so Enabled is written into the session config itself and not
    // into copies. InitSwitch comes after that write, so it is handed the tool with its new state.
    for (model::Tool* tool :
         {&spawns->SessionConfig.ToolSpawner, &spawns->SessionConfig.WorldMap, &spawns->SessionConfig.RemoteDesks}) {
        tool->Enabled = state;
        tooling::InitSwitch(*tool);
    }
}

void DebugPanel::_rpc_ToggleShadows(bool state) {
    SetActive(shadowObjects, state);
}

void DebugPanel::_rpc_ToggleLargeObjects(bool state) {
    // The flag is set before the list is tested, so this one call decides: a list filled
    // beforehand is kept, and an empty one is filled from the active world maps or stays empty.
    if (!std::exchange(_largeCollected, true) && largeObjects.empty()) largeObjects = ActiveToolsNamed("Worldmap");
    SetActive(largeObjects, state);
}

void DebugPanel::_rpc_ToggleWater(bool state) {
    SetActive(waterObjects, state);
    if (const auto& performance = rendering::LocationPerformanceController::Instance()) {
        // The water operation drives the controller's ocean, and the puddle operation below drives
        // its water. The names cross over, so check both when changing either.
        performance->ToggleOcean(state);
    }
}

void DebugPanel::_rpc_ToggleWaterPuddle(bool state) {
    SetActive(waterPuddleObjects, state);
    if (const auto& performance = rendering::LocationPerformanceController::Instance()) {
        performance->ToggleWater(state);
    }
}

// The desks that it hid are the ones it shows again: a hidden desk is no longer found.
void DebugPanel::_rpc_ToggleTaskDesks(bool state) {
    if (!state) {
        for (const Ref<Node>& desk : ActiveToolsNamed("TaskDesk")) {
            desk->SetActive(false);
            // The check for duplicates keeps a desk in the list once, even if it was shown by
            // other means and is then hidden by a second call.
            if (std::ranges::find(_hiddenTaskDesks, desk) == _hiddenTaskDesks.end()) _hiddenTaskDesks.push_back(desk);
        }
        return;
    }
    SetActive(_hiddenTaskDesks, true);
    // Emptied after showing, so that the next hide starts a new list and does not bring back desks
    // from an earlier round.
    _hiddenTaskDesks.clear();
}

void DebugPanel::_rpc_ToggleCanvasses(bool state) {
    if (!std::exchange(_canvassesCollected, true) && canvasses.empty()) {
        for (const auto& each : scene::FindAll<canvas::Canvas>()) {
            // The board's own canvas stays out, or hiding the canvases would switch off the panel
            // that has to show them again.
            if (each != _canvas) canvasses.push_back(each);
        }
    }
    for (const auto& each : canvasses) {
        if (each) each->SetEnabled(state);
    }
}

void DebugPanel::_rpc_ToggleStickies(bool state) {
    if (!state) {
        for (const auto& note : scene::FindAll<drawing::ToolSticky>()) {
            // Remembered before it is deactivated, as with the task desks, because showing the
            // notes again works from this list and not from a new search.
            stickyObjects.push_back(note->GetNode());
            note->GetNode().SetActive(false);
        }
        return;
    }
    SetActive(stickyObjects, true);
    stickyObjects.clear();
}

void DebugPanel::_rpc_ClearStickies() {
    for (const auto& note : scene::FindAll<drawing::ToolSticky>()) note->DeleteSticky();
}

void DebugPanel::_rpc_ClearMedias() {
    for (const auto& item : scene::FindAll<media::MediaNodeSpawnItem>()) {
        mediaObjects.push_back(item->GetNode());
        item->Delete();
    }
    mediaObjects.clear();
}

void DebugPanel::_rpc_ClearGeos() {
    // The views are collected first and destroyed in a second loop, so the search is over before
    // the scene changes. The test in the second loop covers a view that has gone along with an
    // earlier one.
    std::vector<Ref<relay::View>> views;
    for (const auto& shape : scene::FindAll<room_tools::ShapeItem>()) {
        if (const Ref<relay::View> view = relay::View::Of(*shape)) views.push_back(view);
    }
    for (const Ref<relay::View>& view : views) {
        if (view) relay::Views::Current().Destroy(*view);
    }
}

void DebugPanel::_rpc_ToggleStrokes(bool state) {
    // Looks among inactive nodes too, so the manager is found even when it is switched off. The
    // lines come from its own list, which is why no list of hidden lines is kept here.
    const auto lines = scene::FindFirst<drawing::VRDrawManager>(scene::Search::All);
    if (!lines) return;
    for (const auto& line : lines->GetAllLines()) {
        if (line) line->GetNode().SetActive(state);
    }
}

void DebugPanel::_rpc_ClearStrokes() {
    // The call reaches every client, but one of them is enough to destroy the shared pens. The
    // others leave here.
    if (!relay::Client::Current().IsMaster()) return;
    std::vector<Ref<relay::View>> pens;
    for (const auto& pen : scene::FindAll<drawing::PenController>()) {
        if (const Ref<relay::View> view = relay::View::Of(*pen)) pens.push_back(view);
    }
    for (const Ref<relay::View>& view : pens) {
        if (view) relay::Views::Current().Destroy(*view);
    }
}

void DebugPanel::_rpc_ToggleShaders(bool) {
    const auto simple = graphics::FindShader(kSimpleShader);
    for (const Ref<graphics::Renderer>& renderer : shaderObjects) {
        if (!renderer) continue;
        for (auto& material : renderer->materials) {
            if (!material || material->GetShader().name.find(kDoubleSidedShader) != std::string::npos) continue;
            // The renderer gets a copy of its own, so other users of the same material keep their
            // look. The copy is made even if the simple shader is missing; then it just stays
            // uncoloured.
            material = material->Clone();
            if (simple) Recolor(*material, kSimpleShader, {0, 1, 0, 1});
        }
    }
    // From here on the materials are changed in place, so whatever shares them changes too. The
    // colours tell the lists apart: green for the listed renderers, red for diffuse, blue for
    // metal.
    const bool doubleSided = bool(graphics::FindShader(kDoubleSidedShader));
    for (const auto& material : materialsDiffuse) {
        if (!material) continue;
        if (!doubleSided) {
            Log::Info("Did not find shader");
            continue;
        }
        Log::Info("Found shader {}", kDoubleSidedShader);
        Recolor(*material, kDoubleSidedShader, {1, 0, 0, 1});
    }
    for (const auto& material : materialsMetal) {
        if (!material) continue;
        const std::shared_ptr<graphics::Texture> texture = material->MainTexture();
        // Metal materials turn blue even when the shader is missing, unlike the diffuse ones,
        // which are then left as they are.
        if (doubleSided) material->SetShader(kDoubleSidedShader);
        material->SetMainTexture(texture);
        material->SetMainColor({0, 0, 1, 1});
    }
}

void DebugPanel::_rpc_ToggleSubsample(float scale) {
    // A scale of 5 becomes 2 and a scale of 0 becomes 0.1, while the board's own 0.7 and 1 pass
    // unchanged.
    graphics::RenderQuality::Current().renderScale = std::clamp(scale, kLeastScale, kLargestScale);
}

void DebugPanel::_rpc_SetQuality(std::string name) {
    rendering::PerformanceManager::SetQualityLevel(name);
}

void DebugPanel::_rpc_ToggleMute(bool state) {
    // A client without a voice port has nothing to mute and ignores the call.
    if (auto* voice = FindPort<room::ILocalVoice>()) voice->SetMute(state);
}

void DebugPanel::_rpc_SetTimestep(float seconds) {
    Log::Info("Set Timestep {}", seconds);
    // Clamped on the receiving side, whatever the sender asked for: 0.5 s becomes 0.1 s, and 0.02
    // s stays. The log lines before and after show the requested and the resulting step.
    Time::SetFixedDelta(std::clamp(seconds, kLeastStep, kLongestStep));
    Log::Info("new Timestep {}", Time::FixedDelta());
}

// What it shows.

void DebugPanel::Show() {
    if (!GetNode().IsActive()) return;
    _setVisible(true);
    // A second Show without a Hide between would otherwise leave two refresh loops running.
    _refresh.Cancel();
    _refresh = Run(_refreshEverySecond());
}

// Has no end of its own: it runs until Hide or a new Show cancels the task. The first text appears
// one second after the panel is shown.
Task<> DebugPanel::_refreshEverySecond() {
    while (true) {
        co_await Seconds(1);
        _refreshUi();
    }
}

void DebugPanel::Hide() {
    // Does nothing on a panel that is already hidden, so repeated calls are harmless.
    if (!GetNode().IsActive() || !_visible) return;
    _refresh.Cancel();
    _setVisible(false);
    if (_clientList) _clientList->Hide();
}

// Switches colliders, texts and renderers one by one and leaves the node active, so the component
// goes on receiving updates and room calls while the board is out of sight.
void DebugPanel::_setVisible(bool visible) {
    _visible = visible;
    for (const auto& collider : _colliders) {
        if (collider) collider->SetEnabled(visible);
    }
    for (const auto& text : _textMeshProUguis) {
        if (text) text->SetEnabled(visible);
    }
    if (_canvas) _canvas->SetEnabled(visible);
    if (fpsText) fpsText->SetEnabled(visible);
    // The board's own card and buttons go with it; the switch that shows it is outside the panel.
    for (const auto& renderer : GetNode().GetAllInChildren<graphics::MeshRenderer>(scene::Search::All)) {
        renderer->SetEnabled(visible);
    }
}

void DebugPanel::OnUpdate() {
    if (!_visible) return;
    // Unscaled time keeps the measured rate independent of a slowed or paused time scale.
    timeLeft -= Time::UnscaledDelta();
    accum += Time::UnscaledDelta();
    ++frames;
    if (timeLeft > 0) return;
    // The mean over the interval: 36 frames in 0.5 s give 72. The test avoids a division by zero
    // when no time has passed.
    _fpsFloat = accum > 0 ? float(frames) / accum : 0;
    accum = 0;
    frames = 0;
    // Added and not assigned, so an overshoot is taken off the next interval: at -0.02 the next
    // one starts with 0.48 and not 0.5.
    timeLeft += updateInterval;
}

void DebugPanel::_refreshUi() {
    if (_visible && fpsText) fpsText->text = fmt::format("{:.1f}", _fpsFloat);
}

void DebugPanel::_onPlayersChanged(relay::Player& player) {
    Log::Info("Player {} ({})", player.ActorNumber(), player.Name());
    const Ref<relay::Room> room = relay::Client::Current().CurrentRoom();
    // The room may already be gone when the notice is handled, and the players' text is optional.
    if (!room || !playersText) return;
    const std::vector<Ref<relay::Player>> players = room->Players();
    // Inactive players still count in the total. With three players of whom one is inactive, and a
    // PlayerCount of 3, the text reads "Players a/t: 2/3".
    const auto active =
        std::ranges::count_if(players, [](const Ref<relay::Player>& each) { return each && !each->IsInactive(); });
    playersText->text = fmt::format("Players a/t: {}/{}", active, room->PlayerCount());
}

}  // namespace atrium::room_flow
