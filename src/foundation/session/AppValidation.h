#pragma once

#include <string>

#include "platform/base/Action.h"

namespace atrium::session {

/// Tells whether this build may join the workspace. It answers through one of its two callbacks, never both.
class IAppValidationProvider {
public:
    enum class ErrorCodeEnum { NoConnection, InvalidCode };

    virtual ~IAppValidationProvider() = default;

    virtual void Validate(int buildNumber) = 0;
    Action<> OnValidate;
    Action<ErrorCodeEnum, const std::string&> OnError;
};

/// Against the minimum build that the back end gave for the app; without one, the build counts as outdated.
class AppValidationProviderBuildId : public IAppValidationProvider {
public:
    void Validate(int buildNumber) override;
};

}  // namespace atrium::session
