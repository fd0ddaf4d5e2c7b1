#include "platform/graphics/gl/Painter.h"

#include <algorithm>

#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/text/Fonts.h"

namespace atrium::graphics::gl {
namespace {

constexpr GLenum kBlendFactors[] = {GL_ZERO,
                                    GL_ONE,
                                    GL_DST_COLOR,
                                    GL_SRC_COLOR,
                                    GL_ONE_MINUS_DST_COLOR,
                                    GL_SRC_ALPHA,
                                    GL_ONE_MINUS_SRC_COLOR,
                                    GL_DST_ALPHA,
                                    GL_ONE_MINUS_DST_ALPHA,
                                    GL_SRC_ALPHA_SATURATE,
                                    GL_ONE_MINUS_SRC_ALPHA};
constexpr GLenum kDepthTests[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

template <size_t N>
GLenum Pick(const GLenum (&choices)[N], int index) {
    return choices[std::clamp(index, 0, int(N) - 1)];
}

void Switch(GLenum capability, bool on) {
    on ? glEnable(capability) : glDisable(capability);
}

/// Returns whether the material blends.
bool SetState(const Material& material) {
    GLenum source = Pick(kBlendFactors, material.GetInt("_SrcBlend")),
           destination = Pick(kBlendFactors, material.GetInt("_DstBlend"));
    bool writesDepth = material.GetInt("_ZWrite") != 0;
    bool blends = source != GL_ONE || destination != GL_ZERO;
    if (!blends && material.GetInt("_Surface") == 1) {
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        blends = true;
        writesDepth = false;
    }
    Switch(GL_BLEND, blends);
    glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(writesDepth);
    glDepthFunc(Pick(kDepthTests, material.GetInt("_ZTest")));
    int cull = material.GetInt("_Cull");
    Switch(GL_CULL_FACE, cull != int(Cull::Off));
    glCullFace(cull == int(Cull::Front) ? GL_FRONT : GL_BACK);
    return blends;
}

std::array<Vec4, 3> RowsOf(const Mat4& matrix) {
    Mat4 rows = glm::transpose(matrix);
    return {rows[0], rows[1], rows[2]};
}

ValueSources SourcesOf(const DrawItem& item) {
    return {&item.renderer->GetPropertyBlock(item.slot), &item.renderer->GetPropertyBlock(), item.material,
            &ShaderGlobals()};
}

Vec4 TintOf(const ValueSources& sources) {
    const PropertyValue* value = FindValue(sources, PropertyBlock::KeyOf(kMainColor));
    if (auto* vector = std::get_if<Vec4>(value)) return *vector;
    auto* color = std::get_if<Color>(value);
    return color ? color->ToLinear().ToVector() : Vec4(1);
}

bool HasTexture(const ValueSources& sources, std::string_view name) {
    auto* texture = std::get_if<std::shared_ptr<Texture>>(FindValue(sources, PropertyBlock::KeyOf(name)));
    return texture && *texture;
}

const Texture* LightmapOf(const Renderer& renderer) {
    const auto& lightmaps = Lighting::Current().lightmaps;
    return size_t(renderer.lightmapIndex) < lightmaps.size() ? lightmaps[renderer.lightmapIndex].get() : nullptr;
}

}  // namespace

void Painter::Begin(const FrameValues& frame, uint32_t features) {
    _viewFeatures = features;
    _ambient = Lighting::Current().Ambient();
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _frameBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof frame, &frame, GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // What a mesh without normals or colours reads.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib4f(2, 1, 1, 1, 1);
}

void Painter::Draw(std::span<const DrawItem* const> items) {
    if (items.empty()) return;
    _instances.clear();
    for (const DrawItem* item : items) {
        Rect clip = item->renderer->clipRect.value_or(Rect());
        _instances.push_back({RowsOf(item->toWorld),
                              TintOf(SourcesOf(*item)) * Vec4(1, 1, 1, item->renderer->alpha),
                              {clip.Min(), clip.Max()}});
    }
    _uploadInstances();
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        for (end = first + 1; end < items.size() && items[first]->CanBeDrawnWith(*items[end]);) ++end;
        _drawBatch(*items[first], first, end - first);
    }
}

void Painter::Cover(const Material& material, DepthTest test, const PropertyBlock* values) {
    static const auto quad = shapes::Quad({2, 2});
    ValueSources sources{values, &material, &ShaderGlobals()};
    _instances.assign(1, {RowsOf(Mat4(1)), TintOf(sources)});
    _uploadInstances();
    SetState(material);
    glDepthMask(GL_FALSE);
    glDepthFunc(kDepthTests[int(test)]);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    Program::For(material, kFullScreen | (HasTexture(sources, kMainTexture) ? kMainMap : 0u)).Use(sources);
    _submit(*quad, 0, 0, 1);
}

void Painter::_drawBatch(const DrawItem& item, size_t firstInstance, size_t count) {
    ValueSources sources = SourcesOf(item);
    uint32_t features = _featuresOf(item, sources);
    const Material* material = item.material;
    if (!SetState(*material)) features |= kOpaque;
    if (features & kDepthOnly) {
        glDisable(GL_CULL_FACE);
        if (!(features & kCutout) && material->GetShader().vertex.empty()) {
            material = &_plain;
            features &= kDepthOnly | kSkinned | kClipped;
        }
    }
    glFrontFace(item.isMirrored ? GL_CCW : GL_CW);
    const Program& program = Program::For(*material, features);
    program.Use(sources);
    if (program.readsGlyphs) BindTexture(*fonts::Atlas(), kGlyphUnit);
    if (features & kSkinned) _setBones(item.bones);
    _setLight(program, item, features);
    _submit(*item.mesh, item.subMesh, firstInstance, count, item.subMeshCount);
}

uint32_t Painter::_featuresOf(const DrawItem& item, const ValueSources& sources) const {
    const Shader& shader = item.material->GetShader();
    uint32_t features = _viewFeatures & kDepthOnly;
    if (!item.bones.empty()) features |= kSkinned;
    if (item.renderer->clipRect) features |= kClipped;
    if (shader.queue == queue::kCutout || item.material->HasKeyword("_ALPHATEST_ON")) features |= kCutout;
    if (HasTexture(sources, kMainTexture)) features |= kMainMap;
    if (features & kDepthOnly) return features;

    if (LightmapOf(*item.renderer)) features |= kLightmap;
    if (!shader.isLit) return features;
    features |= item.renderer->receivesShadows ? _viewFeatures : _viewFeatures & ~kShadowed;
    if (HasTexture(sources, "_BumpMap")) features |= kNormalMap;
    if (HasTexture(sources, "_MetallicRoughnessMap") || HasTexture(sources, "_EmissionMap")) features |= kDetailMaps;
    return features;
}

void Painter::_setLight(const Program& program, const DrawItem& item, uint32_t features) const {
    if (program.ambient >= 0) {
        const Lighting& lighting = Lighting::Current();
        bool usesProbes = item.renderer->usesLightProbes && !lighting.lightProbes.empty();
        const Ref<scene::Node>& anchor = item.renderer->probeAnchor;
        SphericalHarmonics light = usesProbes ? lighting.ProbeAt(anchor ? anchor->Position() : item.center) : _ambient;
        glUniform3fv(program.ambient, GLsizei(light.coefficients.size()), &light.coefficients[0].x);
    }
    if (features & kLightmap) {
        BindTexture(*LightmapOf(*item.renderer), kLightmapUnit);
        glUniform4fv(program.lightmapTiling, 1, &item.renderer->lightmapScaleOffset.x);
    }
}

void Painter::_setBones(std::span<const Mat4> bones) {
    std::array<std::array<Vec4, 3>, SkinnedMeshRenderer::kMaxBones> rows;
    std::ranges::transform(bones, rows.begin(), RowsOf);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, _boneBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof rows, rows.data(), GL_STREAM_DRAW);
}

void Painter::_uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_instances.size() * sizeof(Instance)), _instances.data(), GL_STREAM_DRAW);
}

void Painter::_submit(const Mesh& mesh, int subMesh, size_t firstInstance, size_t count, int subMeshCount) {
    std::span<const uint32_t> indices = mesh.SubMesh(subMesh);
    if (subMeshCount > 1) {
        std::span<const uint32_t> last = mesh.SubMesh(subMesh + subMeshCount - 1);
        indices = {indices.data(), size_t(last.data() + last.size() - indices.data())};
    }
    if (indices.empty() || !BindMesh(mesh)) return;
    glBindVertexBuffer(kInstanceBinding, _instanceBuffer, GLintptr(firstInstance * sizeof(Instance)), sizeof(Instance));
    size_t offset = size_t(indices.data() - mesh.indices.data()) * sizeof(uint32_t);
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                            GLsizei(count));
    RenderStatistics& statistics = RenderStatistics::Current();
    ++statistics.drawCalls;
    statistics.triangles += int(indices.size() / 3 * count);
}

}  // namespace atrium::graphics::gl
