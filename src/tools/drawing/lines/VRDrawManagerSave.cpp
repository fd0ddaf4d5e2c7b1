// The saved form of lines: one JSON text for a room's save, rebuilt at a pace of some lines a frame.

#include "platform/base/Json.h"
#include "platform/graphics/LineRenderer.h"
#include "tools/drawing/lines/VRDrawManager.h"
#include "tools/drawing/lines/VRLine.h"
#include "world/room/parenting/VRParentContainer.h"

namespace atrium::drawing {

namespace {

// The closing space is part of the marker, so the scan for an item's number starts right behind
// it.
constexpr std::string_view kCanvasItemMarker = "/CanvasItem ";
/// Texts of the JSON event no longer than this hold no line.
constexpr size_t kShortestLinesText = 40;

// Copies a line into plain values that outlive it. A line without a renderer or a parent container
// leaves those fields at their defaults, so a reader sees no points and no parent for it.
model::LineInformation Describe(const VRLine& line) {
    const scene::Node& node = line.GetNode();
    model::LineInformation saved{.linePlayerId = line.playerId,
                                 .lineId = line.lineId,
                                 .groupRootLineId = line.groupRootLineId,
                                 .linePosition = node.Position()};
    if (line.line) {
        const graphics::LineRenderer& renderer = *line.line;
        // The renderer's one width multiplier fills both saved widths; a width of 0.02 is saved as
        // start 0.02 and end 0.02.
        saved.lineRendererStartWidth = saved.lineRendererEndWidth = renderer.widthMultiplier;
        if (const auto material = renderer.SharedMaterial()) saved.lineRendererColor = material->MainColor();
        saved.linePositions = renderer.points;
    }
    if (line.parentContainer) {
        const room::VRParentContainer& container = *line.parentContainer;
        saved.parentContainerParentViewId = container.parentViewId;
        saved.parentContainerParentName = container.parentName;
        saved.parentContainerHasParent = container.hasParent;
        saved.parentContainerChildType = container.myChildType;
        saved.parentContainerParentType = container.parentType;
    }
    // Taken from the node, parent or not; the rebuild uses these three only when the saved line
    // had a parent.
    saved.parentContainerLocalPosition = node.LocalPosition();
    saved.parentContainerLocalEuler = ToEuler(node.LocalRotation());
    saved.parentContainerLocalScale = node.LocalScale();
    return saved;
}

}  // namespace

// Null entries are skipped, so the list can be shorter than the input and its indices need not
// match.
model::LineInformationList VRDrawManager::GetLines(const std::vector<Ref<VRLine>>& lines) const {
    model::LineInformationList list;
    list.dataList.reserve(lines.size());
    for (const Ref<VRLine>& line : lines) {
        if (line) list.dataList.push_back(Describe(*line));
    }
    return list;
}

std::string VRDrawManager::GetLinesAsJson() const {
    return ToJson(GetLines());
}

std::string VRDrawManager::GetSingleLineAsJson(const VRLine& line) const {
    return ToJson(model::LineInformationList{{Describe(line)}});
}

// Cuts a parent path behind the number of its last canvas item. For "Root/CanvasItem 12/Frame" the
// marker is found at 4, the scan starts at 16 and stops at 18, giving "Root/CanvasItem 12". A path
// without the marker comes back whole.
std::string VRDrawManager::TrimAfterCanvasItem(std::string_view input) {
    const size_t marker = input.rfind(kCanvasItemMarker);
    if (marker == std::string_view::npos) return std::string(input);
    size_t cut = marker + kCanvasItemMarker.size();
    while (cut < input.size() && input[cut] >= '0' && input[cut] <= '9') ++cut;
    if (cut == input.size()) return std::string(input);
    return std::string(input.substr(0, cut));
}

void VRDrawManager::ReadLines(model::LineInformationList lines, bool sendOverNetwork) {
    for (model::LineInformation& line : lines.dataList) {
        line.parentContainerParentName = TrimAfterCanvasItem(line.parentContainerParentName);
    }
    // Raised before the task starts; the task's Ends lowers it on each way out, so every start of
    // _parseLineInformation needs exactly one raise before it.
    ++_rebuildsRunning;
    Run(_parseLineInformation(std::move(lines), sendOverNetwork));
}

Task<> VRDrawManager::_parseLineInformation(model::LineInformationList lines, bool sendOverNetwork) {
    // Counted by the caller, so that the rebuild shows as running from the moment it is asked for.
    struct Ends {
        VRDrawManager* manager;
        ~Ends() { --manager->_rebuildsRunning; }
    } ends{this};
    int rebuilt = 0;
    for (const model::LineInformation& saved : lines.dataList) {
        // Tested at the top of each round, so it is the first thing read after the wait at the end
        // of the previous one.
        if (_isBeingDestroyed) co_return;
        // From here on the returned id counts, not the saved one, since the store may give the
        // line another.
        const int id = AddNewLine(saved.linePosition, saved.lineRendererStartWidth, saved.lineRendererEndWidth,
                                  saved.lineRendererColor, saved.linePlayerId, saved.lineId, sendOverNetwork);
        if (id == kRefused) continue;
        if (const Ref<VRLine> line = FindLine(id)) line->groupRootLineId = saved.groupRootLineId;
        const size_t count = saved.linePositions.size();
        if (sendOverNetwork) {
            // Sent point by point so that the others see the line too; only the final point
            // carries the end flag: three points give false, false, true.
            for (size_t i = 0; i < count; ++i) UpdateLine(id, saved.linePositions[i], i + 1 == count, true, true);
        } else if (const Ref<VRLine> line = FindLine(id); line && count > 0) {
            // Read here alone, the line comes back as it was saved, point for point.
            _takePoints(*line, saved.linePositions);
            if (line->playerId == LocalPlayerId()) OnLineFinished(*line);
            // Tested again because OnLineFinished may have taken the line away.
            if (line) line->Run(line->FinishLine());
        }
        // Looked up afresh, as finishing the line above may have removed it. Parenting comes after
        // the points and needs both the line and its container.
        const Ref<VRLine> line = FindLine(id);
        if (saved.parentContainerHasParent && line && line->parentContainer) {
            line->parentContainer->ParseParenting({.childId = id,
                                                   .parentId = saved.parentContainerParentViewId,
                                                   .parentPath = saved.parentContainerParentName,
                                                   .isParent = true,
                                                   .localPosition = saved.parentContainerLocalPosition,
                                                   .localRotation = saved.parentContainerLocalEuler,
                                                   .localScale = saved.parentContainerLocalScale,
                                                   .childType = saved.parentContainerChildType,
                                                   .parentType = saved.parentContainerParentType});
        }
        // With restoresPerFrame at 10, the rebuild pauses after the 10th, 20th and 30th line.
        // Refused lines skip this count.
        if (++rebuilt % restoresPerFrame == 0) co_await EndOfFrame();
    }
}

void VRDrawManager::ReadJsonString(std::string jsonString, bool sendOverNetwork) {
    ++_rebuildsRunning;
    Run(JsonToLines(std::move(jsonString), sendOverNetwork));
}

// Takes the text by value, so the task owns it across its waits. Text that cannot be read is
// logged and adds no line.
Task<> VRDrawManager::JsonToLines(std::string json, bool sendOverNetwork) {
    struct Ends {
        VRDrawManager* manager;
        ~Ends() { --manager->_rebuildsRunning; }
    } ends{this};
    co_await EndOfFrame();
    model::LineInformationList lines;
    try {
        lines = FromJson<model::LineInformationList>(json);
    } catch (const std::exception& error) {
        Log::Error("Reading lines failed: {}", error.what());
        co_return;
    }
    // A second count for the inner task, which lowers it itself. This task's own count stays up
    // until the inner one ends, so the total never touches zero between reading and rebuilding.
    ++_rebuildsRunning;
    co_await _parseLineInformation(std::move(lines), sendOverNetwork);
}

// Starts one task per text without waiting for any, so several rebuilds can run side by side, each
// keeping its own pace.
void VRDrawManager::ReadJsonArray(const std::vector<std::string>& linesAsJson, bool sendOverNetwork) {
    Log::Info("Received Array of Lines in JSON");
    for (const std::string& text : linesAsJson) {
        if (text.size() <= kShortestLinesText) continue;
        if (_isBeingDestroyed) return;
        ReadJsonString(text, sendOverNetwork);
    }
}

}  // namespace atrium::drawing
