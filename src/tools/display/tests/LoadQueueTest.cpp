/*
 * Drives the display load queue on a simulated stage and checks which load starts when. Each
 * request's callback records its id in `started` and returns a task tied to a new completion in
 * `loads`, so a started load stays open until the test finishes it, the queue cancels it or it
 * times out. The tests step the stage's time to just before and just after an expected start,
 * which pins the delays between loads as well as their order.
 */
#include <gmock/gmock.h>

#include "tests/stage/Stage.h"
#include "tools/display/loading/DisplayLoadQueue.h"

namespace atrium::display {
namespace {

using atrium::test::Stage;
using model::MediaType;
using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// A screen's visibility controller, as the queue sees it.
class Screen : public scene::Component, public ILoadPriorityProvider {
public:
    bool visible = true;

    bool IsVisibleForLoading() const override { return visible; }
    Ref<scene::Node> Transform() const override { return GetNode(); }
    void SetVisible(bool value) {
        // Stored before the notification, so a listener that asks back through IsVisibleForLoading
        // gets the new value.
        visible = value;
        OnVisibilityChangedForLoading(value);
    }
};

class LoadQueue : public testing::Test {
protected:
    LoadQueue() {
        // Within the frame budget, so that loads start without the wait for headroom.
        stage.frameSeconds = 0.01;
        stage.Run(0.1s);
    }

    Screen& At(std::string name, Vec3 position, bool visible = true) {
        scene::Node& node = scene::Node::Create(std::move(name));
        node.SetLocalPosition(position);
        return node.Add<Screen>([&](Screen& screen) { screen.visible = visible; });
    }

    /// A load that ends when the test says so.
    Task<bool> Enqueue(const std::string& id, MediaType type = MediaType::Video, Screen* screen = nullptr) {
        return queue->EnqueueLoad(
            id,
            [this, id](LoadContext context) {
                started.push_back(id);
                // A new completion per start: an id that starts twice keeps both apart, and Finish
                // ends the latest.
                return loads[id].emplace_back().GetTask();
            },
            type, nullptr, screen);
    }
    // Needs a load that has started; for an id still waiting the vector is empty and back() is
    // undefined.
    void Finish(const std::string& id) { loads[id].back().Complete(); }

    Stage stage;
    // Declared after the stage, since members are initialised in order and Instance() must find
    // the stage in place.
    Ref<DisplayLoadQueue> queue = DisplayLoadQueue::Instance();
    std::vector<std::string> started;
    std::map<std::string, std::vector<Completion<>>> loads;
};

TEST_F(LoadQueue, ANewerRequestCancelsTheOlderAndTheOldersEndLeavesTheNewerCancellable) {
    Task<bool> first = Enqueue("A");
    EXPECT_THAT(started, ElementsAre("A"));
    Task<bool> second = Enqueue("A");
    EXPECT_TRUE(first.WasCancelled());
    Task<bool> third = Enqueue("B");

    // The second A is still waiting and has no completion, so this ends the cancelled first load.
    Finish("A");
    stage.Run(0.1s);
    queue->CancelLoad("A");
    EXPECT_TRUE(second.WasCancelled());
    stage.Run(1s);
    EXPECT_THAT(started, ElementsAre("A", "B"));
    Finish("B");
    stage.Step();
    EXPECT_TRUE(third.Succeeded() && third.Result());
    EXPECT_EQ(queue->QueueCount(), 0);
}

TEST_F(LoadQueue, VisibleVideosGoNearestFirstAndADeferredOneWaitsBehindThem) {
    // Requests arrive as Hidden, Far, Near, Tie behind the blocker, so arrival order alone would
    // fail the test. Near and Tie are both at 2, where the earlier request wins.
    Screen &blocker = At("Blocker", {0, 0, 1}), &far = At("Far", {0, 0, 9}), &near = At("Near", {0, 0, 2}),
           &tie = At("Tie", {0, 0, 2}), &hidden = At("Hidden", {0, 0, 20}, false);
    Enqueue("Blocker", MediaType::Video, &blocker);
    Enqueue("Hidden", MediaType::Video, &hidden);
    Enqueue("Far", MediaType::Video, &far);
    Enqueue("Near", MediaType::Video, &near);
    Enqueue("Tie", MediaType::Video, &tie);
    EXPECT_EQ(queue->DeferredQueueCount(), 1);
    hidden.SetVisible(true);
    stage.Step();
    EXPECT_EQ(queue->DeferredQueueCount(), 0);

    // Each start is followed by 50 ms and the gap of 0.75 s.
    for (size_t count = 1; count < 5; ++count) {
        // Stops the test when no new load has started, as Finish would otherwise complete the same
        // load twice. The next start is due at 0.05 + 0.75 = 0.8 s, between the checks at 0.75 s
        // and 0.85 s.
        ASSERT_EQ(started.size(), count);
        Finish(started.back());
        stage.Run(0.75s);
        EXPECT_EQ(started.size(), count);
        stage.Run(0.1s);
    }
    EXPECT_THAT(started, ElementsAre("Blocker", "Near", "Tie", "Far", "Hidden"));
}

TEST_F(LoadQueue, LightLoadsRunTwoAtATimeAndNeverWhileAVideoStarts) {
    Enqueue("Video");
    Enqueue("One", MediaType::Image);
    Enqueue("Two", MediaType::Web);
    Enqueue("Three", MediaType::Image);
    EXPECT_THAT(started, ElementsAre("Video"));
    Finish("Video");
    stage.Run(0.03s);
    EXPECT_THAT(started, ElementsAre("Video"));
    stage.Run(0.05s);
    EXPECT_THAT(started, ElementsAre("Video", "One", "Two"));

    // One stays open to the end, so Three can start only in the place that Two gives up.
    Finish("Two");
    stage.Run(0.06s);
    EXPECT_THAT(started, ElementsAre("Video", "One", "Two"));
    stage.Run(0.06s);
    EXPECT_THAT(started, ElementsAre("Video", "One", "Two", "Three"));
}

TEST_F(LoadQueue, ALoadThatNeverEndsTimesOutAndBadRequestsAreRefused) {
    Task<bool> stuck = Enqueue("Stuck");
    Enqueue("Next");
    stage.Run(29.9s);
    EXPECT_TRUE(stuck.IsRunning());
    // 29.9 + 0.2 = 30.1 s, just past a limit of 30 s.
    stage.Run(0.2s);
    ASSERT_TRUE(stuck.Failed());
    EXPECT_THROW(
        {
            try {
                stuck.Result();
            } catch (const std::runtime_error& error) {
                EXPECT_STREQ(error.what(), "Load timeout for Stuck");
                // Thrown again so that EXPECT_THROW sees the type after the message has been
                // compared.
                throw;
            }
        },
        std::runtime_error);
    stage.Run(1s);
    EXPECT_THAT(started, ElementsAre("Stuck", "Next"));

    Task<bool> refused =
        queue->EnqueueLoad("", [](LoadContext) { return Task<>(); }, MediaType::Image, nullptr, nullptr);
    EXPECT_TRUE(refused.IsDone());
    EXPECT_THAT(stage.log.Errors(), ElementsAre(HasSubstr("Cannot enqueue load with null/empty displayId")));
}

}  // namespace
}  // namespace atrium::display
