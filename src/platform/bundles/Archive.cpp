/*
 * Reads zip files from memory into a map of paths and bytes, and writes such a map back, through
 * libzip. Reading checks the path and stated size of an entry before unpacking it. The smart
 * pointers clean up when something throws, so each place where libzip takes over a handle must
 * release it or add a reference.
 */
#include "platform/bundles/Archive.h"

#include <zip.h>

#include <memory>

#include "platform/base/Files.h"

namespace atrium::bundles {
namespace {

/// Noon of 2 January 2000, in the zip format's own numbers.
constexpr uint16_t kPackedTime = 12 << 11, kPackedDate = 20 << 9 | 1 << 5 | 2;

using Source = std::unique_ptr<zip_source_t, decltype(&zip_source_free)>;
using Zip = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The bytes are neither copied nor freed by the source, so they must outlive it.
Source SourceOf(ByteView bytes) {
    return {zip_source_buffer_create(bytes.data(), bytes.size(), 0, nullptr), zip_source_free};
}

Zip Open(const Source& source, int flags) {
    Zip zip(zip_open_from_source(source.get(), flags, nullptr), zip_discard);
    if (!zip) throw FormatError("The archive is damaged");
    // An opened archive owns one reference to its source, and this adds one for the caller's
    // handle. It must follow the check, because a failed open takes none.
    zip_source_keep(source.get());
    return zip;
}

Bytes Unpack(zip_t* zip, const zip_stat_t& entry) {
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(zip, entry.index, 0), zip_fclose);
    Bytes bytes(entry.size);
    uint8_t beyond = 0;  // reading past the end also makes the library check the sum
    if (!file || zip_fread(file.get(), bytes.data(), bytes.size()) != int64_t(bytes.size()) ||
        zip_fread(file.get(), &beyond, 1) != 0) {
        throw FormatError("The archive is damaged");
    }
    return bytes;
}

}  // namespace

Files ReadArchive(ByteView bytes, size_t maxSize) {
    if (bytes.empty()) throw FormatError("The archive is empty");
    Source source = SourceOf(bytes);
    Zip zip = Open(source, ZIP_RDONLY);
    Files files;
    for (int64_t i = 0; i < zip_get_num_entries(zip.get(), 0); ++i) {
        zip_stat_t entry;
        if (zip_stat_index(zip.get(), i, 0, &entry) != 0) throw FormatError("The archive is damaged");
        std::string path = entry.name;
        if (path.starts_with('/') || !SafeJoin("archive", path))
            throw FormatError("The archive names a path outside itself");
        // `maxSize` is what remains for all further entries: of 100, an entry of 60 leaves 40, and
        // one of 50 then fails. Comparing first keeps the unsigned subtraction from wrapping.
        if (entry.size > maxSize) throw FormatError("The archive unpacks to too much");
        maxSize -= entry.size;
        if (!path.ends_with('/')) files[path] = Unpack(zip.get(), entry);
    }
    return files;
}

Bytes WriteArchive(const Files& files) {
    auto expect = [](bool succeeded) {
        if (!succeeded) throw FormatError("The archive cannot be written");
    };
    Source target = SourceOf({});
    Zip zip = Open(target, ZIP_TRUNCATE);
    for (const auto& [path, bytes] : files) {
        Source content = SourceOf(bytes);
        int64_t index = zip_file_add(zip.get(), path.c_str(), content.get(), ZIP_FL_ENC_UTF_8);
        expect(index >= 0);
        (void)content.release();
        // A fixed time keeps the clock out of the result.
        zip_file_set_dostime(zip.get(), index, kPackedTime, kPackedDate, 0);
    }
    // Closing writes the archive and frees it on success, hence the release after it. On failure
    // it is still ours to discard.
    expect(zip_close(zip.get()) == 0);
    (void)zip.release();

    zip_stat_t written;
    expect(zip_source_stat(target.get(), &written) == 0 && zip_source_open(target.get()) == 0);
    Bytes bytes(written.size);
    expect(zip_source_read(target.get(), bytes.data(), bytes.size()) == int64_t(bytes.size()));
    return bytes;
}

std::string FileNameOf(std::string_view path) {
    // Without a slash the search gives `npos`, and adding 1 wraps to 0, so the whole path is kept.
    return std::string(path.substr(path.find_last_of("/\\") + 1));
}

std::string StemOf(std::string_view path) {
    std::string name = FileNameOf(path);
    // Only the last extension goes: "a.tar.gz" gives "a.tar", and a name without a dot stays
    // whole.
    return name.substr(0, name.rfind('.'));
}

}  // namespace atrium::bundles
