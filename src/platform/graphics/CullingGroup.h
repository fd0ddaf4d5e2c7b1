#pragma once

#include "platform/graphics/Camera.h"

namespace atrium::graphics {

/// Tells which of many spheres a camera sees, and how far off they are. It looks before each frame is drawn.
class CullingGroup : public Object {
public:
    struct Sphere {
        Vec3 center;
        float radius = 0;
    };
    struct State {
        bool isVisible = false;
        /// The number of `distances` that the sphere's surface lies beyond. Past the last, it is not visible.
        int band = 0;
        bool operator==(const State&) const = default;
    };
    struct Change {
        int index = 0;
        State previous, current;
    };

    CullingGroup();

    Ref<Camera> camera;
    /// Distances are measured from here; without it, from the camera.
    Ref<scene::Node> reference;
    /// Rising.
    std::vector<float> distances;
    std::vector<Sphere> spheres;
    bool enabled = true;
    /// Also raised for a sphere's first state.
    Event<const Change&> OnChanged;

    State StateOf(int index) const;
    /// The last sphere takes its place.
    void RemoveSwapBack(int index);
    void Update();

private:
    std::vector<std::optional<State>> _states;
};

}  // namespace atrium::graphics
