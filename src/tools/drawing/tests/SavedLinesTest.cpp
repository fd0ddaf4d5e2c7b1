/*
 * Checks that lines survive being written as JSON and read back, that reading is spread over
 * frames and reports its end, and that a saved parent path is shortened properly. Lines come
 * either from a store's own JSON or from Saved, and go in through ReadLines or ReadJsonArray. Both
 * may leave work for later frames, so the tests step the stage before they expect IsReadingLines
 * to be false.
 */
#include <gtest/gtest.h>

#include "platform/base/Json.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "tests/stage/Stage.h"
#include "tools/drawing/lines/LineTemplates.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"

namespace atrium::drawing {
namespace {

using namespace test;

struct AStore {
    Stage stage;
    Ref<VRDrawManager> store;

    AStore() {
        RegisterLines();
        store = scene::Node::Create("Store").Add<VRDrawManager>();
    }
};

// Lines with consecutive ids from `firstId`, a metre apart along x and of the same three-point
// shape. Lists read into one store need separate id ranges, as with 10 and 20 below.
model::LineInformationList Saved(int count, int firstId = 1) {
    model::LineInformationList list;
    for (int i = 0; i < count; ++i) {
        list.dataList.push_back({.linePlayerId = 2,
                                 .lineId = firstId + i,
                                 .linePosition = {float(i), 1, 0},
                                 .lineRendererStartWidth = 0.02f,
                                 .lineRendererEndWidth = 0.02f,
                                 .lineRendererColor = {0.2f, 0.4f, 0.6f, 1},
                                 .linePositions = {{0, 0, 0}, {0.1f, 0, 0}, {0.1f, 0.1f, 0}}});
    }
    return list;
}

TEST(SavedLines, AWrittenLineComesBackAsItWas) {
    AStore room;
    EXPECT_EQ(room.store->GetLinesAsJson(), R"({"dataList":[]})");
    const int id = room.store->AddNewLine({1, 1.5f, 2}, 0.02f, 0.02f, {1, 0.5f, 0, 1}, 4, 47, false);
    room.store->UpdateLine(id, {1.1f, 1.5f, 2}, false, false, false);
    room.store->UpdateLine(id, {1.1f, 1.6f, 2}, true, false, false);
    room.store->FindLine(id)->groupRootLineId = 40;
    // A pen pressed and let go where it stands: the line's last point is its start.
    room.store->AddNewLine({2, 1.5f, 2}, 0.02f, 0.02f, kWhite, 4, 48, false);
    room.store->UpdateLine(48, {2, 1.5f, 2}, true, false, false);
    // The end point is kept although it equals the start; merging the two would leave one point.
    ASSERT_EQ(room.store->FindLine(48)->PointCount(), 2);
    const std::string json = room.store->GetLinesAsJson();
    EXPECT_NE(json.find(R"("linePlayerId":4,"lineId":47,"groupRootLineId":40)"), std::string::npos) << json;

    AStore later;
    later.store->ReadLines(FromJson<model::LineInformationList>(json));
    later.stage.Step(2);
    EXPECT_FALSE(later.store->IsReadingLines());
    const Ref<VRLine> line = later.store->FindLine(47);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->playerId, 4);
    EXPECT_EQ(line->groupRootLineId, 40);
    EXPECT_EQ(line->line->widthMultiplier, 0.02f);
    EXPECT_EQ(line->line->SharedMaterial()->MainColor(), (Color{1, 0.5f, 0, 1}));
    ASSERT_TRUE(later.store->FindLine(48));
    EXPECT_EQ(later.store->FindLine(48)->PointCount(), 2);
    // Writing the rebuilt lines again must give the same text, which also covers the saved fields
    // that are not compared one by one above.
    EXPECT_EQ(later.store->GetLinesAsJson(), json);
}

TEST(SavedLines, AreRebuiltElevenAFrameAndTheRebuildEndsAlsoWhenSomeAreRefused) {
    AStore room;
    room.store->ReadLines(Saved(25));
    std::vector<int> counts;
    for (int frame = 0; frame < 4; ++frame) {
        // Counted before the step, so the first entry is the 11 lines that ReadLines rebuilds at
        // once; then come 11 more and the last 3.
        counts.push_back(room.store->LineCount());
        room.stage.Step();
    }
    EXPECT_EQ(counts, (std::vector{11, 22, 25, 25}));

    // Over the limit: the list holds more than the store takes, and the rebuild still reports its end.
    AStore full;
    full.store->maxLineCount = 10;
    full.store->ReadLines(Saved(25));
    full.stage.Step(4);
    // The limit of 10 and one more; the other 14 are refused, and must still count as dealt with
    // for the reading to end.
    EXPECT_EQ(full.store->LineCount(), 11);
    EXPECT_FALSE(full.store->IsReadingLines());
}

TEST(SavedLines, TextsOfTheJsonEventAreReadWhenTheyCanBe) {
    AStore room;
    // The empty list adds nothing and the broken text is logged and passed over. The text after it
    // is still read, which gives 2 + 1 = 3 lines.
    room.store->ReadJsonArray({R"({"dataList":[]})", ToJson(Saved(2, 10)),
                               "{\"dataList\": [ this is not json at all ]}", ToJson(Saved(1, 20))},
                              false);
    room.stage.Step(3);
    EXPECT_FALSE(room.store->IsReadingLines());
    EXPECT_EQ(room.store->LineCount(), 3);
    EXPECT_TRUE(room.stage.log.Has("Reading lines failed"));
}

// The cut falls at the first slash after the last "CanvasItem", so of two nested items the inner
// one is kept. The match heeds case and needs no number after the name; a path without a match
// comes back whole.
TEST(SavedLines, AParentPathIsCutBackToItsCanvasItem) {
    const struct {
        std::string_view path, trimmed;
    } cases[] = {
        {"/Tools/CanvasItem 12/Frame/Surface", "/Tools/CanvasItem 12"},
        {"/Tools/CanvasItem 12", "/Tools/CanvasItem 12"},
        {"/Tools/CanvasItem /Frame", "/Tools/CanvasItem "},
        {"/A/CanvasItem 3/B/CanvasItem 7/C", "/A/CanvasItem 3/B/CanvasItem 7"},
        {"/Tools/Board/Surface", "/Tools/Board/Surface"},
        {"/Tools/canvasitem 4/Frame", "/Tools/canvasitem 4/Frame"},
    };
    for (const auto& [path, trimmed] : cases) EXPECT_EQ(VRDrawManager::TrimAfterCanvasItem(path), trimmed) << path;
}

}  // namespace
}  // namespace atrium::drawing
