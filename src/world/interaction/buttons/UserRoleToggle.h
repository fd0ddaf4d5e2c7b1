#pragma once

#include "foundation/model/user/UserRole.h"
#include "platform/scene/Component.h"

namespace atrium::interaction {

/// Switches content on or off by the role of the logged-in user.
class UserRoleToggle : public scene::Component {
public:
    /// The last two never run it.
    enum class StageEnum { Awake, OnEnable, Start, OnDisable, OnDestroy };

    model::UserRoleEnum selectedRoles = model::UserRoleEnum::all;
    StageEnum stage = StageEnum::Awake;
    bool enabling = true, disabling = true;

    Event<> onEnable, onDisable;
    Event<> OnEnableCallback, OnDisableCallback;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(selectedRoles, stage, enabling, disabling); }

private:
    void OnCreate() override { _runAt(StageEnum::Awake); }
    void OnEnable() override { _runAt(StageEnum::OnEnable); }
    void OnStart() override { _runAt(StageEnum::Start); }
    void _runAt(StageEnum now);
};

}  // namespace atrium::interaction
