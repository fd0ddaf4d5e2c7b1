#pragma once

#include <map>
#include <optional>

#include "foundation/model/content/BillboardSet.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/rendering/frames/IResizeFrame.h"
#include "platform/base/DateTime.h"
#include "platform/relay/Stream.h"
#include "platform/scene/Template.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/tooling/save/SaveItems.h"

namespace atrium::graphics {
class Renderer;
class TextRenderer;
class Texture;
}  // namespace atrium::graphics
namespace atrium::interaction {
class Button;
class Toggle;
}  // namespace atrium::interaction
namespace atrium::media {
class ISlideshowControl;
}
namespace atrium::widgets {
class MenuViewItem;
}

namespace atrium::content {

/// A poster stand with a slide show of announcements from the back end: the first set meant for its id, without the
/// slides that are off, not yet due or over. Whoever pages last owns its view and tells the others the page.
class BillboardManager : public room::RoomBehaviour, public relay::IObserved, public tooling::ISaveItem {
public:
    static constexpr const char* kTemplate = "TOOL_Billboard";
    static constexpr float kPageButtonStep = 0.05f, kImageMaxWidth = 2048;
    /// How far past its start or its end a slide is still kept.
    static constexpr double kGraceHours = 2;
    static constexpr int kEmptyIdHash = 371857150;

    std::string billboardId;
    Ref<scene::Node> uiContainer, contentContainer;
    Ref<interaction::Button> nextButton, previousButton, browserButton;
    Ref<widgets::MenuViewItem> nextMenuItem, previousMenuItem;
    Ref<graphics::TextRenderer> titleText, descriptionText, dateText;
    bool autoPlay = true;
    float pageDelay = 15;
    Ref<scene::Node> paginationRoot, paginationContainer, setSelectionContainer;
    scene::Template paginationButtonPrefab;
    Ref<graphics::Renderer> shadow;
    float width = 0.594f, height = 0.841f;

    /// The same on every client: the id's UTF-16 code units in two interleaved running hashes.
    static int32_t Hash(std::string_view id);
    /// The first set for the id, directly or among its targets, that has slides.
    static const model::BillboardSet* FindSet(const std::vector<model::BillboardSet>& sets, const std::string& id);
    /// Without the slides that are off, due more than two hours from `now`, or over more than two hours before it.
    static std::vector<model::BillboardItem> FilterItems(const std::vector<model::BillboardItem>& items, DateTime now);
    /// Whether a slide's link may go to the browser: web addresses only.
    static bool IsWebAddress(const std::string& url);

    void SetId(const std::string& id, int page);
    void SetSize(float width, float height);
    void ToggleShadow(bool state);
    void Next();
    void Previous();
    void ToggleAutoplay(bool state);
    void SetAspectRatio(float ratio);

    /// A billboard that a location places keeps its set in the room's tool configuration under this name; it takes
    /// the saved one now.
    void KeepWithTheRoom(const std::string& recordId);

    Value::Array GetSaveState() const override;
    void SetSaveState(const Value::Array& saveStateData) override;

    void OnSlideActivated(int index);
    void OnContentFadeProgress(float fade);
    void OnTransitionProgress(float blend);

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;

    /// The set shown, with its kept slides; none while there is none.
    const std::optional<model::BillboardSet>& Shown() const { return _data; }
    int CurrentPage() const { return _currentScreenIndex; }
    int32_t IdHash() const { return _billboardIdHash; }
    bool IsAutoPagePending() const { return IsCallPending("Next"); }

    void ListFields(Fields& fields) override;

private:
    friend class BillboardSelection;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void _takeView();
    void _onToolConfig(model::ToolConfig& config);
    void _schedulePage();
    void _load();
    Task<> _loadSet();
    Task<> _loadImages();
    Task<> _switchToHash(int32_t hash, int page);
    void _buildPageButtons();
    void _clearPageButtons();
    void _updateTexts();
    void _updateBrowserButton();
    void _openLink();
    /// The slide show below the billboard, when there is one.
    media::ISlideshowControl* _slideshow() const;

    int32_t _billboardIdHash = kEmptyIdHash;
    std::vector<Ref<rendering::IResizeFrame>> _resizeFrames;
    std::optional<model::BillboardSet> _data;
    std::vector<std::shared_ptr<graphics::Texture>> _pictures;
    std::vector<float> _aspectRatios;
    std::vector<Ref<interaction::Button>> _pageButtons;
    int _currentScreenIndex = 0;
    std::string _recordId;
    /// Counts the loads, so that only the newest one shows its set.
    int _loads = 0;
};

/// The billboard's picture: a quad that keeps its height and takes the width of the slide's proportions, as far as
/// the poster is wide.
class BillboardPictureFrame : public scene::Component, public rendering::IResizeFrame {
public:
    Vec2 size{0.54f, 0.4f};
    float maxWidth = 0.56f;

    void SetSize(float width, float height) override;
    float GetAspectRatio() const override { return _ratio; }
    void SetAspectRatio(float ratio) override;
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(size, maxWidth); }

private:
    float _ratio = 0;
};

/// Asks the back end for the sets meant for the logged-in workspace: global, team and workspace ones.
Task<std::vector<model::BillboardSet>> RequestBillboardSets();

/// The billboard's selection panel: the sets of the chosen sources, one button each; pressing one shows that set on
/// the billboard for everybody.
class BillboardSelection : public scene::Component {
public:
    static constexpr float kButtonStep = 0.025f;

    /// For global, team and workspace sets, in this order.
    std::vector<Ref<interaction::Toggle>> sourceSelections;
    scene::Template idSelectionPrefab;
    Ref<scene::Node> selectionContainer;

    const std::map<std::string, Ref<interaction::Button>>& Buttons() const { return _selectionButtonDict; }
    /// Rebuilds the list from the back end's sets.
    void Rebuild();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { _clear(); }

    Task<> _rebuild();
    void _mark();
    void _clear();
    bool _isShown(model::BillboardSource source) const;

    Ref<BillboardManager> _billboardManager;
    std::map<std::string, Ref<interaction::Button>> _selectionButtonDict;
    int _builds = 0;
};

/// The billboard's template: a framed poster of 0.594 by 0.841 m with its texts, page buttons and link, and its
/// selection panel at the side.
void BuildBillboard(scene::Node& root);
/// Takes the settings of its placeholder: the id, the size, the shadow and a seated user's height.
void ConfigureBillboard(scene::Node& billboard, const std::string& id, Vec2 size, bool shadow, int viewId);

}  // namespace atrium::content
