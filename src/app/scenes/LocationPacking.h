#pragma once

#include "platform/base/Bytes.h"
#include "platform/scene/Template.h"

namespace atrium::bundles {
class Packer;
}

namespace atrium::scenes {

/// A location's bundle: the interior, made solid, under daylight and with all that the app expects of a location.
/// People arrive at the origin.
Bytes PackLocation(const std::string& name, const scene::Builder& interior,
                   const bundles::Packer* dependency = nullptr);

}  // namespace atrium::scenes
