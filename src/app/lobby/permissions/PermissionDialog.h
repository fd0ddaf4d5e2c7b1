#pragma once

#include <optional>
#include <set>
#include <string>

#include "foundation/core/android/AndroidBridge.h"
#include "platform/graphics/TextRenderer.h"
#include "world/interaction/buttons/Button.h"

namespace atrium::lobby {

/// The system's question whether the app may use a device, in the lobby before the user. While it is open, the app
/// counts as paused, as it does behind a headset system's own dialog.
class PermissionDialog : public scene::Component {
public:
    static Ref<PermissionDialog>& Instance() { return Slot<Ref<PermissionDialog>>(); }
    /// The question's title and explanation, such as "Allow Atrium to record audio?".
    static std::pair<std::string, std::string> TextsOf(const std::string& permission);

    Ref<scene::Node> card;
    Ref<graphics::TextRenderer> icon, title, text;
    Ref<interaction::Button> allowButton, denyButton;

    void Ask(const std::string& permission);
    bool IsOpen() const { return card->IsActive(); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void _answer(bool grant);
};

/// A system of runtime permissions that asks through the lobby's dialog, and remembers its answers for the run: what
/// was refused is not asked again. On a desktop nothing needs asking: this stands in for a headset's system.
class DialogPermissions : public core::AndroidBridge {
public:
    /// The one that was provided, or null.
    static DialogPermissions* Current();

    bool HasPermission(std::string_view permission) override { return granted.contains(std::string(permission)); }
    /// The question waits for a dialog, when none is in the scene yet.
    void RequestPermission(std::string_view permission) override;
    void Answer(bool grant);

    std::set<std::string> granted, denied;
    /// The question that is open, or waits for a dialog.
    std::optional<std::string> asking;
};

/// "PermissionDialog", centred on the position and hidden until a question comes.
PermissionDialog& AddPermissionDialog(scene::Node& parent, Vec3 position);

}  // namespace atrium::lobby
