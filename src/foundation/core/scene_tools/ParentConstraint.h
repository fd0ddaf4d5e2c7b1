#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Makes other nodes its children when it starts, where they stand.
class ParentConstraint : public scene::Component {
public:
    std::vector<Ref<scene::Node>> childs;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(childs); }

private:
    void OnStart() override {
        for (const Ref<scene::Node>& child : childs) {
            if (child) child->SetParent(GetNode());
        }
    }
};

}  // namespace atrium::core
