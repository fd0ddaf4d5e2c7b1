/*
 * Builds a small text card and places it before the user's head at the moment it appears.
 */
#include "app/room_flow/StatusLine.h"

#include "foundation/view/camera/CameraManager.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::room_flow {

namespace theme = graphics::theme;

namespace {

constexpr Vec2 kSize{0.46f, 0.056f};
/// From the head, whose pitch is left aside.
constexpr Vec3 kPlace{0, -0.3f, 0.6f};

}  // namespace

void StatusLine::SetText(std::string text) {
    // The head is looked up just when a hidden card is about to show. A change of text on a
    // visible card leaves it where it is, and an empty text skips the move.
    Ref<scene::Node> head = text.empty() || card->IsActiveSelf() ? nullptr : view::CameraManager::CurrentHead();
    if (head) {
        const Vec3 offset = Euler(0, ToEuler(head->Rotation()).y, 0) * kPlace;
        GetNode().SetWorldPose({head->Position() + offset, LookRotation(offset)});
    }
    card->SetActive(!text.empty());
    label->text = std::move(text);
}

StatusLine& AddStatusLine(scene::Node& parent, std::string name) {
    auto& line = parent.AddChild(std::move(name)).Add<StatusLine>();
    line.card = theme::AddCard(line.GetNode(), "Card", kSize).GetNode();
    line.label = theme::AddLabel(*line.card, "Text", "", {}, {.box = kSize * 0.94f});
    line.card->SetActive(false);
    return line;
}

}  // namespace atrium::room_flow
