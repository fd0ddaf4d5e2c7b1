/*
 * Ties component types, and one shader, to the text names that the scene code is given for them.
 * The names are strings of their own, so renaming a class here leaves its registered name as it
 * was.
 */
#include "platform/graphics/Register.h"

#include "platform/graphics/Lighting.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/LodGroup.h"
#include "platform/graphics/PostProcessVolume.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/TextRenderer.h"
#include "platform/scene/Resources.h"

namespace atrium::graphics {

void Register() {
    scene::RegisterComponent<Camera>("Camera");
    scene::RegisterComponent<Light>("Light");
    scene::RegisterComponent<LineRenderer>("LineRenderer");
    scene::RegisterComponent<LodGroup>("LodGroup");
    scene::RegisterComponent<MeshRenderer>("MeshRenderer");
    scene::RegisterComponent<PostProcessVolume>("PostProcessVolume");
    scene::RegisterComponent<ReflectionProbe>("ReflectionProbe");
    scene::RegisterComponent<SceneLighting>("SceneLighting");
    scene::RegisterComponent<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    scene::RegisterComponent<TextRenderer>("TextRenderer");
    // The shader goes in as a function, so `FindShader` runs when that function is called, not
    // while this argument is built.
    scene::RegisterResource<const Shader>("Shaders/VideoClampBlit", [] { return FindShader(shader::kVideoClampBlit); });
}

}  // namespace atrium::graphics
