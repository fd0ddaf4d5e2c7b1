#include "platform/graphics/gl/Painter.h"

#include <algorithm>

#include "platform/graphics/Screen.h"
#include "platform/graphics/Shapes.h"
#include "platform/graphics/SkinnedMeshRenderer.h"
#include "platform/graphics/text/Fonts.h"

namespace atrium::graphics::gl {
namespace {

/// The most vertices that a run of one mesh may have and still be merged with others as it is drawn, and the most
/// that a merged mesh may reach.
constexpr size_t kMostVerticesToMerge = 2048, kMostMergedVertices = 1 << 16;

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

/// Whether its shader takes the colour of an instance only as a factor of the vertices' colour, so that a merged mesh
/// may carry it in them.
bool BakesTint(const Material& material) {
    const std::string& surface = material.GetShader().surface;
    return std::ranges::none_of(std::array<std::string_view, 4>{"vColor", "vTint", "_Color", "_BaseColor"},
                                [&](std::string_view name) { return surface.find(name) != std::string::npos; });
}

/// Whether they differ at most in their main colour.
bool AreAlike(const Material& a, const Material& b) {
    if (&a == &b) return true;
    if (a.SharedShader() != b.SharedShader() || a.Queue() != b.Queue() || a.Keywords() != b.Keywords()) return false;
    const auto &x = a.Entries(), &y = b.Entries();
    static const uint64_t color = PropertyBlock::KeyOf(kMainColor);
    return std::ranges::equal(x, y, [](const PropertyBlock::Entry& p, const PropertyBlock::Entry& q) {
        return p.key == q.key && (p.key == color || p.value == q.value);
    });
}

/// Whether it may be drawn as part of a mesh in the world with others of its material.
bool CanMerge(const DrawItem& item) {
    if (item.renderer->clipRect) return false;
    // A depth needs no more of its own than its places; a skinned one is still skinned where it is drawn.
    if (item.material == &DrawList::Depth()) return true;
    if (item.isUnique || !item.bones.empty()) return false;
    const Shader& shader = item.material->GetShader();
    return shader.vertex.empty() && shader.surface.find("vLocal") == std::string::npos;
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
    // Items of one mesh go by instancing. Those that stand alone and share the rest are merged into one mesh in the
    // world when they are small and their shader sees only the world: solid ones with any others of their material,
    // see-through ones with their neighbours, so that their order holds.
    _items = items;
    _batches.clear();
    _openGroups.clear();
    _nextMerged.assign(items.size(), 0);
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        for (end = first + 1; end < items.size() && items[first]->CanBeDrawnWith(*items[end]);) ++end;
        const DrawItem& item = *items[first];
        const size_t vertices = item.mesh->positions.size();
        if ((end - first) * vertices > kMostVerticesToMerge || !CanMerge(item)) {
            _batches.push_back({first, end - first});
            continue;
        }
        for (size_t each = first; each < end; ++each) _merge(each, vertices);
    }
    for (Batch& batch : _batches) {
        if (batch.merges && batch.count > 1) {
            batch.instance = _instances.size();
            const Material& material = *items[batch.first]->material;
            const bool bakes = &material != &DrawList::Depth() && BakesTint(material);
            _instances.push_back({RowsOf(Mat4(1)), bakes ? Vec4(1) : _instances[batch.first].tint});
        }
    }
    _uploadInstances();
    for (const Batch& batch : _batches) {
        if (!batch.merges || batch.count == 1) {
            _drawBatch(*items[batch.first], batch.first, batch.count);
        } else if (!_drawMerged(items, batch)) {
            for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n) _drawBatch(*items[i], i, 1);
        }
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

void Painter::_merge(size_t index, size_t vertices) {
    const DrawItem& item = *_items[index];
    const size_t bones = item.bones.size();
    // See-through things keep their order, so only a neighbour will do for them.
    const bool isSolid = item.queue <= queue::kLastOpaque;
    Batch* group = nullptr;
    for (size_t open = _openGroups.size(); open-- > 0;) {
        Batch& each = _batches[_openGroups[open]];
        if (!isSolid && _openGroups[open] + 1 != _batches.size()) break;
        if (each.vertices + vertices <= kMostMergedVertices && each.bones + bones <= SkinnedMeshRenderer::kMaxBones &&
            _mergesWith(each.first, index)) {
            group = &each;
            break;
        }
    }
    if (!group) {
        _openGroups.push_back(_batches.size());
        _batches.push_back({index, 1, index, vertices, bones, 0, true});
        return;
    }
    _nextMerged[group->last] = index;
    group->last = index;
    group->vertices += vertices;
    group->bones += bones;
    ++group->count;
}

bool Painter::_mergesWith(size_t first, size_t other) const {
    const DrawItem &a = *_items[first], &b = *_items[other];
    if (a.queue != b.queue || a.receivesShadows != b.receivesShadows || a.bones.empty() != b.bones.empty())
        return false;
    if (a.material == &DrawList::Depth() || b.material == &DrawList::Depth()) return a.material == b.material;
    if (BakesTint(*a.material)) return AreAlike(*a.material, *b.material);
    return a.material == b.material && _instances[first].tint == _instances[other].tint;
}

bool Painter::_drawMerged(std::span<const DrawItem* const> all, const Batch& batch) {
    _group.clear();
    for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n) _group.push_back(i);
    const Material& material = *all[batch.first]->material;
    // A depth needs only the places; a tint that differs from one item to the next goes into the vertices' colour.
    const bool isDepth = &material == &DrawList::Depth(), bakes = !isDepth && BakesTint(material);
    auto any = [&](auto list) {
        return !isDepth && std::ranges::any_of(_group, [&](size_t i) { return !(all[i]->mesh->*list).empty(); });
    };
    const bool withColors = bakes || any(&Mesh::colors), withUv = any(&Mesh::uv), withUv2 = any(&Mesh::uv2),
               withUv3 = any(&Mesh::uv3);
    Mesh& merged = _merged;
    merged.Clear();
    _palette.clear();
    merged.name = "Merged";
    for (size_t index : _group) {
        const DrawItem& item = *all[index];
        const Mesh& mesh = *item.mesh;
        const auto base = uint32_t(merged.positions.size());
        const size_t count = mesh.positions.size();
        std::span<const uint32_t> indices = mesh.SubMesh(item.subMesh);
        if (item.subMeshCount > 1) {
            std::span<const uint32_t> last = mesh.SubMesh(item.subMesh + item.subMeshCount - 1);
            indices = {indices.data(), size_t(last.data() + last.size() - indices.data())};
        }
        // Such a mesh is refused where it is drawn alone.
        if (std::ranges::any_of(indices, [&](uint32_t i) { return i >= count; })) return false;

        if (!item.bones.empty()) {
            // Still skinned where it is drawn, by its own bones among the group's: only a depth comes this way, and
            // its faces are not culled.
            const auto palette = uint16_t(_palette.size());
            if (!isDepth || mesh.boneWeights.size() != count) return false;
            for (size_t i = 0; i < count; ++i) {
                BoneWeights skin = mesh.boneWeights[i];
                for (int k = 0; k < 4; ++k) {
                    if (skin.bones[k] >= item.bones.size()) return false;
                    skin.bones[k] += palette;
                }
                merged.boneWeights.push_back(skin);
            }
            _palette.insert(_palette.end(), item.bones.begin(), item.bones.end());
            merged.positions.insert(merged.positions.end(), mesh.positions.begin(), mesh.positions.end());
            for (uint32_t index : indices) merged.indices.push_back(base + index);
            continue;
        }
        const glm::mat3 linear(item.toWorld);
        const float turn = glm::determinant(linear) < 0 ? -1.f : 1.f;
        for (size_t i = 0; i < count; ++i) merged.positions.push_back(item.toWorld * Vec4(mesh.positions[i], 1));
        if (!isDepth) {
            // The cofactors, as the vertex shader has them, brought to a unit's size: a tiny scale leaves them
            // too short to normalise.
            glm::mat3 forNormals(Cross(linear[1], linear[2]), Cross(linear[2], linear[0]), Cross(linear[0], linear[1]));
            const float size = std::max({Length(forNormals[0]), Length(forNormals[1]), Length(forNormals[2])});
            if (size > 0) forNormals /= size;
            for (size_t i = 0; i < count; ++i) {
                merged.normals.push_back(Normalized(forNormals * (mesh.normals.empty() ? kUp : mesh.normals[i])) *
                                         turn);
            }
        }
        const auto copy = [&](auto& list, const auto& source, auto filler, bool wanted) {
            if (!wanted) return;
            if (source.empty())
                list.resize(list.size() + count, filler);
            else
                list.insert(list.end(), source.begin(), source.end());
        };
        copy(merged.colors, mesh.colors, kWhite, withColors);
        if (bakes) {
            const Vec4 tint = _instances[index].tint;
            for (size_t i = base; i < merged.colors.size(); ++i) {
                Color& color = merged.colors[i];
                const Color linear = color.ToLinear();
                color = Color{linear.r * tint.r, linear.g * tint.g, linear.b * tint.b, linear.a}.ToSrgb();
                color.a *= tint.a;
            }
        }
        copy(merged.uv, mesh.uv, Vec2(), withUv);
        copy(merged.uv2, mesh.uv2, Vec2(), withUv2);
        copy(merged.uv3, mesh.uv3, Vec2(), withUv3);
        // A mirrored piece is turned back, for it is drawn as one that is not.
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            merged.indices.insert(merged.indices.end(), {base + indices[i], base + indices[turn < 0 ? i + 2 : i + 1],
                                                         base + indices[turn < 0 ? i + 1 : i + 2]});
        }
    }
    merged.MarkChanged();
    DrawItem whole = *all[batch.first];
    whole.mesh = &merged;
    whole.subMesh = 0;
    whole.subMeshCount = 1;
    whole.toWorld = Mat4(1);
    whole.bones = _palette;
    whole.isMirrored = false;
    _drawBatch(whole, batch.instance, 1);
    return true;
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
    if (_viewFeatures & kDepthOnly) ++statistics.shadowDrawCalls;
    statistics.triangles += int(indices.size() / 3 * count);
}

}  // namespace atrium::graphics::gl
