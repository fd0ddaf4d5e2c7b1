#pragma once

#include <string_view>

namespace atrium::display {

/// Whether a screen may open an address that came from a peer or a saved room: only web pages, and the blank one.
/// Local files, scripts and other protocols are refused.
bool IsAllowedAddress(std::string_view address);

}  // namespace atrium::display
