#pragma once

#include "foundation/model/workspace/LocactionObject.h"
#include "platform/base/Action.h"
#include "platform/scene/Component.h"
#include "world/room/tools/IToolConfig.h"

namespace atrium::interaction {
class ButtonBase;
}
namespace atrium::toolkit {
class LinearControl;
class RotaryControl;
}  // namespace atrium::toolkit
namespace atrium::voice {
class RoomStateHandler;
}
namespace atrium::relay {
class View;
}

// Small components that make a location's furniture and fixtures work.
namespace atrium::room_tools {

class LocationRoom;

/// A table whose top is raised and lowered by a slider; the height is kept with the room.
class ToolTable : public scene::Component, public room::IToolConfig {
public:
    /// The models; the active one follows the slider.
    std::vector<Ref<scene::Node>> tableVariants;

    void ParseInstantiationData(const Value::Array& data) override;
    void SetConfig(const Value::Array& config) override;
    /// {height}.
    Value GetConfig() const override;
    Ref<toolkit::LinearControl> Slider() const { return _slider; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _init();
    Task<> _applyHeight(float height);

    Ref<relay::View> _view;
    Ref<toolkit::LinearControl> _slider;
};

/// A hinged door: opening it moves the voice from the room's zone to the door's.
class ToolDoor : public scene::Component {
public:
    enum class Direction { Both, Left, Right };

    Direction openDirection = Direction::Both;
    float rotationLimit = 125;
    Ref<scene::Node> stopperLeft, stopperRight;
    Ref<voice::RoomStateHandler> doorHandler, roomHandler;
    Event<> OnDoorOpened, OnDoorClosed;
    Action<> OnDoorOpenedCallback, OnDoorClosedCallback;

    bool IsDoorOpen() const { return _isOpen; }
    Ref<toolkit::RotaryControl> Rotator() const { return _rotator; }

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void _init();
    void _setLimits();
    void _onValueChanged();
    void _onRest();

    Ref<toolkit::RotaryControl> _rotator;
    bool _isOpen = false, _initialized = false;
};

/// Switches a paint canvas on and off for everybody; a newcomer gets the calls again, in order.
class ToolPaintCanvas : public scene::Component {
public:
    Event<> OnActivate, OnDeactivate;

    void TogglePaintCanvas(bool state);

private:
    void OnCreate() override;
    void RPC_TogglePaintCanvas(bool state);
};

/// A desk that shows or hides its flow graph and platform for everybody.
class ToolTaskDesk : public scene::Component {
public:
    Ref<scene::Node> platform, flowGraph;
    Event<bool> OnToggleFlowCallback, OnTogglePlatformCallback;

    void ToggleFlow();
    void TogglePlatform();

private:
    void OnCreate() override;
    void _setFlowState(bool state);
    void _setPlatformState(bool state);

    Ref<relay::View> _view;
};

/// The task desk's own menu: the flow graph and platform switches, and the lists of primitives and icons.
class TaskDeskMenu : public scene::Component {
public:
    enum class MediaTypeEnum { Primitives, Icons, Media };

    Ref<interaction::ButtonBase> buttonFlow, buttonPlatform, buttonsPrimitives, buttonsIcons;
    // Actions that have no behaviour yet.
    std::vector<Ref<interaction::ButtonBase>> buttonsComment, buttonsKeyboard, buttonsPen, buttonsNetwork,
        buttonsBrowser, buttonsModel;
    /// The node whose generic cover-flow spawner opens the lists.
    Ref<scene::Node> coverflowSpawner;
    Ref<ToolTaskDesk> desk;

    void OnFlow(bool state);
    void OnPlatform(bool state);
    void OnModel(int mediaType);
    void OnComment() {}
    void OnKeyboard() {}
    void OnPen() {}
    void OnNetwork() {}
    void OnBrowser() {}

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Points the web view of its node at the account's presentation.
class ToolPresentation : public scene::Component {
    void OnCreate() override;
};

/// Gives the location's named rooms their names and descriptions from the back end.
class LocationRoomManager : public scene::Component {
public:
    static Ref<LocationRoomManager>& Instance() { return Slot<Ref<LocationRoomManager>>(); }
    std::vector<model::RoomObject> roomData;

    /// By the room's id; nothing without room data.
    void RegisterRoom(LocationRoom& room);

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Names a persona by its number among the scene's personas.
class ToolPersona : public scene::Component {
    void OnCreate() override;
};

/// Leaves the room, or quits where that is allowed.
class ToolExit : public scene::Component {
public:
    bool allowQuit = false;
    void Exit();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(allowQuit); }
};

/// Marks the world map, which the workspace's switches show or hide.
class ToolWorldMap : public scene::Component {};

void RegisterSmallTools();

}  // namespace atrium::room_tools
