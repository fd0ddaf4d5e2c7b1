#pragma once

#include "platform/base/Action.h"
#include "platform/scene/Component.h"

namespace atrium::room_tools {

/// A ball of wool that goes back to its place when it falls to the floor: once, and again only after it was above.
class ToolWoolKnot : public scene::Component {
public:
    float killHeight = 0.21f;
    Event<> OnKill;

    void OnGrabbedCallback(Ref<scene::Node> sender);
    void OnUngrabbedCallback(Ref<scene::Node> sender) {}

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(killHeight); }

private:
    void OnUpdate() override;

    bool _isDying = false;
};

/// Makes the room's one ball of wool at its place, on the master, and ties whichever ball there is to this place.
class ToolWoolKnotManager : public scene::Component {
public:
    std::string toolWoolKnotPrefab = "TOOL_WoolKnot";

    void InitWoolKnot();
    Ref<ToolWoolKnot> Ball() const { return _ball; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(toolWoolKnotPrefab); }

private:
    void OnStart() override;
    Task<> _spawn();
    void _init(ToolWoolKnot& ball);

    Ref<ToolWoolKnot> _ball;
};

void RegisterWoolKnot();

}  // namespace atrium::room_tools
