/*
 * Holds the active language layout and group, and answers which label a key code has in them.
 * Layouts arrive as JSON text in availableLayouts, and _setLayout parses the chosen one into
 * keyLayout. SetGroup serves shift, ToggleGroup the special characters and ToggleLanguageLayout
 * the languages; they raise OnLayoutChanged after the new state is in place, and listeners then
 * fetch the labels with GetKeyLabel.
 */
#include "tools/drawing/keyboard/KeyboardLayoutController.h"

#include "platform/base/EnumNames.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Mesh.h"
#include "tools/drawing/keyboard/KeyboardKey.h"

namespace atrium::drawing {

KeyLayoutModel KeyLayoutModel::Parse(std::string_view json) {
    const Value root = ParseJson(json);
    KeyLayoutModel layout;
    if (!root.Is(Value::Kind::Map)) throw ValueError("A keyboard layout is a JSON object");
    // A descriptive field of another type is read as empty, whereas a fault in the keymap rejects
    // the whole layout.
    auto text = [&](std::string_view key) {
        const Value& value = root[key];
        return value.Is(Value::Kind::Text) ? value.AsText() : std::string();
    };
    layout.name = text("name");
    layout.description = text("description");
    layout.geometry = text("geometry");
    layout.altgr = root["altgr"].Is(Value::Kind::Bool) && root["altgr"].AsBool();
    const Value& keymap = root["keymap"];
    if (!keymap.Is(Value::Kind::Map)) throw ValueError("A keyboard layout needs a \"keymap\"");
    for (const auto& [code, labels] : keymap.AsMap()) {
        if (!labels.Is(Value::Kind::Array)) throw ValueError("The labels of \"" + code + "\" are not a list");
        std::vector<std::string>& entry = layout.keymap[code];
        for (const Value& label : labels.AsArray()) {
            if (!label.Is(Value::Kind::Text)) throw ValueError("A label of \"" + code + "\" is not a text");
            entry.push_back(label.AsText());
        }
    }
    // Without this entry SpecialKeyLength would be 0 and ToggleGroup could not reach the special
    // groups.
    if (!layout.keymap.contains("Fn")) throw ValueError("A keyboard layout needs an entry \"Fn\"");
    return layout;
}

void KeyboardLayoutController::OnCreate() {
    _setLayout(std::string(EnumName(selectedLanguage)));
}

int KeyboardLayoutController::SpecialKeyLength() const {
    const auto fn = keyLayout.keymap.find("Fn");
    return fn == keyLayout.keymap.end() ? 0 : int(fn->second.size());
}

std::string KeyboardLayoutController::GetKeyLabel(const std::string& code) const {
    const auto entry = keyLayout.keymap.find(code);
    // A key may have fewer labels than there are groups. With two labels and group 2 active the
    // result is empty, and an ordinary key then becomes unpressable.
    if (entry == keyLayout.keymap.end() || _activeGroup < 0 || size_t(_activeGroup) >= entry->second.size()) return {};
    return entry->second[size_t(_activeGroup)];
}

void KeyboardLayoutController::SetGroup(int index) {
    // Shift must not throw the user out of the special characters; ToggleGroup and
    // ToggleLanguageLayout lead back from them.
    if (index <= 1 && _activeGroup > 1) return;
    _activeGroup = index;
    OnLayoutChanged();
    _isShiftActive = index == 1;
}

void KeyboardLayoutController::ToggleGroup(bool shift) {
    const int groups = SpecialKeyLength();
    // With four groups the steps are 0 or 1 to 2, 2 to 3, then back to 0, or to 1 when shift is
    // set. With two groups there is nothing special to enter, so the last branch just picks the
    // normal or shifted group.
    if (_activeGroup <= 1 && groups > 2) {
        _activeGroup = 2;
    } else if (_activeGroup > 1 && _activeGroup + 1 < groups) {
        ++_activeGroup;
    } else {
        _activeGroup = shift ? 1 : 0;
    }
    OnLayoutChanged();
}

std::string KeyboardLayoutController::ToggleLanguageLayout() {
    if (_activeLayout < 0 || availableLayouts.empty()) return {};
    // Wraps round: with three layouts, index 2 is followed by 3 % 3 = 0.
    _activeLayout = (_activeLayout + 1) % int(availableLayouts.size());
    // Leaves a special group, and does so before _setLayout, whose event makes listeners read
    // labels from the active group.
    _activeGroup = _isShiftActive ? 1 : 0;
    const std::string code = availableLayouts[size_t(_activeLayout)].langCode;
    _setLayout(code);
    return code;
}

void KeyboardLayoutController::_setLayout(const std::string& langCode) {
    if (availableLayouts.empty()) return;
    const std::string wanted = ToLower(langCode);
    // A language that is not in the list falls back to the first layout.
    const LayoutItemModel* chosen = &availableLayouts.front();
    for (const LayoutItemModel& item : availableLayouts) {
        if (ToLower(item.langCode) == wanted) {
            chosen = &item;
            break;
        }
    }
    try {
        // Parse builds a separate model and throws before the assignment, so a bad layout leaves
        // keyLayout whole.
        keyLayout = KeyLayoutModel::Parse(chosen->data);
    } catch (const ValueError& error) {
        // The keys keep the labels of the layout before.
        Log::Error("[KeyboardLayoutController] The layout \"{}\" cannot be read: {}", chosen->langCode, error.what());
    }
    // Stays -1 when the requested code is not found, and ToggleLanguageLayout then returns an
    // empty string.
    _activeLayout = -1;
    for (size_t i = 0; i < availableLayouts.size(); ++i) {
        if (availableLayouts[i].langCode == langCode) {
            _activeLayout = int(i);
            break;
        }
    }
    OnLayoutChanged();
}

void KeyboardLayoutController::AssignKeyMeshes(std::span<const Ref<KeyboardKey>> keys) const {
    // Pointers to the mesh members, so no shared pointer is copied for the table. A name that is
    // not listed gets meshDefault.
    const std::pair<const char*, const std::shared_ptr<graphics::Mesh>*> own[] = {
        {"MetaLeft", &meshMeta},
        {"MetaRight", &meshMeta},
        {"ArrowUp", &meshArrowUp},
        {"ArrowDown", &meshArrowDown},
        {"Backquote", &meshBackquote},
        {"Backspace", &meshBackspace},
        {"ShiftLeft", &meshShiftLeft},
        {"ShiftRight", &meshShiftRight},
        {"CapsLock", &meshCapsLock},
        {"Enter", &meshEnter},
        {"Escape", &meshEscape},
        {"Space", &meshSpace},
        {"Tab", &meshTab},
    };
    for (const Ref<KeyboardKey>& key : keys) {
        if (!key) continue;
        const std::string& name = key->GetNode().name;
        // The two service keys keep the caps they were made with.
        if (name == "GoBack" || name == "Input") continue;
        const std::shared_ptr<graphics::Mesh>* mesh = &meshDefault;
        for (const auto& [code, its] : own) {
            if (name == code) mesh = its;
        }
        // If the mesh chosen for a name is null, SetMesh does nothing and the key keeps its cap;
        // meshDefault does not step in.
        key->SetMesh(*mesh);
    }
}

void KeyboardLayoutController::ListFields(Fields& fields) {
    ATRIUM_FIELDS(availableLayouts, selectedLanguage, meshDefault, meshSpace, meshShiftLeft, meshShiftRight, meshMeta,
                  meshTab, meshEnter, meshArrowUp, meshArrowDown, meshCapsLock, meshBackquote, meshBackspace,
                  meshEscape);
}

}  // namespace atrium::drawing
