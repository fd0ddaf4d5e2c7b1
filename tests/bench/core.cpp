// The core library's hot paths: none of them may allocate.

#include "foundation/core/flow_list/FlowListViewAbstract.h"
#include "foundation/core/parameters/Parameters.h"
#include "foundation/core/signals/Signals.h"
#include "foundation/core/transform/TransformChangeHandler.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Shapes.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

using namespace atrium;
using namespace atrium::core;
using scene::Node;

namespace {

// Runs work for the timings first and again for the count, so it has to be repeatable, and what
// only its earliest calls allocate stays out of the count.
void Measure(const std::string& name, const std::function<void()>& work) {
    bench::Report("core." + name + ".time", bench::MedianSeconds(101, work) * 1e6, "us");
    bench::Report("core." + name + ".allocations", double(bench::CountAllocations(work)), "calls");
}

void MeasureFlowList(int count) {
    test::Stage stage;
    Node& node = Node::Create("List");
    auto& list = node.Add<FlowList>();
    // The list gets count copies of one template, so every card is built by the same function.
    node.Add<FlowListViewAbstract>().templates.assign(
        count, {"Card", [](Node& card) { AddMesh(card, graphics::shapes::Quad({0.2f, 0.2f}), nullptr); }});
    stage.Step();
    // Each call sets a value a little past the last one, so that a pass has a change to work on.
    Measure(fmt::format("flow_list_pass_{}", count), [&] { list.SetValue(list.GetValue() + 0.00001f); });
}

void MeasureTransforms(int count) {
    test::Stage stage;
    Node& root = Node::Create("Root");
    for (int i = 0; i < count; ++i) {
        root.AddChild("Watched").Add<TransformChangeHandler>([](TransformChangeHandler& handler) {
            handler.transformEvents = handler.positionEvents = handler.rotationEvents = handler.scaleEvents = true;
        });
    }
    // Only the root is moved: the children's world positions change through their parent while
    // their local ones stay as they were. The stage's step is part of the measured work.
    Measure(fmt::format("moving_transforms_{}", count), [&] {
        root.SetPosition(root.Position() + kUp);
        stage.Step();
    });
}

void MeasureCallbacks(int count) {
    test::Stage stage;
    ParameterInt parameter(0, 0, 1);
    for (int i = 0; i < count; ++i) {
        Signals::Add("key", [] {});
        parameter.AddChangedCallback([] {});
    }
    Measure(fmt::format("signal_to_{}", count), [] { Signals::Dispatch("key"); });
    // One minus the value flips it between 0 and 1, so each call brings a change to tell the
    // callbacks about.
    Measure(fmt::format("parameter_to_{}", count), [&] { parameter.SetValue(1 - parameter.GetValue()); });
}

}  // namespace

int main() {
    MeasureFlowList(1000);
    MeasureFlowList(10000);
    MeasureTransforms(1000);
    MeasureCallbacks(100);
}
