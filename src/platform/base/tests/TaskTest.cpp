/*
 * Runs tasks, semaphores, jobs and events through frames and compares what they leave behind, such
 * as a diary of strings or a list of numbers, with the exact order expected. Small coroutines wait
 * first and write afterwards, so a task that was ended early shows as an entry that is absent. A
 * test moves the frames on by stepping, running or awaiting through its `Stage`. What the
 * coroutines write to is handed over by pointer or reference and has to outlive them.
 */
#include <gmock/gmock.h>

#include "platform/base/Jobs.h"
#include "platform/base/Tasks.h"
#include "platform/base/Time.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

using namespace test;
using testing::ElementsAre;

// The check comes after the wait, so a negative `result` fails in a later frame and not inside the
// call.
Task<int> After(double seconds, int result, CancelToken token = {}) {
    co_await Seconds(seconds, token);
    if (result < 0) throw std::runtime_error("negative");
    co_return result;
}

Task<> Write(std::vector<std::string>* diary, std::string text) {
    co_await Seconds(1);
    diary->push_back(std::move(text));
}

struct Worker : Object {
    explicit Worker(std::vector<std::string>& diary) : diary(diary) {}

    Task<> Step() {
        co_await Seconds(1);
        diary.push_back("step");
    }
    // `other` is held by value, so this frame counts as one of its holders. The catch records that
    // the awaited task was cancelled; when this frame itself is ended, nothing is written.
    Task<> Await(Task<> other) {
        try {
            co_await other;
            diary.push_back("done");
        } catch (const Cancelled&) {
            diary.push_back("cancelled");
        }
    }
    // The step belongs to `other`, but this frame alone holds its task, so it ends when this frame
    // does.
    Task<> Call(Ref<Worker> other) { co_await other->Step(); }
    Task<> Fetch() { co_await Write(&diary, "fetched"); }
    Task<> Upload() {
        Task<> upload = Write(&diary, "uploaded");
        // Detached before it is awaited: the write then goes on even when this frame ends during
        // the wait.
        upload.Detach();
        co_await std::move(upload);
    }
    Task<> Announce(Action<> announce) {
        // This wait gives the caller time to store the task's handle, which `announce` may use to
        // cancel this very task.
        co_await NextFrame();
        announce();
        diary.push_back("announced");
        // A cancel from within `announce` takes hold here: the code runs on to this wait, so
        // "announced" is written and "went on" is not.
        co_await NextFrame();
        diary.push_back("went on");
    }

    std::vector<std::string>& diary;
};

TEST(Task, WaitsEndWhenTheySayAndNeverInsideTheCall) {
    Stage stage;
    // The number is the count of steps after which a wait is done. Even `Seconds(0)` takes one,
    // while `Until` with a condition that already holds is done at once, with 0.
    std::pair<AnyTask, int> waits[] = {{Seconds(0), 1},
                                       {NextFrame(), 1},
                                       {EndOfFrame(), 1},
                                       {Frames(3), 3},
                                       {PhysicsSteps(4), 4},
                                       {Seconds(0.1f), 5},
                                       {Until([] { return true; }), 0}};
    for (int frame = 0; frame < 7; ++frame, stage.Step()) {
        for (auto& [task, due] : waits) EXPECT_EQ(task.IsDone(), frame >= due) << frame << " of " << due;
    }

    // With the scale at zero the game's time stands still, so only the wait in real seconds can
    // end.
    Time::SetScale(0);
    AnyTask game = Seconds(0.1), real = RealSeconds(0.1);
    stage.Run(1s);
    EXPECT_TRUE(game.IsRunning() && real.IsDone());
}

Task<> Note(double seconds, int number, std::vector<int>* notes) {
    co_await Seconds(seconds);
    notes->push_back(number);
}

TEST(Task, TimedWaitsEndByTheirTimeAndThoseDueTogetherByTheirStart) {
    Stage stage;
    std::vector<int> notes, expected;
    std::vector<Task<>> tasks;
    // The waits are 1.5, 1.25, 1 and 0.75 seconds for remainders 0 to 3, so the numbers that start
    // last in each four end first.
    for (int number = 0; number < 200; ++number) tasks.push_back(Note(1.5 - (number % 4) * 0.25, number, &notes));
    // Those that end before their time, some of them many, leave no trace.
    for (int number = 0; number < 200; number += 3) tasks[size_t(number)].Cancel();
    for (int many = 0; many < 300; ++many) Note(100, -1, &notes).Cancel();
    // Remainder 3 is due first, hence the count down; within a group the order of starting holds.
    // Multiples of 3 were cancelled and are left out.
    for (int group = 3; group >= 0; --group) {
        for (int number = group; number < 200; number += 4) {
            if (number % 3 != 0) expected.push_back(number);
        }
    }
    stage.Run(0.9s);
    // After 0.9 seconds only remainder 3 is due: 50 numbers from 3 to 199, less the 17 that are
    // multiples of 3, makes 33.
    EXPECT_EQ(notes, std::vector(expected.begin(), expected.begin() + 33));
    stage.Run(1s);
    EXPECT_EQ(notes, expected);
}

TEST(Task, ErrorsReachTheWaiterOrElseTheLog) {
    Stage stage;
    // The waiter receives this error, so the log has to stay empty.
    EXPECT_THROW(stage.Await(After(1, -1)), std::runtime_error);
    EXPECT_TRUE(stage.log.Errors().empty());

    stage.log.ExpectException("negative");
    // Nobody holds or awaits this task, so its error goes to the log instead.
    After(1, -1);
    CancelSource source;
    Task<int> cancelled = After(1, 1, source.Token());
    source.Cancel();
    stage.Run(2s);
    EXPECT_THAT(stage.log.Errors(), ElementsAre("negative"));
    // `Quietly` turns the cancellation into false where a plain await would throw. The
    // cancellation is not logged as an error either.
    EXPECT_FALSE(stage.Await(Quietly(cancelled)));
}

// "cancelled" comes from `other`, whose awaited step went with `doomed`. "step" is `kept`, which
// this test still holds, and "uploaded" is the detached write; they end in the order in which they
// started.
TEST(Task, EndsWithItsOwnerAndTakesWhatOnlyItAwaitedAlong) {
    std::vector<std::string> diary;
    Stage stage;
    auto doomed = std::make_unique<Worker>(diary);
    Worker other(diary);
    other.Await(doomed->Step());
    doomed->Await(doomed->Step());  // must not even see the cancellation
    doomed->Call(other);            // another's step that nobody else holds
    doomed->Fetch();                // the app's work that nobody else holds
    Task<> kept = other.Step();
    doomed->Await(kept);  // held here: goes on
    doomed->Upload();     // detached: goes on

    doomed.reset();
    stage.Run(2s);
    EXPECT_THAT(diary, ElementsAre("cancelled", "step", "uploaded"));
}

Task<> Relay(Task<> step) {
    co_await step;
}

Task<> Keep(std::vector<std::string>* diary) {
    Task<> local = Write(diary, "local");
    co_await local;
}

// The task that writes "all" is held by the list alone, whereas `kept` has a holder outside, so
// cancelling this frame ends only the first.
Task<> Gather(std::vector<std::string>* diary, Task<> kept) {
    co_await WhenAll({Write(diary, "all"), kept});
}

/// Races a local against a task that holds it too, so that the local is free only once that task has ended.
Task<> Race(std::vector<std::string>* diary) {
    Task<> local = Write(diary, "race");
    // Ending this frame has to pass through `WhenAny` and then `Relay` before nobody holds `local`
    // any more.
    co_await WhenAny({local, Relay(local)});
}

TEST(Task, WhatAFrameHoldsAndAwaitsEndsWithItUnlessAnotherHoldsItToo) {
    std::vector<std::string> diary;
    Stage stage;
    Task<> kept = Write(&diary, "kept");
    const std::vector<AnyTask> frames{Relay(Write(&diary, "parameter")),
                                      Keep(&diary),
                                      Quietly(Write(&diary, "quietly")),
                                      Relay(kept),
                                      Gather(&diary, kept),
                                      Race(&diary),
                                      WithTimeout(Write(&diary, "timed"), 5),
                                      Quietly(WhenAny({Write(&diary, "nested")}))};
    // One step is far less than the second that each write waits, so nothing is in the diary yet
    // when the frames are cancelled.
    stage.Step();
    for (const AnyTask& frame : frames) frame.Cancel();
    auto doomed = std::make_unique<Worker>(diary);
    doomed->Await(WhenAll({Write(&diary, "owner"), Write(&diary, "gone")}));
    doomed.reset();
    stage.Run(2s);
    // Two of the cancelled frames awaited `kept` as well, yet it goes on because the test holds
    // it.
    EXPECT_THAT(diary, ElementsAre("kept"));
}

TEST(Task, OnlyATaskOfNoObjectMayBeDetached) {
    std::vector<std::string> diary;
    Stage stage;
    Worker worker(diary);
    // The refused `Detach` does not end the step: its owner lives on, so "step" still reaches the
    // diary.
    EXPECT_THROW(worker.Step().Detach(), std::logic_error);
    Write(&diary, "free").Detach();
    stage.Run(2s);
    EXPECT_THAT(diary, ElementsAre("step", "free"));
}

Task<> Listen(Event<>* event, int* heard) {
    const auto frame = co_await ThisFrame();
    int count = 0;
    // The handler points at `count`, a local of this frame. Subscribing with `frame` makes it
    // lapse with the frame, before `count` is gone.
    event->Add({frame, [&count, heard] { *heard = ++count; }});
    // Keeps the frame, and `count` in it, alive while the test raises the event.
    co_await Seconds(10);
}

TEST(Task, AnActionThatReachesIntoAFrameLapsesWithIt) {
    Stage stage;
    Event<> event;
    int heard = 0;
    Task<> listening = Listen(&event, &heard);
    event();
    listening.Cancel();
    event();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(event.HasSubscribers());
}

/// Subscribes without writing the frame's lifeline: once as one who needs nobody, once with an owner, and once with
/// a lambda that holds only values.
Task<> Subscribe(Event<>* event, const Object* owner, std::vector<std::string>* diary) {
    std::string name = "frame";
    event->Add([&name, diary] { diary->push_back(name); });
    // `owner` outlives the frame, so its life alone would not end this subscription; the pointer
    // to `name` has to.
    event->Add({owner, [at = &name, diary] { diary->push_back(*at + " with owner"); }});
    // `text` lies in the lambda and `diary` points outside the frame, so this one answers the
    // second raise too.
    event->Add([diary, text = std::string("values")] { diary->push_back(text); });
    co_await Seconds(10);
}

TEST(Task, ALambdaThatPointsIntoAFrameLapsesWithItHoweverItWasMade) {
    Stage stage;
    Event<> event;
    Object owner;
    std::vector<std::string> diary;
    Task<> subscribed = Subscribe(&event, &owner, &diary);
    event();
    subscribed.Cancel();
    event();
    EXPECT_THAT(diary, ElementsAre("frame", "frame with owner", "values", "values"));
}

TEST(Task, StopsByHandleWithItsStepsEvenFromItsOwnEvent) {
    std::vector<std::string> diary;
    Stage stage;
    Worker worker(diary);
    worker.Call(worker).Cancel();
    Task<> task;
    // The lambda reads `task` only when it is called, a frame later, and by then the assignment
    // has been made.
    task = worker.Announce([&] { task.Cancel(); });
    stage.Run(2s);
    EXPECT_THAT(diary, ElementsAre("announced"));
    EXPECT_TRUE(task.WasCancelled());
}

/// Counts the copies made of it.
struct Counted {
    explicit Counted(int* copies) : copies(copies) {}
    Counted(const Counted& other) : copies(other.copies) { ++*copies; }
    // Moves leave the counter alone, so it tells the copies apart from them.
    Counted(Counted&&) = default;
    Counted& operator=(const Counted& other) {
        copies = other.copies;
        ++*copies;
        return *this;
    }
    Counted& operator=(Counted&&) = default;
    int* copies;
};

Task<Counted> Make(int* copies) {
    co_await NextFrame();
    co_return Counted(copies);
}

Task<> Take(Task<Counted> kept, int* copies, int* taken) {
    // The task is a temporary that nobody can read again, so its result may be moved out.
    Counted fresh = co_await Make(copies);
    // `kept` can be awaited again, so each wait has to leave the result in place and take a copy:
    // two in all.
    Counted first = co_await kept, second = co_await kept;
    *taken = int(fresh.copies == copies) + int(first.copies == copies) + int(second.copies == copies);
}

TEST(Task, MovesAResultThatNobodyElseCanReadAndCopiesOneThatIsKept) {
    Stage stage;
    int copies = 0, taken = 0;
    Task<> taking = Take(Make(&copies), &copies, &taken);
    stage.Run(0.1s);
    ASSERT_TRUE(taking.Succeeded());
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(copies, 2) << "only the kept task's result is copied, once for each wait";
}

TEST(Task, RacesLeaveTheLoserRunning) {
    Stage stage;
    Task<int> slow = After(3, 7);
    // The result is the index of the winner: the second task ends after one second, `slow` after
    // three.
    EXPECT_EQ(stage.Await(WhenAny({slow, After(1, 0)})), 1);
    // This timeout runs out at about two seconds and must leave `slow` running, for the next wait
    // sees it end at three.
    EXPECT_FALSE(stage.Await(WithTimeout(slow, 1)));
    EXPECT_TRUE(stage.Await(WithTimeout(slow, 5)));
    EXPECT_EQ(slow.Result(), 7);

    Task<int> last = After(2, 0);
    EXPECT_THROW(stage.Await(WhenAll({After(1, -1), last})), std::runtime_error);
    // The failure comes after one second and `last` ends after two: `WhenAll` passes the error on
    // only when the others are done.
    EXPECT_TRUE(last.IsDone());
}

Task<> Visit(Semaphore* semaphore, std::vector<int>* order, int number) {
    // The permit is a local, so its place is given back when the frame ends, whether it finished
    // or was cancelled.
    auto permit = co_await semaphore->Enter();
    order->push_back(number);
    co_await Seconds(1);
}

TEST(Task, SemaphoreKeepsOrderAndGetsBackThePlacesOfCancelledTasks) {
    Semaphore semaphore(1);
    std::vector<int> order;
    Stage stage;
    std::vector<Task<>> visits;
    for (int number = 0; number < 4; ++number) visits.push_back(Visit(&semaphore, &order, number));
    // Number 0 has entered and noted itself already; cancelling it frees the place for 1. Number 2
    // is still waiting and drops out of the queue, so 3 follows 1.
    visits[0].Cancel();
    visits[2].Cancel();
    stage.Run(3s);
    EXPECT_THAT(order, ElementsAre(0, 1, 3));
    EXPECT_EQ(semaphore.FreePlaces(), 1);
}

TEST(Jobs, RunAfterThoseTheyDependOnAndComeBackToTheMainThread) {
    App app({});
    std::vector<int> numbers(10'000);
    int64_t sum = 0;
    Job fill = Job::ForEach(numbers.size(), 64,
                            [&](size_t begin, size_t end) { std::fill(&numbers[0] + begin, &numbers[0] + end, 2); });
    // Depends on `fill`: a sum taken earlier would miss some of the 10,000 twos. `Complete` waits,
    // so `sum` is read only afterwards.
    Job::Run(
        [&] {
            for (int number : numbers) sum += number;
        },
        fill)
        .Complete();
    EXPECT_EQ(sum, 20'000);

    bool posted = false;
    // The queue is fetched in the capture, which runs on this thread, and not in the body, which
    // runs on a worker. The post and the answer arrive separately, so the loop below waits for
    // both.
    Task<int> answer = OnWorker([&posted, queue = MainQueue::Current()] {
        queue.Post([&posted] { posted = true; });
        return 42;
    });
    while (answer.IsRunning() || !posted) app.Step();
    EXPECT_EQ(answer.Result(), 42);
}

struct Listener : Object {
    void Hear(int number) { heard.push_back(number); }
    std::vector<int> heard;
};

TEST(Event, MayChangeOrEndDuringARaise) {
    Stage stage;
    stage.log.ExpectException("boom");
    Listener removed, added, steady;
    auto event = std::make_unique<Event<int>>();
    auto mortal = std::make_unique<Listener>();
    event->Add([&](int number) {
        // Destroys the event in the middle of its own raise, and with it this lambda's
        // subscription, so it returns without touching anything more. `steady` does not hear 3.
        if (number == 3) return event.reset();
        if (number == 1) event->Add(&added, &Listener::Hear);
        event->Remove(&removed, &Listener::Hear);
        mortal.reset();
        throw std::runtime_error("boom");
    });
    // These come after the lambda and are called after it, so its changes during the first raise
    // already apply: `removed` hears nothing, and `added` hears only from 2 on.
    for (Listener* listener : {&removed, mortal.get(), &steady}) event->Add(listener, &Listener::Hear);

    for (int number : {1, 2, 3}) (*event)(number);
    EXPECT_THAT(removed.heard, ElementsAre());
    EXPECT_THAT(added.heard, ElementsAre(2));
    EXPECT_THAT(steady.heard, ElementsAre(1, 2));
}

TEST(App, KeepsItsSlotsAndItsLogToItself) {
    Stage first, second;
    Slot<int>() = 2;
    // Logs from within the log's own event; this must neither go round forever nor add a second
    // entry.
    Log::OnEntry().Add([] { Log::Info("echo"); });
    Log::Info("said");
    // `second` was made last and was current until here, so the slot's 2 and the entry are its
    // own.
    first.app.MakeCurrent();
    EXPECT_EQ(Slot<int>(), 0);
    EXPECT_TRUE(first.log.entries.empty());
    EXPECT_EQ(second.log.entries.size(), 1u);
}

}  // namespace
}  // namespace atrium
