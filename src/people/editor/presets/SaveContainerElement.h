#pragma once

#include "platform/canvas/Controls.h"
#include "platform/canvas/TextInput.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The form that saves the current look under a name and a gender ("m", "f" or "d").
class SaveContainerElement : public scene::Component {
public:
    Ref<canvas::TextInput> inputField;
    Ref<canvas::Button> saveButton;
    std::string currentGender;
    Ref<scene::Node> genderErrorText, nameErrorText;
    Ref<canvas::Toggle> toggleM, toggleF, toggleD;
    /// The overwrite question, shown by its scale.
    Ref<scene::Node> errorPanel;

    void Init();
    void ChangeGender(const std::string& gender);
    void FillFields(const std::string& name, const std::string& gender);
    void OnSaveButtonClicked();
    void OnSaveButtonClickedPanel();
    void ToggleErrorPanel(bool show);

    void ListFields(Fields& fields) override;

private:
    void OnEnable() override;
    void OnDisable() override;
    void _save();
};

}  // namespace atrium::editor
