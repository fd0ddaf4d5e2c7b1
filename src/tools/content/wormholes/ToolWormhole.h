#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "foundation/model/workspace/WormholeConfig.h"
#include "platform/base/Event.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class LineRenderer;
class Renderer;
}  // namespace atrium::graphics
namespace atrium::physics {
class BoxCollider;
}
namespace atrium::interaction {
class Button;
}

namespace atrium::content {

/// One end of a wormhole, at the root of a port object. Every client fetches the wormhole's record itself, places the
/// port, and decides whether its user sees it.
class ToolWormhole : public scene::Component {
public:
    /// The room object that the master makes for each wormhole of the workspace; its data holds the wormhole's id.
    static constexpr const char* kTemplate = "Tool_Wormhole_Port";
    /// How often a port that is hidden from its user looks again whether it has been switched on.
    static constexpr float kHiddenRecheckSeconds = 60;

    /// Shown and hidden with the port.
    std::vector<Ref<scene::Node>> visibilityObjects;

    bool IsPortalA() const { return _isPortalA; }
    /// Travel from this port to the other one is allowed.
    bool CanGoBack() const { return _canGoBack; }
    const std::optional<model::WormholeConfig>& WormholeConfig() const { return _wormholeWormholeConfig; }
    /// Null until a record names this workspace.
    const model::WormholePortalConfig* PortalConfig() const { return _portalConfig ? &*_portalConfig : nullptr; }
    const std::string& DestinationWorkspaceId() const { return _destinationWorkspaceId; }
    const std::optional<model::WormholeConfig::WorkspaceConfig>& DestinationWorkspaceConfig() const {
        return _destinationWorkspaceConfig;
    }
    const std::optional<model::PortImages>& RemotePortImages() const { return _remotePortImages; }
    /// The record is active, travel is allowed from this side and the destination takes wormholes.
    bool IsOpen() const;

    /// After the first fetch: the record, or nothing when the fetch failed.
    Event<const std::optional<model::WormholeConfig>&> OnInitialized;
    /// After a changed record has been taken over.
    Event<> OnConfigUpdated;

    /// For the editor, which changes the held record ahead of saving it.
    model::WormholeConfig& EditWormholeConfig() { return *_wormholeWormholeConfig; }
    /// Fetches the record again and takes it over when it has changed, or in any case when forced.
    Task<> RequestConfigUpdate(bool force = false);
    /// Has everybody in the room, this client too, fetch the record again.
    void SendConfigUpdated();
    /// Shows or hides the port for this user; administrators see a hidden one see-through.
    void ToggleVisibility(bool state);
    /// This port's settings, with the port's present place.
    model::WormholePortalConfig GetCurrentPortalConfig() const;

    /// The logged-in user's rank.
    static bool IsAdministrator();
    static bool IsBelowHost();

    void ListFields(Fields& fields) override;

private:
    void OnStart() override;

    Task<> _setUp();
    Task<> _updateConfigOnPortal(bool force = false);
    /// Takes `record` over when it differs from the held one, or when forced.
    void _apply(model::WormholeConfig record, bool force);
    void _parseWormholeConfig();
    void _place();
    void _recheck();

    std::string _wormholeId;
    std::optional<model::WormholeConfig> _wormholeWormholeConfig;
    std::optional<model::WormholePortalConfig> _portalConfig;
    std::optional<model::PortImages> _remotePortImages;
    std::string _destinationWorkspaceId;
    std::optional<model::WormholeConfig::WorkspaceConfig> _destinationWorkspaceConfig;
    bool _isPortalA = true, _canGoBack = true;
};

/// The area in front of a port: its outline on the floor and the trigger volume that counts who stands in it.
class AreaController : public scene::Component {
public:
    model::AreaSizeEnum areaSize = model::AreaSizeEnum::L;
    Ref<graphics::LineRenderer> line;
    Ref<physics::BoxCollider> gateTrigger;

    /// Depth of the area's centre from the port and its edge, in metres.
    static std::pair<float, float> Extent(model::AreaSizeEnum size);

    void SetAreaSize(model::AreaSizeEnum size);
    void ToggleAreaVisibility(bool state);
    void ToggleJoinTrigger(bool state);
    model::AreaSizeEnum AppliedSize() const { return _areaSize; }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { SetAreaSize(areaSize); }

    model::AreaSizeEnum _areaSize = model::AreaSizeEnum::L;
};

/// What a port asks of the room's flow to take its travellers to the other side.
struct WormholeTravel {
    std::string wormholeId, destinationWorkspaceId;
    /// Where they arrive; none for the destination's usual spawn point.
    std::optional<model::WormholePortalConfig::GeoLocation> spawnLocation;
    bool groupTravel = false;
    /// Actor numbers, the local user's first.
    std::vector<int> travellers;
    /// Ends the attempt with a message: a refused access or a workspace that cannot be joined.
    std::function<void(std::string)> onFailed;
};

/// The travel part of a port: its button, its area and who stands in it.
class ToolWormholePort : public scene::Component {
public:
    /// Provided by the room's flow, which owns joining another workspace.
    static std::function<Task<>(WormholeTravel)>& JoinViaPortal();

    Ref<interaction::Button> activator;
    /// Where the status box stands while travelling.
    Ref<scene::Node> statusAnchor;
    Ref<graphics::Renderer> wormHoleBackdrop;
    Event<> onJoinWormholeStarted, onJoinWormholeFailed;

    void RegisterPlayer(int actor);
    void UnregisterPlayer(int actor);
    const std::vector<int>& Players() const { return _playerIds; }
    /// Whether the join effect runs.
    bool IsJoining() const { return _joining; }
    /// Until the other side sends its own view, the poster shows this picture of the destination, filling it.
    void ShowDestinationPicture(const std::string& path, int timeStamp);

    void ListFields(Fields& fields) override;

private:
    friend class ToolWormholePortTrigger;

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

    void _findParts();
    void _updatePort();
    Task<> _loadBackdrop(model::FileItem poster);
    Task<> _loadDestinationPicture(std::string path, int timeStamp);
    void _enterPortal();
    Task<> _enter();
    std::vector<int> _travellers(const model::WormholePortalConfig& own) const;
    void _onJoinWormholeFailed(const std::string& message);
    void _setJoinEffect(bool on);

    Ref<AreaController> _areaController;
    Ref<ToolWormhole> _toolWormhole;
    std::vector<int> _playerIds;
    bool _joining = false;
    /// Whether the other side's view is, or is being, shown.
    bool _hasRemotePoster = false;
    std::pair<std::string, int> _destinationPicture;
};

/// On the area's trigger volume: tells the port who steps in and out.
class ToolWormholePortTrigger : public scene::Component, public physics::ITriggerListener {
public:
    /// True when the local user enters, false when he leaves.
    Event<bool> enterPortal;

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    void _findParts();

    Ref<ToolWormhole> _toolWormhole;
    Ref<ToolWormholePort> _toolWormholePort;
};

/// Creates a port object for each wormhole of the loaded workspace; on the master only.
void SpawnWormholes();
/// The port object's template.
void BuildWormholePort(scene::Node& root);

}  // namespace atrium::content
