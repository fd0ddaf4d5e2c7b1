#pragma once

#include <fmt/core.h>

#include <string>

#include "platform/base/Event.h"

namespace atrium::inline base {

enum class LogKind { Error, Assert, Warning, Log, Exception };

struct LogEntry {
    LogKind kind;
    std::string text;
    /// Where it was written, as "file:line".
    std::string trace;
};

/// A format string that knows where it stands.
template <class... Args>
struct LogFormat {
    template <class Text>
    consteval LogFormat(const Text& text, const char* file = __builtin_FILE_NAME(), int line = __builtin_LINE())
        : format(text), file(file), line(line) {}

    fmt::format_string<Args...> format;
    const char* file;
    int line;
};

/// The current app's log; without an app (the server), standard error. `Log::Info("Joined {}", name)`.
class Log {
    template <class... Args>
    using Format = LogFormat<std::type_identity_t<const Args&>...>;

public:
    template <class... Args>
    static void Info(Format<Args...> f, const Args&... args) {
        _write(LogKind::Log, f.format, fmt::make_format_args(args...), f.file, f.line);
    }
    template <class... Args>
    static void Warning(Format<Args...> f, const Args&... args) {
        _write(LogKind::Warning, f.format, fmt::make_format_args(args...), f.file, f.line);
    }
    template <class... Args>
    static void Error(Format<Args...> f, const Args&... args) {
        _write(LogKind::Error, f.format, fmt::make_format_args(args...), f.file, f.line);
    }
    /// Logs the exception being handled, unless it is `Cancelled`. For `catch` blocks.
    static void CurrentException(std::string_view where = {});
    static void Write(LogEntry entry);

    /// Every entry. What a subscriber logs itself is printed, but not raised again.
    static Event<const LogEntry&>& OnEntry();

private:
    static void _write(LogKind kind, fmt::string_view format, fmt::format_args args, const char* file, int line);
};

/// Runs a callback so that a throw costs a log line and nothing more.
template <class F>
void Guarded(F&& callback) {
    try {
        callback();
    } catch (...) {
        Log::CurrentException();
    }
}

}  // namespace atrium::inline base
