/*
 * Runs a program as a child of the test, with both of its output streams gathered in one file in
 * the object's temporary folder. The readers work from that file, while waiting and killing go by
 * the child's id. Collecting the exit status sets the id back to zero, which tells the other
 * methods that the child is gone. The free functions find programs relative to the test binary and
 * lay out a data folder.
 */
#include "tests/stage/Process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "platform/base/Files.h"
#include "platform/base/Json.h"

namespace atrium::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The pointers reach into `texts`, which must outlive them unchanged. The closing null marks the
// end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

Process::Process(std::vector<std::string> command, std::vector<std::string> environment) {
    for (char** inherited = environ; *inherited; ++inherited) {
        // The name keeps its '=', so an own "PATH=x" replaces the inherited PATH but leaves
        // PATHEXT alone.
        std::string_view name(*inherited, std::string_view(*inherited).find('=') + 1);
        if (std::ranges::none_of(environment, [&](const std::string& own) { return own.starts_with(name); }))
            environment.emplace_back(*inherited);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (_folder / "output").c_str(),
                                     O_WRONLY | O_CREAT | O_APPEND, 0600);
    // File actions run in the order they were added: stdout must be open before stderr can become
    // its duplicate.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    int error = posix_spawnp(&_id, command[0].c_str(), &actions, nullptr, Pointers(command).data(),
                             Pointers(environment).data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("Cannot start " + command[0]);
}

std::string Process::Output() const {
    return ReadTextFile(_folder / "output").value_or("");
}

std::string Process::AwaitLine(std::string_view text) {
    for (auto end = std::chrono::steady_clock::now() + 2min;; std::this_thread::sleep_for(20ms)) {
        // Decided before the output is read, so that what the process wrote just before it ended
        // is still searched once.
        bool isLastLook = !IsRunning() || std::chrono::steady_clock::now() > end;
        std::string output = Output();
        // A missing text and a line without its newline both leave `stop` at npos, and the loop
        // goes on. With "port: 80\n" and the text "port: ", start is 0 and stop is 8, which gives
        // "80".
        size_t start = output.find(text), stop = output.find('\n', start);
        if (stop != std::string::npos) return output.substr(start + text.size(), stop - start - text.size());
        if (isLastLook) throw std::runtime_error(fmt::format("No '{}' in the output:\n{}", text, output));
    }
}

// Blocks until the child ends; once it has been reaped, this returns the stored code at once.
int Process::Wait() {
    _reap(0);
    return _exitCode;
}

bool Process::IsRunning() {
    _reap(WNOHANG);
    return _id != 0;
}

void Process::Kill() {
    // The id is zero after reaping, so no signal goes to a number that the system may have given
    // to another process.
    if (_id != 0) kill(_id, SIGKILL);
    _reap(0);
}

void Process::_reap(int options) {
    int status = 0;
    // With WNOHANG, waitpid gives 0 for a child that still runs, and the id stays as it is.
    if (_id == 0 || waitpid(_id, &status, options) != _id) return;
    _id = 0;
    _exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Path BuiltProgram(std::string_view name) {
    // Goes by the running binary's own place, so the working directory doesn't matter.
    return fs::read_symlink("/proc/self/exe").parent_path() / name;
}

void InstallDemoSite(const Path& dataFolder) {
    // The canonical path is absolute and free of "..", which the relative paths and the link
    // targets below rely on.
    const Path made = fs::canonical(BuiltProgram("../demo-site"));
    fs::create_directories(dataFolder);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(made)) {
        Path place = dataFolder / entry.path().lexically_relative(made);
        if (entry.is_directory()) {
            // The iterator gives a folder before its contents, so the parent of each entry exists
            // by then.
            fs::create_directory(place);
        } else if (place == dataFolder / "site.json") {
            // The greeting and the app's documents would stand before every login of every test; the tests that
            // are about them put them back.
            Value site = ParseJson(ReadTextFile(entry.path()).value());
            Value::Map& system = site.EditMap()["system"].EditMap();
            system["status"] = Value::Array();
            system["legals"] = Value::Array();
            WriteFile(place, AsBytes(WriteJson(site, JsonLayout::Indented)));
        } else {
            fs::create_symlink(entry, place);
        }
    }
}

}  // namespace atrium::test
