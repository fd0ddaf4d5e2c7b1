#pragma once

#include <cstdint>

namespace atrium::scene {

/// Goes up whenever a component joins or leaves a node, a node moves to another parent, and whenever something else
/// that a reader of those lists takes from them changes: while it stands still, what was found in the lists holds.
uint64_t& ComponentChanges();

}  // namespace atrium::scene
