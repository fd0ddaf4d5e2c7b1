#pragma once

#include "foundation/core/CommandLineManager.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Turns the presence or absence of a command-line option into an event, which carries the option's name.
class CommandLineEvent : public scene::Component {
public:
    enum class SequenceEnum { OnCreate, OnEnable, OnStart };

    SequenceEnum startPhase = SequenceEnum::OnCreate;
    std::string parameterName = "-parameterName";
    Event<const std::string&> onParameterFound, onParameterNotFound;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(startPhase, parameterName); }

private:
    void OnCreate() override {
        _isPresent = CommandLineManager::Has(parameterName);
        _reportAt(SequenceEnum::OnCreate);
    }
    void OnEnable() override { _reportAt(SequenceEnum::OnEnable); }
    void OnStart() override { _reportAt(SequenceEnum::OnStart); }

    void _reportAt(SequenceEnum phase) {
        if (phase == startPhase) (_isPresent ? onParameterFound : onParameterNotFound)(parameterName);
    }

    bool _isPresent = false;
};

}  // namespace atrium::core
