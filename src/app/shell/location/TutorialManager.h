#pragma once

#include "app/shell/location/ImageSlideShowManager.h"
#include "platform/graphics/TextRenderer.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::shell {

/// A slide show with two buttons, which grey out at the ends of the list.
class TutorialManager : public ImageSlideShowManager {
public:
    Ref<interaction::ButtonBase> nextButton, previousButton;
    /// Optional: what `captionText` says under each picture.
    std::vector<std::string> captions;
    Ref<graphics::TextRenderer> captionText;

    void SetScreen(int index) override;
    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnLateUpdate() override;
};

/// "Tutorial": a board on two legs that teaches the controls. It stands at `position`, and at a yaw of 0 faces -z.
TutorialManager& AddTutorialBoard(scene::Node& parent, Vec3 position, float yaw);

}  // namespace atrium::shell
