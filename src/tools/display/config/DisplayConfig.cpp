/*
 * Keeps a screen's size, offset, aspect and furniture flags as fields and pushes them to the
 * nodes. A preset or aspect chosen here first becomes a `DisplayConfiguration`, is applied through
 * `ApplyConfiguration`, and is then announced by `OnConfigurationChanged`. `ApplyConfiguration`
 * itself announces nothing, so a configuration that came from elsewhere can be applied without
 * being sent round again. The fields have to be written before `_applySettings`, which reads them
 * all.
 */
#include "tools/display/config/DisplayConfig.h"

#include <cmath>

#include "tools/display/config/DisplayConfiguration.h"
#include "tools/media/pictures/ImageDisplay.h"

namespace atrium::display {

const std::vector<std::pair<std::string, float>> DisplayConfig::AspectDict = {
    {"HDland", 16.f / 9}, {"HDport", 9.f / 16}, {"Cine", 7.f / 3}, {"Square", 1.f}, {"Poster", 0.8f}};

void DisplayConfig::ListFields(Fields& fields) {
    ATRIUM_FIELDS(size, offset, displays, showFrame, showShadow, frame, loadingIndicator, showTools, tools, showLaser,
                  laserPointer, toolOffset, targetAspect, fillMode);
}

void DisplayConfig::OnCreate() {
    // The presets are fetched before anybody asks for one.
    DisplayConfigScriptable::Instance();
    // An aspect of -1 fits nothing, so the surfaces take `size` as it is; `targetAspect` first
    // counts when a configuration is applied.
    SetSize(size, -1, DisplayFillMode::Fit);
    SetOffset(offset);
    if (frame && frame->IsShown() != showFrame) ToggleFrame();
    ToggleTools();
}

// For a size of 1.6 by 0.9 and aspect 1, the picture is narrower than the size (1 against 1.78).
// `Fit` then goes by the height and gives 0.9 by 0.9, and `Overflow` goes by the width and gives
// 1.6 by 1.6. A height of 0 counts as not wider, which avoids the division.
Vec2 DisplayConfig::Fit(Vec2 size, float aspect, DisplayFillMode mode) {
    float width = size.x, height = size.y;
    if (aspect < 0 || (mode != DisplayFillMode::Fit && mode != DisplayFillMode::Overflow)) return size;
    bool wider = height > 0 ? aspect > width / height : false;
    bool byWidth = wider == (mode == DisplayFillMode::Fit);
    return byWidth ? Vec2(width, width / aspect) : Vec2(height * aspect, height);
}

void DisplayConfig::SetSize(Vec2 newSize, float aspect, DisplayFillMode mode) {
    // The field keeps the size before fitting, with negative sides raised to 0. Each later fit
    // therefore starts from the full size, and changing the aspect repeatedly doesn't shrink the
    // screen.
    size = glm::max(newSize, Vec2(0));
    Vec2 fitted = Fit(size, aspect, mode);
    for (const Ref<scene::Node>& display : displays) {
        if (display) display->SetLocalScale({fitted.x, fitted.y, display->LocalScale().z});
    }
    if (frame) frame->SetSize(fitted);
    if (tools) {
        // The tool bar's place includes `offset`, which is read from the field.
        // `ApplyConfiguration` stores the new offset before it gets here, so the bar moves along
        // with the surfaces.
        tools->SetLocalPosition(
            {fitted.x / 2 + toolOffset.x + offset.x, toolOffset.y - fitted.y / 2 + offset.y, toolOffset.z + offset.z});
    }
    // The check on the height keeps the aspect from being divided by 0.
    if (auto image = GetNode().GetInChildren<media::ImageDisplay>(); image && fitted.y > 0) {
        image->aspect = fitted.x / fitted.y;
    }
    onSizeChange(fitted, aspect);
    if (loadingIndicator) loadingIndicator->SetLocalPosition({fitted.x / 2, fitted.y / 2, 0.17f});
}

void DisplayConfig::SetOffset(Vec3 newOffset) {
    offset = newOffset;
    for (const Ref<scene::Node>& display : displays) {
        if (display) display->SetLocalPosition(offset);
    }
    if (loadingIndicator) loadingIndicator->SetLocalPosition({offset.x, offset.y, 0.17f});
    if (frame) frame->SetOffset(offset);
}

// Sets the frame to what the flags say and flips nothing, so calling it twice changes nothing
// more.
void DisplayConfig::ToggleFrame() {
    if (!frame) return;
    frame->SetShadowEnabled(showShadow);
    frame->Toggle(showFrame);
}

void DisplayConfig::ToggleTools() {
    if (tools) tools->SetActive(showTools);
    if (laserPointer) laserPointer->SetActive(showLaser);
}

void DisplayConfig::_applySettings() {
    SetSize(size, targetAspect, fillMode);
    SetOffset(offset);
    if (frame) ToggleFrame();
    ToggleTools();
}

// The same id does nothing here, whereas `ApplyPreset` applies it again. An empty id clears the
// selection and leaves the geometry, because `ApplyPreset` returns on it.
void DisplayConfig::SetSelectedPreset(const std::string& presetId) {
    if (presetId == _selectedPreset) return;
    _selectedPreset = presetId;
    ApplyPreset(presetId);
}

DisplayConfiguration DisplayConfig::GetConfiguration() const {
    DisplayConfiguration configuration{.preset = _selectedPreset, .aspect = targetAspect};
    // Only a custom preset carries its geometry; any other travels as its id, which the receiver
    // looks up in its own presets. Of `toolOffset` just y is sent, and applying sets x and z to 0.
    if (DisplayConfiguration::IsCustom(_selectedPreset)) {
        configuration.config = model::DisplayConfigObject{.presetId = "custom",
                                                          .scaleX = size.x,
                                                          .scaleY = size.y,
                                                          .offsetX = offset.x,
                                                          .offsetY = offset.y,
                                                          .offsetZ = offset.z,
                                                          .toolOffsetY = toolOffset.y,
                                                          .showFrame = showFrame,
                                                          .showShadow = showShadow,
                                                          .showTools = showTools,
                                                          .showLaser = showLaser};
    }
    return configuration;
}

void DisplayConfig::ApplyConfiguration(const std::optional<DisplayConfiguration>& configuration) {
    if (!configuration) return;
    if (!configuration->preset.empty()) {
        _selectedPreset = configuration->preset;
        std::optional<model::DisplayConfigObject> chosen =
            DisplayConfiguration::IsCustom(configuration->preset)
                ? configuration->config
                : DisplayConfigScriptable::Instance()->GetConfig(configuration->preset);
        // An id that isn't known, or a custom preset without its geometry, stays selected but
        // leaves size, offset and flags as they were.
        if (chosen) {
            _selectedPreset = chosen->presetId;
            size = {chosen->scaleX, chosen->scaleY};
            offset = {chosen->offsetX, chosen->offsetY, chosen->offsetZ};
            toolOffset = {0, chosen->toolOffsetY, 0};
            showTools = chosen->showTools;
            showFrame = chosen->showFrame;
            showShadow = chosen->showShadow;
            showLaser = chosen->showLaser;
        }
    }
    // An aspect of 0 or less means none was given, and the current one stays.
    if (configuration->aspect > 0) targetAspect = configuration->aspect;
    _applySettings();
}

void DisplayConfig::ApplyPreset(const std::string& presetId) {
    if (presetId.empty()) return;
    // The id is set before `GetConfiguration` is called, since that decides whether the geometry
    // goes in: choosing "custom" takes the screen as it stands now.
    _selectedPreset = presetId;
    DisplayConfiguration configuration = GetConfiguration();
    configuration.preset = presetId;
    ApplyConfiguration(configuration);
    OnConfigurationChanged(configuration);
}

void DisplayConfig::NextPreset() {
    auto settings = DisplayConfigScriptable::Instance();
    std::optional<model::DisplayConfigObject> next =
        _selectedPreset.empty() ? settings->GetConfig(0) : settings->NextConfig(_selectedPreset);
    if (next) ApplyPreset(next->presetId);
}

void DisplayConfig::SetAspect(float aspect) {
    targetAspect = aspect;
    DisplayConfiguration configuration = GetConfiguration();
    configuration.aspect = targetAspect;
    ApplyConfiguration(configuration);
    OnConfigurationChanged(configuration);
}

void DisplayConfig::SetAspect(const std::string& name) {
    for (const auto& [each, aspect] : AspectDict) {
        if (each == name) return SetAspect(aspect);
    }
    SetAspect(16.f / 9);
}

void DisplayConfig::NextAspect() {
    for (size_t i = 0; i < AspectDict.size(); ++i) {
        // Compared with a tolerance, as the aspect may have been through a conversion. "Poster",
        // the last, leads back to "HDland" by (4 + 1) % 5 = 0, and an aspect outside the list,
        // such as 1.5, starts at the first.
        if (std::abs(AspectDict[i].second - targetAspect) < 0.01f) {
            return SetAspect(AspectDict[(i + 1) % AspectDict.size()].second);
        }
    }
    SetAspect(AspectDict.front().second);
}

}  // namespace atrium::display
