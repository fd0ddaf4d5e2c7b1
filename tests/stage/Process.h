#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/stage/TemporaryFolder.h"

namespace atrium::test {

/// A real process, which is killed when this object ends. All that it prints is kept.
class Process {
public:
    /// `environment` holds "NAME=value" texts, which go before this process's own.
    explicit Process(std::vector<std::string> command, std::vector<std::string> environment = {});
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() { Kill(); }

    std::string Output() const;
    /// The rest of the first whole line that holds the text. Throws, with the output, when the process ends or two
    /// minutes pass without one.
    std::string AwaitLine(std::string_view text);
    /// Its exit code; -1 when a signal ended it.
    int Wait();
    bool IsRunning();
    /// As `kill -9` does.
    void Kill();

private:
    void _reap(int options);

    TemporaryFolder _folder;
    pid_t _id = 0;
    int _exitCode = -1;
};

/// A program that the build has made.
Path BuiltProgram(std::string_view name);

/// Fills a server's data folder with the demo site. The files are links to those that the build has made.
void InstallDemoSite(const Path& dataFolder);

}  // namespace atrium::test
