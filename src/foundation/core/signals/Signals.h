#pragma once

#include <any>
#include <string>

#include "platform/base/Action.h"

namespace atrium::core {

enum class SignalsPriority { VeryHigh, High, Normal, Low, VeryLow };

/// The app-wide event bus. Listeners are called by priority, and then in the order they came. One that throws is
/// dropped without a word.
///
///     Signals::Add("PlaySystemSound", {this, &Speaker::_play});    // void _play(const std::string&, const std::any&)
///     Signals::Dispatch("PlaySystemSound", SystemSoundsEnum::Welcome);
class Signals {
public:
    using Callback = Action<const std::string&, const std::any&>;
    static constexpr int NumPriorities = 5;

    /// A method is added at most once for each priority.
    static void Add(std::string_view key, Callback callback, SignalsPriority priority = SignalsPriority::Normal);
    static void Remove(std::string_view key, const Callback& callback);
    static void RemoveAllListenersForKey(std::string_view key);
    static void RemoveAllListenersFromTarget(const Object& target);

    /// From inside a listener, it waits until the running dispatch is through.
    static void Dispatch(std::string_view key, std::any payload = {});

    static constexpr auto &On = Add, &AddListener = Add;
    static constexpr auto &Off = Remove, &RemoveListener = Remove;
};

}  // namespace atrium::core
