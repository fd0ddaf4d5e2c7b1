/*
 * Lays out a bar of key hints near the bottom of the window, each a key on a cap followed by its
 * meaning. What the hand holds decides which entries are shown. A running x, advanced by the
 * measured width of each text, places them from left to right and in the end gives the bar's
 * width, which the component on the root uses to fit the bar to the window in every late update.
 * Sorting orders 0, 1 and 2 stack the bar, the caps and the texts.
 */
#include "platform/toolkit/desktop/ControlsHint.h"

#include <span>
#include <vector>

#include "platform/graphics/Screen.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::toolkit {
namespace {

namespace theme = graphics::theme;
using scene::Node;

struct Entry {
    const char* keys;
    const char* meaning;
};
constexpr Entry kEmptyHand[] = {
    {"WASD", "Walk"},  {"Click", "Press"}, {"Right-click", "Take"}, {"Right-drag", "Carry or look"},
    {"T", "Teleport"}, {"V", "Wrist"},     {"Tab", "Menu"},         {"H", "Other hand"},
    {"F2", "Hide"},
};
/// After the left button's use.
constexpr Entry kKept[] = {
    {"Right-click", "Put down"}, {"Right-drag", "Look"}, {"Wheel", "Near, far"}, {"Shift-wheel", "Turn"},
    {"Ctrl-wheel", "Scale"},     {"WASD", "Walk"},       {"V", "Wrist"},         {"F2", "Hide"},
};
constexpr Entry kCarried[] = {
    {"Release right", "Let go"}, {"Wheel", "Near, far"}, {"Shift-wheel", "Turn"},
    {"Ctrl-wheel", "Scale"},     {"WASD", "Walk"},       {"F2", "Hide"},
};

// In pixels.
constexpr float kTypeSize = 13, kBarHeight = 38, kCapHeight = 22;
constexpr float kCapPadding = 7, kLabelGap = 6, kEntryGap = 18, kMargin = 14;

/// Keeps the bar centred, and within the window.
class KeepAtBottom : public scene::Component {
public:
    float width = 0;

private:
    void OnLateUpdate() override {
        float screenWidth = float(graphics::Screen::Current().width);
        // `width` has to be set, as it divides here. A bar of 1000 in a window of 828 gets (828 -
        // 28) / 1000 = 0.8 and starts at x = 14, the margin. The limit of 1 keeps it from growing
        // in a wide window.
        float scale = Clamp((screenWidth - 2 * kMargin) / width, 0, 1);
        GetNode().SetLocalScale(Vec3(scale));
        GetNode().SetLocalPosition({Round((screenWidth - width * scale) / 2), kMargin + kBarHeight / 2, 0});
    }
};

void PutOnScreen(graphics::Renderer& renderer, int order) {
    renderer.onScreen = true;
    renderer.sortingOrder = order;
}

void AddPlate(Node& bar, const char* name, float left, Vec2 size, float radius, Color color, int order) {
    auto shape = graphics::shapes::RoundedRect(size, radius);
    // Shapes are centred on their node, while the layout counts in left edges.
    PutOnScreen(theme::AddShape(bar, name, shape, theme::Translucent(color), {left + size.x / 2, 0, 0}), order);
}

/// Gives the text's width.
float AddText(Node& bar, const char* text, float left, Color color, graphics::FontWeight weight) {
    auto& label = theme::AddLabel(bar, text, text, {left, 0, 0}, {kTypeSize, color, graphics::Align::Left, weight});
    PutOnScreen(label, 2);
    return std::ceil(label.PreferredWidth());
}

}  // namespace

void BuildControlsHint(Node& root, const std::optional<HeldControls>& held) {
    std::vector<Entry> entries;
    // Borrows the characters from `held`, which the caller keeps alive throughout this call.
    if (held) entries.push_back({"Left", held->use.c_str()});
    // `held` is tested first because the other two cases read it. The spans give tables of
    // different lengths one type.
    const std::span<const Entry> rest = !held         ? std::span<const Entry>(kEmptyHand)
                                        : held->stays ? std::span<const Entry>(kKept)
                                                      : std::span<const Entry>(kCarried);
    entries.insert(entries.end(), rest.begin(), rest.end());
    float x = kMargin;
    for (const Entry& entry : entries) {
        // The text comes before its cap, whose size depends on it. A text 30 wide at x = 14 makes
        // a cap of 44, and the meaning starts at 14 + 44 + 6 = 64.
        float cap = AddText(root, entry.keys, x + kCapPadding, theme::kText, graphics::FontWeight::Medium);
        cap += 2 * kCapPadding;
        AddPlate(root, "Cap", x, {cap, kCapHeight}, 5, theme::kControl, 1);
        x += cap + kLabelGap;
        x += AddText(root, entry.meaning, x, theme::kMutedText, graphics::FontWeight::Regular) + kEntryGap;
    }
    // The last entry has added a gap that nothing follows, so the margin takes its place. Only now
    // is the width known, which is why the bar is added last.
    float width = x - kEntryGap + kMargin;
    AddPlate(root, "Bar", 0, {width, kBarHeight}, 12, theme::kCard, 0);
    root.Add<KeepAtBottom>().width = width;
}

}  // namespace atrium::toolkit
