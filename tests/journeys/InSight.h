#pragma once

#include <string>
#include <vector>

#include "platform/graphics/Renderer.h"
#include "platform/toolkit/rig/Rig.h"
#include "tests/harness/Simulation.h"

namespace atrium::test {

/// The names of what is drawn before the point, seen from the user's eyes: the things whose own box the line to it
/// crosses. What the eyes stand inside, as the room's shell, the user's own rig and what is within `except` do not
/// count.
inline std::vector<std::string> DrawnBefore(Client& user, Vec3 point, const scene::Node* except = nullptr) {
    return user.Ask([&] {
        std::vector<std::string> found;
        const Vec3 eye = user.At("Head").Position();
        const Vec3 end = point - Normalized(point - eye) * 0.01f;
        const scene::Node& rig = toolkit::Rig::Current()->GetNode();
        for (const Ref<graphics::Renderer>& renderer : scene::FindAll<graphics::Renderer>()) {
            const scene::Node& node = renderer->GetNode();
            if (!renderer->IsEnabled() || node.IsWithin(rig) || (except && node.IsWithin(*except))) continue;
            const Vec3 from = node.PointToLocal(eye), to = node.PointToLocal(end);
            const Bounds box = renderer->LocalBounds();
            if (box.Contains(from) || Distance(from, to) <= 0) continue;
            const auto hit = box.Hit({from, Normalized(to - from)});
            if (hit && *hit < Distance(from, to)) found.push_back(node.name);
        }
        return found;
    });
}

}  // namespace atrium::test
