#pragma once

#include <vector>

#include "platform/base/Ref.h"

namespace atrium::graphics {

class Camera;
class Light;
class LodGroup;
class ReflectionProbe;
class Renderer;

/// The components of an app that take part in a picture.
class Roster : public Object {
public:
    /// Exactly the enabled ones, in no order.
    std::vector<Renderer*> renderers;
    // In the order they were last enabled; some may be disabled or gone.
    std::vector<Ref<Camera>> cameras;
    std::vector<Ref<Light>> lights;
    std::vector<Ref<ReflectionProbe>> reflectionProbes;
    std::vector<Ref<LodGroup>> lodGroups;

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);

    template <class T>
    static void Enlist(std::vector<Ref<T>>& list, T& component) {
        std::erase_if(list, [&](const Ref<T>& each) { return !each || each == &component; });
        list.emplace_back(component);
    }
    template <class T>
    static bool IsOn(const Ref<T>& component) {
        return component && component->IsActiveAndEnabled();
    }

private:
    uint32_t _nextSerial = 0;
};

}  // namespace atrium::graphics
