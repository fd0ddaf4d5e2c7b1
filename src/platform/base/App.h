#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Clock.h"
#include "platform/base/Event.h"
#include "platform/base/Slot.h"
#include "platform/base/Wait.h"

namespace atrium::inline base {

enum class OperatingSystem { Linux, Android, Windows };

struct AppOptions {
    std::shared_ptr<IClock> clock;
    uint64_t seed = 0;
    /// The profile's own folder: settings, keys and caches.
    std::filesystem::path dataFolder;
    /// The command line, without the program's name.
    std::vector<std::string> arguments;
    /// Environment variables; the app never reads the process's own.
    std::vector<std::pair<std::string, std::string>> environment;
    OperatingSystem system = OperatingSystem::Linux;
    bool isDebugBuild = false;
    bool inlineJobs = false;
    bool printLog = true;
};

/// One running program: its frame loop, its ports and all state that would otherwise be global.
/// A process may hold many, and steps one at a time.
class App {
public:
    /// The new app becomes the current one.
    explicit App(AppOptions options);
    ~App();

    /// The app being stepped on this thread. Throws when there is none.
    static App& Current();
    static App* Find();
    void MakeCurrent();

    /// Runs one frame, for the time that the clock has moved since the last.
    void Step();
    /// Where a module's system joins the loop: `App::Current().On(Phase::Physics).Add(this, &World::_step)`.
    Event<>& On(Phase phase) { return _phases[size_t(phase)]; }

    const AppOptions& Options() const { return _options; }
    const std::filesystem::path& DataFolder() const { return _options.dataFolder; }
    /// An environment variable, or "".
    std::string Environment(std::string_view name) const;

    // What the surroundings tell the app.
    void SetPaused(bool paused);
    void SetFocused(bool focused);
    bool IsPaused() const { return _paused; }
    bool IsFocused() const { return _focused; }
    Event<bool> OnPauseChanged;
    Event<bool> OnFocusChanged;
    Event<> OnLowMemory;

    /// Asks to quit at the end of this frame. A subscriber of `OnQuitRequested` may refuse by clearing the flag.
    void Quit() { _quitRequested = true; }
    bool HasQuit() const { return _hasQuit; }
    Event<bool&> OnQuitRequested;
    Event<> OnQuit;
    /// The last call before tasks are cancelled and slots destroyed, whether or not the app quit in good order.
    Event<> OnShutDown;

private:
    friend class Wait::Awaiter;
    friend class detail::TimedWaits;
    friend class detail::TaskState;
    friend void* detail::FindSlot(const detail::SlotType& type);

    void _run(Phase phase);
    void _considerQuitting();

    AppOptions _options;
    std::array<Event<>, kPhaseCount> _phases;
    std::array<detail::Link<Wait::Awaiter>, kPhaseCount> _waits;
    std::array<detail::TimedWaits, kPhaseCount> _timedWaits;
    detail::Link<detail::TaskState> _tasks;
    std::vector<void*> _slots;
    std::vector<const detail::SlotType*> _slotOrder;
    bool _paused = false;
    bool _focused = true;
    bool _quitRequested = false;
    bool _hasQuit = false;
};

}  // namespace atrium::inline base
