#pragma once

#include "platform/base/Task.h"
#include "platform/graphics/theme/Theme.h"
#include "platform/physics/Listeners.h"

namespace atrium::scenes {

// What exhibits are put together from. An exhibit's builder gets a node on the floor, with `kExhibitWidth` to itself;
// visitors come from -z.

inline constexpr float kExhibitWidth = 2.4f;
inline constexpr Vec2 kExhibitButtonSize{0.19f, 0.06f};

/// Says where a fingertip touches its trigger.
class TouchSpot : public scene::Component, public physics::ITriggerListener {
public:
    Event<Vec3> OnTouched;
    /// Optional: greyed out while this is disabled.
    Ref<graphics::Renderer> cap;

    void OnTriggerEnter(physics::Collider& other) override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    Color _color;
    double _enabledAt = 0;
};

/// A card on two legs, with a heading. Its middle, at chest height, is the origin of the node that is returned.
scene::Node& AddExhibitPanel(scene::Node& stand, const std::string& heading, Vec2 size, float x = 0);

TouchSpot& AddExhibitButton(scene::Node& panel, const std::string& label, const std::string& icon, Vec2 position,
                            Color color = graphics::theme::kControl, Vec2 size = kExhibitButtonSize);

/// Text that fills a box from its upper left.
graphics::TextRenderer& AddExhibitText(scene::Node& panel, std::string name, std::string text, Vec2 box, Vec2 position,
                                       float size = 0.026f);

/// A picture of the storage, such as a screen's poster; grey when it cannot be had, which is logged.
Task<std::shared_ptr<graphics::Texture>> LoadStoragePicture(std::string path);

}  // namespace atrium::scenes
