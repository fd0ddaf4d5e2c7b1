#pragma once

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
