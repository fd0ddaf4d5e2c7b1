#pragma once

#include <string>

namespace atrium::avatar_api {

/// Writes a text file line by line, for the content tools' product exports. Every write adds one line.
class CsvTool {
public:
    static void SetPath(const std::string& newPath, bool debugActive = false);
    /// Replaces any file there by one of this one line.
    static void CreateFile(const std::string& firstLine, bool debugActive = false);
    /// A missing file is made first, with an empty line.
    static void AppendText(const std::string& content, bool debugActive = false);
};

}  // namespace atrium::avatar_api
