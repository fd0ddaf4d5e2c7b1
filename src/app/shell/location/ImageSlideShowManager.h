#pragma once

#include "platform/base/Event.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"

namespace atrium::shell {

/// Shows one of a fixed list of pictures on a screen.
class ImageSlideShowManager : public scene::Component {
public:
    bool looped = false;
    /// A missing one shows grey.
    std::vector<std::shared_ptr<graphics::Texture>> tutorialScreens;
    Ref<graphics::Renderer> screenRenderer;
    int CurrentScreenIndex = 0;
    /// For screens that animate between their pictures; this one changes them at once and raises none of them.
    Event<int> OnSlideActivated;
    Event<> OnTransitionFinished, OnTransitionStarted;
    Event<float> OnTransitionProgress, OnContentFadeProgress;
    Event<> OnContentHide, OnContentShow;

    /// The picture is set under both names, for either kind of shader.
    static constexpr std::string_view MainTexKey = "_MainTex", BaseMapKey = "_BaseMap";

    /// The pictures are fixed: this changes nothing.
    virtual void SetSlideShowTextures(const std::vector<std::shared_ptr<graphics::Texture>>&) {}
    void Next();
    void Previous();
    void First() { _goTo(0); }
    void Last() { _goTo(LastIndex()); }
    /// Leaves `CurrentScreenIndex` as it is.
    virtual void SetScreen(int index);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(looped, tutorialScreens, screenRenderer); }

protected:
    void OnCreate() override { First(); }
    int LastIndex() const { return int(tutorialScreens.size()) - 1; }

private:
    void _goTo(int index);
};

}  // namespace atrium::shell
