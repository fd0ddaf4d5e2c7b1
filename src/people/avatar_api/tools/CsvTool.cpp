/*
 * Writes lines to the text file whose path was set last. The path is kept in a slot between calls,
 * but the file is opened and closed anew for every line.
 */
#include "people/avatar_api/tools/CsvTool.h"

#include <filesystem>
#include <fstream>

#include "platform/base/Files.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::avatar_api {
namespace {

struct CurrentPath {
    std::string path;
};

std::string& Path() {
    return Slot<CurrentPath>().path;
}

/// Errors of the file system reach the caller; the file is closed in any case.
void Write(const std::string& path, const std::string& line, std::ios::openmode mode) {
    // Binary mode keeps the line end a single byte on Windows too.
    std::ofstream file(path, std::ios::binary | mode);
    // If opening failed, the fail bit is already set and this call throws at once.
    file.exceptions(std::ios::failbit | std::ios::badbit);
    file << line << '\n';
}

}  // namespace

void CsvTool::SetPath(const std::string& newPath, bool debugActive) {
    Path() = newPath;
    if (debugActive) Log::Info("Path set at: {}", newPath);
}

void CsvTool::CreateFile(const std::string& firstLine, bool debugActive) {
    Write(Path(), firstLine, std::ios::trunc);
    if (debugActive) Log::Info("Created File at: {}", Path());
}

void CsvTool::AppendText(const std::string& content, bool debugActive) {
    const std::string& path = Path();
    if (path.empty()) {
        Log::Error("Current path is empty");
        return;
    }
    // A first append of "A" therefore leaves "\nA\n".
    if (!std::filesystem::exists(path)) Write(path, "", std::ios::trunc);
    Write(path, content, std::ios::app);
    if (debugActive) Log::Info("Text appended at: {}\nContent: {}", path, content);
}

}  // namespace atrium::avatar_api
