#pragma once

namespace atrium::content {

// Registers the content tools' components: cover-flow books and their items, the 3D display, wormholes, billboards,
// trigger zones and hotspots.
void Register();

}  // namespace atrium::content
