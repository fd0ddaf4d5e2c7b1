/*
 * Ties the controls and buttons of room furniture to their state. The table and the door find a
 * slider or rotator among their child nodes and act on its value. The canvas and the task desk
 * send the wanted state through their relay view, or run the same handler directly when they are
 * not networked. TaskDeskMenu turns presses into calls on the desk, whose callbacks then set the
 * look of the buttons.
 */
#include "tools/room_tools/props/SmallTools.h"

#include "foundation/session/RestoreState.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "people/voice/zones/VoiceZones.h"
#include "platform/base/App.h"
#include "platform/physics/Collider.h"
#include "platform/relay/Client.h"
#include "platform/relay/View.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/controls/Controls.h"
#include "tools/media/panel/WebView.h"
#include "tools/room_tools/props/ModelTools.h"
#include "tools/room_tools/tiles/LocationRoom.h"
#include "world/interaction/buttons/ButtonBase.h"
#include "world/room/Connection.h"
#include "world/tooling/session/SpawnManager.h"

namespace atrium::room_tools {

using relay::Client;
using scene::Node;

// The table.

void ToolTable::ListFields(Fields& fields) {
    ATRIUM_FIELDS(tableVariants);
}

// The slider is set up only after the session is restored: at once if that is over, else on
// OnSessionRestored. A height in the spawn data can therefore be read before there is a slider,
// which _applyHeight allows for.
void ToolTable::OnCreate() {
    _view = relay::View::Of(*this);
    if (_view && _view->SpawnData().size() > 2) ParseInstantiationData(_view->SpawnData());
    if (session::RestoreState::Current().isSpawningFinished) return _init();
    session::RestoreState::Current().OnSessionRestored.Add(this, &ToolTable::_init);
}

void ToolTable::ParseInstantiationData(const Value::Array& data) {
    const Client& client = Client::Current();
    if (data.size() < 3 || (client.InRoom() && !client.IsMaster())) return;
    if (data[2].Is(Value::Kind::Array)) SetConfig(data[2].AsArray());
}

void ToolTable::SetConfig(const Value::Array& config) {
    const Client& client = Client::Current();
    // In a room only the master applies a stored height. An empty config leaves the slider alone,
    // whereas a first entry that is no number sets it to 0.
    if (config.empty() || (client.InRoom() && !client.IsMaster())) return;
    // JSON gives a whole number back as an integer: any number is a height.
    const float height = config[0].IsNumber() ? config[0].ToFloat() : 0;
    Run(_applyHeight(height));
}

Task<> ToolTable::_applyHeight(float height) {
    // SetConfig may come before _init has found the slider, so the height waits here for it.
    co_await Until([this] { return bool(_slider); });
    _slider->SetValue(height);
}

// Laid out as SetConfig reads it: a slider at 0.2 gives {0.2}, and config[0] brings 0.2 back.
Value ToolTable::GetConfig() const {
    return Value::Array{_slider ? _slider->GetValue() : 0.f};
}

// Leaves the event first, so that a later restore does not run this again. Only the first active
// variant is tied to the slider; with none active, the slider is not enabled here.
void ToolTable::_init() {
    session::RestoreState::Current().OnSessionRestored.RemoveAll(this);
    _slider = GetNode().GetInChildren<toolkit::LinearControl>(scene::Search::All);
    if (!_slider) return;
    for (const Ref<Node>& variant : tableVariants) {
        if (!variant || !variant->IsActive()) continue;
        // The top follows the slider.
        if (const Ref<physics::Collider> top = variant->GetInChildren<physics::Collider>(scene::Search::All))
            top->GetNode().SetParent(_slider->GetNode());
        _slider->SetEnabled(true);
        return;
    }
}

// The door.

void ToolDoor::ListFields(Fields& fields) {
    ATRIUM_FIELDS(openDirection, rotationLimit, stopperLeft, stopperRight, doorHandler, roomHandler);
}

void ToolDoor::OnCreate() {
    // OnEnable subscribes only to a rotator that is already set, so the lookup cannot wait for
    // _init.
    if (!_rotator) _rotator = GetNode().GetInChildren<toolkit::RotaryControl>(scene::Search::All);
}

void ToolDoor::OnStart() {
    _init();
    // Until this runs, _onValueChanged and _onRest do nothing, so that setting the limits and the
    // resting value does not count as opening the door.
    CallAfter("Initialized", 0.5f, [this] { _initialized = true; });
}

void ToolDoor::_init() {
    if (!_rotator) _rotator = GetNode().GetInChildren<toolkit::RotaryControl>(scene::Search::All);
    if (!_rotator) return;
    _setLimits();
    _rotator->SetEnabled(true);
    // The hand's own limits come a moment later, and allow either way.
    CallAfter("GrabLimits", 0.1f, [this] { _rotator->restingValue = 0; });
}

// The closed door is at 0, with left negative and right positive. For a limit of 125, Right gives
// 0 to 125, Left gives -125 to 0 and Both gives -125 to 125. Each stopper is active when its own
// side is allowed.
void ToolDoor::_setLimits() {
    const float limit = rotationLimit;
    const bool left = openDirection != Direction::Right, right = openDirection != Direction::Left;
    _rotator->minimum = left ? -limit : 0;
    _rotator->maximum = right ? limit : 0;
    if (stopperLeft) stopperLeft->SetActive(left);
    if (stopperRight) stopperRight->SetActive(right);
    _rotator->restingValue = 0;
}

void ToolDoor::OnEnable() {
    if (!_rotator) return;
    _rotator->OnChanged.Add(this, &ToolDoor::_onValueChanged);
    _rotator->OnRestReached.Add(this, &ToolDoor::_onRest);
}

void ToolDoor::OnDisable() {
    if (!_rotator) return;
    _rotator->OnChanged.RemoveAll(this);
    _rotator->OnRestReached.RemoveAll(this);
}

// Only the first change away from 0 counts as opening; _isOpen then blocks further ones until
// _onRest. Listeners hear of it before the voice zones are switched.
void ToolDoor::_onValueChanged() {
    if (!_initialized || _isOpen || _rotator->GetValue() == 0) return;
    _isOpen = true;
    OnDoorOpened();
    if (OnDoorOpenedCallback) OnDoorOpenedCallback();
    if (doorHandler) doorHandler->Activate();
    if (roomHandler) roomHandler->Deactivate();
}

// Closing hangs on the rotator reaching its rest, not on a value of 0, since a door that opens
// both ways can swing through 0.
void ToolDoor::_onRest() {
    if (!_initialized || !_isOpen) return;
    _isOpen = false;
    OnDoorClosed();
    if (OnDoorClosedCallback) OnDoorClosedCallback();
    if (doorHandler) doorHandler->Deactivate();
    if (roomHandler) roomHandler->Activate();
}

// The paint canvas.

void ToolPaintCanvas::OnCreate() {
    if (const Ref<relay::View> view = relay::View::Of(*this))
        view->Bind("RPC_TogglePaintCanvas", this, &ToolPaintCanvas::RPC_TogglePaintCanvas);
}

void ToolPaintCanvas::TogglePaintCanvas(bool state) {
    const Ref<relay::View> view = relay::View::Of(*this);
    // Without a connection or a networked view the handler runs directly, so the canvas also works
    // offline.
    if (!room::Connection::IsConnected() || !view || !view->IsNetworked()) return RPC_TogglePaintCanvas(state);
    view->Call(relay::Target::AllBufferedViaServer, "RPC_TogglePaintCanvas", state);
}

void ToolPaintCanvas::RPC_TogglePaintCanvas(bool state) {
    state ? OnActivate() : OnDeactivate();
}

// The task desk.

void ToolTaskDesk::OnCreate() {
    _view = relay::View::Of(*this);
    if (!_view) return;
    _view->Bind("_setFlowState", this, &ToolTaskDesk::_setFlowState);
    _view->Bind("_setPlatformState", this, &ToolTaskDesk::_setPlatformState);
}

void ToolTaskDesk::ToggleFlow() {
    // The wanted state is sent rather than a request to toggle, so clients that differed before
    // agree afterwards. A desk without a flow graph asks for false.
    const bool state = flowGraph ? !flowGraph->IsActiveSelf() : false;
    if (!_view || !_view->IsNetworked()) return _setFlowState(state);
    _view->Call(relay::Target::All, "_setFlowState", state);
}

void ToolTaskDesk::TogglePlatform() {
    const bool state = platform ? !platform->IsActiveSelf() : false;
    if (!_view || !_view->IsNetworked()) return _setPlatformState(state);
    _view->Call(relay::Target::All, "_setPlatformState", state);
}

void ToolTaskDesk::_setFlowState(bool state) {
    // Raised on each client that gets the call, so TaskDeskMenu updates its button there too and
    // not just where it was pressed.
    OnToggleFlowCallback(state);
    Log::Info("_setFlowState {}", state);
    if (flowGraph) flowGraph->SetActive(state);
}

void ToolTaskDesk::_setPlatformState(bool state) {
    OnTogglePlatformCallback(state);
    Log::Info("_setPlatformState {}", state);
    if (platform) platform->SetActive(state);
}

// The task desk's menu.

void TaskDeskMenu::OnEnable() {
    if (!desk) desk = GetNode().GetInParents<ToolTaskDesk>(scene::Search::All);
    if (!desk) return;
    if (buttonFlow) buttonFlow->OnPressCallback.Add(this, [this] { desk->ToggleFlow(); });
    if (buttonPlatform) buttonPlatform->OnPressCallback.Add(this, [this] { desk->TogglePlatform(); });
    desk->OnToggleFlowCallback.Add(this, &TaskDeskMenu::OnFlow);
    desk->OnTogglePlatformCallback.Add(this, &TaskDeskMenu::OnPlatform);
    const auto& config = session::SessionManager::Current().SessionConfig;
    // When there is a session config with Archive unset, the two list buttons are disabled and get
    // no handler. With no config at all they work as usual.
    if (config && !config->Archive) {
        for (const auto& button : {buttonsPrimitives, buttonsIcons})
            if (button) button->SetState(interaction::ButtonState::Disabled);
        return;
    }
    if (buttonsPrimitives) buttonsPrimitives->OnPressCallback.Add(this, [this] { OnModel(0); });
    if (buttonsIcons) buttonsIcons->OnPressCallback.Add(this, [this] { OnModel(1); });
}

void TaskDeskMenu::OnDisable() {
    for (const auto& button : {buttonFlow, buttonPlatform, buttonsPrimitives, buttonsIcons})
        if (button) button->OnPressCallback.RemoveAll(this);
    if (!desk) return;
    desk->OnToggleFlowCallback.RemoveAll(this);
    desk->OnTogglePlatformCallback.RemoveAll(this);
}

void TaskDeskMenu::OnFlow(bool state) {
    if (buttonFlow) buttonFlow->SetState(state ? interaction::ButtonState::Selected : interaction::ButtonState::Normal);
}

void TaskDeskMenu::OnPlatform(bool state) {
    if (buttonPlatform)
        buttonPlatform->SetState(state ? interaction::ButtonState::Selected : interaction::ButtonState::Normal);
}

// Turns the menu's numbers into the spawner's: 0 becomes 4 and 1 becomes 5. Another number leaves
// the spawner's type as it was and still spawns.
void TaskDeskMenu::OnModel(int mediaType) {
    const auto generic =
        coverflowSpawner ? coverflowSpawner->Get<IGenericCoverFlowSpawner>() : Ref<IGenericCoverFlowSpawner>();
    if (!generic) return;
    if (mediaType == int(MediaTypeEnum::Primitives)) generic->SetMediaType(4);
    if (mediaType == int(MediaTypeEnum::Icons)) generic->SetMediaType(5);
    generic->Spawn();
}

// The presentation.

void ToolPresentation::OnCreate() {
    const auto& account = session::SessionManager::Current().AccountObject;
    if (!account) return;
    const Ref<media::WebView> view = Get<media::WebView>();
    if (view && !account->presentation.empty()) view->SetDefaultUrl(account->presentation);
}

// The location's rooms.

void LocationRoomManager::OnCreate() {
    Instance() = this;
    if (const auto& location = session::Workspace::Loaded().LocationInfo) roomData = location->Rooms;
}

void LocationRoomManager::OnDestroy() {
    // Clears the slot only while it holds this manager, so that a later one which took the slot
    // over stays in place.
    if (Instance() == this) Instance() = {};
}

// A room whose id is empty or not in roomData is left as it is. If an id occurs twice, the first
// entry wins.
void LocationRoomManager::RegisterRoom(LocationRoom& room) {
    if (roomData.empty() || room.id.empty()) return;
    const auto found = std::ranges::find(roomData, room.id, &model::RoomObject::id);
    if (found != roomData.end()) room.Init(*found);
}

// Persona and exit.

void ToolPersona::OnCreate() {
    std::string name = GetNode().name;
    // The suffix is seven characters long. With three personas found, "Guide(Clone)" becomes
    // "Guide | 2".
    if (name.ends_with("(Clone)")) name.resize(name.size() - 7);
    const size_t count = scene::FindAll<ToolPersona>(scene::Search::All).size();
    GetNode().name = fmt::format("{} | {}", name, int(count) - 1);
}

// In a room this just leaves it, whatever allowQuit says; quitting takes a call made outside a
// room.
void ToolExit::Exit() {
    if (Client::Current().InRoom()) return room::Connection::LeaveRoom();
    if (allowQuit) App::Current().Quit();
}

void RegisterSmallTools() {
    scene::RegisterComponent<ToolTable>("ToolTable");
    scene::RegisterComponent<ToolDoor>("ToolDoor");
    scene::RegisterComponent<ToolPaintCanvas>("ToolPaintCanvas");
    scene::RegisterComponent<ToolTaskDesk>("ToolTaskDesk");
    tooling::SpawnManager::CollectAs<ToolTaskDesk>(&model::SessionConfig::TaskDesks);
    scene::RegisterComponent<ToolPersona>("ToolPersona");
    scene::RegisterComponent<ToolExit>("ToolExit");
    scene::RegisterComponent<ToolWorldMap>("ToolWorldMap");
    scene::RegisterComponent<TaskDeskMenu>("TaskDeskMenu");
    scene::RegisterComponent<ToolPresentation>("ToolPresentation");
    scene::RegisterComponent<LocationRoomManager>("LocationRoomManager");
}

}  // namespace atrium::room_tools
