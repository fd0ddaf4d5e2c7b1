// What making an `Action` costs: its captures are looked for in the frames of the coroutines that are running, so
// that a callback that refers into one lapses with it.

#include <fmt/format.h>

#include <array>

#include "platform/base/Action.h"
#include "platform/base/Task.h"
#include "platform/base/detail/Frames.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

constexpr int kBatch = 10'000, kRepeats = 101;

/// Keeps a frame running, with a local that a callback can point into.
Task<> Hold(Completion<> end, int** local) {
    int mine = 0;
    *local = &mine;
    co_await end.GetTask();
}

Task<int> Inner(int value) {
    co_return value;
}

/// Awaits a temporary that ends within the wait: where the compiler can keep a frame off the heap, it is here.
Task<int> Outer(int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += co_await Inner(i);
    co_return sum;
}

/// The nanoseconds of making one callback with `make`, kept in a `Kept` so that it is not left out.
template <class Kept = Action<>, class Make>
double Nanoseconds(Make make) {
    Kept kept;
    return bench::MedianSeconds(kRepeats,
                                [&] {
                                    for (int i = 0; i < kBatch; ++i) kept = make(i);
                                }) /
           kBatch * 1e9;
}

void MeasureActions() {
    test::Stage stage;
    Object owner;
    // Five words of captures, none of which points into a frame: the whole of them is looked at. The callback that
    // points into a frame has the same captures and one more word after them, the address.
    std::array<const int*, 4> elsewhere{};
    static int outside[4];
    for (size_t i = 0; i < elsewhere.size(); ++i) elsewhere[i] = &outside[i];
    const auto plain = [&](int i) { return [elsewhere, i] { (void)elsewhere[size_t(i) % 4]; }; };

    bench::Report("base.function_ns", Nanoseconds<std::function<void()>>(plain), "ns");
    bench::Report("base.action_without_frames_ns", Nanoseconds([&](int i) { return Action<>(plain(i)); }), "ns");

    Completion<> end;
    std::vector<Task<>> frames;
    int* local = nullptr;
    for (int count : {10, 1000}) {
        while (int(frames.size()) < count) frames.push_back(Hold(end, &local));
        bench::Report(fmt::format("base.action_beside_{}_frames_ns", count),
                      Nanoseconds([&](int i) { return Action<>(plain(i)); }), "ns");
        bench::Report(fmt::format("base.action_with_owner_beside_{}_frames_ns", count),
                      Nanoseconds([&](int i) { return Action<>(&owner, plain(i)); }), "ns");
        bench::Report(fmt::format("base.action_into_a_frame_of_{}_ns", count), Nanoseconds([&](int i) {
                          return Action<>([elsewhere, local, i] { *local += *elsewhere[size_t(i) % 4]; });
                      }),
                      "ns");
    }
    end.Complete();

    const int64_t before = detail::FramesOfUnknownExtent();
    for (int round = 0; round < 10; ++round) (void)Outer(kBatch).Result();
    bench::Report("base.frames_off_the_heap", double(detail::FramesOfUnknownExtent() - before), "frames");
}

}  // namespace
}  // namespace atrium

int main() {
    atrium::MeasureActions();
}
