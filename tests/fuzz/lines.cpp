// Lines in space as peers send them: a line record alone reads back as what it wrote or is refused, and a room's line
// store takes any run of its calls and bulk events, from the master or another user, and keeps only lines whose
// points are all finite. Each input starts from a room without lines.
//
// The input is a block with one record, then steps as `fuzz::RunSteps` reads them: the line store's calls and the
// events 161 to 164.
//
// Its world lives from input to input.

#include <cmath>

#include "foundation/model/wire/Vocabulary.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/relay/WireValue.h"
#include "tests/fuzz/support/Peers.h"
#include "tools/drawing/lines/NetworkVRLine.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRDrawSyncPhoton.h"
#include "tools/drawing/lines/VRLine.h"

namespace atrium {
namespace {

namespace events = model::PhotonEvents;
using drawing::NetworkVRLine;

// Feeds one input to the line code at two levels. CheckRecord takes the leading block through the
// record's reader and writer with no room involved; RunSteps then plays the rest as events and
// calls from these two tables, after EraseLines has emptied the stores. CheckStore looks at what
// the steps left, on the host and on the user, since each has a store of its own. Steps name
// events and calls by position, so the order of both tables is part of the input's format.
constexpr uint8_t kEvents[] = {events::photonPaintStrokeUpdate, events::photonMultipleLinesUpdate,
                               events::photonArrayLineUpdate, events::photonNetworkLineUpdate};
// The seeds below use bare positions: 0 adds a line, 2 sends a chunk, 3 deletes and 5 asks. A name
// put in the middle would silently turn them to other calls, so new ones belong at the end.
constexpr std::string_view kCalls[] = {"Receive_AddNewLine", "Receive_UpdateLine",     "Receive_UpdateLineChunk",
                                       "Receive_DeleteLine", "Receive_DeleteAllLines", "Receive_AskForLine"};

std::vector<Ref<relay::View>> LineViews(const test::Client& sender) {
    std::vector<Ref<relay::View>> views;
    for (const Ref<drawing::VRDrawSyncPhoton>& sync : fuzz::Found<drawing::VRDrawSyncPhoton>(sender)) {
        if (sync) views.push_back(sync->GetView());
    }
    return views;
}

// Points lie 0.01 apart along x, so three points have x at 0, 0.01 and 0.02. The count is set to
// match the list, as CheckRecord demands; with no points the record would fail there.
NetworkVRLine ALine(int id, int points) {
    NetworkVRLine line;
    line.lineId = id;
    line.playerId = 1;
    line.positionCount = points;
    line.lineStartWidth = line.lineEndWidth = 0.01f;
    line.colorR = line.colorA = 1;
    line.worldPosition = {0, 1, 2};
    for (int i = 0; i < points; ++i) line.points.push_back({0.01f * float(i), 0, 0});
    return line;
}

// Stricter than comparing values: a record that reads must write out to the very bytes that came
// in. Bytes that the reader skipped, or a second way to encode the same line, would therefore
// count as a failure.
void CheckRecord(ByteView bytes) {
    NetworkVRLine line;
    try {
        // ValueError is the one accepted refusal; another exception leaves the function uncaught
        // and ends the run.
        line = drawing::DeserializeVrLine(bytes);
    } catch (const ValueError&) {
        return;
    }
    // The cast also catches a negative count: -1 becomes the largest size_t, which no list of
    // points can match.
    if (line.points.empty() || size_t(line.positionCount) != line.points.size()) std::abort();
    if (!IsFinite(line.worldPosition) || !std::ranges::all_of(line.points, [](Vec3 p) { return IsFinite(p); }))
        std::abort();
    const Bytes again = drawing::SerializeVrLine(line);
    if (!std::ranges::equal(again, bytes)) std::abort();
}

// Deletes by id in the client's own store, so it has to run for each client whose lines are to go.
void EraseLines(const test::Client& client) {
    for (const Ref<drawing::VRDrawManager>& store : fuzz::Found<drawing::VRDrawManager>(client)) {
        if (!store) continue;
        for (const Ref<drawing::VRLine>& line : store->GetAllLines()) {
            if (line) store->DeleteLineLocal(line->lineId);
        }
    }
}

void CheckStore(const test::Client& client) {
    client.Ask([&] {
        for (const Ref<drawing::VRDrawManager>& store : fuzz::Found<drawing::VRDrawManager>(client)) {
            if (!store) continue;
            for (const Ref<drawing::VRLine>& line : store->GetAllLines()) {
                if (!line->line) std::abort();
                // The position of the node and the points are held apart, so either could be
                // finite while the other is not; both are checked.
                if (!IsFinite(line->GetNode().Position())) std::abort();
                for (Vec3 point : line->line->points) {
                    if (!IsFinite(point)) std::abort();
                }
            }
        }
        return 0;
    });
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    // The records' custom type is the app's.
    fuzz::ThePeers().host.Use();
    fuzz::WriteSeeds([](auto write) {
        // Each seed needs a record in front, even one that is about calls: the target reads a
        // block first and would otherwise take the start of the steps for it.
        const auto withRecord = [](const NetworkVRLine& line) {
            Bytes input;
            fuzz::WriteBlock(input, drawing::SerializeVrLine(line));
            return input;
        };
        write("record", withRecord(ALine(7, 3)));

        Bytes drawn = withRecord(ALine(7, 1));
        const Value add[] = {1, 1001, Vec3(0, 1, 2), 0.01f, 0.01f, Bytes{255, 0, 0, 255}};
        fuzz::Append(drawn, fuzz::CallStep(false, 0, 0, add));
        const Value chunk[] = {Value::Array{1001, 1001}, Value::Array{Vec3(0.1f, 0, 0), Vec3(0.2f, 0, 0)},
                               Value::Array{false, true}, 2};
        fuzz::Append(drawn, fuzz::CallStep(false, 0, 2, chunk));
        const Value erase[] = {1001};
        fuzz::Append(drawn, fuzz::CallStep(false, 0, 3, erase));
        write("drawn-and-erased", drawn);

        // Points with their places, one ahead of a gap, and the master asked for the line.
        Bytes placed = withRecord(ALine(7, 1));
        fuzz::Append(placed, fuzz::CallStep(false, 0, 0, add));
        // The first array is twice as long as the others: three line ids, then three places. Place
        // 5 follows 2, so 3 and 4 are not sent.
        const Value chunkAt[] = {Value::Array{1001, 1001, 1001, 1, 2, 5},
                                 Value::Array{Vec3(0.1f, 0, 0), Vec3(0.2f, 0, 0), Vec3(0.3f, 0, 0)},
                                 Value::Array{false, false, true}, 3};
        fuzz::Append(placed, fuzz::CallStep(false, 0, 2, chunkAt));
        const Value ask[] = {1001};
        fuzz::Append(placed, fuzz::CallStep(false, 0, 5, ask));
        write("placed-with-a-gap", placed);

        Bytes bulk = withRecord(ALine(7, 1));
        // Both records form a single list, and that list is the one element of the event's array;
        // hence the two levels of Value::Array.
        Value::Array records{relay::PackCustom(ALine(2001, 4)), relay::PackCustom(ALine(2002, 2))};
        fuzz::Append(bulk, fuzz::EventStep(true, 3, Value::Array{Value(std::move(records))}));
        // Goes out as columns, not as a record: each vector has one entry for this one line, and
        // its points are a list within a list.
        const NetworkVRLine line = ALine(2003, 5);
        fuzz::Append(
            bulk, fuzz::EventStep(true, 2,
                                  relay::Pack(std::vector<int>{1}, std::vector<int>{line.lineId},
                                              std::vector<Vec3>{line.worldPosition}, std::vector<float>{0.01f},
                                              std::vector<float>{0.01f}, std::vector<std::vector<float>>{{1, 0, 0, 1}},
                                              std::vector<std::vector<Vec3>>{line.points}, 1)));
        // Only the points of ALine are used here, so its id of 0 is never sent; the line's id is
        // 2004.
        fuzz::Append(bulk, fuzz::EventStep(true, 0,
                                           relay::Pack(1, 2004, Vec3(0, 1, 0), 0.01f, 0.01f,
                                                       std::vector<float>{0, 1, 0, 1}, ALine(0, 3).points)));
        write("bulk-from-the-master", bulk);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    fuzz::Input input(data, size);
    CheckRecord(input.Block());
    fuzz::RunSteps(input, {.events = kEvents, .calls = kCalls, .views = LineViews, .reset = EraseLines});
    fuzz::Peers& peers = fuzz::ThePeers();
    // Runs after all the steps, and the lines stay in the stores until the next input's reset.
    CheckStore(peers.host);
    CheckStore(peers.user);
    return 0;
}
