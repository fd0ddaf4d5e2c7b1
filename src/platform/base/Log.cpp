/*
 * `_write` formats an entry and `CurrentException` makes one from the exception in flight; both
 * hand it to `Write`, which prints it and then raises the app's event. Without an app it is only
 * printed.
 */
#include "platform/base/Log.h"

#include <cstdio>

#include "platform/base/App.h"

namespace atrium::inline base {
namespace {

struct LogState {
    Event<const LogEntry&> onEntry;
    bool raising = false;
};

const char* Label(LogKind kind) {
    // Indexed by the enum's value, so the order must match `LogKind`.
    constexpr const char* kLabels[] = {"error", "assert", "warning", "log", "exception"};
    return kLabels[int(kind)];
}

}  // namespace

void Log::Write(LogEntry entry) {
    App* app = App::Find();
    if (!app || app->Options().printLog) {
        std::fputs(fmt::format("[{}] {}\n", Label(entry.kind), entry.text).c_str(), stderr);
    }
    if (!app) return;
    auto& state = Slot<LogState>();
    // Set while subscribers run: an entry that one of them logs is printed but ends here, where it
    // would otherwise recurse.
    if (std::exchange(state.raising, true)) return;
    state.onEntry(entry);
    state.raising = false;
}

void Log::CurrentException(std::string_view where) {
    std::string text = "Unknown exception";
    try {
        // Rethrowing is how the type is learned; with no exception in flight, this ends the
        // program.
        throw;
    } catch (const Cancelled&) {
        return;
    } catch (const std::exception& error) {
        text = error.what();
    } catch (...) {
    }
    if (!where.empty()) text += fmt::format(" (in {})", where);
    Write({LogKind::Exception, std::move(text), std::string(where)});
}

Event<const LogEntry&>& Log::OnEntry() {
    return Slot<LogState>().onEntry;
}

void Log::_write(LogKind kind, fmt::string_view format, fmt::format_args args, const char* file, int line) {
    Write({kind, fmt::vformat(format, args), fmt::format("{}:{}", file, line)});
}

}  // namespace atrium::inline base
