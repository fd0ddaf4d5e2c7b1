#pragma once

#include <map>
#include <stdexcept>

#include "platform/base/Bytes.h"

// Zip files, in memory and on any thread.
namespace atrium::bundles {

/// An archive, a model or a bundle that cannot be read.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// By their paths.
using Files = std::map<std::string, Bytes>;

inline constexpr size_t kMaxUnpackedSize = size_t(1) << 30;

/// Throws `FormatError` for an archive that is damaged, unpacks to more than `maxSize` or names a path outside itself.
Files ReadArchive(ByteView zip, size_t maxSize = kMaxUnpackedSize);
/// The same files always give the same bytes.
Bytes WriteArchive(const Files& files);

/// What follows the last slash or backslash.
std::string FileNameOf(std::string_view path);
/// The same without its extension.
std::string StemOf(std::string_view path);

}  // namespace atrium::bundles
