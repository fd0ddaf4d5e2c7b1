#pragma once

#include <string>

namespace atrium::inline base {

/// What the operator configures: hosts, tokens and keys, which never stand in the code.
///
/// The setting "apiUrl" is the environment variable ATRIUM_API_URL or else the key "apiUrl" of the JSON file that
/// ATRIUM_SETTINGS names (by default "settings.json" in the data folder).
std::string Setting(std::string_view name, std::string fallback = {});

/// The environment variable of a setting: "ATRIUM_API_URL" for "apiUrl".
std::string SettingVariable(std::string_view name);

}  // namespace atrium::inline base
