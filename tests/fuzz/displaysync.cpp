// The screens' sync messages as peers send them: a state's JSON reads back as what it wrote or is refused, and the
// studio's screens take any run of their calls, from the master or from another user, and go on. Each input starts
// with the screens given an empty state, as from the master.
//
// The input is a block with a state's JSON, then steps as `fuzz::RunSteps` reads them, with the screens' calls.
//
// Its world lives from input to input.

#include "tests/fuzz/support/Peers.h"
#include "tools/display/sync/DisplaySyncManager.h"
#include "tools/display/sync/DisplaySyncState.h"

namespace atrium {
namespace {

// Drives the screens with one input in two stages. The block at its front goes to CheckState,
// which needs no client and aborts on a bad round trip. What is left goes to RunSteps, along with
// this table of names, ScreenViews to find the views that calls go to, and EmptyScreens to clear
// what an earlier input left. A call stands in a step as its position here, so moving a name
// changes what stored inputs call, while the seeds follow once they are written anew, as they look
// positions up through Index.
constexpr std::string_view kCalls[] = {"RPC_ReceivePlay",
                                       "RPC_ReceivePause",
                                       "RPC_ReceiveStop",
                                       "RPC_ReceiveSeek",
                                       "RPC_ReceiveVolume",
                                       "RPC_ReceiveLoop",
                                       "RPC_ReceiveMediaChange",
                                       "RPC_ReceiveState",
                                       "RPC_ReceiveEnterTrigger",
                                       "RPC_ReceiveExitTrigger",
                                       "RPC_ReceiveDisplayConfig",
                                       "RPC_ReceiveWebUrl",
                                       "RPC_ReceiveWebStreamUpdate",
                                       "RPC_ReceiveWebStreamStopped",
                                       "RPC_ReceiveJoinGroup",
                                       "RPC_ReceiveLeaveGroup",
                                       "RPC_ReceiveGroupMember",
                                       "RPC_ReceiveGroupState",
                                       "RPC_ReceiveVideoTimestamp",
                                       "RPC_RequestPlay",
                                       "RPC_RequestPause",
                                       "RPC_RequestStop",
                                       "RPC_RequestSeek",
                                       "RPC_RequestVolume",
                                       "RPC_RequestLoop",
                                       "RPC_RequestMediaChange",
                                       "RPC_RequestDisplayConfig",
                                       "RPC_RequestWebUrl",
                                       "RPC_RequestWebStreamStopped",
                                       "RPC_RequestCurrentState",
                                       "RPC_RequestVideoTimestamp"};

// Gives 0 for "RPC_ReceivePlay" and 22 for "RPC_RequestSeek". A name that is not in the table is
// not refused: it gives the table's size, one past the last call, so a seed's names must match the
// table letter for letter.
size_t Index(std::string_view name) {
    return size_t(std::ranges::find(kCalls, name) - std::begin(kCalls));
}

// Null finds are left out, so a view's place in the list counts live screens only.
std::vector<Ref<relay::View>> ScreenViews(const test::Client& sender) {
    std::vector<Ref<relay::View>> views;
    for (const Ref<display::DisplaySyncManager>& sync : fuzz::Found<display::DisplaySyncManager>(sender)) {
        if (sync) views.push_back(relay::View::Of(*sync));
    }
    return views;
}

// Hands each screen a default state. The screens outlive an input, so without this a failure could
// hang on the inputs before it and not repeat from its own bytes.
void EmptyScreens(const test::Client& client) {
    for (const Ref<display::DisplaySyncManager>& sync : fuzz::Found<display::DisplaySyncManager>(client)) {
        if (sync) sync->OnStateReceived(display::DisplaySyncState());
    }
}

// Compares the second writing with the first, not with the text that came in: a peer's JSON may be
// spaced or ordered in its own way, but once written the form must stay fixed.
void CheckState(std::string_view json) {
    const std::optional<display::DisplaySyncState> state = display::DisplaySyncState::FromJson(json);
    if (!state) return;
    const std::string written = state->ToJson();
    const std::optional<display::DisplaySyncState> again = display::DisplaySyncState::FromJson(written);
    // The test for a refusal comes first, as a refused text leaves no state to write.
    if (!again || again->ToJson() != written) {
        fmt::print(stderr, "A screen's state does not read back what it wrote:\n  {}\n", written);
        std::abort();
    }
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        const std::string media =
            R"({"type":"Video","url":"https://example.org/demo.mp4","title":"Demo","nodeId":"n1"})";
        display::DisplaySyncState playing;
        const std::string state = playing.ToJson();
        Bytes played;
        fuzz::WriteBlock(played, AsBytes(state));
        // Appends to `played`, whichever seed is being built, because it holds that variable by
        // reference.
        const auto call = [&](bool fromMaster, std::string_view name, std::initializer_list<Value> arguments) {
            fuzz::Append(played, fuzz::CallStep(fromMaster, 0, uint8_t(Index(name)),
                                                std::span(arguments.begin(), arguments.size())));
        };
        call(true, "RPC_ReceiveMediaChange", {media, 1, true});
        call(true, "RPC_ReceivePlay", {2.5f});
        call(true, "RPC_ReceiveVideoTimestamp", {3.f, 1000, true});
        call(false, "RPC_RequestSeek", {10.f});
        // The state travels here as an argument of a call; the same JSON in the leading block
        // reaches CheckState alone.
        call(true, "RPC_ReceiveState", {state});
        call(false, "RPC_RequestCurrentState", {});
        write("media-played", played);

        Bytes web;
        fuzz::WriteBlock(web, AsBytes(state));
        // After the swap `played` holds the new seed's block and `web` the bytes of the first
        // seed, which are already written out. Without it the calls below would be added to the
        // end of the first seed.
        played.swap(web);
        call(true, "RPC_ReceiveWebUrl", {"https://example.org/"});
        call(true, "RPC_ReceiveWebStreamUpdate", {1001});
        call(true, "RPC_ReceiveJoinGroup", {"zone", 20});
        call(true, "RPC_ReceiveGroupState", {state});
        call(true, "RPC_ReceiveWebStreamStopped", {});
        write("web-and-groups", played);
    });
    fuzz::ThePeers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    fuzz::Input input(data, size);
    // Must come before the steps: both read from the same input, and RunSteps starts where the
    // block ends.
    CheckState(AsText(input.Block()));
    fuzz::RunSteps(input, {.calls = kCalls, .views = ScreenViews, .reset = EmptyScreens});
    return 0;
}
