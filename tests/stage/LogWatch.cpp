/*
 * Subscribes to the log of the current app, keeps the entries and turns some of them into gtest
 * failures as they arrive. Expected exceptions are matched at that moment, so they have to be
 * announced before they are logged.
 */
#include "tests/stage/LogWatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/base/Text.h"
#include "platform/base/Time.h"

namespace atrium::test {

void LogWatch::Watch(std::string label) {
    _label = std::move(label);
    Log::OnEntry().Add(this, &LogWatch::_record);
}

int LogWatch::Count(std::string_view part) const {
    return int(std::ranges::count_if(entries, [&](const LogEntry& entry) { return Contains(entry.text, part); }));
}

std::vector<std::string> LogWatch::Errors() const {
    std::vector<std::string> errors;
    for (const LogEntry& entry : entries) {
        // Whatever is neither plain log nor warning counts, exceptions included, even announced
        // ones.
        if (entry.kind != LogKind::Log && entry.kind != LogKind::Warning) errors.push_back(entry.text);
    }
    return errors;
}

void LogWatch::_record(const LogEntry& entry) {
    entries.push_back(entry);
    if (std::getenv("ATRIUM_TEST_LOG")) {
        // The kind's number picks its letter from the string, so the letters must stay in the
        // order of LogKind.
        fmt::print(stderr, "{:8.2f} {} {} {}\n", Time::Real(), _label, "EAW X"[int(entry.kind)], entry.text);
    }
    auto announces = [&](const std::string& part) { return Contains(entry.text, part); };
    if (entry.kind == LogKind::Exception && std::ranges::none_of(_expected, announces)) {
        ADD_FAILURE() << _label << " logged an exception: " << entry.text;
    }
    // A name the icon font lacks shows a question mark where the icon belongs.
    if (Contains(entry.text, "There is no icon named")) ADD_FAILURE() << _label << ": " << entry.text;
}

}  // namespace atrium::test
