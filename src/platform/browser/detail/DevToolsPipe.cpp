/*
 * Starts a browser as a child process and trades zero-terminated JSON messages with it over a
 * socket pair. Send writes on the caller's thread, while a reader thread splits the incoming
 * bytes, parses them and queues the results until Take empties the queue. The mutex guards the
 * queue and the ended flag, which both threads use.
 */
#include "platform/browser/detail/DevToolsPipe.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/Json.h"

extern char** environ;

namespace atrium::browser::detail {

std::unique_ptr<DevToolsPipe> DevToolsPipe::Start(const std::string& program,
                                                  const std::vector<std::string>& arguments) {
    // One socket serves both ways: the browser reads 3 and writes 4, which are the same end.
    int ends[2];
    // Close-on-exec keeps the parent's end out of the browser, which would otherwise hold both
    // ends.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 3);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 4);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t process = 0;
    int failed = posix_spawnp(&process, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a copy of the browser's end, recv cannot report the end of the
    // stream.
    close(ends[1]);
    if (failed != 0) {
        close(ends[0]);
        return nullptr;
    }
    return std::unique_ptr<DevToolsPipe>(new DevToolsPipe(ends[0], process));
}

DevToolsPipe::DevToolsPipe(int socket, int process) : _socket(socket), _process(process) {
    _reader = std::thread([this] { _read(); });
}

DevToolsPipe::~DevToolsPipe() {
    kill(_process, SIGTERM);
    // Wakes a reader blocked in recv, so that the join can finish. The close waits for the join,
    // or the reader could use a descriptor number already given to something else.
    shutdown(_socket, SHUT_RDWR);
    _reader.join();
    close(_socket);
    // A browser that does not go in good time is made to.
    for (int wait = 0; wait < 50 && waitpid(_process, nullptr, WNOHANG) == 0; ++wait) usleep(20'000);
    // If the loop already reaped the process, this returns -1, not 0, and no signal goes to a
    // number that may be in use again.
    if (waitpid(_process, nullptr, WNOHANG) == 0) {
        kill(_process, SIGKILL);
        waitpid(_process, nullptr, 0);
    }
}

bool DevToolsPipe::Send(const std::string& message) {
    std::string framed = message;
    framed.push_back('\0');
    size_t sent = 0;
    while (sent < framed.size()) {
        // May take only part of the frame, hence the loop. MSG_NOSIGNAL gives an error instead of
        // SIGPIPE when the peer is gone.
        ssize_t count = send(_socket, framed.data() + sent, framed.size() - sent, MSG_NOSIGNAL);
        if (count <= 0) return false;
        sent += size_t(count);
    }
    return true;
}

std::vector<std::optional<Value>> DevToolsPipe::Take() {
    std::lock_guard lock(_mutex);
    std::vector<std::optional<Value>> taken(std::make_move_iterator(_messages.begin()),
                                            std::make_move_iterator(_messages.end()));
    // The moved-from entries are still in the queue and would be handed out again.
    _messages.clear();
    return taken;
}

// Messages can still be queued when this turns true, so call Take once more after seeing it.
bool DevToolsPipe::HasEnded() const {
    std::lock_guard lock(_mutex);
    return _ended;
}

void DevToolsPipe::_read() {
    std::string partial;
    std::vector<char> buffer(1 << 16);
    while (true) {
        ssize_t count = recv(_socket, buffer.data(), buffer.size(), 0);
        if (count <= 0) break;
        size_t start = 0;
        for (size_t i = 0; i < size_t(count); ++i) {
            if (buffer[i] != '\0') continue;
            // A chunk can end anywhere: {"a":1}, a zero byte and {"b" queue one message and leave
            // {"b" in partial for the next recv.
            partial.append(buffer.data() + start, i - start);
            std::optional<Value> message;
            try {
                message = ParseJson(partial);
            } catch (const std::exception&) {
            }
            partial.clear();
            std::lock_guard lock(_mutex);
            _messages.push_back(std::move(message));
            start = i + 1;
        }
        partial.append(buffer.data() + start, size_t(count) - start);
        // A message that never ends is not kept without bound.
        if (partial.size() > (64u << 20)) break;
    }
    std::lock_guard lock(_mutex);
    _ended = true;
}

}  // namespace atrium::browser::detail
