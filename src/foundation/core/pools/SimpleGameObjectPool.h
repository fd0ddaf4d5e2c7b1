#pragma once

#include "foundation/core/pools/SimpleObjectPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace atrium::core {

/// Inactive copies of one template.
class SimpleGameObjectPool : public scene::Component, public StackPool<Ref<scene::Node>> {
public:
    scene::Template source;
    /// The number of copies made at the start.
    int capacity = 0;
    int extendBy = 1;

    /// The caller parents, places and activates it.
    scene::Node& Get() { return *_pop(extendBy); }
    void Release(scene::Node& node) {
        if (_push(node)) node.SetActive(false);
    }

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(source, capacity, extendBy); }

private:
    void OnStart() override { _extend(capacity); }

    Ref<scene::Node> _create() override {
        scene::Node& copy = scene::Instantiate(source);
        copy.SetActive(false);
        return copy;
    }
};

}  // namespace atrium::core
