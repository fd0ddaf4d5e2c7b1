#pragma once

#include <array>

#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"

namespace atrium::timers {

/// The lit segments of each digit, A (top) to G (middle), clockwise from the top with the middle last.
using SegmentPattern = std::array<bool, 7>;
using SegmentTable = std::array<SegmentPattern, 10>;

/// One digit of seven segment objects, switched on and off.
class SevenSegmentDigit : public scene::Component {
public:
    /// Row d holds the lit segments of digit d.
    static const SegmentTable DIGIT_PATTERNS;

    Ref<scene::Node> segmentA, segmentB, segmentC, segmentD, segmentE, segmentF, segmentG;
    /// Whether materials and colours reach the segments.
    bool useMaterialOverride = false;
    /// Found on the segments when left empty.
    std::vector<Ref<graphics::Renderer>> segmentRenderers;

    std::vector<Ref<scene::Node>> segments;
    /// -1 is blank.
    int currentDigit = -1;

    /// 0 to 9; anything else is refused with a warning.
    void SetDigit(int digit);
    int GetCurrentDigit() const { return currentDigit; }
    void Clear();
    void SetVisible(bool visible) { GetNode().SetActive(visible); }
    void SetMaterial(std::shared_ptr<graphics::Material> material);
    /// Through each renderer's property block, so that the shared material stays as it is.
    void SetColor(Color color);
    std::string GetDebugInfo() const;
    /// Shows 0 to 9, half a second each.
    void TestAllDigits();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;

    void _buildSegments();
    Task<> _countThrough();

    Task<> _test;
};

}  // namespace atrium::timers
