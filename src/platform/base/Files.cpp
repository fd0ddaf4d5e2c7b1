#include "platform/base/Files.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <system_error>
#include <thread>

#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

bool WriteAll(int file, ByteView bytes) {
    while (!bytes.empty()) {
        ssize_t written = write(file, bytes.data(), bytes.size());
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) bytes = bytes.subspan(written);
    }
    return true;
}

void SyncFolder(const Path& folder) {
    int handle = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) return;
    fsync(handle);
    close(handle);
}

}  // namespace

std::optional<Bytes> ReadFile(const Path& path) {
    std::error_code error;
    uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return {};
    Bytes bytes(size);
    std::ifstream file(path, std::ios::binary);
    if (!file || !file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) return {};
    return bytes;
}

std::optional<std::string> ReadTextFile(const Path& path) {
    std::optional<Bytes> bytes = ReadFile(path);
    return bytes ? std::optional(std::string(AsText(*bytes))) : std::nullopt;
}

void WriteFile(const Path& path, ByteView bytes, Durability durability) {
    Path folder = std::filesystem::absolute(path).parent_path();
    std::filesystem::create_directories(folder);
    std::string draft = folder / ".draft-XXXXXX";
    int file = mkostemp(draft.data(), O_CLOEXEC);  // readable by this user only
    bool written = file >= 0 && WriteAll(file, bytes) && (durability == Durability::Cached || fsync(file) == 0);
    if (file >= 0) written = close(file) == 0 && written;
    if (!written || rename(draft.c_str(), path.c_str()) != 0) {
        std::error_code error(errno, std::generic_category());
        unlink(draft.c_str());
        throw std::filesystem::filesystem_error("cannot write", path, error);
    }
    if (durability == Durability::OnDisk) SyncFolder(folder);
}

std::optional<Path> SafeJoin(const Path& root, std::string_view relative) {
    if (relative.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return {};
    Path path = root;
    for (const std::string& segment : Split(relative, "/")) {
        if (segment == "..") return {};
        if (!segment.empty() && segment != ".") path /= segment;
    }
    return path;
}

void SystemUrlOpener::Open(const std::string& url) {
    const char* arguments[] = {"xdg-open", url.c_str(), nullptr};
    pid_t child = 0;
    if (url.starts_with('-') ||
        posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char**>(arguments), environ) != 0) {
        return Log::Warning("Cannot open {}", url);
    }
    std::thread([child] { waitpid(child, nullptr, 0); }).detach();
}

}  // namespace atrium::inline base
