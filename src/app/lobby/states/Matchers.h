#pragma once

#include "app/lobby/states/StateHandler.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/user/UserRole.h"

namespace atrium::lobby {

class AppBranchState : public BaseState {
public:
    model::DevelopmentBranchFlags branch = model::DevelopmentBranchFlags::Any;

    bool IsMatching() const override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match, branch); }
};

class AppPlatformState : public BaseState {
public:
    enum Platform {
        None = 0,
        WindowsEditor = 1,
        WindowsPlayer = 2,
        Android = 4,
        OSXEditor = 8,
        OSXPlayer = 16,
        LinuxPlayer = 32,
        LinuxEditor = 64,
        WebGLPlayer = 128,
        CloudRendering = 256,
        IPhonePlayer = 512,
        VisionOS = 1024,
        Any = -1
    };

    /// Of `Platform`.
    int platform = None;

    bool IsMatching() const override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match, platform); }
};

/// Debug output is on, and this is not the production branch.
class DebugState : public BaseState {
public:
    bool IsMatching() const override;

private:
    void OnCreate() override;
};

/// This client (or the owner of the shared object above) is the room's master, or this client owns that object.
class PhotonClientState : public BaseState {
public:
    bool isMasterClient = false, isOwner = false;

    bool IsMatching() const override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match, isMasterClient, isOwner); }

private:
    void OnCreate() override;
};

class SessionState : public BaseState {
public:
    enum SessionStateEnum { None = 0, EditMode = 1, Any = -1 };

    int sessionState = None;

    bool IsMatching() const override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match, sessionState); }
};

/// The user has one of these roles, or nobody is logged in.
class UserRoleState : public BaseState {
public:
    model::UserRoleEnum role = model::UserRoleEnum::all;

    bool IsMatching() const override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(match, role); }
};

/// Lets bundles make the handlers and the matchers.
void RegisterSceneStates();

}  // namespace atrium::lobby
