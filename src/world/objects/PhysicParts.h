#pragma once

#include "world/objects/physics/PhysicCompanions.h"
#include "world/objects/presets/PhysicPreset.h"

namespace atrium::objects {

/// A preset as physics objects read it.
PhysicPresetSettings ToSettings(const PhysicPreset& preset);
/// Adds to `top` what the preset's extra settings ask for, each only when it is not there yet.
void AddAdditionalComponents(scene::Node& top, const PhysicPresetSettings::Additional& settings);
/// Fills the hooks of physics objects with the presets, handlers, filters and helpers of this module.
void InstallPhysicCompanions();

}  // namespace atrium::objects
