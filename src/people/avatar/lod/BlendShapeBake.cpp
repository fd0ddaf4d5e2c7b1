/*
 * Bakes a head's blend shapes into a texture of vertex offsets, so that one texture stands for a
 * whole set of weights. UseBlendShapeBake installs the bake as the look loader's Baker, behind a
 * short list of earlier results that is searched first. On a miss the BlendShapeBake constructor
 * poses a copy of the generator, subtracts the target's rest positions and copies the differences
 * into texels. BlendShapeBaker is separate from that path: it only exercises generators laid out
 * as AddBlendShapeBaker makes them.
 */
#include "people/avatar/lod/BlendShapeBake.h"

#include <cstring>
#include <deque>

#include "people/avatar/art/HeadMeshes.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Jobs.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Slot.h"
#include "platform/scene/Resources.h"

namespace atrium::avatar {
namespace {

constexpr size_t kBakeBatch = 128;
constexpr const char* kSourcePaths[] = {
    "HEAD/ZA_export_shapes_and_lods/za_head_LOD0_Master", "HEAD/ZA_export_shapes_and_lods/za_head_LOD1_Master",
    "HEAD/ZA_export_shapes_and_lods/za_head_LOD2_Master", "HEAD/ZA_export_shapes_and_lods/za_head_LOD3_Master"};

/// Each vertex's way from its rest place to the posed generator's, as an offset and as the colour of its texel.
struct BakeTextureJob {
    std::span<const Vec3> verticesSource, verticesOriginal;
    std::span<Vec3> deltaVertices;
    std::span<Vec4> deltaColors;

    // Reads and writes index i alone, so batches can run side by side. The four spans must be
    // equally long.
    void Execute(size_t i) const {
        deltaVertices[i] = verticesSource[i] - verticesOriginal[i];
        deltaColors[i] = Vec4(deltaVertices[i], 1);
    }
};

/// The last few bakes of an app: a room bakes an avatar's head again each time its look changes, and most changes
/// leave the head as it was.
struct KeptBakes {
    struct Bake {
        // Weak, so that a kept bake does not keep its mesh alive. Compared by owner, it also tells
        // a new mesh from an ended one that had the same address.
        std::weak_ptr<const graphics::Mesh> rest;
        /// The generators are resources, which stay while the app runs.
        const graphics::Mesh* generator;
        std::vector<float> weights;
        std::shared_ptr<graphics::Texture> texture;
    };

    static constexpr size_t kKept = 16;

    /// The newest first.
    std::deque<Bake> bakes;
};

}  // namespace

BlendShapeBake::BlendShapeBake(const graphics::Mesh& source, std::span<const float> weights,
                               graphics::SkinnedMeshRenderer& target,
                               std::shared_ptr<graphics::Texture>& bakedTexture) {
    // Cleared first, so that each early return below leaves the caller with an empty texture as
    // the sign of failure.
    bakedTexture = nullptr;
    if (!target.mesh) return;
    graphics::Mesh& rest = *target.mesh;
    graphics::Mesh posed;
    posed.name = "Cloned temp avatar mesh: " + target.GetNode().name;
    // Starts from the generator's positions, not the target's, so any difference between the two
    // unposed meshes is baked in as well.
    posed.positions = source.positions;
    // Through plain pointers: with the library's checks on each index, this loop over every vertex of every shape
    // took most of a bake.
    Vec3* const posedAt = posed.positions.data();
    for (size_t shape = 0; shape < std::min(weights.size(), source.blendShapes.size()); ++shape) {
        if (weights[shape] == 0) continue;
        // Weights are percentages: a weight of 50 moves a vertex whose shape offset is 0.02 by
        // 0.01. Negative weights move it the other way.
        const float weight = weights[shape] / 100;
        const std::vector<Vec3>& offsets = source.blendShapes[shape].positions;
        const Vec3* const offsetAt = offsets.data();
        for (size_t i = 0, count = std::min(offsets.size(), posed.positions.size()); i < count; ++i)
            posedAt[i] += offsetAt[i] * weight;
    }
    vertexCount = rest.VertexCount();
    // Offsets are paired by index, so meshes of different lengths cannot be baked.
    if (posed.VertexCount() != vertexCount) {
        Log::Error("BlendShapeBake: {} has {} vertices, and its generator {}", target.GetNode().name, vertexCount,
                   posed.VertexCount());
        return;
    }
    const DeltaTextureSize size = DeltaTextureSize::For(vertexCount);
    const size_t count = size_t(vertexCount);
    _deltaVertices.assign(count, Vec3(0));
    _deltaColors.assign(count, Vec4(0));
    // Changes the target's own mesh in place, so whatever shares that mesh sees the new UV set
    // too.
    WriteDeltaTexels(rest);
    const BakeTextureJob job{posed.positions, rest.positions, _deltaVertices, _deltaColors};
    // The copy into the texture further down relies on all batches being done when this returns.
    ParallelFor(count, kBakeBatch, [&job](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) job.Execute(i);
    });
    auto texture = std::make_shared<graphics::Texture>(graphics::TextureLayout{
        .width = size.width, .height = size.height, .format = graphics::PixelFormat::RgbaFloat});
    // Neighbouring texels belong to unrelated vertices, so filtering between them would mix their
    // offsets.
    texture->filter = graphics::Filter::Point;
    texture->wrap = graphics::Wrap::Clamp;
    texture->name = "baked skin: " + target.GetNode().name;
    // Vertex i lands in texel i, counted along the rows, at four floats a texel as in RgbaFloat.
    // The size chosen above must hold at least `count` texels; those beyond are not written here.
    std::memcpy(texture->EditPixels().data(), _deltaColors.data(), count * sizeof(Vec4));
    _deltaVertices = {};
    _deltaColors = {};
    bakedTexture = std::move(texture);
}

void UseBlendShapeBake() {
    AvatarConfigLoader::Baker() = [](const graphics::Mesh& generator, std::span<const float> weights,
                                     graphics::SkinnedMeshRenderer& target) {
        const std::shared_ptr<const graphics::Mesh> rest = target.mesh;
        std::deque<KeptBakes::Bake>& bakes = Slot<KeptBakes>().bakes;
        // A bake is reused only for the same mesh, the same generator and exactly equal weights.
        // The mesh then already has its texel coordinates from the first bake, so a hit can skip
        // that step too.
        const auto kept = std::ranges::find_if(bakes, [&](const KeptBakes::Bake& bake) {
            return !bake.rest.owner_before(rest) && !rest.owner_before(bake.rest) && bake.generator == &generator &&
                   std::ranges::equal(bake.weights, weights);
        });
        if (kept != bakes.end()) {
            // Moves the hit to the front and keeps the order of the rest: a hit at index 3 becomes
            // 0, and the former 0 to 2 become 1 to 3. What drops off the end is thus the bake
            // unused for longest.
            std::rotate(bakes.begin(), kept, kept + 1);
            return bakes.front().texture;
        }
        std::shared_ptr<graphics::Texture> baked;
        BlendShapeBake(generator, weights, target, baked);
        // A failed bake is not kept, so the next call with the same look tries again.
        if (baked && rest) {
            bakes.push_front({rest, &generator, {weights.begin(), weights.end()}, baked});
            if (bakes.size() > KeptBakes::kKept) bakes.pop_back();
        }
        return baked;
    };
}

// `level` must be from 0 to 3; it is not checked.
std::string BlendShapeBaker::SourcePath(int level) {
    return kSourcePaths[level];
}

void BlendShapeBaker::OnStart() {
    for (int level = 0; level < int(sources.size()); ++level) {
        const Ref<scene::Node> generator = builder ? builder->Find(SourcePath(level)) : nullptr;
        sources[size_t(level)] = generator ? generator->Get<graphics::SkinnedMeshRenderer>() : nullptr;
        if (!sources[size_t(level)]) Log::Error("BlendShapeBaker: no generator at {}", SourcePath(level));
    }
    // The first level decides how many shapes are posed on all of them, so without it nothing is
    // posed.
    if (!sources[0] || !sources[0]->mesh) return;
    const int shapes = int(sources[0]->mesh->blendShapes.size());
    const auto setOnAll = [this](int shape, float weight) {
        for (const Ref<graphics::SkinnedMeshRenderer>& source : sources) {
            if (source) source->SetBlendShapeWeight(shape, weight);
        }
    };
    Random& random = Random::Current();
    // Two passes, so that all the posed shapes hold their random weights together before the first
    // goes back to 0. With 29 shapes or fewer neither loop runs.
    for (int shape = kFirstPosedShape; shape < shapes; ++shape) setOnAll(shape, float(random.Range(-100, 100)));
    for (int shape = kFirstPosedShape; shape < shapes; ++shape) setOnAll(shape, 0);
}

BlendShapeBaker& AddBlendShapeBaker(scene::Node& parent) {
    scene::Node& builder = parent.AddChild("Builder");
    // Every path runs through the same two folders.
    scene::Node& folder = builder.AddChild("HEAD").AddChild("ZA_export_shapes_and_lods");
    // The node's name is the part after the last slash, such as za_head_LOD0_Master, so that
    // SourcePath(0) leads to it from the builder.
    for (int level = 0; level < int(std::size(kSourcePaths)); ++level) {
        const std::string_view path = kSourcePaths[level];
        auto& renderer =
            folder.AddChild(std::string(path.substr(path.rfind('/') + 1))).Add<graphics::SkinnedMeshRenderer>();
        renderer.mesh = scene::LoadResource<graphics::Mesh>(fmt::format("Avatar_ShapeBuilder_LOD{}", level));
        renderer.SetEnabled(false);  // a generator is posed, never drawn
    }
    auto& baker = parent.Add<BlendShapeBaker>();
    // OnStart searches below `builder`, so this has to be set before the component starts.
    baker.builder = builder;
    return baker;
}

}  // namespace atrium::avatar
