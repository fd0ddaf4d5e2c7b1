/*
 * Asks the user for runtime permissions on a card in the lobby and keeps the answers in memory. A
 * request pauses the app and sets `asking`, the card shows the matching words, and a button press
 * passes the answer back, which records it and resumes the app. The permission system and the
 * dialog find each other through `Current()` and `Instance()`, and either may be absent. A request
 * made before the dialog exists stays in `asking` until the dialog starts.
 */
#include "app/lobby/permissions/PermissionDialog.h"

#include "platform/base/App.h"
#include "platform/base/Text.h"
#include "platform/graphics/theme/Theme.h"
#include "world/interaction/buttons/Build.h"

namespace atrium::lobby {

namespace theme = graphics::theme;
using graphics::FontWeight;
using scene::Node;

namespace {

// The title and text boxes are 0.44 wide, which leaves 0.03 of the card free on each side.
constexpr Vec2 kCardSize{0.5f, 0.3f};

struct Question {
    const char* permission;
    const char* icon;
    const char* title;
    const char* text;
};

// Matched by the full permission name. Other permissions get the "key" icon and a title made from
// their name.
constexpr Question kQuestions[] = {
    {"android.permission.RECORD_AUDIO", "microphone", "Allow Atrium to record audio?",
     "The people in your workspace hear you when you speak."},
    {"android.permission.CAMERA", "camera", "Allow Atrium to use the cameras?",
     "The light of your room is matched in the workspace."},
    {"horizonos.permission.HEADSET_CAMERA", "camera", "Allow Atrium to use the headset's cameras?",
     "The light of your room is matched in the workspace."},
};

// Points into the constant table, so the result stays valid for the whole run; null for a
// permission that is not listed.
const Question* QuestionOf(const std::string& permission) {
    for (const Question& question : kQuestions) {
        if (permission == question.permission) return &question;
    }
    return nullptr;
}

}  // namespace

// For an unlisted permission the part after the last dot makes the title. A name without a dot is
// used whole, since `npos + 1` is 0. The explanation is then empty.
std::pair<std::string, std::string> PermissionDialog::TextsOf(const std::string& permission) {
    if (const Question* question = QuestionOf(permission)) return {question->title, question->text};
    // "android.permission.ACCESS_FINE_LOCATION" asks for "access fine location".
    const std::string name = ToLower(Replace(permission.substr(permission.rfind('.') + 1), "_", " "));
    return {fmt::format("Allow Atrium to {}?", name), ""};
}

void PermissionDialog::OnCreate() {
    Instance() = this;
    allowButton->OnEndClick.Add(this, [this] { _answer(true); });
    denyButton->OnEndClick.Add(this, [this] { _answer(false); });
    // Only the card is hidden, not the node that holds this component.
    card->SetActive(false);
}

void PermissionDialog::OnStart() {
    // A question that came before the lobby did.
    if (DialogPermissions* system = DialogPermissions::Current(); system && system->asking) Ask(*system->asking);
}

void PermissionDialog::OnDestroy() {
    // Another dialog may have taken the slot meanwhile, and its entry must stay.
    if (Instance() == this) Instance() = nullptr;
}

void PermissionDialog::Ask(const std::string& permission) {
    const Question* question = QuestionOf(permission);
    icon->text = graphics::Icon(question ? question->icon : "key");
    std::tie(title->text, text->text) = TextsOf(permission);
    card->SetActive(true);
}

void PermissionDialog::_answer(bool grant) {
    // Hidden before the answer is passed on, so that a new question raised in response can open
    // the card again.
    card->SetActive(false);
    if (DialogPermissions* system = DialogPermissions::Current()) system->Answer(grant);
}

DialogPermissions* DialogPermissions::Current() {
    // Null when the bridge in use is another kind of system, which callers have to check.
    return dynamic_cast<DialogPermissions*>(&core::AndroidBridge::Current());
}

void DialogPermissions::RequestPermission(std::string_view permission) {
    // One dialog at a time, as a system shows them; a request while one is open is lost.
    if (asking || HasPermission(permission)) return;
    // A request refused earlier also goes through a pause and a resume, the same sequence that an
    // answered dialog gives.
    App::Current().SetPaused(true);
    // Refused for good: answered at once, without a dialog.
    if (denied.contains(std::string(permission))) return App::Current().SetPaused(false);
    // Set even without a dialog: `PermissionDialog::OnStart` picks the question up from here.
    asking = std::string(permission);
    if (const auto& dialog = PermissionDialog::Instance()) dialog->Ask(*asking);
}

void DialogPermissions::Answer(bool grant) {
    // Without an open question there is nothing to record, and a pause set elsewhere is left
    // alone.
    if (!asking) return;
    (grant ? granted : denied).insert(*asking);
    // Cleared before the app resumes, because `RequestPermission` drops requests while a question
    // is set.
    asking.reset();
    App::Current().SetPaused(false);
}

PermissionDialog& AddPermissionDialog(Node& parent, Vec3 position) {
    Node& root = parent.AddChild("PermissionDialog", position);
    Node& card = root.AddChild("Card");
    theme::AddCard(card, "Back", kCardSize);
    auto& icon = theme::AddIcon(card, "Icon", "key", 0.05f, {0, 0.09f, 0}, theme::kBrightTeal);
    auto& title = theme::AddLabel(card, "Title", "", {0, 0.03f, 0},
                                  {.size = theme::kHeadingSize, .weight = FontWeight::Medium, .box = {0.44f, 0.05f}});
    auto& text = theme::AddLabel(card, "Text", "", {0, -0.025f, 0},
                                 {.size = theme::kBodySize, .color = theme::kMutedText, .box = {0.44f, 0.05f}});
    auto& deny = interaction::AddButton(card, "Deny", {.label = "Don't allow", .size = {0.17f, 0.046f}, .round = true},
                                        {-0.1f, -0.095f, 0});
    auto& allow = interaction::AddButton(
        card, "Allow", {.label = "Allow", .size = {0.17f, 0.046f}, .color = theme::kTeal, .round = true},
        {0.1f, -0.095f, 0});
    // The parts are assigned inside the initializer because `OnCreate` already uses the card and
    // both buttons.
    return root.Add<PermissionDialog>([&](PermissionDialog& dialog) {
        dialog.card = card;
        dialog.icon = icon;
        dialog.title = title;
        dialog.text = text;
        dialog.allowButton = allow;
        dialog.denyButton = deny;
    });
}

}  // namespace atrium::lobby
