/*
 * Reads the proc file system to find a process's descendants and their threads, and reads or sets
 * the nice value of a single thread. The ids that ProcessTree gathers are what ThreadsOf expects,
 * and the thread ids from there suit PriorityOf and SetPriority. Nothing is kept between calls:
 * each answer is a snapshot, and what it names may have ended by the time it is used.
 */
#include "platform/browser/Processes.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/base/Text.h"

namespace atrium::browser {
namespace {

namespace fs = std::filesystem;

std::optional<int> NumberOf(const fs::path& entry) {
    return ParseInt(entry.filename().string());
}

/// The parent in "/proc/<id>/stat": after the name in parentheses, which may hold anything, come the state and it.
std::optional<int> ParentOf(int process) {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    std::string stat((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    size_t close = stat.rfind(')');
    // A process that has ended leaves an empty text here, and so no parent.
    if (close == std::string::npos) return std::nullopt;
    // For "7 (a) b) S 12 ..." the last parenthesis is the one after "b", so the fields are "S",
    // "12" and so on, and the parent is 12.
    std::vector<std::string> fields = Split(Trim(stat.substr(close + 1)), " ");
    return fields.size() > 1 ? ParseInt(fields[1]) : std::nullopt;
}

}  // namespace

std::vector<BrowserThread> ThreadsOf(const std::vector<int>& processes) {
    std::vector<BrowserThread> threads;
    for (int process : processes) {
        std::error_code gone;
        for (const fs::directory_entry& entry : fs::directory_iterator(fmt::format("/proc/{}/task", process), gone)) {
            std::optional<int> thread = NumberOf(entry.path());
            if (!thread) continue;
            std::ifstream file(entry.path() / "comm");
            std::string name;
            std::getline(file, name);
            threads.push_back({process, *thread, name});
        }
    }
    return threads;
}

std::vector<int> ProcessTree(int process) {
    std::map<int, std::vector<int>> children;
    std::error_code unreadable;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc", unreadable)) {
        std::optional<int> id = NumberOf(entry.path());
        if (!id) continue;
        if (std::optional<int> parent = ParentOf(*id)) children[*parent].push_back(*id);
    }
    std::vector<int> tree{process};
    // Breadth first: the list grows while it is walked, so it is walked by index, as growth may
    // move its elements.
    for (size_t next = 0; next < tree.size(); ++next) {
        for (int child : children[tree[next]]) tree.push_back(child);
    }
    return tree;
}

std::optional<int> PriorityOf(int thread) {
    // -1 is a valid nice value as well as the mark of failure, so only errno, cleared beforehand,
    // tells them apart.
    errno = 0;
    int nice = getpriority(PRIO_PROCESS, id_t(thread));
    if (errno != 0) return std::nullopt;
    return nice;
}

bool SetPriority(int thread, int nice, std::string& why) {
    // Linux keeps a nice value for each thread, under its own id.
    if (setpriority(PRIO_PROCESS, id_t(thread), nice) == 0) return true;
    why = std::strerror(errno);
    return false;
}

}  // namespace atrium::browser
