#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"

namespace atrium::graphics {

/// A named set of post-processing settings that volumes share.
struct PostProcessProfile {
    std::string name;
};

/// The post-processing of the place that it stands in. This renderer draws no post effects of its own, so a
/// volume carries its profile and its switch for the components that tune a location, and changes no picture.
class PostProcessVolume : public scene::Component {
public:
    std::shared_ptr<PostProcessProfile> profile;
    /// How much of the profile applies, from 0 to 1.
    float weight = 1;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(weight); }
};

}  // namespace atrium::graphics
