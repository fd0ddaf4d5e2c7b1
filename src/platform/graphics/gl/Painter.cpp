/*
 * Draws lists of items with few draw calls. Draw instances runs of one mesh, merges small meshes
 * into one in world space, and packs single meshes into a kept mesh whose parts are moved by a
 * shared palette of bones; where a merged or packed mesh cannot be built, its items are drawn one
 * by one. The built meshes are cached between passes, found again by what they were made of,
 * rewritten in part when some of it changed, and dropped when idle. Begin must come first, as it
 * sets the frame's values, the view's features and the pass number by which the caches tell age.
 */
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
/// The most vertices that one item may have and be packed with others into a kept mesh, the most that a kept mesh
/// may reach, and the most items in one: a part's number rides in the high byte of its first bone.
constexpr size_t kMostVerticesToPack = 1 << 15, kMostPackedVertices = 1 << 18, kMostParts = 255;
/// How many passes a kept mesh outlives its last use, unless more than so many are kept: after that it is let go,
/// as what it was made of may be gone with the room that held it.
constexpr uint64_t kKeptPasses = 120;
constexpr size_t kMostKept = 24;
/// And so many of the meshes that are merged in the world.
constexpr size_t kMostMerges = 64;

// Indexed by the number a material holds, so the order is part of the meaning: 1 is GL_ONE, 5 is
// GL_SRC_ALPHA and 10 is GL_ONE_MINUS_SRC_ALPHA.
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
// Indexed like the blend factors, with 4 as GL_LEQUAL. Cover indexes it by DepthTest without
// clamping, so that enum's values must stay within these nine places.
constexpr GLenum kDepthTests[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                  GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};

template <size_t N>
GLenum Pick(const GLenum (&choices)[N], int index) {
    // A number out of range takes the nearest end: in the table of 11 blend factors, -1 gives
    // entry 0 and 12 gives entry 10.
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
    // A material with _Surface at 1 but no blend factors of its own gets plain alpha blending and
    // leaves the depth alone. One that names its factors keeps them, and its own _ZWrite as well.
    if (!blends && material.GetInt("_Surface") == 1) {
        source = GL_SRC_ALPHA;
        destination = GL_ONE_MINUS_SRC_ALPHA;
        blends = true;
        writesDepth = false;
    }
    Switch(GL_BLEND, blends);
    // Alpha has factors of its own, so that coverage adds up whatever the colours do: 0.5 drawn
    // over 0.5 leaves 0.5 + 0.5 * (1 - 0.5) = 0.75.
    glBlendFuncSeparate(source, destination, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(writesDepth);
    glDepthFunc(Pick(kDepthTests, material.GetInt("_ZTest")));
    int cull = material.GetInt("_Cull");
    Switch(GL_CULL_FACE, cull != int(Cull::Off));
    glCullFace(cull == int(Cull::Front) ? GL_FRONT : GL_BACK);
    return blends;
}

// The matrices are affine, so their last row is 0, 0, 0, 1 and need not be sent. glm stores
// columns, hence the transpose before three of them are taken.
std::array<Vec4, 3> RowsOf(const Mat4& matrix) {
    Mat4 rows = glm::transpose(matrix);
    return {rows[0], rows[1], rows[2]};
}

ValueSources SourcesOf(const DrawItem& item, const PropertyBlock* overrides = nullptr) {
    return {overrides, &item.renderer->GetPropertyBlock(item.slot), &item.renderer->GetPropertyBlock(), item.material,
            &ShaderGlobals()};
}

/// The range of indices that it draws.
std::span<const uint32_t> IndicesOf(const DrawItem& item) {
    // Submeshes drawn together must lie one after another in the index list: the span runs from
    // the start of the first to the end of the last, so 30 indices followed by 12 give 42.
    std::span<const uint32_t> indices = item.mesh->SubMesh(item.subMesh);
    if (item.subMeshCount > 1) {
        std::span<const uint32_t> last = item.mesh->SubMesh(item.subMesh + item.subMeshCount - 1);
        indices = {indices.data(), size_t(last.data() + last.size() - indices.data())};
    }
    return indices;
}

/// As a uniform of numbers reads it.
Vec4 NumbersOf(const PropertyValue* value) {
    if (auto* number = std::get_if<float>(value)) return {*number, 0, 0, 0};
    if (auto* vector = std::get_if<Vec4>(value)) return *vector;
    if (auto* color = std::get_if<Color>(value)) return color->ToLinear().ToVector();
    return {};
}

/// Whether it cuts fragments out, or sets their depth.
bool Cuts(const Material& material) {
    const std::string& surface = material.GetShader().surface;
    return material.GetShader().queue == queue::kCutout || material.HasKeyword("_ALPHATEST_ON") ||
           surface.find("discard") != std::string::npos || surface.find("gl_FragDepth") != std::string::npos;
}

/// The texture from which its vertex code takes offsets, when it has offsets in it: null for none, or the black one.
const Texture* OffsetsOf(const DrawItem& item) {
    const std::string& name = item.material->GetShader().displacedBy;
    if (name.empty()) return nullptr;
    auto* texture = std::get_if<std::shared_ptr<Texture>>(FindValue(SourcesOf(item), PropertyBlock::KeyOf(name)));
    return texture && *texture && *texture != Texture::Black() ? texture->get() : nullptr;
}

/// Whether its offsets, if any, can be applied as its vertices are copied: a texel of floats for each.
bool HasOffsetsAtHand(const DrawItem& item) {
    const Texture* offsets = OffsetsOf(item);
    if (!offsets) return true;
    const TextureLayout& layout = offsets->Layout();
    // A texel is four floats, 16 bytes, so a texture of 64 by 64 needs 65536 bytes of pixels on
    // the CPU's side. With fewer, or none, the offsets cannot be read here.
    return layout.format == PixelFormat::RgbaFloat && layout.shape == TextureShape::Flat &&
           offsets->Pixels().size() >= size_t(layout.width) * size_t(layout.height) * 4 * sizeof(float);
}

// A vector is taken as it stands and a colour is brought to linear light; with neither, the tint
// is white and changes nothing.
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
    // A negative index becomes a huge size_t, so the one comparison turns away both no lightmap
    // and an index past the end.
    return size_t(renderer.lightmapIndex) < lightmaps.size() ? lightmaps[renderer.lightmapIndex].get() : nullptr;
}

/// Whether its shader takes the colour of an instance only as a factor of the vertices' colour, so that a merged mesh
/// may carry it in them.
bool BakesTint(const Material& material) {
    // A plain search of the text, so a longer name that contains one of these counts too. That
    // only makes merging stricter: the items must then share their material and tint.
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
    // Entries are compared in pairs, so both materials need the same keys in the same order. The
    // main colour may differ in value but must be set in both or in neither.
    return std::ranges::equal(x, y, [](const PropertyBlock::Entry& p, const PropertyBlock::Entry& q) {
        return p.key == q.key && (p.key == color || p.value == q.value);
    });
}

/// Whether it may be drawn as part of a mesh in the world with others of its material.
bool CanMerge(const DrawItem& item) {
    // The clip rectangle travels with the instance, and a merged mesh is drawn with a single
    // instance for all its items.
    if (item.renderer->clipRect) return false;
    // A depth needs no more of its own than its places; a skinned one is still skinned where it is drawn.
    if (item.material == &DrawList::Depth()) return true;
    if (item.isUnique || !item.bones.empty()) return false;
    const Shader& shader = item.material->GetShader();
    // Merged vertices are already in world space, so vertex code of the shader's own, or a surface
    // that reads vLocal, would get world positions where it expects the mesh's.
    return shader.vertex.empty() && shader.surface.find("vLocal") == std::string::npos;
}

/// A list of a mesh's vertex values into its place in a merged mesh, or the filler where the mesh has none of them.
template <class List, class Value>
void CopyOrFill(List& list, size_t at, const List& source, size_t count, Value filler) {
    // A list whose length is not the vertex count is treated as missing, so the merged list has a
    // value for every vertex.
    if (source.size() == count)
        std::ranges::copy(source, list.begin() + at);
    else
        std::fill_n(list.begin() + at, count, filler);
}

/// One to build anew: the one that has waited longest, when too many are kept; else a new one.
template <class Kept>
Kept& SpareOf(std::list<Kept>& kept, uint64_t passes, size_t most) {
    // What was used in this pass is passed over, so the limit is soft: when that is true of all
    // that are kept, a new one is added even beyond it.
    Kept* oldest = nullptr;
    for (Kept& each : kept) {
        if (each.lastUse != passes && (!oldest || each.lastUse < oldest->lastUse)) oldest = &each;
    }
    if (oldest && kept.size() >= most) return *oldest;
    return kept.emplace_back();
}

/// Lets go of the kept meshes that have not been drawn for long, with what the graphics card holds of them.
template <class Kept>
void DropIdle(std::list<Kept>& kept, uint64_t passes) {
    // In pass 500, one last used in pass 380 stays, as 380 + 120 is not below 500, and one last
    // used in pass 379 goes.
    std::erase_if(kept, [&](const Kept& each) { return each.lastUse + kKeptPasses < passes; });
}

}  // namespace

void AddPaintSeconds(double seconds, bool forShadows) {
    RenderStatistics& statistics = RenderStatistics::Current();
    statistics.paintSeconds += seconds;
    // The time for shadows is a share of the total above and not an addition to it.
    if (forShadows) statistics.shadowPaintSeconds += seconds;
}

void Painter::Begin(const FrameValues& frame, uint32_t features) {
    _viewFeatures = features;
    // Counted before the caches are swept, so that ages are measured against the new pass and
    // nothing kept counts as used in it yet.
    ++_passes;
    DropIdle(_merges, _passes);
    DropIdle(_kept, _passes);
    _ambient = Lighting::Current().Ambient();
    // Uniform binding 0 holds the frame's values; the bones use 1 and the looks of packed parts
    // use 2.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, _frameBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof frame, &frame, GL_STREAM_DRAW);
    glEnable(GL_DEPTH_TEST);
    // What a mesh without normals or colours reads.
    glVertexAttrib3f(1, 0, 1, 0);
    glVertexAttrib4f(2, 1, 1, 1, 1);
}

void Painter::Draw(std::span<const DrawItem* const> items) {
    if (items.empty()) return;
    const double start = ClockSeconds(), calls = _callSeconds;
    // An item's instance stands at the item's own index, which lets a run be drawn from its first
    // index onwards. The instances of merged meshes are appended behind these.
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
    _openPacks.clear();
    // Links the items of a batch, which need not be neighbours: for items 2, 5 and 7, entry 2
    // holds 5 and entry 5 holds 7. The entries have no end mark, so walks are bounded by the
    // batch's count.
    _nextMerged.assign(items.size(), 0);
    for (size_t first = 0, end = 0; first < items.size(); first = end) {
        // A run grows while its next item can be drawn with its first, so only neighbours are ever
        // instanced together.
        for (end = first + 1; end < items.size() && items[first]->CanBeDrawnWith(*items[end]);) ++end;
        const DrawItem& item = *items[first];
        // What needs a draw of its own goes into a kept mesh with others, bent by its own bones.
        if (end == first + 1 && _isPackable(item)) {
            _pack(first);
            continue;
        }
        const size_t vertices = item.mesh->positions.size();
        // The copies' vertices are counted together: ten copies of 200 vertices make 2000 and may
        // be merged, while eleven make 2200 and stay one instanced draw.
        if ((end - first) * vertices > kMostVerticesToMerge || !CanMerge(item)) {
            _batches.push_back({first, end - first});
            continue;
        }
        for (size_t each = first; each < end; ++each) _merge(each, vertices);
    }
    for (Batch& batch : _batches) {
        if (batch.merges && batch.count > 1) {
            // A merged mesh is in world space, so its instance has the identity matrix. The tint
            // is white when it is baked into the vertices; otherwise the first item's serves,
            // which _mergesWith has found equal in the others unless only depth is drawn. This
            // must be done before the upload below.
            batch.instance = _instances.size();
            const Material& material = *items[batch.first]->material;
            const bool bakes = &material != &DrawList::Depth() && BakesTint(material);
            _instances.push_back({RowsOf(Mat4(1)), bakes ? Vec4(1) : _instances[batch.first].tint});
        }
    }
    _uploadInstances();
    for (const Batch& batch : _batches) {
        if (batch.packs) {
            // A pack of one gains nothing from being copied. It is drawn as it was, as are the
            // items of a pack that could not be built.
            if (batch.count == 1 || !_drawPacked(items, batch)) {
                for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n)
                    _drawBatch(*items[i], i, 1);
            }
        } else if (!batch.merges || batch.count == 1) {
            _drawBatch(*items[batch.first], batch.first, batch.count);
        } else if (!_drawMerged(items, batch)) {
            for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n) _drawBatch(*items[i], i, 1);
        }
    }
    AddPaintSeconds(ClockSeconds() - start - (_callSeconds - calls), _viewFeatures & kDepthOnly);
}

// Draws one quad over the whole target with the material. The values, if given, are listed ahead
// of the material's, and the instance list of the last Draw is replaced.
void Painter::Cover(const Material& material, DepthTest test, const PropertyBlock* values) {
    static const auto quad = shapes::Quad({2, 2});
    ValueSources sources{values, &material, &ShaderGlobals()};
    _instances.assign(1, {RowsOf(Mat4(1)), TintOf(sources)});
    _uploadInstances();
    // The material's state goes first, because the next lines override its depth writing, depth
    // test and culling.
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
    // The newest group is tried first. For a see-through item, the group must also be the last
    // batch: anything batched after it would otherwise be drawn over by an item that belongs
    // later.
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
        // The group is opened even if no other item ever joins it. Draw then sees a count of 1 and
        // draws the item from its own mesh and instance.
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
    // Skinned and unskinned items do not mix, as the merged mesh has bone weights for all of its
    // vertices or for none.
    if (a.queue != b.queue || a.receivesShadows != b.receivesShadows || a.bones.empty() != b.bones.empty())
        return false;
    if (a.material == &DrawList::Depth() || b.material == &DrawList::Depth()) return a.material == b.material;
    // With the tint baked into the vertices, materials that differ in their main colour can share
    // a draw. Without that, the one instance carries one tint, so material and tint must both be
    // equal.
    if (BakesTint(*a.material)) return AreAlike(*a.material, *b.material);
    return a.material == b.material && _instances[first].tint == _instances[other].tint;
}

// Lays out the group's items one after another in a mesh, then lets write fill in each item's
// place. The flags in lists say which vertex lists the mesh gets, and leastBones is the fewest
// palette places an item takes. On false the mesh is only partly written, so the callers clear its
// key, lest a later search take it for a finished one.
template <class Write>
bool Painter::_build(Kept& kept, std::span<const DrawItem* const> all, uint16_t leastBones, std::array<bool, 6> lists,
                     const char* name, Write write) {
    kept.starts.clear();
    // One more start is stored than there are items, so that item n ends where n + 1 starts.
    // Meshes of 4 and 3 vertices with 6 and 3 indices give the starts 0/0, 4/6 and 7/9.
    Start end;
    for (size_t index : _group) {
        const DrawItem& item = *all[index];
        kept.starts.push_back(end);
        end.vertex += uint32_t(item.mesh->positions.size());
        // Indices left over after the last whole triangle are dropped, 8 becoming 6. _fits and
        // _writeFaces round in the same way, and must go on doing so.
        end.index += uint32_t(IndicesOf(item).size() / 3 * 3);
        end.bone += std::max(uint16_t(item.bones.size()), leastBones);
    }
    kept.starts.push_back(end);
    Mesh& merged = kept.mesh;
    merged.Clear();
    merged.name = name;
    const auto [normals, colors, uv, uv2, uv3, skinned] = lists;
    merged.positions.resize(end.vertex);
    merged.normals.resize(normals ? end.vertex : 0);
    merged.colors.resize(colors ? end.vertex : 0);
    merged.uv.resize(uv ? end.vertex : 0);
    merged.uv2.resize(uv2 ? end.vertex : 0);
    merged.uv3.resize(uv3 ? end.vertex : 0);
    merged.boneWeights.resize(skinned ? end.vertex : 0);
    merged.indices.resize(end.index);
    for (size_t n = 0; n < _group.size(); ++n) {
        if (!write(n, *all[_group[n]])) return false;
    }
    merged.MarkChanged();
    return true;
}

// Writes anew only the items whose entry has changed, at the places they have already. Both lists
// must be equally long and describe the same layout, which the callers check with IsLike.
template <class Entry, class Write>
bool Painter::_rewrite(Kept& kept, std::vector<Entry>& entries, const std::vector<Entry>& now, Write write) {
    bool uploaded = true;
    for (size_t n = 0; n < now.size(); ++n) {
        if (entries[n] == now[n]) continue;
        // Stored before the write, because the writers read the item's matrix, tint or offsets
        // from the kept entry.
        entries[n] = now[n];
        if (!write(n)) {
            // The mesh is now part old and part new. Without entries no search can match it, and
            // the caller builds it again from the start.
            entries.clear();
            return false;
        }
        const Start start = kept.starts[n], end = kept.starts[n + 1];
        // After one failed partial update the rest are skipped, since the whole mesh is then
        // marked as changed. The remaining items are still written on the CPU's side.
        uploaded = uploaded &&
                   UpdateMesh(kept.mesh, start.vertex, end.vertex - start.vertex, start.index, end.index - start.index);
    }
    if (!uploaded) kept.mesh.MarkChanged();
    return true;
}

// Compares the mesh as it is now with the place measured for it. An index beyond its own vertices
// is refused, as the shift would turn it into a neighbour's: in a mesh of 4, index 4 would mean
// the first vertex of the next item.
bool Painter::_fits(const DrawItem& item, Start start, Start end) {
    const size_t count = item.mesh->positions.size();
    const std::span<const uint32_t> indices = IndicesOf(item);
    return count == end.vertex - start.vertex && indices.size() / 3 * 3 == end.index - start.index &&
           std::ranges::none_of(indices, [&](uint32_t i) { return i >= count; });
}

// Shifts the indices to where the item's vertices lie, and on request swaps two corners so that a
// mirrored item keeps its front sides: 0, 1, 2 at vertex 100 becomes 100, 102, 101. _fits must
// have passed first, since nothing is checked here.
void Painter::_writeFaces(Mesh& merged, const DrawItem& item, Start start, bool turn) {
    const std::span<const uint32_t> indices = IndicesOf(item);
    auto out = merged.indices.begin() + start.index;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        *out++ = start.vertex + indices[i];
        *out++ = start.vertex + indices[turn ? i + 2 : i + 1];
        *out++ = start.vertex + indices[turn ? i + 1 : i + 2];
    }
}

// Draws a batch from a mesh in world space. It looks for a kept mesh made of exactly these items,
// then for one of the same meshes to rewrite where they differ, and only then builds one. On false
// nothing has been drawn, and Draw falls back to single draws.
bool Painter::_drawMerged(std::span<const DrawItem* const> all, const Batch& batch) {
    _group.clear();
    for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n) _group.push_back(i);
    const Material& material = *all[batch.first]->material;
    // A depth needs only the places; a tint that differs from one item to the next goes into the vertices' colour.
    const bool isDepth = &material == &DrawList::Depth(), bakes = !isDepth && BakesTint(material);
    auto any = [&](auto list) {
        return !isDepth && std::ranges::any_of(_group, [&](size_t i) { return !(all[i]->mesh->*list).empty(); });
    };
    // These flags are part of what a kept mesh is found by. The last one keeps a mesh with baked
    // tints from being taken for one without.
    const std::array<bool, 7> lists{!isDepth,        bakes || any(&Mesh::colors),      any(&Mesh::uv), any(&Mesh::uv2),
                                    any(&Mesh::uv3), !all[batch.first]->bones.empty(), bakes};
    _members.clear();
    for (size_t index : _group) {
        const DrawItem& item = *all[index];
        // A value that does not shape the vertices is stored in a fixed form, so that it cannot
        // spoil a match: a skinned item's matrix, as its bones place it, and a tint that is not
        // baked.
        _members.push_back({item.mesh, item.mesh->gpu.stamp, item.subMesh, item.subMeshCount, item.bones.size(),
                            item.bones.empty() ? item.toWorld : Mat4(1), bakes ? _instances[index].tint : Vec4(1)});
    }
    const auto kept = std::ranges::find_if(
        _merges, [&](const Merge& merge) { return merge.lists == lists && merge.members == _members; });
    Merge* merge = kept != _merges.end() ? &*kept : nullptr;
    if (!merge) {
        // One of the same meshes, some moved or tinted anew, is written again where they are.
        const auto like = std::ranges::find_if(_merges, [&](const Merge& each) {
            // One already drawn in this pass is left alone, so two groups of the same meshes at
            // different places get a mesh each and both can be found again in the next pass.
            return each.lastUse != _passes && each.lists == lists &&
                   std::ranges::equal(each.members, _members,
                                      [](const Member& a, const Member& b) { return a.IsLike(b); });
        });
        if (like != _merges.end() && _rewrite(*like, like->members, _members,
                                              [&](size_t n) { return _writeMember(*like, n, *all[_group[n]]); })) {
            merge = &*like;
        } else {
            // When the rewrite has failed, the same entry is rebuilt, so no second mesh is kept
            // for these members.
            merge = like != _merges.end() ? &*like : &SpareOf(_merges, _passes, kMostMerges);
            merge->members = _members;
            merge->lists = lists;
            const auto [normals, colors, uv, uv2, uv3, skinned, _] = lists;
            if (!_build(*merge, all, 0, {normals && !skinned, colors, uv, uv2, uv3, skinned}, "Merged",
                        [&](size_t n, const DrawItem& item) { return _writeMember(*merge, n, item); })) {
                merge->members.clear();
                return false;
            }
        }
    }
    // Marks it as in use, which shields it from rewriting and reuse for the rest of the pass and
    // starts its idle time anew.
    merge->lastUse = _passes;

    _palette.clear();
    // The bones follow the group's order, as the starts counted them when the mesh was built, so
    // the shifted bone numbers in the vertices point at the right matrices.
    for (size_t index : _group) _palette.insert(_palette.end(), all[index]->bones.begin(), all[index]->bones.end());
    // The first item stands for the whole group with its material and shadow settings. Matrix and
    // mirroring are reset because the vertices and faces have them applied already.
    DrawItem whole = *all[batch.first];
    whole.mesh = &merge->mesh;
    whole.subMesh = 0;
    whole.subMeshCount = 1;
    whole.toWorld = Mat4(1);
    whole.bones = _palette;
    whole.isMirrored = false;
    _drawBatch(whole, batch.instance, 1);
    return true;
}

// Leaves out the matrix and the tint, which can be written anew in place. The stamp is compared,
// so a mesh whose content has changed leads to a build and not to a rewrite.
bool Painter::Member::IsLike(const Member& other) const {
    return mesh == other.mesh && stamp == other.stamp && subMesh == other.subMesh &&
           subMeshCount == other.subMeshCount && bones == other.bones;
}

bool Painter::_writeMember(Merge& merge, size_t n, const DrawItem& item) {
    const Member& member = merge.members[n];
    const Mesh& mesh = *item.mesh;
    const Start start = merge.starts[n], end = merge.starts[n + 1];
    if (!_fits(item, start, end)) return false;
    const size_t count = mesh.positions.size();
    Mesh& merged = merge.mesh;
    RenderStatistics::Current().packedVertices += int(count);
    const auto [normals, colors, uv, uv2, uv3, skinned, bakes] = merge.lists;
    const auto at = [&](auto& list) { return list.begin() + start.vertex; };
    if (skinned) {
        // Still skinned where it is drawn, by its own bones among the group's: only a depth comes this way, and
        // its faces are not culled.
        if (mesh.boneWeights.size() != count) return false;
        for (size_t i = 0; i < count; ++i) {
            BoneWeights skin = mesh.boneWeights[i];
            for (int k = 0; k < 4; ++k) {
                // A bone beyond the item's own would reach into the next item's after the shift.
                // Bone 3 of an item whose bones start at 20 becomes 23.
                if (skin.bones[k] >= member.bones) return false;
                skin.bones[k] += start.bone;
            }
            merged.boneWeights[start.vertex + i] = skin;
        }
        std::ranges::copy(mesh.positions, at(merged.positions));
        _writeFaces(merged, item, start, false);
        return true;
    }
    const Mat4& toWorld = member.toWorld;
    const glm::mat3 linear(toWorld);
    // A negative determinant means the matrix mirrors. The normals are then negated and the faces
    // turned, as both would otherwise point inwards.
    const float turn = glm::determinant(linear) < 0 ? -1.f : 1.f;
    for (size_t i = 0; i < count; ++i) merged.positions[start.vertex + i] = toWorld * Vec4(mesh.positions[i], 1);
    if (normals) {
        // The cofactors, as the vertex shader has them, brought to a unit's size: a tiny scale leaves them too short
        // to normalise.
        glm::mat3 forNormals(Cross(linear[1], linear[2]), Cross(linear[2], linear[0]), Cross(linear[0], linear[1]));
        const float size = std::max({Length(forNormals[0]), Length(forNormals[1]), Length(forNormals[2])});
        if (size > 0) forNormals /= size;
        for (size_t i = 0; i < count; ++i) {
            merged.normals[start.vertex + i] =
                Normalized(forNormals * (mesh.normals.empty() ? kUp : mesh.normals[i])) * turn;
        }
    }
    const auto copy = [&](auto& list, const auto& source, auto filler, bool wanted) {
        if (wanted) CopyOrFill(list, start.vertex, source, count, filler);
    };
    copy(merged.colors, mesh.colors, kWhite, colors);
    // Comes after the copy, since it multiplies what was copied or filled in with white. The tint
    // is linear, so the colour is made linear for the product and turned back afterwards; alpha is
    // simply multiplied.
    if (bakes) {
        const Vec4 tint = member.tint;
        for (size_t i = start.vertex; i < end.vertex; ++i) {
            Color& color = merged.colors[i];
            const Color linear = color.ToLinear();
            color = Color{linear.r * tint.r, linear.g * tint.g, linear.b * tint.b, linear.a}.ToSrgb();
            color.a *= tint.a;
        }
    }
    copy(merged.uv, mesh.uv, Vec2(), uv);
    copy(merged.uv2, mesh.uv2, Vec2(), uv2);
    copy(merged.uv3, mesh.uv3, Vec2(), uv3);
    _writeFaces(merged, item, start, turn < 0);
    return true;
}

bool Painter::_isPackable(const DrawItem& item) const {
    const Mesh& mesh = *item.mesh;
    // One draw has one clip rectangle and one lightmap, so items with either stay out. See-through
    // ones do too, since a pack takes in items from further down the list and would upset their
    // order.
    if (item.renderer->clipRect || item.renderer->lightmapIndex >= 0 || item.queue > queue::kLastOpaque ||
        mesh.positions.size() > kMostVerticesToPack || item.bones.size() > size_t(SkinnedMeshRenderer::kMaxBones) ||
        (!item.bones.empty() && mesh.boneWeights.size() != mesh.positions.size()))
        return false;
    const Material& material = *item.material;
    const Shader& shader = material.GetShader();
    // Vertex code that does no more than add offsets is no obstacle, provided the texels can be
    // read here: _writePart then adds them to the positions.
    const bool offsetsOnly = shader.offsetsAtThirdUv && !shader.displacedBy.empty() && HasOffsetsAtHand(item);
    if (_viewFeatures & kDepthOnly) {
        // The skinned casters: what stands still is merged in the world as it is drawn.
        if (item.bones.empty()) return false;
        // A pack of casters is drawn with the plain depth material, so a shader that cuts holes or
        // sets depth itself must keep its own draw.
        return &material == &DrawList::Depth() || (offsetsOnly && !Cuts(material));
    }
    // Items that share more than their material are drawn together as they were.
    if (!item.isUnique) return false;
    // Light from probes depends on where the item stands, and a draw has one set of ambient values
    // for all its parts.
    if (shader.isLit && item.renderer->usesLightProbes && !Lighting::Current().lightProbes.empty()) return false;
    return shader.vertex.empty() || offsetsOnly;
}

// The keys of the shader's properties that may differ between the parts of a pack. They are worked
// out once for each fingerprint, and their order is the order in which _drawPacked writes the
// values behind a part's tint.
const std::vector<uint64_t>& Painter::_lookKeys(const Shader& shader) {
    for (const auto& [fingerprint, keys] : _looksOfShaders) {
        if (fingerprint == shader.fingerprint) return keys;
    }
    std::vector<uint64_t> keys;
    for (const PropertyBlock::Entry& entry : shader.properties.Entries()) {
        if (IsLookValue(entry)) keys.push_back(entry.key);
    }
    return _looksOfShaders.emplace_back(shader.fingerprint, std::move(keys)).second;
}

bool Painter::_packsWith(size_t first, size_t other) {
    // All casters go through the one depth material, so nothing about their looks can keep them
    // apart.
    if (_viewFeatures & kDepthOnly) return true;
    const DrawItem &a = *_items[first], &b = *_items[other];
    if (a.material != b.material || a.queue != b.queue || a.receivesShadows != b.receivesShadows) return false;
    // All else that the two set must be the same: their textures above all, but for the offsets that are applied.
    const Shader& shader = a.material->GetShader();
    const std::vector<uint64_t>& looks = _lookKeys(shader);
    static const uint64_t color = PropertyBlock::KeyOf(kMainColor);
    const uint64_t offsets = shader.displacedBy.empty() ? 0 : PropertyBlock::KeyOf(shader.displacedBy);
    const ValueSources x = SourcesOf(a), y = SourcesOf(b);
    // Goes through the keys that a block sets but compares what the full chain of sources yields,
    // so a block that repeats its material's value makes no difference. Main colour, look values
    // and offsets are passed over, as each part brings its own.
    const auto same = [&](const PropertyBlock& block) {
        return std::ranges::all_of(block.Entries(), [&](const PropertyBlock::Entry& entry) {
            if (entry.key == color || entry.key == offsets || std::ranges::find(looks, entry.key) != looks.end())
                return true;
            const PropertyValue *p = FindValue(x, entry.key), *q = FindValue(y, entry.key);
            // When either value is missing, the two agree only if both are.
            return !p || !q ? p == q : *p == *q;
        });
    };
    // The blocks of both items are walked, since a key set only by the second would not turn up
    // among the first one's.
    return same(a.renderer->GetPropertyBlock(a.slot)) && same(a.renderer->GetPropertyBlock()) &&
           same(b.renderer->GetPropertyBlock(b.slot)) && same(b.renderer->GetPropertyBlock());
}

void Painter::_pack(size_t index) {
    const DrawItem& item = *_items[index];
    // An item without bones still takes one place in the palette, for its world matrix.
    const size_t vertices = item.mesh->positions.size(), bones = std::max<size_t>(item.bones.size(), 1);
    // The vectors that a part needs in the look buffer: its tint and one for each key, so 4 with
    // three keys. Depth needs none, and the limit on them then never applies.
    const size_t looks = _viewFeatures & kDepthOnly ? 0 : 1 + _lookKeys(item.material->GetShader()).size();
    // Unlike see-through merges, a pack that was opened earlier will do, because _isPackable lets
    // only solid items through. A full or unlike pack is skipped, not closed, and a smaller item
    // may still fit into it.
    for (size_t open : _openPacks) {
        Batch& each = _batches[open];
        if (each.vertices + vertices > kMostPackedVertices ||
            each.bones + bones > size_t(SkinnedMeshRenderer::kMaxBones) || (each.count + 1) * looks > kMostLookValues ||
            each.count >= kMostParts || !_packsWith(each.first, index))
            continue;
        _nextMerged[each.last] = index;
        each.last = index;
        each.vertices += vertices;
        each.bones += bones;
        ++each.count;
        return;
    }
    _openPacks.push_back(_batches.size());
    _batches.push_back({.first = index,
                        .count = 1,
                        .last = index,
                        .vertices = vertices,
                        .bones = bones,
                        .packs = true,
                        .looks = looks});
}

bool Painter::_drawPacked(std::span<const DrawItem* const> all, const Batch& batch) {
    const bool isDepth = _viewFeatures & kDepthOnly;
    _group.clear();
    _parts.clear();
    for (size_t i = batch.first, n = 0; n < batch.count; i = _nextMerged[i], ++n) {
        _group.push_back(i);
        const DrawItem& item = *all[i];
        const Texture* offsets = OffsetsOf(item);
        // Mirroring is left out for depth, where faces are not culled, so a change of it does not
        // force the part to be written again.
        _parts.push_back({item.mesh, item.mesh->gpu.stamp, offsets, offsets ? offsets->gpu.stamp : 0, item.subMesh,
                          item.subMeshCount, item.bones.size(), !isDepth && item.isMirrored});
    }
    const bool withLooks = !isDepth;
    const auto kept = std::ranges::find_if(
        _kept, [&](const Pack& pack) { return pack.withLooks == withLooks && pack.parts == _parts; });
    Pack* pack = kept != _kept.end() ? &*kept : nullptr;
    if (!pack) {
        // One of the same parts, some changed, is written again where they are.
        const auto like = std::ranges::find_if(_kept, [&](const Pack& each) {
            return each.lastUse != _passes && each.withLooks == withLooks &&
                   std::ranges::equal(each.parts, _parts, [](const Part& a, const Part& b) { return a.IsLike(b); });
        });
        // The vertex lists are compared as well, because a changed mesh may have gained or lost
        // one, and that alters the layout for the whole pack.
        if (like != _kept.end() && like->lists == _listsOf(all, withLooks) &&
            _rewrite(*like, like->parts, _parts, [&](size_t n) { return _writePart(*like, n, *all[_group[n]]); })) {
            pack = &*like;
        } else {
            pack = like != _kept.end() ? &*like : &SpareOf(_kept, _passes, kMostKept);
            pack->parts = _parts;
            pack->withLooks = withLooks;
            pack->lists = _listsOf(all, withLooks);
            const auto [normals, colors, uv, uv2, uv3] = pack->lists;
            if (!_build(*pack, all, 1, {normals, colors, uv, uv2, uv3, true}, "Packed",
                        [&](size_t n, const DrawItem& item) { return _writePart(*pack, n, item); })) {
                pack->parts.clear();
                return false;
            }
        }
    }
    pack->lastUse = _passes;

    // Rebuilt for each draw, so parts can move without their vertices being touched. An item
    // without bones puts in its world matrix, matching the least of one bone with which the mesh
    // was built.
    _palette.clear();
    for (size_t index : _group) {
        const DrawItem& item = *all[index];
        if (item.bones.empty())
            _palette.push_back(item.toWorld);
        else
            _palette.insert(_palette.end(), item.bones.begin(), item.bones.end());
    }
    DrawItem whole = *all[batch.first];
    const PropertyBlock* overrides = nullptr;
    if (isDepth) {
        whole.material = &DrawList::Depth();
    } else {
        const Shader& shader = whole.material->GetShader();
        const std::vector<uint64_t>& keys = _lookKeys(shader);
        size_t at = 0;
        for (size_t index : _group) {
            const ValueSources sources = SourcesOf(*all[index]);
            // Parts lie one behind another, each with its tint first. With two keys a part takes 3
            // vectors, so the tint of part 3 is at 9.
            _looks[at++] = _instances[index].tint;
            for (uint64_t key : keys) _looks[at++] = NumbersOf(FindValue(sources, key));
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, 2, _lookBuffer);
        glBufferData(GL_UNIFORM_BUFFER, sizeof _looks, _looks.data(), GL_STREAM_DRAW);
        if (!shader.displacedBy.empty()) {
            // The mesh has its offsets already.
            auto found =
                std::ranges::find(_noOffsets, shader.displacedBy, &std::pair<std::string, PropertyBlock>::first);
            if (found == _noOffsets.end()) {
                // The black texture counts as no offsets, so the vertex code does not add a second
                // time what _writePart has put into the positions. One block is kept for each
                // property name.
                _noOffsets.emplace_back(shader.displacedBy, PropertyBlock{{shader.displacedBy, Texture::Black()}});
                found = _noOffsets.end() - 1;
            }
            overrides = &found->second;
        }
    }
    whole.mesh = &pack->mesh;
    whole.subMesh = 0;
    whole.subMeshCount = 1;
    whole.toWorld = Mat4(1);
    whole.bones = _palette;
    whole.isMirrored = false;
    _drawBatch(whole, batch.first, 1, isDepth ? 0 : kLooks, overrides);
    return true;
}

// Leaves out the stamps and the offsets, so a mesh or texture with new content is written again in
// its old place. Should the number of vertices or indices have changed, _fits refuses and the pack
// is rebuilt.
bool Painter::Part::IsLike(const Part& other) const {
    return mesh == other.mesh && subMesh == other.subMesh && subMeshCount == other.subMeshCount &&
           bones == other.bones && isMirrored == other.isMirrored;
}

// Reads _group, which must hold the batch's items by now. A list is wanted as soon as one mesh has
// it, and the others get a filler; for depth there are none.
std::array<bool, 5> Painter::_listsOf(std::span<const DrawItem* const> all, bool withLooks) const {
    auto any = [&](auto list) {
        return withLooks && std::ranges::any_of(_group, [&](size_t i) { return !(all[i]->mesh->*list).empty(); });
    };
    return {withLooks, any(&Mesh::colors), any(&Mesh::uv), any(&Mesh::uv2), any(&Mesh::uv3)};
}

// Writes one part at its place, with positions left in the mesh's own space: the palette brings
// them into the world as they are drawn.
bool Painter::_writePart(Pack& pack, size_t n, const DrawItem& item) {
    const Part& part = pack.parts[n];
    const Mesh& mesh = *item.mesh;
    const Start start = pack.starts[n], end = pack.starts[n + 1];
    if (!_fits(item, start, end)) return false;
    const size_t count = mesh.positions.size();
    Mesh& merged = pack.mesh;
    RenderStatistics::Current().packedVertices += int(count);
    const auto at = [&](auto& list) { return list.begin() + start.vertex; };
    std::ranges::copy(mesh.positions, at(merged.positions));
    if (part.offsets && mesh.uv3.size() == count) {
        // As the vertex code finds them: a texel for each vertex, at its third UV set.
        const int width = part.offsets->Width(), height = part.offsets->Height();
        const auto* texels = reinterpret_cast<const float*>(part.offsets->Pixels().data());
        for (size_t i = 0; i < count; ++i) {
            // The fraction is cut off to find the texel: with a width of 64, a u of 0.0234375
            // gives 1.5 and so texel 1. A vertex that points outside the texture keeps its place.
            const int x = int(mesh.uv3[i].x * float(width)), y = int(mesh.uv3[i].y * float(height));
            if (x < 0 || y < 0 || x >= width || y >= height) continue;
            const float* texel = texels + (size_t(y) * size_t(width) + size_t(x)) * 4;
            merged.positions[start.vertex + i] += Vec3(texel[0], texel[1], texel[2]);
        }
    }
    const auto copy = [&](auto& list, const auto& source, auto filler, bool wanted) {
        if (wanted) CopyOrFill(list, start.vertex, source, count, filler);
    };
    const auto [normals, colors, uv, uv2, uv3] = pack.lists;
    copy(merged.normals, mesh.normals, kUp, normals);
    copy(merged.colors, mesh.colors, kWhite, colors);
    copy(merged.uv, mesh.uv, Vec2(), uv);
    copy(merged.uv2, mesh.uv2, Vec2(), uv2);
    copy(merged.uv3, mesh.uv3, Vec2(), uv3);
    // The part's number goes into the high byte of the first bone, and the palette's index must
    // fit below it: part 3 with its bones at 20 gets 3 * 256 + 20 = 788. Packs for depth carry no
    // looks and leave it at zero.
    const uint16_t palette = start.bone, high = uint16_t(pack.withLooks ? n << 8 : 0);
    if (item.bones.empty()) {
        // The full weight rests on the one matrix. The other three places weigh nothing but still
        // name a bone that exists.
        std::fill_n(at(merged.boneWeights), count,
                    BoneWeights{{uint16_t(palette + high), palette, palette, palette}, {1, 0, 0, 0}});
    } else {
        for (size_t i = 0; i < count; ++i) {
            BoneWeights skin = mesh.boneWeights[i];
            for (int k = 0; k < 4; ++k) {
                if (skin.bones[k] >= item.bones.size()) return false;
                skin.bones[k] += palette;
            }
            // Added last, as the check and the shift above work on the bare bone number.
            skin.bones[0] += high;
            merged.boneWeights[start.vertex + i] = skin;
        }
    }
    _writeFaces(merged, item, start, part.isMirrored);
    return true;
}

// The common end of the single, instanced, merged and packed draws: it sets the state, picks the
// program for the features, and hands over bones, light and mesh. The overrides, if given, are
// listed ahead of the item's own values.
void Painter::_drawBatch(const DrawItem& item, size_t firstInstance, size_t count, uint32_t moreFeatures,
                         const PropertyBlock* overrides) {
    ValueSources sources = SourcesOf(item, overrides);
    uint32_t features = _featuresOf(item, sources) | moreFeatures;
    const Material* material = item.material;
    if (!SetState(*material)) features |= kOpaque;
    if (features & kDepthOnly) {
        // Both sides of a face are written in a depth pass. This has to follow SetState, which
        // sets culling from the material.
        glDisable(GL_CULL_FACE);
        // Without cut-outs or vertex code of its own, a material has no bearing on depth. The
        // plain one takes its place, and only the features that move or clip vertices remain, so
        // such items share few programs.
        if (!(features & kCutout) && material->GetShader().vertex.empty()) {
            material = &_plain;
            features &= kDepthOnly | kSkinned | kClipped;
        }
    }
    // Front faces run clockwise, and a mirrored matrix reverses that. Merged and packed meshes
    // arrive unmirrored, as their faces were turned when written.
    glFrontFace(item.isMirrored ? GL_CCW : GL_CW);
    const Program& program = Program::For(*material, features);
    // The program must be in use before _setLight, whose uniform calls act on the current one.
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
    // Light, shadows and detail maps cannot change a depth, so leaving them out keeps the number
    // of program variants down.
    if (features & kDepthOnly) return features;

    if (LightmapOf(*item.renderer)) features |= kLightmap;
    if (!shader.isLit) return features;
    // The view's features are for lit shaders alone, and an item that receives no shadows takes
    // them without kShadowed.
    features |= item.renderer->receivesShadows ? _viewFeatures : _viewFeatures & ~kShadowed;
    if (HasTexture(sources, "_BumpMap")) features |= kNormalMap;
    if (HasTexture(sources, "_MetallicRoughnessMap") || HasTexture(sources, "_EmissionMap")) features |= kDetailMaps;
    return features;
}

void Painter::_setLight(const Program& program, const DrawItem& item, uint32_t features) const {
    // The location is negative when the program does not read ambient light, and the probes are
    // then not asked. Otherwise an item without probes gets the value that Begin took for the
    // pass.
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
    // The whole array is uploaded whatever the number of bones, as the buffer must be as large as
    // the shader's block. The rows past the last bone are left unset. There may be no more than
    // kMaxBones, a limit that _merge and _pack keep to when they join items.
    std::array<std::array<Vec4, 3>, SkinnedMeshRenderer::kMaxBones> rows;
    std::ranges::transform(bones, rows.begin(), RowsOf);
    glBindBufferBase(GL_UNIFORM_BUFFER, 1, _boneBuffer);
    glBufferData(GL_UNIFORM_BUFFER, sizeof rows, rows.data(), GL_STREAM_DRAW);
}

// Has to come after the last change to _instances and before the draws, which find their instances
// by offset in this buffer.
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
    // Nothing is drawn or counted when the range is empty or the mesh cannot be bound.
    if (indices.empty() || !BindMesh(mesh)) return;
    // OpenGL ES 3.1 has no draw call that takes a first instance, so the binding's offset does
    // that work. It belongs to the bound vertex array, which is why it is set after BindMesh and
    // again for each draw.
    glBindVertexBuffer(kInstanceBinding, _instanceBuffer, GLintptr(firstInstance * sizeof(Instance)), sizeof(Instance));
    // The offset is in bytes from the start of the mesh's indices: a submesh that begins at index
    // 300 gives 1200.
    size_t offset = size_t(indices.data() - mesh.indices.data()) * sizeof(uint32_t);
    // Where a software renderer shades, which is not counted as the painter's own time.
    const double start = ClockSeconds();
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_INT, reinterpret_cast<void*>(offset),
                            GLsizei(count));
    _callSeconds += ClockSeconds() - start;
    RenderStatistics& statistics = RenderStatistics::Current();
    ++statistics.drawCalls;
    if (_viewFeatures & kDepthOnly) ++statistics.shadowDrawCalls;
    // Instances count in full: 36 indices drawn 10 times add 120 triangles.
    statistics.triangles += int(indices.size() / 3 * count);
}

}  // namespace atrium::graphics::gl
