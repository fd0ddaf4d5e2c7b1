/*
 * Shows a digit by switching seven segment nodes on or off from a lookup table. Creation gathers
 * the nodes in the order of the table's columns and, if overriding is allowed, their renderers.
 * `SetDigit` and `Clear` keep `currentDigit` in step with the nodes, while `SetMaterial` and
 * `SetColor` touch only the renderers.
 */
#include "tools/timers/display/SevenSegmentDigit.h"

#include <fmt/format.h>

namespace atrium::timers {

const SegmentTable SevenSegmentDigit::DIGIT_PATTERNS = {{
    {1, 1, 1, 1, 1, 1, 0},  // 0
    {0, 1, 1, 0, 0, 0, 0},  // 1
    {1, 1, 0, 1, 1, 0, 1},  // 2
    {1, 1, 1, 1, 0, 0, 1},  // 3
    {0, 1, 1, 0, 0, 1, 1},  // 4
    {1, 0, 1, 1, 0, 1, 1},  // 5
    {1, 0, 1, 1, 1, 1, 1},  // 6
    {1, 1, 1, 0, 0, 0, 0},  // 7
    {1, 1, 1, 1, 1, 1, 1},  // 8
    {1, 1, 1, 1, 0, 1, 1},  // 9
}};

// Unassigned segments keep their empty place, so that an index always means the same letter.
void SevenSegmentDigit::_buildSegments() {
    segments = {segmentA, segmentB, segmentC, segmentD, segmentE, segmentF, segmentG};
}

void SevenSegmentDigit::OnCreate() {
    _buildSegments();
    for (size_t i = 0; i < segments.size(); ++i)
        if (!segments[i]) Log::Warning("SevenSegmentDigit: Segment {} is not assigned!", char('A' + i));
    // Runs once, so the flag must be set before creation; renderers assigned by hand are kept.
    if (useMaterialOverride && segmentRenderers.empty()) {
        for (const Ref<scene::Node>& segment : segments)
            if (segment)
                if (Ref<graphics::Renderer> renderer = segment->Get<graphics::Renderer>())
                    segmentRenderers.push_back(renderer);
    }
}

void SevenSegmentDigit::OnStart() {
    // A digit set before the start stays; a blank one becomes 0.
    if (currentDigit == -1) SetDigit(0);
}

void SevenSegmentDigit::SetDigit(int digit) {
    if (digit < 0 || digit > 9) {
        Log::Warning("SevenSegmentDigit: Invalid digit {}. Must be 0-9.", digit);
        return;
    }
    // Covers a call that comes before creation.
    if (segments.empty()) _buildSegments();
    currentDigit = digit;
    const SegmentPattern& row = DIGIT_PATTERNS[size_t(digit)];
    // Writes every segment, lit or not, so nothing of the previous digit remains: 7 leaves just A,
    // B and C on.
    for (size_t i = 0; i < std::min(segments.size(), row.size()); ++i)
        if (segments[i]) segments[i]->SetActive(row[i]);
}

void SevenSegmentDigit::Clear() {
    for (const Ref<scene::Node>& segment : segments)
        if (segment) segment->SetActive(false);
    currentDigit = -1;
}

void SevenSegmentDigit::SetMaterial(std::shared_ptr<graphics::Material> material) {
    if (!useMaterialOverride || !material) return;
    for (const Ref<graphics::Renderer>& renderer : segmentRenderers)
        if (renderer) renderer->SetMaterial(material);
}

void SevenSegmentDigit::SetColor(Color color) {
    if (!useMaterialOverride) return;
    for (const Ref<graphics::Renderer>& renderer : segmentRenderers) {
        if (!renderer || !renderer->SharedMaterial()) continue;
        // Starts from the present block, so that its other properties survive.
        graphics::PropertyBlock block = renderer->GetPropertyBlock();
        block.SetColor(graphics::kMainColor, color);
        renderer->SetPropertyBlock(block);
    }
}

std::string SevenSegmentDigit::GetDebugInfo() const {
    std::string lit;
    // Looks at each segment's own switch, so a 7 lists "ABC" even under a hidden parent.
    for (size_t i = 0; i < segments.size(); ++i)
        if (segments[i] && segments[i]->IsActiveSelf()) lit += char('A' + i);
    return fmt::format("SevenSegmentDigit: Current={}, Active Segments={}", currentDigit, lit);
}

void SevenSegmentDigit::TestAllDigits() {
    // Stops a count still running, or the two would set digits in turn.
    _test.Cancel();
    _test = Run(_countThrough());
}

// Takes five seconds and leaves the 9 showing.
Task<> SevenSegmentDigit::_countThrough() {
    for (int digit = 0; digit <= 9; ++digit) {
        SetDigit(digit);
        co_await Seconds(0.5);
    }
}

void SevenSegmentDigit::ListFields(Fields& fields) {
    ATRIUM_FIELDS(segmentA, segmentB, segmentC, segmentD, segmentE, segmentF, segmentG, useMaterialOverride,
                  segmentRenderers, currentDigit);
}

}  // namespace atrium::timers
