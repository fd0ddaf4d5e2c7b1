#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Mesh;
}

namespace atrium::drawing {

class KeyboardKey;

/// A layout: for each key code, its label in each group (0 normal, 1 shifted, 2 and up the special characters).
/// The entry "Fn" is required: its length is the number of groups.
struct KeyLayoutModel {
    std::string name, description, geometry;
    std::map<std::string, std::vector<std::string>> keymap;
    bool altgr = false;

    /// Throws `ValueError` on text that is not a layout.
    static KeyLayoutModel Parse(std::string_view json);
};

struct LayoutItemModel {
    std::string langCode;
    /// The layout's JSON text.
    std::string data;

    void ListFields(Fields& fields) { ATRIUM_FIELDS(langCode, data); }
};

enum class LayoutEnum { de, us, gb };
ATRIUM_ENUM_NAMES(LayoutEnum, de, us, gb)

/// The keyboard's language layouts, and the label of each key in the active group.
class KeyboardLayoutController : public scene::Component {
public:
    std::vector<LayoutItemModel> availableLayouts;
    KeyLayoutModel keyLayout;
    std::shared_ptr<graphics::Mesh> meshDefault, meshSpace, meshShiftLeft, meshShiftRight, meshMeta, meshTab, meshEnter,
        meshArrowUp, meshArrowDown, meshCapsLock, meshBackquote, meshBackspace, meshEscape;
    LayoutEnum selectedLanguage = LayoutEnum::de;
    /// Whenever the layout or the group changes.
    Event<> OnLayoutChanged;

    /// The number of groups of the layout.
    int SpecialKeyLength() const;
    int ActiveGroup() const { return _activeGroup; }
    bool IsShiftActive() const { return _isShiftActive; }
    /// Empty when the code has no label in the active group.
    std::string GetKeyLabel(const std::string& code) const;
    /// Group 0, without news.
    void ResetGroup() { _activeGroup = 0; }
    /// A normal or shifted group while a special one is active is ignored.
    void SetGroup(int index);
    /// To the special groups, through them, and back.
    void ToggleGroup(bool shift);
    /// The next layout of the list; its language code, or "" when the layout in use is none of the list.
    std::string ToggleLanguageLayout();
    /// Gives each key the mesh for its name. For authoring.
    void AssignKeyMeshes(std::span<const Ref<KeyboardKey>> keys) const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _setLayout(const std::string& langCode);

    bool _isShiftActive = false;
    int _activeGroup = 0;
    int _activeLayout = -1;
};

}  // namespace atrium::drawing
