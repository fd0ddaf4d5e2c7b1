/*
 * Takes messages from the session's queue one at a time and shows them on a panel that fits its
 * height to the text. A loop started in `OnStart` waits for a message, shows it and sets a timer
 * to close it. The buttons and the timer never hide the box themselves: they close the message in
 * the queue, and the queue's `OnClosed` event then runs `_hide`. Of several boxes, just the one in
 * `Instance()` takes messages, though each of them hears the queue's events.
 */
#include "world/widgets/status/StatusBox.h"

#include "platform/base/Text.h"
#include "platform/canvas/Build.h"
#include "platform/scene/Tween.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::widgets {

using canvas::Place;
using model::StatusMessageObject;
using scene::Node;
using session::MessageQueue;

namespace {

constexpr float kShowDelay = 0.5f, kTintAlpha = 0.7f;
// In the panel's units.
constexpr float kWidth = 600, kMinHeight = 150, kMaxHeight = 700, kFrameHeight = 110, kHeaderHeight = 60, kMargin = 24;
constexpr float kScrollStep = 200, kScrollSlack = 10, kScrollSeconds = 0.15f;
constexpr float kUnitsPerMetre = 1000;

void Show(const Ref<interaction::Button>& button, bool shown) {
    button->GetNode().SetActive(shown);
}

/// A button in metres, pinned to the panel.
interaction::Button& Pin(Node& panel, const std::string& name, Vec2 anchor, Vec2 offset,
                         const graphics::theme::ButtonLook& look) {
    Node& pin = canvas::AddRect(panel, name + "Pin", Place::Pinned(anchor, offset, {})).GetNode();
    // A panel unit is a millimetre at a scale of 1, so this factor lets a button's look be given
    // in metres: 0.04 comes out as 40 units.
    pin.SetLocalScale(Vec3(kUnitsPerMetre));
    return interaction::AddButton(pin, name, look);
}

}  // namespace

std::string StatusBox::FormatHtml(std::string text) {
    for (const std::string style : {"h1", "h2", "h3", "p", "ul", "li"}) {
        // Matches a tag only up to its name, so whatever follows the name stays. An opening h1
        // becomes the style h1, and its closing tag a plain end of style.
        text = Replace(Replace(text, "<" + style, "<style=" + style), "</" + style, "</style");
    }
    constexpr std::pair<const char*, const char*> kPlain[] = {{"<br />", "<style=br></style>"},
                                                              {"<strong>", "<b>"},
                                                              {"</strong>", "</b>"},
                                                              {"&rsquo;", "'"},
                                                              {"“", "\""},
                                                              {"&rdquo;", "\""}};
    for (const auto& [from, to] : kPlain) text = Replace(text, from, to);
    return text;
}

void StatusBox::OnCreate() {
    // Takes over from an older box, whose `isDue` is false from now on, so that its loop just
    // waits.
    Instance() = this;
    _placedPosition = GetNode().Position();
    _placedRotation = GetNode().Rotation();
    _canvasDefaultSize = panel->GetRect().Size();
    MessageQueue::Current().OnPlaced.Add(this, &StatusBox::SetTransform);
    MessageQueue::Current().OnClosed.Add(this, &StatusBox::_hide);
    closeButton->OnEndClick.Add([] { MessageQueue::Current().Close(false); });
    acceptButton->OnEndClick.Add([] { MessageQueue::Current().Close(true); });
    upButton->OnEndClick.Add(this, [this] { _scroll(-1); });
    downButton->OnEndClick.Add(this, [this] { _scroll(1); });
    _hide();
}

void StatusBox::OnStart() {
    _parseQueue();
}

// The box in charge empties the queue as it goes. An older box that still shows a message closes
// it as not accepted, since the younger one can show nothing while `Shown()` is set.
void StatusBox::OnDestroy() {
    if (Instance() == this) {
        MessageQueue::Current().Clear();
    } else if (panel->IsEnabled()) {
        MessageQueue::Current().Close(false);
    }
}

void StatusBox::SetTransform(Vec3 position, Vec3 rotation) {
    _placedPosition = position;
    _placedRotation = Euler(rotation);
    GetNode().SetWorldPose({position, _placedRotation});
}

Task<> StatusBox::_parseQueue() {
    MessageQueue& queue = MessageQueue::Current();
    const auto isDue = [&] {
        // When the box in charge has been destroyed, the first one to get here takes its place.
        if (!Instance()) Instance() = this;
        return Instance() == this && !queue.Shown() && !queue.Waiting().empty();
    };
    for (;;) {
        co_await Until(isDue);
        co_await Seconds(kShowDelay);
        // Asked again because things may have changed during the delay: a younger box may have
        // taken over, or the queue may have been emptied.
        if (!isDue()) continue;
        const session::StatusMessage message = queue.ShowNext();
        _setMessage(*message);
        // `_hide` cancels this call by its name. Left running after an early close, it would close
        // the next message too soon.
        CallAfter("_cancel", message->closeTime > 0 ? message->closeTime : autoCloseTime,
                  [&queue] { queue.Close(false); });
    }
}

void StatusBox::_setMessage(const StatusMessageObject& message) {
    const bool isKnown = message.type >= 0 && message.type < int(types.size());
    // A type out of range gets the look of an info message. The accept button below goes by the
    // message's own type instead.
    const MessageType& kind = types.at(isKnown ? message.type : StatusMessageObject::kInfo);
    backDrop->color = kind.color.WithAlpha(kTintAlpha);
    backDropHeader->color = kind.color;
    messageIcon->text = graphics::Icon(kind.icon);
    messageHeadLine->SetText("<b>" + kind.label + ":</b> " + message.title);
    messageBody->SetText(FormatHtml(message.message));

    // A message that comes with a place of its own is shown there; one without, where the box was placed, and not
    // where the message before it was: a note after a consent shown before the eyes covered what lay behind it.
    const bool hasPlace = !Near(message.position, {}) && IsFinite(message.position);
    const Vec3 at = hasPlace ? message.position : _placedPosition;
    // Falls back separately from the place, so a message may bring just one of the two. It must
    // come before `Up()` is used below, which depends on it.
    GetNode().SetRotation(!Near(message.rotation, {}) ? Euler(message.rotation) : _placedRotation);
    const float wanted = messageBody->PreferredHeight() + kFrameHeight, height = Clamp(wanted, kMinHeight, kMaxHeight);
    // Turns panel units into world units. A text 300 high wants 410, so the panel grows by 260
    // units, or 0.26 m at a scale of 1, and the box moves down by half of that to keep its top
    // edge in place.
    const float growth = std::max(0.f, height - _canvasDefaultSize.y) * panel->GetNode().LossyScale().y;
    GetNode().SetPosition(at - GetNode().Up() * growth / 2.f);
    panel->GetRect().SetSize({_canvasDefaultSize.x, height});

    // Above 0 only if the text is too tall: one of 900 wants 1010, gets 700 and leaves 310. A
    // short text can make it negative, and the arrows stay hidden.
    _overflow = wanted - height;
    _scroll(0);
    panel->SetEnabled(true);
    Show(closeButton, true);
    Show(acceptButton, message.type == StatusMessageObject::kConsent);
    Show(upButton, _overflow > 0);
    Show(downButton, _overflow > 0);
}

void StatusBox::_hide() {
    CancelCalls("_cancel");
    panel->SetEnabled(false);
    // The buttons are switched off through their nodes, whereas the panel's own node stays active
    // and just its canvas is disabled.
    for (const auto& button : {closeButton, acceptButton, upButton, downButton}) Show(button, false);
}

void StatusBox::_scroll(int direction) {
    canvas::RectTransform* body = &messageBody->GetRect();
    // Ends a scroll still under way, so that it neither competes with the new one nor pulls a new
    // message's text away from the top.
    scene::KillTweens(*body, true);
    if (direction == 0) return body->SetAnchoredPosition({});
    // With an overflow of 310, pressing the down button goes to 200 and then stops at 320.
    const float target =
        Clamp(body->AnchoredPosition().y + float(direction) * kScrollStep, 0, _overflow + kScrollSlack);
    scene::Tween(
        body, "scroll", [body] { return body->AnchoredPosition(); }, [body](Vec2 at) { body->SetAnchoredPosition(at); },
        Vec2(0, target), kScrollSeconds);
}

StatusBox& AddStatusBox(Node& parent, Vec3 position, float scale) {
    using namespace graphics::theme;
    Node& root = parent.AddChild("StatusBox", position);
    root.SetLocalScale(Vec3(scale));
    return root.Add<StatusBox>([&](StatusBox& box) {
        box.types = {{"Error", Color::Rgb(0xA8362F), "Error Notice", "alert-circle"},
                     {"Warning", Color::Rgb(0x96650F), "Warning", "alert"},
                     {"Info", Color::Rgb(0x1F5A94), "Info", "information"},
                     {"Release", Color::Rgb(0x4A5661), "Release Note", "newspaper"},
                     {"Consent", kTeal, "Please confirm", "checkbox-marked-circle"}};
        box.panel = canvas::AddCanvas(root, "Panel", {kWidth, kMinHeight});
        Node& panel = box.panel->GetNode();
        canvas::AddImage(panel, "Card", Place::Fill(), kWell, 18);
        box.backDrop = canvas::AddImage(panel, "BackDrop", Place::Fill(), kCard, 18);
        canvas::AddImage(panel, "Well", Place::Fill(4, kHeaderHeight, 4, 4), kWell.WithAlpha(0.85f), 14);
        box.backDropHeader = canvas::AddImage(panel, "Header", Place::Top(4, kHeaderHeight - 8, 4), kCard, 14);
        Node& header = box.backDropHeader->GetNode();
        box.messageIcon = canvas::AddIcon(header, "Icon", "information", Place::Pinned({0, 0.5f}, {18, 0}, {28, 28}));
        box.messageHeadLine = canvas::AddText(header, "HeadLine", "", Place::Fill(56, 0, 64, 0),
                                              {.size = 21, .overflow = graphics::Overflow::Shrink});
        // Leaves 80 units above the text and 20 below it, which is 100 of the 110 that
        // `kFrameHeight` adds to the text's height.
        Node& viewport =
            canvas::AddRect(panel, "Viewport", Place::Fill(kMargin, kHeaderHeight + 20, kMargin, 20)).GetNode();
        viewport.Add<canvas::Mask>();
        box.messageBody = canvas::AddText(viewport, "Body", "", Place::Top(0, kMaxHeight),
                                          {.size = 19, .verticalAlign = graphics::VerticalAlign::Top});

        const Vec2 round{0.04f};
        box.closeButton =
            Pin(panel, "Close", {1, 1}, {-32, -30}, {.icon = "close", .size = round, .color = kCard, .round = true});
        box.upButton = Pin(panel, "Up", {1, 0.5f}, {32, 28}, {.icon = "chevron-up", .size = round, .round = true});
        box.downButton =
            Pin(panel, "Down", {1, 0.5f}, {32, -28}, {.icon = "chevron-down", .size = round, .round = true});
        // Hangs from the bottom edge, so it moves down as the panel grows.
        box.acceptButton =
            Pin(panel, "Accept", {0.5f, 0}, {0, -36},
                {.label = "Accept", .icon = "check", .size = {0.18f, 0.048f}, .color = kTeal, .round = true});
    });
}

}  // namespace atrium::widgets
