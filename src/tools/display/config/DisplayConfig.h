#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/EnumNames.h"
#include "platform/scene/Component.h"
#include "tools/display/config/DisplayConfiguration.h"

namespace atrium::display {

/// The resizable frame around a screen, with its shadow.
class IResizableFrame {
public:
    virtual ~IResizableFrame() = default;

    virtual void SetSize(Vec2 size) = 0;
    virtual void SetOffset(Vec3 offset) = 0;
    virtual void SetShadowEnabled(bool enabled) = 0;
    virtual void Toggle(bool shown) = 0;
    virtual bool IsShown() const = 0;
};

/// How a picture is fitted to a screen's size.
enum class DisplayFillMode : int32_t {
    /// Inside the size.
    Fit = 0,
    /// Covering it.
    Overflow = 1,
};
ATRIUM_ENUM_NAMES(DisplayFillMode, Fit, Overflow)

/// A screen's geometry and furniture: the size and place of its surfaces, the aspect its picture is fitted to, its
/// frame, tool bar and laser pointer. It is set by hand, by a named aspect or by a preset, and travels as a
/// `DisplayConfiguration`.
class DisplayConfig : public scene::Component {
public:
    /// The named aspects, width over height, in the order that `NextAspect` cycles through.
    static const std::vector<std::pair<std::string, float>> AspectDict;

    /// Before fitting, in metres.
    Vec2 size{1, 1};
    Vec3 offset{0};
    /// The screen's surfaces, which are scaled and moved.
    std::vector<Ref<scene::Node>> displays;
    bool showFrame = true;
    bool showShadow = true;
    Ref<IResizableFrame> frame;
    Ref<scene::Node> loadingIndicator;
    bool showTools = true;
    Ref<scene::Node> tools;
    bool showLaser = true;
    Ref<scene::Node> laserPointer;
    /// Of the tool bar from the screen's lower right corner.
    Vec3 toolOffset{0};
    float targetAspect = 16.f / 9;
    DisplayFillMode fillMode = DisplayFillMode::Fit;

    /// The fitted size, and the aspect asked for.
    Event<Vec2, float> onSizeChange;
    Event<const DisplayConfiguration&> OnConfigurationChanged;

    /// The rectangle that a picture of that aspect takes in that size; an aspect below 0 fits nothing.
    static Vec2 Fit(Vec2 size, float aspect, DisplayFillMode mode);

    void SetSize(Vec2 size, float aspect, DisplayFillMode mode);
    void SetOffset(Vec3 offset);
    void ToggleFrame();
    void ToggleTools();

    const std::string& SelectedPreset() const { return _selectedPreset; }
    /// A different one is applied.
    void SetSelectedPreset(const std::string& presetId);
    void ApplyPreset(const std::string& presetId);
    void NextPreset();
    DisplayConfiguration GetConfiguration() const;
    void ApplyConfiguration(const std::optional<DisplayConfiguration>& configuration);
    /// An unknown name gives 16:9.
    void SetAspect(const std::string& name);
    void SetAspect(float aspect);
    void NextAspect();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _applySettings();

    std::string _selectedPreset = "custom";
};

}  // namespace atrium::display
