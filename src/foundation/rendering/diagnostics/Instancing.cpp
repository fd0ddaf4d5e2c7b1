/*
 * Helps to find out which renderers can be drawn as instances, through an on-screen count and
 * reports in the log. The overlay recounts the scene on each update while it is shown. The colour
 * test spawns a row of objects to look at in a frame debugger, and the other two components report
 * on the renderer of their own node. All share one test for materials, based on the render queue,
 * and those that read property blocks merge the renderer's block with that of its first slot.
 */
#include "foundation/rendering/diagnostics/Instancing.h"

#include "foundation/core/materials/URPMaterialRuntimeConverter.h"
#include "platform/base/Random.h"
#include "platform/base/Text.h"
#include "platform/canvas/Build.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Scenes.h"
#include "platform/xr/Input.h"

namespace atrium::rendering {

using namespace graphics;

namespace {

// The distance between neighbours; ten objects span 0.45 from first to last.
constexpr float kTestSpacing = 0.05f;

/// Transparent things are drawn one by one, from back to front.
bool CanBeInstanced(const Material& material) {
    return material.Queue() <= queue::kLastOpaque;
}

// Covers numbers, colours and textures. A vector, a matrix, a list or a null texture gives an
// empty text.
std::string Describe(const PropertyValue& value) {
    if (const auto* number = std::get_if<float>(&value)) return FormatNumber(*number, {});
    if (const auto* color = std::get_if<Color>(&value)) return "#" + color->ToHexRgba();
    const auto* texture = std::get_if<std::shared_ptr<Texture>>(&value);
    return texture && *texture ? (*texture)->name : "";
}

/// What the renderer's block gives its first material: the whole renderer's values, and the slot's own over them.
PropertyBlock BlockOfFirstMaterial(const Renderer& renderer) {
    PropertyBlock block = renderer.GetPropertyBlock();
    // The slot's entries are set last, so they replace those of the same name from the whole
    // renderer. Turning the order round would report the wrong value.
    for (const PropertyBlock::Entry& entry : renderer.GetPropertyBlock(0).Entries()) block.Set(entry.name, entry.value);
    return block;
}

const char* TypeOf(const PropertyValue& value) {
    // The names are picked by the variant's index, so they must stay in the order of
    // PropertyValue's alternatives, with one name for each.
    constexpr const char* kNames[] = {"Float", "Color", "Vector", "Matrix", "Texture", "Floats", "Vectors"};
    return kNames[value.index()];
}

}  // namespace

void InstancingDebugger::OnStart() {
    _overlay = scene::Node::Create("Instancing Overlay");
    scene::Node& screen = canvas::AddScreenCanvas(*_overlay, "Screen").GetNode();
    scene::Node& card = canvas::AddCard(screen, "Card", canvas::Place::TopLeft(10, 10, {400, 500})).GetNode();
    _text = canvas::AddText(card, "Text", "", canvas::Place::Fill(14), {.verticalAlign = VerticalAlign::Top});
}

void InstancingDebugger::OnUpdate() {
    // The exclusive or flips the flag only in a frame in which the key went down; otherwise it
    // stays as it is.
    showDebugInfo ^= xr::Input::Current().WasPressed(toggleKey);
    _overlay->SetActive(showDebugInfo);
    // While hidden, the search through all renderers below is skipped.
    if (!showDebugInfo) return;

    int instanced = 0, others = 0;
    for (const Ref<Renderer>& renderer : scene::FindAll<Renderer>()) {
        // It is renderers that are counted, so two sharing a material count twice. A skinned mesh
        // goes to the others whatever its material, and a renderer without a material goes to
        // neither.
        if (auto material = renderer->SharedMaterial())
            ++(CanBeInstanced(*material) && !renderer.As<SkinnedMeshRenderer>() ? instanced : others);
    }
    _text->text = fmt::format(
        "=== GPU Instancing Debug ===\nRender Pipeline: Forward\nSRP Batcher: {}\nInstanced Materials: {}\n"
        "Non-Instanced Materials: {}",
        core::URPUtil::IsSrpBatcherEnabled() ? "Enabled" : "Disabled", instanced, others);
    if (others > 0)
        _text->text +=
            fmt::format("\n<color=#{}>⚠ Some materials don't have instancing enabled!</color>", kYellow.ToHexRgb());
}

void InstancingDebugger::OnDestroy() {
    // The overlay is made in OnStart, so there is none if the component goes before it has
    // started.
    if (_overlay) _overlay->Destroy();
}

void InstancingColorTest::RunTest() {
    // Removes the row of the last run first, so that repeated runs do not pile up objects in the
    // same places. This happens even when there is no material to test.
    CleanupTest();
    if (!testMaterial) return;
    Log::Info("=== INSTANCING TEST ===");
    Log::Info("Material: {}", testMaterial->name);
    Log::Info("GPU Instancing Enabled: {}", FormatBool(CanBeInstanced(*testMaterial)));
    Log::Info("Using Same Color: {}", FormatBool(useSameColor));
    Log::Info("Using Property Blocks: {}", FormatBool(usePropertyBlocks));
    for (int index = 0; index < objectCount; ++index) {
        scene::Node& object =
            GetNode().AddChild(fmt::format("TestObject_{}", index), kRight * (float(index) * kTestSpacing));
        MeshRenderer& renderer = AddMesh(object, testMesh, testMaterial);
        spawnedObjects.push_back(object);
        // Without blocks the objects differ in nothing but their place, and no line is logged for
        // each.
        if (!usePropertyBlocks) continue;
        // Only the hue is random; the fixed saturation and brightness keep the colours vivid and
        // easy to tell apart.
        Color color = useSameColor ? sameColor : Color::FromHsv(Random::Current().Unit(), 0.7f, 0.9f);
        renderer.SetPropertyBlock({{"_ColorVariant", color}, {"_MapAlbedo", Texture::Grey()}});
        Log::Info("Object {}: Color = {}, Has PropertyBlock = {}", index, Describe(color), FormatBool(true));
    }
    Log::Info("Check Frame Debugger now!");
    Log::Info("Look for: Draw Mesh (instanced) vs Draw Mesh");
}

void InstancingColorTest::CleanupTest() {
    // The list is emptied before the first object is destroyed, so the member never holds
    // half-removed entries. An object that something else has destroyed already is passed over.
    for (const Ref<scene::Node>& object : std::exchange(spawnedObjects, {})) {
        if (object) object->DestroyNow();
    }
}

void InstancingColorTest::CheckShaderProperties() const {
    if (!testMaterial) return;
    Log::Info("=== SHADER ANALYSIS: {} ===", testMaterial->GetShader().name);
    for (const PropertyBlock::Entry& property : testMaterial->GetShader().properties.Entries()) {
        // The names and types come from the shader's own list, while the last column asks whether
        // the material has the property.
        Log::Info("Property: {} | Type: {} | Exists: {}", property.name, TypeOf(property.value),
                  FormatBool(testMaterial->Has(property.name)));
        if (property.name != "_ColorVariant") continue;
        Log::Info("  ✓ Found _ColorVariant!");
        Log::Info("  Current Value: {}", Describe(testMaterial->GetColor(property.name)));
    }
}

void QuickInstancingTest::CheckInstancing() const {
    Ref<Renderer> renderer = Get<Renderer>();
    if (!renderer || !renderer->SharedMaterial()) return;
    Log::Info("Checking: {}", GetNode().name);
    Log::Info("Material: {}", renderer->SharedMaterial()->name);
    Log::Info("GPU Instancing Enabled: {}", FormatBool(CanBeInstanced(*renderer->SharedMaterial())));
    // The merged block is used, so a value counts as present whether it was set for the whole
    // renderer or for its first slot.
    const PropertyBlock block = BlockOfFirstMaterial(*renderer);
    for (const char* name :
         {"_IntensitySmoothness", "_LayerCustom", "_ColorVariant", "_VariantTextureOnOff", "_MapAlbedo", "_MapMasks"}) {
        Log::Info("  {}: {}", name, block.Has(name) ? "✓ In PropertyBlock" : "✗ In Material (BREAKS INSTANCING!)");
    }
}

void ShaderPropertyInspector::OnStart() {
    _renderer = Get<Renderer>();
    // Kept from the start on: a material assigned later is not picked up by Inspect, which does
    // nothing before this has run.
    _material = _renderer ? _renderer->SharedMaterial() : nullptr;
    _propertyBlock = {};
}

void ShaderPropertyInspector::Inspect() {
    if (!_renderer || !_material) return;
    // Read afresh at each call, since block values may have changed since the last one.
    _propertyBlock = BlockOfFirstMaterial(*_renderer);
    Log::Info("=== {} - Shader Properties ===", GetNode().name);
    Log::Info("Material: {} | Instancing: {}", _material->name, FormatBool(CanBeInstanced(*_material)));
    for (const PropertyBlock::Entry& property : _material->GetShader().properties.Entries()) {
        // A block can stand in for the material's colours, numbers and pictures only.
        const bool blockable = std::holds_alternative<float>(property.value) ||
                               std::holds_alternative<Color>(property.value) ||
                               std::holds_alternative<std::shared_ptr<Texture>>(property.value);
        // A block entry of another type, such as a vector, is not reported as the source; the
        // property then counts as the material's.
        if (const PropertyValue* own = _propertyBlock.Find(property.name); own && blockable) {
            Log::Info("  📦 {} = {} (PropertyBlock)", property.name, Describe(*own));
        } else if (showAllProperties) {
            const PropertyValue* value = _material->Find(property.name);
            // Where the material sets no value of its own, the shader's default is shown.
            Log::Info("  🎨 {} = {} (Material)", property.name, Describe(value ? *value : property.value));
        }
    }
}

}  // namespace atrium::rendering
