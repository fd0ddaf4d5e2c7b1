#pragma once

#include <algorithm>
#include <cmath>

#include "tests/harness/Simulation.h"
#include "tools/drawing/lines/VRDrawManager.h"

namespace atrium::bench {

/// Fills the client's line store with lines of full segments, 2000 points each, drawn there alone: what a room that
/// was saved brings back.
inline void FillWithLines(test::Client& client, int lines) {
    client.Ask([&] {
        const Ref<drawing::VRDrawManager> store = scene::FindFirst<drawing::VRDrawManager>();
        store->maxLineCount = std::max(store->maxLineCount, lines);
        constexpr int kPoints = 2000;
        for (int i = 0; i < lines; ++i) {
            const Vec3 from{-6 + 0.04f * float(i % 300), 0.3f + 0.8f * float(i / 300), 4};
            const int id =
                store->AddNewLine(from, 0.01f, 0.01f, Color::FromHsv(float(i % 12) / 12, 0.7f, 0.9f), 0, 0, false);
            for (int p = 1; p < kPoints; ++p) {
                const float t = float(p) / kPoints;
                store->UpdateLine(id, from + Vec3(0.02f * std::sin(t * 40), 1.5f * t, 0.01f * t), p == kPoints - 1,
                                  false, false);
            }
        }
        return 0;
    });
}

}  // namespace atrium::bench
