#pragma once

#include "foundation/core/signals/Signals.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Sends a configured key, for binding to a button's event.
class SignalDispatcher : public scene::Component {
public:
    std::string signalToDispatch;

    void Dispatch(std::any payload = {}) const {
        if (!signalToDispatch.empty()) Signals::Dispatch(signalToDispatch, std::move(payload));
    }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(signalToDispatch); }
};

}  // namespace atrium::core
