#pragma once

#include "platform/base/Curve.h"
#include "platform/physics/Listeners.h"
#include "platform/scene/Component.h"
#include "world/interaction/input/XRInput.h"
#include "world/room/parenting/Parentable.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::graphics {
class TextRenderer;
}
namespace atrium::relay {
class View;
struct MessageInfo;
}  // namespace atrium::relay
namespace atrium::media {
class CoverflowSpawner;
}

namespace atrium::room_tools {

/// What stands in an archive drawer and opens a list of its media: it adds itself to the drawer's assets, which show
/// only while the drawer is open.
class IArchiveSpawner {
public:
    virtual ~IArchiveSpawner() = default;
    virtual void SetMediaType(int mediaType) = 0;
    /// 0 until the drawer gives it one.
    virtual int GetMediaType() const = 0;
};

/// A drawer of the archive: a hand that touches its front and leaves opens it for everybody, a touch of the open
/// drawer closes it. Its spawners show while it is open. A newcomer gets the buffered close, and asks the master
/// whether it is open.
class ToolArchiveDrawer : public scene::Component,
                          public physics::ITriggerListener,
                          public room::IParentable,
                          public room::IToolConfig {
public:
    enum class DrawerState { Closed, Open, Moving };

    float MoveLimit = 0.35f;
    float MoveTime = 2;
    std::string triggerTag = "VRController";
    Curve drawerOpenDriveCurve = Curve::EaseInOut(0, 0, 1, 1), drawerCloseDriveCurve = Curve::EaseInOut(0, 0, 1, 1);
    Ref<scene::Node> drawerTransform, drawerPressTransform;
    std::vector<Ref<scene::Node>> drawerAssets;
    std::vector<Ref<graphics::TextRenderer>> labels;
    Action<> onOpenCallback, onOpenCompleteCallback, onCloseCallback, onCloseCompleteCallback;

    bool IsOpen() const { return _isOpen; }
    bool IsOpening() const { return !_isOpen && _isMoving; }
    bool IsClosing() const { return _isOpen && _isMoving; }
    DrawerState State() const { return _drawerState; }

    void OpenDrawer(bool instant);
    void CloseDrawer(bool instant);

    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;
    scene::Node& GetParentObject() override;
    void ParseInstantiationData(const Value::Array& data) override { SetConfig(data); }
    /// {media type, probe anchor}: the drawer's spawners get the type, 4 for symbols or 5 for models.
    void SetConfig(const Value::Array& config) override;
    /// The drawer saves nothing.
    Value GetConfig() const override { return {}; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    Task<> _queryState();
    void _rpc_archiveQueryState(int actor, const relay::MessageInfo& info);
    void _move(float to, bool instant, const Curve& curve, bool opening);
    void _pressFront(float z);
    void _showAssets(bool shown);
    std::vector<Ref<IArchiveSpawner>> _spawners() const;

    Ref<relay::View> _view;
    Ref<scene::Node> _colliderObject;
    bool _isOpen = false, _isMoving = false, _isTouching = false;
    interaction::XRInput::Controller hand = interaction::XRInput::Controller::None;
    DrawerState _drawerState = DrawerState::Closed;
    int _move_run = 0;
};

/// Stands in for the archive's cover-flow spawner: a touch opens the media list of the workspace's pictures above
/// it, and it closes with the drawer.
class ArchiveListSpawner : public scene::Component, public IArchiveSpawner {
public:
    int mediaType = 0;
    void SetMediaType(int type) override { mediaType = type; }
    int GetMediaType() const override { return mediaType; }
    void Press();
    bool IsListShown() const;

private:
    void OnCreate() override;
    void OnDisable() override;

    Ref<media::CoverflowSpawner> _spawner;
};

/// The drawer's template: a case with a drawer that slides out of its front. `addSpawner` puts what opens its list on
/// the spawner's node, which lies on the tray; without it, the stand-in above.
void BuildArchiveDrawer(scene::Node& root, const std::function<void(scene::Node&)>& addSpawner = {});
void RegisterArchive();

}  // namespace atrium::room_tools
