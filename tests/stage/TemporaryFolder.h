#pragma once

#include "platform/base/Files.h"

namespace atrium::test {

/// An empty folder that goes with this object.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder();

    const Path& Get() const { return _path; }
    Path operator/(const Path& relative) const { return _path / relative; }

private:
    Path _path;
};

}  // namespace atrium::test
