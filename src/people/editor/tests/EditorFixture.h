#pragma once

#include <gtest/gtest.h>

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/ui/ErrorHandler.h"
#include "platform/scene/Scenes.h"
#include "tests/harness/Simulation.h"

namespace atrium::editor::test {

using namespace atrium::test;

/// One app with the editor's scene loaded alone, against the real back end with the demo site.
class EditorScene : public testing::Test {
protected:
    Client& Open(ClientOptions options = {}) {
        options.scene = "AvatarEditor";
        app = &sim.Launch("device", std::move(options));
        app->Use();
        sim.RunUntil([] { return bool(AppHandler::Instance()); }, 10s);
        return *app;
    }
    /// The weight of a shape on the mirror avatar's head.
    float FaceWeight(const std::string& name) const {
        const auto& mesh = BlendshapeHandler::Instance()->avatarSkinnedMeshRenderer;
        return mesh->BlendShapeWeight(mesh->mesh->FindBlendShape(name));
    }

    Simulation sim;
    Client* app = nullptr;
};

}  // namespace atrium::editor::test
