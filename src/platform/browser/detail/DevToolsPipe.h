#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Value.h"

// A browser process driven over its debugging pipe: JSON messages, each ended by a zero byte.
namespace atrium::browser::detail {

class DevToolsPipe {
public:
    /// Starts the program with the pipe on its descriptors 3 (it reads) and 4 (it writes). Its own output is dropped.
    /// Empty when it cannot be started.
    static std::unique_ptr<DevToolsPipe> Start(const std::string& program, const std::vector<std::string>& arguments);
    ~DevToolsPipe();

    /// False once the process has gone.
    bool Send(const std::string& message);
    /// The messages that came since the last call, read on the pipe's own thread: a frame's message is large. Empty
    /// for one that is not JSON.
    std::vector<std::optional<Value>> Take();
    bool HasEnded() const;
    int ProcessId() const { return _process; }

private:
    DevToolsPipe(int socket, int process);
    void _read();

    int _socket;
    int _process;
    mutable std::mutex _mutex;
    std::deque<std::optional<Value>> _messages;
    bool _ended = false;
    std::thread _reader;
};

}  // namespace atrium::browser::detail
