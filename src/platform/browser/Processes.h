#pragma once

#include <optional>
#include <string>
#include <vector>

// The processes and threads of a browser that runs beside the app, as the system lists them.
namespace atrium::browser {

struct BrowserThread {
    int process = 0;
    int thread = 0;
    /// As the system keeps it: at most 15 characters, so "Chrome_ChildIOThread" is "Chrome_ChildIOT".
    std::string name;
};

/// The threads of these processes; none of a process that has gone.
std::vector<BrowserThread> ThreadsOf(const std::vector<int>& processes);
/// The process and those that it started, and theirs, the process first.
std::vector<int> ProcessTree(int process);
/// A thread's nice value, from -20 to 19; none when it cannot be read.
std::optional<int> PriorityOf(int thread);
/// False, with what went wrong, when the system refused.
bool SetPriority(int thread, int nice, std::string& why);

}  // namespace atrium::browser
