#pragma once

#include "foundation/core/CommandLineManager.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Turns the presence or absence of a command-line option into an event, which carries the option's name.
class CommandLineEvent : public scene::Component {
public:
    enum class SequenceEnum { OnCreate, OnEnable, OnStart };
    /// Carries the option's name, not its value.
    using ParameterEvent = Event<const std::string&>;

    SequenceEnum startPhase = SequenceEnum::OnCreate;
    std::string parameterName = "-parameterName";
    ParameterEvent onParameterFound, onParameterNotFound;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(startPhase, parameterName); }

private:
    void OnCreate() override {
        _parameterValue = CommandLineManager::GetCommandLineParameter(parameterName);
        _reportAt(SequenceEnum::OnCreate);
    }
    void OnEnable() override { _reportAt(SequenceEnum::OnEnable); }
    void OnStart() override { _reportAt(SequenceEnum::OnStart); }

    void _reportAt(SequenceEnum phase) {
        if (phase == startPhase) (_parameterValue ? onParameterFound : onParameterNotFound)(parameterName);
    }

    /// Read once, at creation; none when the option is absent.
    std::optional<std::string> _parameterValue;
};

}  // namespace atrium::core
