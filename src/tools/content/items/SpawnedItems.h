#pragma once

namespace atrium::content {

/// The templates of the items that users take out of cover-flow lists, as saved rooms name them.
void RegisterSpawnedItems();

}  // namespace atrium::content
