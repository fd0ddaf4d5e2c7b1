#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// The key names that whoever authors a scene may choose from.
class SignalsModel : public scene::Component {
public:
    std::vector<std::string> staticSignalClasses, signalsList, signalsArray;

    static Ref<SignalsModel>& Instance() { return Slot<Ref<SignalsModel>>(); }
    void Clear() {
        signalsList.clear();
        signalsArray.clear();
    }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(staticSignalClasses, signalsList, signalsArray); }

private:
    void OnCreate() override { Instance() = this; }
};

/// Names the classes that hold key constants.
struct SignalsListSo {
    std::vector<std::string> signalClasses;
    ATRIUM_RECORD(signalClasses)
};

/// An asset that is itself a key.
struct SignalSSOKey : Asset {
    const std::string& ToString() const { return name; }
};

/// An example of a class that holds keys.
struct SmplSignalKeys {
    enum class KeyList { FirstSignal, SecondSignal, ThirdSignal };
    static constexpr std::string_view kSignalOne = "SignalOne", kSignalTwo = "SignalTwo";
};

}  // namespace atrium::core
