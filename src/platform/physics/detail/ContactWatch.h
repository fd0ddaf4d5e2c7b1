#pragma once

#include <map>

#include "platform/physics/detail/Solid.h"

class btDispatcher;
class btPersistentManifold;

namespace atrium::physics::detail {

/// Turns the simulation's contact points into news, for the pairs of colliders that somebody listens to.
class ContactWatch {
public:
    void Collect(btDispatcher& dispatcher);
    void Tell();

private:
    struct Touching {
        Pair pair;
        bool isNew = true;
        bool isAwake = false;
        /// As the first of the pair sees them.
        std::vector<ContactPoint> points;
        Vec3 relativeVelocity;
        Vec3 impulse;
    };

    void _collect(const btPersistentManifold& manifold, World& world);
    static Contact _seenFrom(int side, const Touching& touching);

    std::map<Pair::Key, Touching> _touching;
    bool _hasNews = false;
};

}  // namespace atrium::physics::detail
