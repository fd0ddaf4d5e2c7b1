#pragma once

#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace atrium::test {

/// Records an app's log, and fails the running test on an exception that was not announced or an icon that the font
/// lacks.
/// Set ATRIUM_TEST_LOG=1 to see the lines as they come.
class LogWatch : public Object {
public:
    /// Starts to watch the current app; `label` prefixes its lines.
    void Watch(std::string label);

    void ExpectException(std::string part) { _expected.push_back(std::move(part)); }
    /// The number of entries that contain a text.
    int Count(std::string_view part) const;
    bool Has(std::string_view part) const { return Count(part) > 0; }
    /// The texts of all errors and exceptions.
    std::vector<std::string> Errors() const;

    std::vector<LogEntry> entries;

private:
    void _record(const LogEntry& entry);

    std::string _label;
    std::vector<std::string> _expected;
};

}  // namespace atrium::test
