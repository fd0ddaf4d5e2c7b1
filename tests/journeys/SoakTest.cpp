#include <gtest/gtest.h>

#include "tests/soak/Soak.h"

namespace atrium::test {
namespace {

std::string StepsOf(const SoakOutcome& outcome) {
    std::string steps;
    for (const std::string& step : outcome.steps) steps += step + "\n";
    return steps;
}

/// A few seeds, shorter than `./dev soak` runs them, each a case of its own so that they run side by side; a failure
/// prints its steps, and `./dev soak 1 SEED` replays it.
class SoakBriefly : public testing::TestWithParam<uint64_t> {};

TEST_P(SoakBriefly, TheStudioSettlesAfterUsersAndFaultsAtRandom) {
    const SoakOutcome outcome = Soak(GetParam(), {.busySeconds = 40});
    EXPECT_EQ(outcome.faults, std::vector<std::string>()) << "seed " << GetParam() << ":\n" << StepsOf(outcome);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakBriefly, testing::Values(2, 3));

/// Seeds that once failed, each as long as `./dev soak` runs it.
class SoakSeed : public testing::TestWithParam<uint64_t> {};

TEST_P(SoakSeed, SettlesWhereItOnceDidNot) {
    const SoakOutcome outcome = Soak(GetParam());
    EXPECT_EQ(outcome.faults, std::vector<std::string>()) << StepsOf(outcome);
}

// Without the tools, a shape saved where a new room puts the bin back was thrown away by the bin: 23 and 182 with
// blocks of 0.16 m in the shape stand, 14 and 112 with blocks of 0.25 m. With them, 14 left a follower's meeting timer
// expired where the master's was paused, and 182 logged a media list that could not reach the back end as an
// exception; 77 showed a newcomer the text of a note that a master which had stood still told it late, 84 kept a box
// on the box it had been snapped to while its copy was away, and 92 left a screen whose clip a page had replaced as it
// put itself in step deaf to the room; 37 and 85 left a follower that could not load the room's clip while the back end
// did not answer showing its poster for good; 59 kept a plinth snapped on a user's copy that a hand there had let go of
// while its owner was gone, unheard, and that the master, who controlled it after, had unsnapped; 166 left a follower's
// meeting timer that had run out stopped at zero where the master had paused it at its very end, and then showed a
// newcomer a box snapped onto another that the owner's hand had only carried it over; 217 gave those who
// came after a pen was let go where it was pressed its line without the point where it ended, at its start; 243 kept
// on a newcomer's screen the clip of a master who went before the next one heard of it, as the newcomer was still
// putting that master's state in step when the next one took over; 289 showed two users a memo that another had
// snapped in place where it had stood before, a pose they took from a master that had just handed it on, or where its
// glide had only begun; 119 left a new master's own screen where the room was first sought, as a second seek came
// while it was still seeking in its cool-down, and then a note unsnapped for all but the one whose hand let go of it
// snapped as its client came to own it; 170 left a follower's poster after its ask for the clip that it could not load
// was answered by a master who had just gone; 20 split the room when a new master's reload of its clip, played again
// from the end while the back end did not answer, failed: it loaded again the old master's state, which it had taken
// by a seek alone, and played that on its own where the state had run to, past the end; 141 kept a lamp snapped in
// place on the floor for a user who had frozen as master and been replaced, where the new master, whose question the
// user had left unanswered, took the lamp over free; 153 showed a newcomer a box snapped onto the board by a hand that
// had let go of it there after the master that controlled it was replaced, which the box's new owner had kept to
// itself; 159 left a vase where a newcomer's hand had let go of it, as its copy, taken over a surface as the owner's
// pose came, followed no stream after; 252 left a newcomer's screen that could not load the master's clip while the
// back end did not answer putting itself in step for good, as the master's next state, of the poster, ran the clip's
// seek on the poster; 37 left the master's own screen paused at 0 where it had told the room 52.65 s, as the owner
// put the paused clip on again and sought it while the master's screen was still loading it; 85 holds the fault that
// 37 once showed.
INSTANTIATE_TEST_SUITE_P(Soak, SoakSeed,
                         testing::Values(14, 20, 23, 37, 59, 77, 84, 85, 92, 112, 119, 141, 153, 159, 166, 170, 182,
                                         217, 243, 252, 289));

}  // namespace
}  // namespace atrium::test
