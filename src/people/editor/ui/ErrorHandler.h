#pragma once

#include "platform/canvas/Controls.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The editor's alert panel: one alert at a time, until OK.
class ErrorHandler : public scene::Component {
public:
    enum class AlertCategory { Error, Info, SystemError, Warning };

    static Ref<ErrorHandler>& Instance();

    Ref<scene::Node> alertPanelBg, alertPanel;
    Ref<canvas::Button> okButton;
    Ref<canvas::Text> alertTitle, alertText;
    /// Shows the category's icon, a glyph of the icon font.
    Ref<canvas::Text> alertImage;
    std::string errorIcon, infoIcon, systemErrorIcon, warningIcon;

    /// "Error", "Info", "System Error", "Warning"; "" for a value outside the table.
    static std::string_view Title(AlertCategory category);

    void InvokeError(const std::string& text, AlertCategory category);
    void CloseError();
    bool IsShown() const;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace atrium::editor
