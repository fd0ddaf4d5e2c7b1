/*
 * Makes a uniquely named folder under the system's temporary path and removes it with its contents
 * at the end.
 */
#include "tests/stage/TemporaryFolder.h"

#include <cstdlib>

namespace atrium::test {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "atrium-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("Cannot make a temporary folder");
    // mkdtemp has replaced the X's in place, so `pattern` now holds the real name.
    _path = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // Takes up errors that would otherwise throw from the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace atrium::test
