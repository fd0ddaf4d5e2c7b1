#pragma once

#include "platform/graphics/Renderer.h"
#include "platform/xr/Key.h"

namespace atrium::graphics {
class TextRenderer;
}

// Aids for finding out why objects are not drawn together.
namespace atrium::rendering {

/// Counts on the screen the renderers that can be instanced and those that cannot.
class InstancingDebugger : public scene::Component {
public:
    bool showDebugInfo = true;
    xr::Key toggleKey = xr::Key::F1;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(showDebugInfo, toggleKey); }

private:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    Ref<scene::Node> _overlay;
    Ref<graphics::TextRenderer> _text;
};

/// Lines up copies of a mesh, each with values of its own, and reports to the log.
class InstancingColorTest : public scene::Component {
public:
    std::shared_ptr<graphics::Material> testMaterial;
    std::shared_ptr<graphics::Mesh> testMesh;
    int objectCount = 10;
    bool useSameColor = true, usePropertyBlocks = true;
    Color sameColor = kWhite;
    std::vector<Ref<scene::Node>> spawnedObjects;

    void RunTest();
    void CleanupTest();
    void CheckShaderProperties() const;

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(testMaterial, testMesh, objectCount, useSameColor, usePropertyBlocks, sameColor);
    }
};

/// Logs which of the values that differ between avatars its renderer keeps in its block.
class QuickInstancingTest : public scene::Component {
public:
    void CheckInstancing() const;
};

/// Logs each of its renderer's shader values, and where it comes from.
class ShaderPropertyInspector : public scene::Component {
public:
    bool showAllProperties = true;

    /// What the editor does when the node is picked out: the renderer and material of the start, the block of now.
    void Inspect();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(showAllProperties); }

private:
    void OnStart() override;

    Ref<graphics::Renderer> _renderer;
    std::shared_ptr<graphics::Material> _material;
    graphics::PropertyBlock _propertyBlock;
};

}  // namespace atrium::rendering
