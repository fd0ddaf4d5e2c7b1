/*
 * Checks task groups, task queues, timed waits, cancellable waiting and the serial queue. Most
 * tests hold the end of the work in their own hands, through HandDriven or a Completion, so they
 * can look at the state between two steps of the sequence. Failures and cancels are ended the same
 * way, to see what is passed on and what goes on running.
 */
#include <gmock/gmock.h>

#include "foundation/core/tasks/AsyncExtensions.h"
#include "foundation/core/tasks/QvxMonoTask.h"
#include "foundation/core/tasks/QvxTask.h"
#include "foundation/core/tasks/QvxTaskQueue.h"
#include "foundation/core/tasks/SerialQueue.h"
#include "tests/stage/Stage.h"

namespace atrium::core {

namespace {

using namespace test;

// Makes the two inherited members public, so that a test can report progress and end the task
// itself.
struct HandDriven : QvxTaskAbstract {
    using IQvxTask::_complete;
    using IQvxTask::_setProgress;
};

TEST(QvxTask, ChildrenRunInOrderAndShareTheProgress) {
    Stage stage;
    auto parent = std::make_shared<QvxTask>();
    auto first = std::make_shared<HandDriven>(), second = std::make_shared<HandDriven>();
    parent->AddChild(second).AddChildAt(first, 0).AddChild(first).Run();
    // The expected values fit (finished children + 1) / (children + 1): 1/3, 2/3 and 1. The first
    // child counts once although it was added twice, and a child's own 0.5 does not show.
    EXPECT_FLOAT_EQ(parent->Progress(), 1.f / 3);
    EXPECT_FALSE(second->Running());

    first->_setProgress(0.5f);
    first->_complete();
    second->_setProgress(0.5f);
    EXPECT_FLOAT_EQ(parent->Progress(), 2.f / 3);
    second->_complete();
    EXPECT_EQ(parent->Progress(), 1);
    EXPECT_FALSE(parent->Running());
}

TEST(QvxTask, QueueOwnsItsTasksAndRunsOneAtATime) {
    Stage stage;
    QvxTaskQueue queue;
    std::vector<Ref<HandDriven>> tasks;
    for (int i = 0; i < 3; ++i) {
        auto task = std::make_shared<HandDriven>();
        // Only the queue keeps the task alive after this pass of the loop; the Ref goes empty when
        // the queue lets go.
        tasks.push_back(task.get());
        queue.Add(task).Start();
    }
    EXPECT_FALSE(tasks[1]->Running());
    tasks[0]->_complete();
    EXPECT_FALSE(tasks[0]);

    // This handle keeps the task alive after its removal, so that it can still be completed below.
    QvxTaskHandle removed = tasks[1];
    queue.Remove(removed);
    tasks[1]->_complete();
    EXPECT_TRUE(tasks[2]->Running()) << "a removed task must not take the next one off the queue";
    tasks[2]->_complete();
    EXPECT_FALSE(queue.Running());
}

TEST(QvxTask, CancelledWaitHandsOverAndWaitsAreWholeTicks) {
    Stage stage;
    scene::Node& node = scene::Node::Create("Tasks");
    auto &cancelled = node.Add<QvxMonoWaitTask>(), &wait = node.Add<QvxMonoWaitTask>();
    auto group = std::make_shared<QvxTask>();
    group->AddChild(cancelled.Init(60)).AddChild(wait.Init(1.2f)).Run();
    // Cancelling ends the 60 s wait at once and starts the next. The 1.2 s wait ends later than
    // asked, between 1.4 and 1.65 s, which fits three ticks of half a second.
    cancelled.Cancel();
    stage.Run(1.4s);
    EXPECT_TRUE(group->Running());
    stage.Run(0.25s);
    EXPECT_FALSE(group->Running());
}

TEST(WithCancellation, TheFirstToEndDecides) {
    Stage stage;
    CancelSource source;
    Completion<int> slow, failing;
    auto loud = AsyncExtensions::WithCancellation(slow.GetTask(), source.Token());
    auto quiet = AsyncExtensions::WithCancellation(slow.GetTask(), source.Token(), false);
    auto withResult = AsyncExtensions::WithCancellation(failing.GetTask(), source.Token());
    auto without = AsyncExtensions::WithCancellation(AnyTask(failing.GetTask()), source.Token());

    failing.Fail(std::make_exception_ptr(std::out_of_range("no")));
    EXPECT_THROW(withResult.Result(), std::out_of_range);
    // Without a result type the wrapper only waits for the end, so the same failure counts as
    // success here.
    EXPECT_TRUE(without.Succeeded());

    source.Cancel();
    stage.Step();
    EXPECT_TRUE(loud.WasCancelled());
    EXPECT_EQ(quiet.Result(), 0);
    // Cancelling ends the waiting, not the work. The quiet wrapper gives a default value in place
    // of a cancel.
    EXPECT_FALSE(slow.IsDone());
}

TEST(SerialQueue, KeepsTheOrderPastAFailure) {
    Stage stage;
    SerialQueue queue;
    Completion<> gate;
    std::string order;
    queue.Enqueue([gate] { return gate.GetTask(); });
    // The letter is added before the throw, so order shows that the failing job did run.
    auto failing = queue.Enqueue([&] { throw std::runtime_error(order += "a"); });
    auto last = queue.Enqueue([&] { return order += "b"; });
    stage.Step(5);
    EXPECT_EQ(order, "");

    gate.Complete();
    EXPECT_EQ(stage.Await(last), "ab");
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

}  // namespace

}  // namespace atrium::core
