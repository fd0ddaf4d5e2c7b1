#pragma once

#include "foundation/model/user/UserObject.h"
#include "foundation/session/AppValidation.h"
#include "platform/scene/Component.h"

namespace atrium::lobby {

/// Opens and closes the session store with the start-up scene, and finishes each join: it loads the workspace's
/// configuration into the store and raises `OnUserValidated`, on which the room is entered.
class SessionLoader : public scene::Component {
    void OnCreate() override;
    void OnStart() override { _start(); }
    void OnDestroy() override;

    Task<> _start();
    void _onAuthSuccess(const model::AccountObject& account, const model::UserObject& user);
    Task<> _continueLogin();
    Task<bool> _loadConfig();
    Task<bool> _loadToolConfig();
    Task<> _loadContent();
    void _failCritically();
    void _validateApp();
    void _onAppValidated();
    void _onAppValidationFailed(session::IAppValidationProvider::ErrorCodeEnum code, const std::string& message);

    std::unique_ptr<session::IAppValidationProvider> _validation;
};

}  // namespace atrium::lobby
