/*
 * Runs one end of a wormhole between two workspaces, from spawning the port to sending travellers
 * through it. The master spawns a port per wormhole with only the record's id, and each client
 * then fetches the record, works out which side it is on, and shows or hides the port. Every
 * record taken over raises OnConfigUpdated, from which the travel part refreshes its button, area
 * and poster. The trigger part keeps the list of users standing in the area, and a click on the
 * button fetches the record once more before the travellers are handed to the app's join hook.
 */
#include "tools/content/wormholes/ToolWormhole.h"

#include <algorithm>

#include "foundation/api/ApiV2.h"
#include "foundation/core/colliders/LayerModifier.h"
#include "foundation/core/layout/TextureTilingCalculator.h"
#include "foundation/rendering/frames/RoundedPlaneMesh.h"
#include "foundation/rendering/materials/MaterialHelper.h"
#include "foundation/rendering/materials/UvScroller.h"
#include "foundation/session/MessageFactory.h"
#include "foundation/session/SessionManager.h"
#include "foundation/session/Workspace.h"
#include "people/voice/players/PhotonPlayer.h"
#include "platform/base/App.h"
#include "platform/base/Slot.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Colliders.h"
#include "platform/relay/Client.h"
#include "platform/relay/Room.h"
#include "platform/relay/View.h"
#include "platform/relay/Views.h"
#include "platform/scene/Scenes.h"
#include "platform/toolkit/point/Teleporter.h"
#include "platform/toolkit/rig/Rig.h"
#include "tools/content/wormholes/ToolWormholeEditor.h"
#include "tools/content/wormholes/ToolWormholeMenu.h"
#include "world/interaction/buttons/Button.h"
#include "world/objects/shadows/DynamicShadowPlaneController.h"
#include "world/tooling/slots/ToolGroup.h"

namespace atrium::content {

using model::AreaSizeEnum;
using model::UserRoleEnum;
using model::WormholePortalConfig;
using relay::Client;
using rendering::MaterialHelper;
using scene::Node;

namespace {

// Both the binding in OnStart and the call in SendConfigUpdated use this name; they must agree for
// the update to arrive.
constexpr const char* kUpdateCall = "_updateConfigOnPortal";
constexpr int kPosterMaxWidth = 2048;
constexpr float kHiddenAlpha = 0.3f, kJoiningAlpha = 0.5f, kStatusOffset = 0.1f, kRefusalSeconds = 10;
constexpr std::string_view kLineColor = "_LineColorG";

// Without a logged-in user the role is none, so the rank checks below work before login too.
UserRoleEnum CurrentRole() {
    const auto& user = session::SessionManager::Current().UserObject;
    return user ? user->role.GetRole() : UserRoleEnum::none;
}

/// A port that has been given a place; one at the origin has not.
bool IsPlaced(const WormholePortalConfig& settings) {
    // The limit applies to the squared length, so anything nearer than 0.00001 to the origin
    // counts as unplaced. The rotation plays no part.
    return settings.geoLocation && SquaredLength(settings.geoLocation->position) >= 1e-10f;
}

/// The first rounded plane of the port, which shows the other side's poster.
Ref<graphics::Renderer> PosterRenderer(const scene::Component& part) {
    // Searches from the root of the object, so any component of the port can pass itself. The
    // result is null when there is no such plane, and callers test for it.
    const Ref<rendering::RoundedPlaneMesh> plane =
        part.GetNode().Root().GetInChildren<rendering::RoundedPlaneMesh>(scene::Search::All);
    return plane ? plane->Get<graphics::Renderer>() : Ref<graphics::Renderer>();
}

}  // namespace

// The port's record.

bool ToolWormhole::IsAdministrator() {
    // Ranks are compared as numbers, here and in IsBelowHost, so the role enum must stay ordered
    // from lower to higher rank.
    return int(CurrentRole()) >= int(UserRoleEnum::admin);
}

bool ToolWormhole::IsBelowHost() {
    return int(CurrentRole()) < int(UserRoleEnum::host);
}

bool ToolWormhole::IsOpen() const {
    // A destination whose configuration is not in the record counts as accepting wormholes; only
    // an explicit refusal closes the port.
    return _wormholeWormholeConfig && _wormholeWormholeConfig->active && _canGoBack &&
           (!_destinationWorkspaceConfig || _destinationWorkspaceConfig->allowWormholes);
}

void ToolWormhole::ListFields(Fields& fields) {
    ATRIUM_FIELDS(visibilityObjects);
}

void ToolWormhole::OnStart() {
    const Ref<relay::View> view = relay::View::Of(*this);
    // Bound before the set-up starts, so an update call that comes in during the first fetch has a
    // handler. While the id is still empty such a call returns without fetching.
    if (view) view->Bind(kUpdateCall, this, [this] { Run(_updateConfigOnPortal()); });
    Run(_setUp());
}

Task<> ToolWormhole::_setUp() {
    const Ref<relay::View> view = relay::View::Of(*this);
    // The id must be the first spawn value and a text, as SpawnWormholes sends it. Otherwise the
    // port stays without a record and OnInitialized is not raised.
    if (!view || view->SpawnData().empty() || !view->SpawnData()[0].Is(Value::Kind::Text)) co_return;
    _wormholeId = view->SpawnData()[0].AsText();
    if (_wormholeId.empty()) co_return;
    GetNode().name = "Wormhole " + _wormholeId;

    // The fetch has to finish first, because _place reads the settings it stores. A failed fetch
    // is logged, not thrown, so the port is still placed, at a fallback position. Later updates do
    // not place it again.
    co_await _updateConfigOnPortal();
    OnInitialized(_wormholeWormholeConfig);
    _place();
    if (const auto shadows = GetNode().GetInChildren<objects::DynamicShadowPlaneController>(scene::Search::All))
        shadows->UpdateShadowState(true);
}

Task<> ToolWormhole::RequestConfigUpdate(bool force) {
    co_await _updateConfigOnPortal(force);
}

Task<> ToolWormhole::_updateConfigOnPortal(bool force) {
    if (_wormholeId.empty()) co_return;
    try {
        auto [record, error] = co_await api::Gateway().WormholeGet(_wormholeId);
        // On an error the record already held stays in force, so a passing failure does not close
        // an open port.
        if (!error.empty() || !record) co_return Log::Error("Wormhole config us null");
        // Read now, because the next statement moves the record away.
        const bool active = record->active;
        _apply(std::move(*record), force);
        // Also for an unchanged record: the destination's tile may have changed since.
        if (((active && _canGoBack) || IsAdministrator()) && !_destinationWorkspaceId.empty()) {
            if (const Ref<ToolWormholeTile> tile = GetNode().GetInChildren<ToolWormholeTile>(scene::Search::All))
                tile->UpdateTile(_destinationWorkspaceId);
        }
    } catch (const std::exception& error) {
        Log::Error("The wormhole {} could not be updated: {}", _wormholeId, error.what());
    }
}

void ToolWormhole::_apply(model::WormholeConfig record, bool force) {
    // Only equality of the stamps counts, not which is newer. Forcing is needed when the held
    // record was edited locally, since its stamp may still match the fetched one while its
    // contents differ.
    if (!force && _wormholeWormholeConfig && _wormholeWormholeConfig->updated_at == record.updated_at) return;
    _wormholeWormholeConfig = std::move(record);
    // The order matters: IsOpen reads the direction and destination that parsing sets, and
    // listeners of the event read all of the parsed fields.
    _parseWormholeConfig();
    ToggleVisibility(IsOpen());
    OnConfigUpdated();
}

void ToolWormhole::_parseWormholeConfig() {
    const model::WormholeConfig& record = *_wormholeWormholeConfig;
    const std::string here =
        session::Workspace::Loaded().Config ? session::Workspace::Loaded().Config->id : std::string();
    // The travel rule takes the back end's own texts as they stand; the menu reads any case.
    _isPortalA = true;
    _canGoBack = true;
    // When the loaded workspace matches neither id, the port counts as side A with travel allowed,
    // and _portalConfig keeps what it had, which is nothing at first.
    if (here == record.workspace_a_id) {
        _portalConfig = record.port_a_settings;
        _remotePortImages = record.port_b_images;
        // With direction "btoa" the port in A is closed and the one in B open; "atob" is the
        // reverse. Any other text leaves both ends open.
        _canGoBack = record.direction != "btoa";
    } else if (here == record.workspace_b_id) {
        _isPortalA = false;
        _portalConfig = record.port_b_settings;
        _remotePortImages = record.port_a_images;
        _canGoBack = record.direction != "atob";
        // Seen from this side, A and B change places on the menu's direction icons.
        if (const auto icons = GetNode().GetInChildren<tooling::AlternativeStateIconManager>(scene::Search::All))
            icons->SwapIcons();
    }
    _destinationWorkspaceId = _isPortalA ? record.workspace_b_id : record.workspace_a_id;
    _destinationWorkspaceConfig = _isPortalA ? record.workspace_b_config : record.workspace_a_config;
}

void ToolWormhole::_place() {
    Node& node = GetNode();
    // A saved place comes first. Failing that, the port stands ahead of the first teleporter found
    // and is turned half round to face it: a teleporter yaw of 30 gives the port 210. With
    // neither, it goes to the origin.
    if (_portalConfig && IsPlaced(*_portalConfig)) {
        node.SetPosition(_portalConfig->geoLocation->position);
        node.SetRotation(Euler(_portalConfig->geoLocation->rotation));
        return;
    }
    if (const Ref<toolkit::Teleporter> teleporter = scene::FindFirst<toolkit::Teleporter>()) {
        const Node& anchor = teleporter->GetNode();
        node.SetPosition(anchor.Position() + anchor.Forward());
        node.SetRotation(Euler(ToEuler(anchor.Rotation()) + Vec3(0, 180, 0)));
        return;
    }
    node.SetPosition({});
    node.SetRotation({});
}

void ToolWormhole::SendConfigUpdated() {
    if (const Ref<relay::View> view = relay::View::Of(*this)) view->Call(relay::Target::All, kUpdateCall);
}

// Hiding works differently by rank. Administrators keep the port, with its poster at alpha 0.3,
// and return early, so neither visibilityObjects nor the recheck timer is touched for them. For
// everybody else the objects are switched off and a timer starts looking for changes.
void ToolWormhole::ToggleVisibility(bool state) {
    Node& root = GetNode().Root();
    if (state) {
        core::LayerModifier::ResetLayersForObject(root);
    } else {
        core::LayerModifier::SetLayer(root, scene::layer::kTransparentFx, scene::layer::kTool);
    }
    if (IsAdministrator()) {
        if (const Ref<graphics::Renderer> renderer = PosterRenderer(*this)) {
            graphics::Material& material = renderer->OwnMaterial();
            MaterialHelper::SetMaterialRenderingMode(
                material, state ? MaterialHelper::BlendMode::Opaque : MaterialHelper::BlendMode::Transparent);
            material.SetMainColor(Color(1, 1, 1, state ? 1 : kHiddenAlpha));
        }
        return;
    }
    for (const Ref<Node>& each : visibilityObjects) {
        if (each) each->SetActive(state);
    }
    // Cancelled before each start, so repeated hiding leaves one timer rather than several. Once
    // the port is shown the polling ends.
    CancelCalls("_recheck");
    if (!state) CallEvery("_recheck", kHiddenRecheckSeconds, kHiddenRecheckSeconds, {this, &ToolWormhole::_recheck});
}

void ToolWormhole::_recheck() {
    Run(_updateConfigOnPortal());
}

WormholePortalConfig ToolWormhole::GetCurrentPortalConfig() const {
    // Works on a copy of the stored settings, so travel modes and area survive and only the place
    // is replaced. The held settings stay unchanged, and without any the defaults are used.
    WormholePortalConfig config = _portalConfig.value_or(WormholePortalConfig{});
    if (!config.geoLocation) config.geoLocation = WormholePortalConfig::GeoLocation{};
    config.geoLocation->position = GetNode().Position();
    config.geoLocation->rotation = ToEuler(GetNode().Rotation());
    return config;
}

// The area.

std::pair<float, float> AreaController::Extent(AreaSizeEnum size) {
    // In each size the depth is half the edge, so the square begins at the port itself. L, for
    // example, has its centre at 1.0 and an edge of 2.0, and spans 0 to 2 in depth.
    switch (size) {
        case AreaSizeEnum::S: return {0.4f, 0.8f};
        case AreaSizeEnum::M: return {0.8f, 1.6f};
        case AreaSizeEnum::L: return {1.0f, 2.0f};
        case AreaSizeEnum::All: return {2.0f, 4.0f};
    }
    throw std::out_of_range(fmt::format("No area of size {}", int(size)));
}

void AreaController::SetAreaSize(AreaSizeEnum size) {
    // Looked up before anything is stored, so a size that makes Extent throw leaves the previous
    // area intact.
    const auto [depth, edge] = Extent(size);
    _areaSize = size;
    const float half = edge / 2;
    if (line) {
        // The points are relative to the line's node, so the outline follows the port when it is
        // moved. M gives x from -0.4 to 0.4 and z from 0 to 1.6.
        line->useWorldSpace = false;
        line->points = {{half, 0.02f, depth - half},
                        {half, 0.02f, depth + half},
                        {-half, 0.02f, depth + half},
                        {-half, 0.02f, depth - half}};
    }
    if (gateTrigger) {
        // A centre at 1.1 with a height of 2.2 makes the volume stand on the floor, over the same
        // square as the outline.
        gateTrigger->SetCenter({0, 1.1f, depth});
        gateTrigger->SetSize({edge, 2.2f, edge});
    }
}

// Affects the outline alone; an area without a visible outline can still register users through
// its trigger.
void AreaController::ToggleAreaVisibility(bool state) {
    if (line) line->GetNode().SetActive(state);
}

void AreaController::ToggleJoinTrigger(bool state) {
    if (gateTrigger) gateTrigger->SetEnabled(state);
}

void AreaController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(areaSize, line, gateTrigger);
}

// Travelling.

namespace {
/// The app's hook for a journey through a gate, in the app's slots like every other hook.
struct JoinViaPortalHook {
    std::function<Task<>(WormholeTravel)> join;
};
}  // namespace

// Returned by reference so that the flow can assign its function. While it is empty, _enter throws
// and ends the attempt as failed.
std::function<Task<>(WormholeTravel)>& ToolWormholePort::JoinViaPortal() {
    return Slot<JoinViaPortalHook>().join;
}

void ToolWormholePort::ListFields(Fields& fields) {
    ATRIUM_FIELDS(activator, statusAnchor, wormHoleBackdrop);
}

// Looks up only what is still null, so it can be called repeatedly and picks up parts that were
// not there before.
void ToolWormholePort::_findParts() {
    if (!_areaController) _areaController = GetNode().Root().GetInChildren<AreaController>(scene::Search::All);
    if (!_toolWormhole) _toolWormhole = GetNode().GetInParents<ToolWormhole>();
}

void ToolWormholePort::OnEnable() {
    _findParts();
    if (!_toolWormhole) return;
    // The direct call after subscribing covers a record that was taken over while this component
    // was disabled or not yet there.
    _toolWormhole->OnConfigUpdated.Add(this, &ToolWormholePort::_updatePort);
    _updatePort();
}

void ToolWormholePort::OnDisable() {
    if (_toolWormhole) _toolWormhole->OnConfigUpdated.RemoveAll(this);
}

void ToolWormholePort::OnStart() {
    _findParts();
    if (activator) activator->OnEndClick.Add(this, &ToolWormholePort::_enterPortal);
}

void ToolWormholePort::_updatePort() {
    // Settings exist only after a record has been parsed, so this check also makes it valid to
    // dereference the record below.
    if (!_toolWormhole || !_toolWormhole->PortalConfig()) return;
    const model::WormholeConfig& record = *_toolWormhole->WormholeConfig();
    const bool administrator = ToolWormhole::IsAdministrator();
    // For users who cannot travel from here the port's parts stay as they are; ToggleVisibility
    // takes care of hiding it.
    if (!(record.active && _toolWormhole->CanGoBack()) && !administrator) return;
    const WormholePortalConfig& settings = *_toolWormhole->PortalConfig();
    const auto& destination = _toolWormhole->DestinationWorkspaceConfig();
    const bool allow = !destination || destination->allowWormholes;

    if (const auto& images = _toolWormhole->RemotePortImages(); images && images->gate.poster) {
        // Set before the load starts, so a destination picture still on its way sees it and drops
        // itself instead of covering the poster.
        _hasRemotePoster = true;
        Run(_loadBackdrop(*images->gate.poster));
    }
    // A destination that refuses wormholes overrules even an administrator: button, outline, join
    // trigger and backdrop collider all go off. A port that is merely inactive or one-way keeps
    // them for administrators.
    if (activator) activator->GetNode().SetActive(allow);
    if (_areaController) {
        _areaController->ToggleAreaVisibility(allow && settings.area.showArea);
        _areaController->SetAreaSize(settings.area.areaSize);
        _areaController->ToggleJoinTrigger(allow && (administrator || _toolWormhole->CanGoBack()));
    }
    if (!allow) {
        if (const auto editor = GetNode().Root().GetInChildren<ToolWormholeEditor>(scene::Search::All))
            editor->ToggleGrabbable(false);
    }
    if (wormHoleBackdrop) {
        if (const Ref<physics::Collider> collider = wormHoleBackdrop->Get<physics::Collider>())
            collider->SetEnabled(allow);
    }
}

// The poster is taken by value because the coroutine goes on after its caller returns, and the
// record it came from may be replaced during the download.
Task<> ToolWormholePort::_loadBackdrop(model::FileItem poster) {
    try {
        const auto compression = App::Current().Options().system == OperatingSystem::Android
                                     ? api::ImageCompressionEnum::astc
                                     : api::ImageCompressionEnum::none;
        std::shared_ptr<graphics::Texture> texture = co_await api::ApiV2::GetStorageImage(
            poster.path, kPosterMaxWidth, compression, std::to_string(poster.lastModified));
        if (!texture) co_return;
        if (const Ref<graphics::Renderer> renderer = PosterRenderer(*this)) {
            graphics::Material& material = renderer->OwnMaterial();
            material.SetMainTexture(std::move(texture));
            // Tints the picture white but keeps the alpha, which holds the see-through state that
            // ToggleVisibility sets. Scale and offset are reset below because a destination
            // picture may have left its own tiling on the material.
            material.SetMainColor(kWhite.WithAlpha(material.MainColor().a));
            material.SetTextureScale({1, 1});
            material.SetTextureOffset({0, 0});
        }
    } catch (const std::exception& error) {
        Log::Error("The port's poster {} did not load: {}", poster.path, error.what());
    }
}

void ToolWormholePort::ShowDestinationPicture(const std::string& path, int timeStamp) {
    // Each update of the tile may ask again for the same picture; an unchanged path and time stamp
    // start no second load.
    if (_hasRemotePoster || path.empty() || _destinationPicture == std::pair(path, timeStamp)) return;
    _destinationPicture = {path, timeStamp};
    Run(_loadDestinationPicture(path, timeStamp));
}

Task<> ToolWormholePort::_loadDestinationPicture(std::string path, int timeStamp) {
    try {
        std::shared_ptr<graphics::Texture> texture = co_await api::ApiV2::GetStorageImage(
            path, kPosterMaxWidth, api::ImageCompressionEnum::astc, std::to_string(timeStamp));
        // The other side's own view wins, however late it comes.
        if (!texture || _hasRemotePoster) co_return;
        const Ref<rendering::RoundedPlaneMesh> plane =
            GetNode().Root().GetInChildren<rendering::RoundedPlaneMesh>(scene::Search::All);
        const Ref<graphics::Renderer> renderer = PosterRenderer(*this);
        if (!plane || !renderer) co_return;
        // The tiling is computed while the texture is still held here; it is moved into the
        // material a few lines below.
        const auto [tiling, offset] = core::TextureTilingCalculator::TileOffsetTuple(
            {float(texture->Width()), float(texture->Height())}, {plane->width, plane->height},
            core::TextureTilingCalculator::FillModeEnum::OuterFit);
        graphics::Material& material = renderer->OwnMaterial();
        material.SetMainTexture(std::move(texture));
        material.SetMainColor(kWhite.WithAlpha(material.MainColor().a));
        material.SetTextureScale(tiling);
        material.SetTextureOffset(offset);
    } catch (const std::exception& error) {
        Log::Error("The picture {} of the port's destination did not load: {}", path, error.what());
    }
}

void ToolWormholePort::RegisterPlayer(int actor) {
    // An actor is listed once, however many colliders report him. The local user goes to the
    // front, as WormholeTravel expects: with 4 and 7 inside, local actor 3 makes the list 3, 4, 7.
    if (std::ranges::count(_playerIds, actor) > 0) return;
    if (actor == Client::Current().Me().ActorNumber()) {
        _playerIds.insert(_playerIds.begin(), actor);
    } else {
        _playerIds.push_back(actor);
    }
}

void ToolWormholePort::UnregisterPlayer(int actor) {
    std::erase(_playerIds, actor);
}

void ToolWormholePort::_enterPortal() {
    Log::Info("_enterPortal");
    Run(_enter());
}

Task<> ToolWormholePort::_enter() {
    try {
        onJoinWormholeStarted();
        _setJoinEffect(true);
        // The join effect already runs while the record is fetched, so the click shows at once.
        // The rules below then use the latest direction, travel modes and arrival place.
        co_await _toolWormhole->RequestConfigUpdate();
        // Throws when no record was ever fetched, and the handler below ends the attempt. The
        // references taken here point into the held record, which a later update may replace; they
        // are used up before the next suspension, at the join call.
        const model::WormholeConfig& record = _toolWormhole->WormholeConfig().value();
        const bool isA = _toolWormhole->IsPortalA();
        const WormholePortalConfig& own = isA ? record.port_a_settings : record.port_b_settings;
        const WormholePortalConfig& other = isA ? record.port_b_settings : record.port_a_settings;

        if (activator) activator->GetNode().SetActive(false);
        auto& messages = session::MessageQueue::Current();
        messages.CancelMessage(false);
        if (statusAnchor) {
            // The box stands 0.1 from the anchor, against its forward direction, and is turned
            // like it.
            messages.SetTransform(statusAnchor->Position() - kStatusOffset * statusAnchor->Forward(),
                                  ToEuler(statusAnchor->Rotation()));
        }

        using model::AttendedTravelEnum, model::PassengersEnum;
        // All three conditions are needed for a refusal: attended travel is on, passengers do not
        // travel singly, and the user ranks below host. Somebody below host can still go alone
        // through a per-user port.
        if (own.travelModes.attendedTravel != AttendedTravelEnum::Off &&
            own.travelModes.passengers != PassengersEnum::PerUser && ToolWormhole::IsBelowHost()) {
            // The attempt is ended by the message's callback, not by the return below, so the
            // button stays off and the effect runs on until then.
            messages.QueueMessage(session::MessageFactory::CreateMessage(
                2, "Access Denied", "Sorry, a host is required to use this wormhole", kRefusalSeconds,
                {this, [this](bool) { _onJoinWormholeFailed("host is required to use this wormhole"); }}));
            co_return;
        }

        const auto& join = JoinViaPortal();
        if (!join) throw std::logic_error("nothing takes travellers to another workspace");
        // The arrival place is the other port's, left out when that port was never placed. On
        // success nothing here restores the button or the effect; a failure reported later comes
        // back through onFailed, which first tests that the port still exists.
        co_await join({.wormholeId = record.id,
                       .destinationWorkspaceId = _toolWormhole->DestinationWorkspaceId(),
                       .spawnLocation = IsPlaced(other) ? other.SpawnLocation() : std::nullopt,
                       .groupTravel = own.travelModes.passengers == PassengersEnum::PerGroup,
                       .travellers = _travellers(own),
                       .onFailed = [self = Ref(this)](std::string message) {
                           if (self) self->_onJoinWormholeFailed(message);
                       }});
    } catch (const std::exception& error) {
        // An attempt that broke off is ended like a refused one, so the button comes back.
        Log::Error("Entering the wormhole failed: {}", error.what());
        _onJoinWormholeFailed(error.what());
    }
}

std::vector<int> ToolWormholePort::_travellers(const WormholePortalConfig& own) const {
    Client& client = Client::Current();
    // Tested before the area, so a per-user port sends one traveller even when its area size is
    // All. For groups, All means everybody in the room, inside the area or not, and the other
    // sizes mean those registered by the trigger.
    if (own.travelModes.passengers == model::PassengersEnum::PerUser) return {client.Me().ActorNumber()};
    if (own.area.areaSize != AreaSizeEnum::All) return _playerIds;
    std::vector<int> everybody;
    if (const auto room = client.CurrentRoom()) {
        for (const Ref<relay::Player>& player : room->Players()) everybody.push_back(player->ActorNumber());
    }
    return everybody;
}

// Refusals, exceptions and failures reported by the join flow all end here, which undoes what
// _enter changed: the button returns and the effect stops.
void ToolWormholePort::_onJoinWormholeFailed(const std::string& message) {
    if (activator) activator->GetNode().SetActive(true);
    Log::Error("{}", message);
    onJoinWormholeFailed();
    _setJoinEffect(false);
}

void ToolWormholePort::_setJoinEffect(bool on) {
    // Recorded before the backdrop is checked, so IsJoining is right for a port without one.
    _joining = on;
    if (!wormHoleBackdrop) return;
    graphics::Material& material = wormHoleBackdrop->OwnMaterial();
    // Only the alpha changes, so the line keeps its colour between attempts.
    Color color = material.GetColor(kLineColor);
    color.a = on ? kJoiningAlpha : 0;
    material.Set(kLineColor, color);
    if (const Ref<rendering::UvScroller> scroller = wormHoleBackdrop->Get<rendering::UvScroller>())
        scroller->SetEnabled(on);
}

// Who stands in the area.

void ToolWormholePortTrigger::_findParts() {
    if (!_toolWormhole) _toolWormhole = GetNode().GetInParents<ToolWormhole>();
    if (!_toolWormholePort) _toolWormholePort = GetNode().Root().GetInChildren<ToolWormholePort>(scene::Search::All);
}

namespace {

/// The user whose body the collider is: the local rig, or an avatar's voice.
std::optional<int> ActorOf(const physics::Collider& collider) {
    // The rig is tried first and stands for the local user. Anything else must sit under an active
    // avatar whose view has an owner; furniture and other loose objects yield no actor and are
    // ignored.
    if (collider.GetNode().GetInParents<toolkit::Rig>()) return Client::Current().Me().ActorNumber();
    const Ref<voice::PhotonPlayer> player = collider.GetNode().GetInParents<voice::PhotonPlayer>();
    if (!player || !player->GetNode().IsActive()) return {};
    const Ref<relay::View> view = relay::View::Of(*player);
    return view && view->HasOwner() ? std::optional(view->OwnerActor()) : std::nullopt;
}

}  // namespace

// Every user who steps in is registered, so each client knows the whole group. The event and the
// new fetch follow for the local user alone, so his port is up to date before he presses the
// button.
void ToolWormholePortTrigger::OnTriggerEnter(physics::Collider& other) {
    _findParts();
    const std::optional<int> actor = ActorOf(other);
    if (!actor || !_toolWormholePort) return;
    _toolWormholePort->RegisterPlayer(*actor);
    if (*actor != Client::Current().Me().ActorNumber()) return;
    enterPortal(true);
    if (_toolWormhole) Run(_toolWormhole->RequestConfigUpdate());
}

// Undoes the registration, with the event again for the local user only. Leaving needs no new
// fetch.
void ToolWormholePortTrigger::OnTriggerExit(physics::Collider& other) {
    _findParts();
    const std::optional<int> actor = ActorOf(other);
    if (!actor || !_toolWormholePort) return;
    _toolWormholePort->UnregisterPlayer(*actor);
    if (*actor == Client::Current().Me().ActorNumber()) enterPortal(false);
}

// Spawning.

void SpawnWormholes() {
    const auto& portals = session::Workspace::Loaded().Portals;
    // Spawned for the room, the ports appear on all clients; if each client ran this, every
    // wormhole would get several ports.
    if (portals.empty() || !Client::Current().IsMaster()) return;
    for (const model::WormholeConfig& wormhole : portals) {
        // The side is told by comparing workspace ids, so with equal ids both ports would take
        // themselves for A. Such a record is skipped and the rest are still spawned.
        if (wormhole.workspace_a_id == wormhole.workspace_b_id) {
            Log::Error("Same workspace portals not supported yet");
            continue;
        }
        // No position is passed on, since each client places the port itself from the record
        // behind this id.
        relay::Views::Current().SpawnForRoom(ToolWormhole::kTemplate, {}, {Value(wormhole.id)});
    }
}

}  // namespace atrium::content
