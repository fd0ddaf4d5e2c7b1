#pragma once

#include <unordered_map>

#include "foundation/core/transform/TransformChangeHandler.h"

namespace atrium::core {

/// Compares the transforms of all handlers with those of the last frame, in parallel and without allocating: only
/// those whose nodes moved, and none at all in a frame where none did and none had moved the frame before. It comes
/// with the first handler and goes with the last.
class TransformChangeManager : public scene::Component {
public:
    /// Makes it if need be; empty once the app has quit.
    static Ref<TransformChangeManager> Instance();

    void RegisterHandler(TransformChangeHandler& handler);
    void UnregisterHandler(TransformChangeHandler& handler);

private:
    struct Aspects {
        bool matrix = false, translation = false, rotation = false, scale = false;
        bool operator==(const Aspects&) const = default;
    };
    struct Watch {
        Ref<TransformChangeHandler> handler;
        Mat4 previous, current;
        Aspects settings, changed, previouslyChanged;
        /// The node's count of moves when `current` was read.
        uint32_t moves = 0;
    };

    void OnLateUpdate() override;
    static void _compare(Watch& watch);
    static void _announce(const Watch& watch);

    std::vector<Watch> _watches;
    std::unordered_map<const TransformChangeHandler*, size_t> _places;
    /// Copies, since subscribers may register and unregister.
    std::vector<Watch> _news;
};

}  // namespace atrium::core
