#pragma once

#include <filesystem>
#include <optional>

#include "platform/base/Bytes.h"

namespace atrium::inline base {

using Path = std::filesystem::path;

std::optional<Bytes> ReadFile(const Path& path);
std::optional<std::string> ReadTextFile(const Path& path);

enum class Durability { Cached, OnDisk };

/// Makes the folders and replaces the file in one step, so that a reader sees all of the old or all of the new.
/// Throws when it cannot.
void WriteFile(const Path& path, ByteView bytes, Durability durability = Durability::Cached);

/// `relative` below `root`, with leading and doubled slashes dropped. Fails when it holds "..", a backslash or a NUL.
std::optional<Path> SafeJoin(const Path& root, std::string_view relative);

/// The port through which links leave the app.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

/// Hands the address to the desktop's opener as one argument, without a shell.
class SystemUrlOpener final : public IUrlOpener {
public:
    void Open(const std::string& url) override;
};

}  // namespace atrium::inline base
