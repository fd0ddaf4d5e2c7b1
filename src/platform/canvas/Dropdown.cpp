/*
 * Builds the option list as a child canvas on each opening and destroys it on closing, so `_list`
 * is set only while it is open. Changing all options, disabling the control, picking an option or
 * clicking elsewhere closes it. Each change of options goes through `SetValue`, which brings the
 * index back into range and refreshes the caption.
 */
#include "platform/canvas/Build.h"
#include "platform/canvas/Director.h"

namespace atrium::canvas {
namespace {

namespace theme = graphics::theme;

constexpr size_t kMostRowsShown = 6;
constexpr float kListPadding = 4;
// Stays below the limit of 16384 to which the director clamps sorting orders.
constexpr int kListOrder = 10000;

}  // namespace

void Dropdown::SetOptions(std::vector<std::string> options) {
    Close();
    _options = std::move(options);
    SetValue(_value, Notify::No);
}

void Dropdown::AddOption(std::string option) {
    _options.push_back(std::move(option));
    SetValue(_value, Notify::No);
}

void Dropdown::SetValue(int index, Notify notify) {
    // The outer `max` comes last on purpose: without options the upper end is -1, and the index
    // still becomes 0.
    index = std::max(0, std::min(index, int(_options.size()) - 1));
    if (caption) caption->SetText(_options.empty() ? "" : _options[index]);
    if (index != std::exchange(_value, index) && notify == Notify::Yes) OnValueChanged(index);
}

void Dropdown::Open() {
    Ref<Canvas> root = RootCanvas(GetNode());
    if (IsOpen() || _options.empty() || !root) return;
    const auto& own = GetNode().GetOrAdd<RectTransform>();
    Vec2 row = own.Size();
    // Ten options in rows of 30 give 6 * 30 + 2 * 4 = 188; the rest is reached by scrolling.
    float height = row.y * float(std::min(_options.size(), kMostRowsShown)) + 2 * kListPadding;

    // It opens upwards where only that keeps it on the canvas.
    float below = root->GetRect().Normalize(own.WorldCenter()).y * root->GetRect().Size().y;
    // With that height of 188 it needs 218 below the control's centre. On a canvas 600 high, a
    // centre at 150 opens upwards, while one at 400 opens downwards.
    bool upwards = below < height + row.y && below < root->GetRect().Size().y / 2;
    float edge = upwards ? 1 : 0;
    Place place{{0, edge}, {1, edge}, {0.5f, 1 - edge}, {0, upwards ? kListPadding : -kListPadding}, {0, height}};
    _list = AddRect(GetNode(), "List", place).GetNode();
    auto& canvas = _list->Add<Canvas>();
    canvas.overrideSorting = true;
    canvas.sortingOrder = kListOrder;

    Vec2 middle = _list->PointToLocal(root->GetRect().WorldCenter());
    Place covering{place.pivot, place.pivot, Vec2(0.5f), middle, root->GetRect().Size()};
    // An invisible image the size of the canvas catches clicks beside the list. It has to be added
    // first, so that the card and options lie above it and get their own clicks.
    Image& outside = AddImage(*_list, "Outside", covering, kClear);
    outside.GetNode().Add<PointerTrigger>().OnClick.Add(this, &Dropdown::Close);

    AddImage(*_list, "Card", Place::Fill(), theme::kControl, 8);
    scene::Node& rows = AddScrollView(*_list, "Options", Place::Fill(kListPadding), 0).content->GetNode();
    for (int index = 0; index < int(_options.size()); ++index) {
        Button& option = AddButton(rows, fmt::format("Option {}", index), _options[index], Place::Sized(row),
                                   index == _value ? theme::kTeal : theme::kControl);
        option.label->style.align = graphics::Align::Left;
        option.OnClick.Add(this, [this, index] {
            // Closed before the value is raised, so handlers of `OnValueChanged` find `IsOpen()`
            // false.
            Close();
            SetValue(index);
        });
    }
}

void Dropdown::Close() {
    Ref<scene::Node> list = std::exchange(_list, nullptr);
    if (!list) return;
    // It stays until the frame ends, and must not be taken for a list that is opened before that.
    list->name = "Closed list";
    // Hides the list and keeps it from taking clicks until it is gone.
    list->Get<Canvas>()->SetEnabled(false);
    list->Destroy();
}

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) IsOpen() ? Close() : Open();
}

void Dropdown::ListFields(Fields& fields) {
    Control::ListFields(fields);
    ATRIUM_FIELDS(caption);
    fields("options", _options);
    fields("value", _value);
}

void Dropdown::OnDisable() {
    Control::OnDisable();
    Close();
}

}  // namespace atrium::canvas
