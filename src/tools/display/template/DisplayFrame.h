#pragma once

#include "platform/scene/Component.h"
#include "tools/display/config/DisplayConfig.h"
#include "tools/display/players/WebPlayer.h"

namespace atrium::media {
class WebDisplay;
}

namespace atrium::display {

/// The thin frame around a screen and the soft shadow that it casts on the wall behind it, both fitted to the
/// screen's size.
class DisplayFrame final : public scene::Component, public IResizableFrame {
public:
    static constexpr float kBorder = 0.025f;
    static constexpr float kShadowMargin = 0.08f;

    /// Top, bottom, left, right.
    std::vector<Ref<scene::Node>> bars;
    Ref<scene::Node> shadow;

    void SetSize(Vec2 size) override;
    void SetOffset(Vec3 offset) override;
    void SetShadowEnabled(bool enabled) override;
    void Toggle(bool shown) override;
    bool IsShown() const override { return _shown; }

    void ListFields(Fields& fields) override;

private:
    void _place();

    Vec2 _size{1, 1};
    Vec3 _offset{0};
    bool _shown = true;
    bool _shadowEnabled = true;
};

/// Hands a screen's web face to its web player, and keeps the page's size with the screen's.
class WebDisplayLink final : public scene::Component, public IWebDisplay {
public:
    Ref<media::WebDisplay> webDisplay;
    Ref<DisplayConfig> displayConfig;

    void Init(std::shared_ptr<model::MediaNode> media) override;
    void Show() override;
    void Hide() override;
    void SetUrl(const std::string& url) override;
    std::string GetUrl() const override;
    void SetUrlRemote(const std::string& url) override;
    void SetSynced(bool synced) override;
    void ToggleSynced() override;
    void GoBack() override;
    void Cancel() override;
    void SetRenderingEnabled(bool enabled) override;

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void _onSizeChange(Vec2 size, float aspect);
};

}  // namespace atrium::display
