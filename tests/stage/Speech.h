#pragma once

#include <string>
#include <vector>

namespace atrium::test {

/// A voice that says vowels, one after another, at 48 kHz: a buzz at the pitch of speech, shaped by the two
/// resonances of each vowel ("A", "I", "U", "E", "O"), each `vowelSeconds` long.
std::vector<float> Speech(double seconds, const std::string& vowels = "AIUEO", double vowelSeconds = 0.25,
                          float level = 0.3f);

}  // namespace atrium::test
