/*
 * Measures what a crowded scene costs per frame. MeasureUpdates divides the median time of a stage
 * step over 10,000 nodes by that of a loop over about as many bare virtual calls, so its result is
 * a ratio and not a time. MeasureIdling counts heap allocations instead, while endless coroutines,
 * repeating timers and looping tweens run. Each builds its own stage and steps it three times
 * before it measures, which keeps the first frames' work out of the figures.
 */
#include "platform/scene/Component.h"
#include "platform/scene/Tween.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

namespace atrium::scene {
namespace {

constexpr int kCount = 10'000, kRepeats = 501;

struct ITicker {
    virtual ~ITicker() = default;
    virtual void Tick() = 0;
};

struct BareTicker : ITicker {
    void Tick() override { ++ticks; }
    int ticks = 0;
};

struct OtherTicker : ITicker {  // keeps the compiler from resolving the bare loop's calls
    void Tick() override {}
};

class Ticker : public Component {
    void OnUpdate() override { ++_ticks; }
    int _ticks = 0;
};

class Idler : public Component {
public:
    // Never finishes: each round waits for one frame and then for 0.05 seconds, so both kinds of
    // wait stay in use.
    Task<> Poll() {
        while (true) {
            co_await NextFrame();
            co_await Seconds(0.05);
        }
    }
};

void MeasureUpdates() {
    test::Stage stage;
    std::vector<std::unique_ptr<ITicker>> bare;
    for (int i = 0; i < kCount; ++i) bare.push_back(std::make_unique<BareTicker>());
    bare.push_back(std::make_unique<OtherTicker>());
    for (int i = 0; i < kCount; ++i) {
        Node& node = Node::Create("Node");
        node.Add<Ticker>();
        node.Add<Idler>();  // without a hook, it must cost nothing
    }
    stage.Step(3);
    double floor = bench::MedianSeconds(kRepeats, [&] {
        for (auto& ticker : bare) ticker->Tick();
    });
    bench::Report("scene.update_ratio", bench::MedianSeconds(kRepeats, [&] { stage.Step(); }) / floor, "x");
}

void MeasureIdling() {
    test::Stage stage;
    for (int i = 0; i < 100; ++i) {
        auto& idler = Node::Create("Node").Add<Idler>();
        idler.Poll();
        idler.CallEvery("beat", 0, 0.1f, [] {});
        TweenPosition(idler.GetNode(), kUp, 1).SetLoops(-1, LoopMode::Yoyo);
    }
    stage.Step(3);
    // The cast keeps fractions: 50 allocations over 501 frames report about 0.1, not 0.
    bench::Report("scene.idle_allocations", double(bench::CountAllocations([&] { stage.Step(kRepeats); })) / kRepeats,
                  "per_frame");
}

}  // namespace
}  // namespace atrium::scene

int main() {
    atrium::scene::MeasureUpdates();
    atrium::scene::MeasureIdling();
}
