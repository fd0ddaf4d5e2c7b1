#pragma once

#include <vector>

#include "tools/drawing/keyboard/KeyboardLayoutController.h"

namespace atrium::drawing {

/// The JSON texts of the built-in layouts "de", "us" and "gb": four groups each, normal, shifted and two of special
/// characters.
std::string KeyboardLayoutJson(LayoutEnum layout);
/// The three, in that order.
std::vector<LayoutItemModel> BuiltInLayouts();

}  // namespace atrium::drawing
