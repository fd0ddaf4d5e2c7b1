#pragma once

#include "platform/physics/detail/Index.h"

namespace atrium::physics::detail {

/// Tracks which colliders overlap triggers. Only those that changed since the last step are tested.
class TriggerWatch {
public:
    WorkList<Solid, &Solid::triggerPlace> changed;
    /// Set by a listener that does not override `OnTriggerStay`.
    bool stayWasIgnored = false;
    /// Set when a collider leaves the world for good: the next step looks at every pair, not only those that
    /// changed.
    bool someRetired = false;

    void Step(Index& index);

private:
    struct Overlap {
        Pair::Key key;
        Pair pair;
        /// The two sides' solids, read without a look at their colliders while neither has retired.
        std::array<Solid*, 2> solids{};
        int64_t firstStep = 0;
        int64_t lastStep = 0;
        /// The audiences of which nobody listened for the last stay.
        size_t deafStamp = 0;
        /// The scene's count of component changes when `deafStamp` was last found to hold.
        uint64_t deafAt = 0;
    };
    enum class News { Exit, Enter, Stay };

    void _test(Solid& solid, const Index& index);
    Overlap* _find(const Pair::Key& key);
    void _admitArrivals();
    void _collectNews();
    bool _tell(News news, const Pair& pair);

    /// In the order of their keys, which is the order in which they are told.
    std::vector<Overlap> _overlaps;
    /// Those found in this step that were not there before, until the search is over.
    std::vector<Overlap> _arrivals;
    std::vector<std::pair<News, Pair>> _news;
    /// The ids of the colliders changed since the last step, and a mark by id for each of them, while a step looks
    /// at the pairs.
    std::vector<int> _changedIds;
    std::vector<uint8_t> _isChanged;
    int64_t _step = 0;
};

}  // namespace atrium::physics::detail
