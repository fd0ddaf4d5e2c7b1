#pragma once

#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/physics/Collider.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::canvas {
class Canvas;
class Text;
}  // namespace atrium::canvas

namespace atrium::room_flow {

/// The list of the room's clients as the host migration sees them.
class DebugPanelClientList : public scene::Component {
public:
    Ref<graphics::TextRenderer> _clientListText;

    void RenderClientList();
    void Hide();
    void Show() {}
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(_clientListText); }

private:
    static constexpr const char* _debugIdString = "My Id: ";
    std::string _blockBuilder, _lineBuilder;
};

/// A board for developers and support staff: each control switches a part of the scene, clears content, changes the
/// rendering or the physics, or mutes voices, on every client of the room at once. It stays away unless the
/// workspace enables the debug interface, and then it also ignores what a peer asks of it.
class DebugPanel : public room::RoomBehaviour {
public:
    using Nodes = std::vector<Ref<scene::Node>>;

    /// On, it recolours the listed materials when it is created and when it starts.
    bool autoSwitchShader = true;
    Nodes waterObjects, waterPuddleObjects, plantAObjects, plantBObjects, plantCObjects, shadowObjects;
    /// When empty, the world maps of the room at first use.
    Nodes largeObjects;
    Nodes smallObjects, textObjects;
    /// The texts of the world, and of flat panels; each list, when empty, those of the scene at first use.
    std::vector<Ref<graphics::TextRenderer>> textMeshProObjects;
    std::vector<Ref<canvas::Text>> textMeshProUGuiObjects;
    std::vector<Ref<graphics::Renderer>> shaderObjects;
    std::vector<std::shared_ptr<graphics::Material>> materialsDiffuse, materialsMetal;
    /// When empty, those of the scene at first use.
    std::vector<Ref<canvas::Canvas>> canvasses;
    Nodes stickyObjects, mediaObjects;
    Ref<graphics::TextRenderer> fpsText, playersText;
    float updateInterval = 0.5f;

    void ToggleCamera(bool state);
    void ToggleCulling(bool state);
    void ToggleTransparent(bool state);
    void TogglePlantsA(bool state);
    void TogglePlantsB(bool state);
    void TogglePlantsC(bool state);
    void ToggleTexts(bool state);
    void ToggleSmallObjects(bool state);
    void ToggleShadows(bool state);
    void ToggleLargeObjects(bool state);
    void ToggleWater(bool state);
    void ToggleWaterPuddle(bool state);
    void ToggleTaskDesks(bool state);
    void ToggleCanvasses(bool state);
    void ToggleStickies(bool state);
    void ClearStickies();
    void ClearMedias();
    void ClearGeos();
    void ToggleStrokes(bool state);
    void ClearStrokes();
    void ToggleShaders(bool state);
    void ToggleSubsample(float scale);
    void SetQuality(std::string name);
    void ToggleMute(bool state);
    void SetTimestep(float seconds);
    void DisconnectAll();

    void Show();
    void Hide();
    bool IsVisible() const { return _visible; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnJoinedRoom() override;
    void OnPlayerEnteredRoom(relay::Player& player) override { _onPlayersChanged(player); }
    void OnPlayerLeftRoom(relay::Player& player) override { _onPlayersChanged(player); }

    Task<> _start();
    /// A call of the room's: only while the workspace enables the debug interface.
    bool _mayRun() const;
    void _hideUnlessEnabled();
    template <class... Args>
    void _send(relay::Target target, void (DebugPanel::*handler)(Args...), const char* name, Args... arguments);
    template <class... Args>
    void _bind(const char* name, void (DebugPanel::*handler)(Args...));

    void _rpc_ToggleCamera(bool state);
    void _rpc_ToggleCulling(bool state);
    void _rpc_ToggleTransparent(bool state);
    void _rpc_TogglePlantsA(bool state);
    void _rpc_TogglePlantsB(bool state);
    void _rpc_TogglePlantsC(bool state);
    void _rpc_ToggleTexts(bool state);
    void _rpc_ToggleSmallObjects(bool state);
    void _rpc_ToggleShadows(bool state);
    void _rpc_ToggleLargeObjects(bool state);
    void _rpc_ToggleWater(bool state);
    void _rpc_ToggleWaterPuddle(bool state);
    void _rpc_ToggleTaskDesks(bool state);
    void _rpc_ToggleCanvasses(bool state);
    void _rpc_ToggleStickies(bool state);
    void _rpc_ClearStickies();
    void _rpc_ClearMedias();
    void _rpc_ClearGeos();
    void _rpc_ToggleStrokes(bool state);
    void _rpc_ClearStrokes();
    void _rpc_ToggleShaders(bool state);
    void _rpc_ToggleSubsample(float scale);
    void _rpc_SetQuality(std::string name);
    void _rpc_ToggleMute(bool state);
    void _rpc_SetTimestep(float seconds);

    void _setVisible(bool visible);
    void _refreshUi();
    Task<> _refreshEverySecond();
    void _onPlayersChanged(relay::Player& player);

    std::shared_ptr<const graphics::Shader> _simpleShader;
    Ref<DebugPanelClientList> _clientList;
    Ref<scene::Node> _cam;
    bool _initialized = false, _visible = true;
    std::vector<Ref<physics::Collider>> _colliders;
    std::vector<Ref<graphics::TextRenderer>> _textMeshProUguis;
    Ref<canvas::Canvas> _canvas;
    bool _textsCollected = false, _canvassesCollected = false, _largeCollected = false;
    Nodes _hiddenTaskDesks;
    float accum = 0, timeLeft = 0, _fpsFloat = 0;
    int frames = 0;
    Task<> _refresh;
};

/// "DebugPanel": its board faces -z, with the client list beside it. Its view takes that scene id.
DebugPanel& AddDebugPanel(scene::Node& parent, int sceneViewId, Vec3 position, float yaw);

void RegisterDebugPanel();

}  // namespace atrium::room_flow
