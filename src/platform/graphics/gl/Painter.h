#pragma once

#include <chrono>
#include <list>

#include "platform/graphics/DrawList.h"
#include "platform/graphics/Lighting.h"
#include "platform/graphics/gl/Program.h"
#include "platform/graphics/gl/Uploads.h"

namespace atrium::graphics::gl {

inline constexpr size_t kMaxPointLights = 4;

/// The block `Frame` of Common.glsl.
struct FrameValues {
    Mat4 worldToClip{1}, clipToWorld{1}, worldToShadow{1};
    Vec3 eye;
    float time = 0;
    Vec4 sunDirection{0, 1, 0, 0}, sunColor, shadow, reflectionLevels;
    std::array<Vec4, kMaxPointLights> pointPlaces, pointColors;
};

/// The processor's clock, for what drawing costs it.
inline double ClockSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
/// Counts time towards the view's `RenderStatistics::paintSeconds`.
void AddPaintSeconds(double seconds, bool forShadows);

/// Turns draw items into draw calls, on whatever framebuffer is bound. The context has one.
class Painter {
public:
    /// `features` are those that the view's light needs, or `kDepthOnly`.
    void Begin(const FrameValues& frame, uint32_t features);
    void Draw(std::span<const DrawItem* const> items);
    /// Covers the viewport, at the far plane.
    void Cover(const Material& material, DepthTest test, const PropertyBlock* values = nullptr);

private:
    /// Items that are drawn in one call: a run of one mesh by instancing, or items that are merged into one mesh,
    /// from `first` through `_nextMerged` to `last`, with the instance `instance`.
    struct Batch {
        size_t first = 0, count = 0, last = 0, vertices = 0, bones = 0, instance = 0;
        bool merges = false;
        /// Merged into a mesh that is kept (`Pack`), with the values of each part in the block of looks.
        bool packs = false;
        size_t looks = 0;
    };

    /// One item's share of a kept mesh: what it was made from.
    struct Part {
        const Mesh* mesh = nullptr;
        uint64_t stamp = 0;
        const Texture* offsets = nullptr;
        uint64_t offsetsStamp = 0;
        int subMesh = 0, subMeshCount = 1;
        size_t bones = 0;
        bool isMirrored = false;
        bool operator==(const Part&) const = default;
        /// The same but for what its mesh and its offsets hold.
        bool IsLike(const Part& other) const;
    };
    /// Where a part begins in a kept mesh.
    struct Start {
        uint32_t vertex = 0, index = 0;
        uint16_t bone = 0;
    };
    /// What every merged mesh that is kept holds: where each of its entries begins, and the end.
    struct Kept {
        std::vector<Start> starts;
        Mesh mesh;
        uint64_t lastUse = 0;
    };
    /// A merged mesh that is kept from one draw to the next while its parts stay the same, each part still bent by
    /// bones of its own (one that places it, for a part that has none), with its vertex offsets applied. A part that
    /// changes is written again in its place.
    struct Pack : Kept {
        std::vector<Part> parts;
        bool withLooks = false;
        /// Which lists of vertex values it has: normals, colours and the three UV sets.
        std::array<bool, 5> lists{};
    };

    /// One item's share of a mesh that is merged in the world and kept: what it was made from, where it stood and
    /// the tint that was baked into it.
    struct Member {
        const Mesh* mesh = nullptr;
        uint64_t stamp = 0;
        int subMesh = 0, subMeshCount = 1;
        size_t bones = 0;
        Mat4 toWorld{1};
        Vec4 tint{1};
        bool operator==(const Member&) const = default;
        /// The same but for where it stands and its tint.
        bool IsLike(const Member& other) const;
    };
    /// Small things merged into one mesh in the world, kept from one draw to the next while they stay the same, so
    /// that what stands still is merged only once. A member that moves is written again in its place.
    struct Merge : Kept {
        std::vector<Member> members;
        /// Which lists of vertex values it has: normals, colours, the three UV sets and bones; and whether the tints
        /// are baked into the colours.
        std::array<bool, 7> lists{};
    };

    /// Lays a kept mesh out for the group, each entry with at least so many bones and the lists of vertex values
    /// given (normals, colours, the three UV sets, bones), and writes its entries; or writes again only the entries
    /// that changed, where they keep their sizes, and sends only those to the graphics card. False when one of them
    /// is not fit to draw, or for an entry whose size has changed.
    template <class Write>
    bool _build(Kept& kept, std::span<const DrawItem* const> items, uint16_t leastBones, std::array<bool, 6> lists,
                const char* name, Write write);
    template <class Entry, class Write>
    bool _rewrite(Kept& kept, std::vector<Entry>& entries, const std::vector<Entry>& now, Write write);
    /// Whether the item's mesh fills its place in a kept mesh as it was laid out: such a mesh is refused where it is
    /// drawn alone.
    static bool _fits(const DrawItem& item, Start start, Start end);
    /// The item's faces into their place, turned back for one that is mirrored: the whole is drawn as one that is not.
    static void _writeFaces(Mesh& merged, const DrawItem& item, Start start, bool turn);

    /// Adds an item to a batch that merges, or begins one.
    void _merge(size_t index, size_t vertices);
    bool _mergesWith(size_t first, size_t other) const;
    /// False when one of them is not fit to draw.
    bool _drawMerged(std::span<const DrawItem* const> items, const Batch& batch);
    bool _writeMember(Merge& merge, size_t member, const DrawItem& item);
    /// Whether it goes into a kept mesh with others: it needs a draw to itself otherwise.
    bool _isPackable(const DrawItem& item) const;
    bool _packsWith(size_t first, size_t other);
    void _pack(size_t index);
    bool _drawPacked(std::span<const DrawItem* const> items, const Batch& batch);
    bool _writePart(Pack& pack, size_t part, const DrawItem& item);
    std::array<bool, 5> _listsOf(std::span<const DrawItem* const> items, bool withLooks) const;
    const std::vector<uint64_t>& _lookKeys(const Shader& shader);
    void _drawBatch(const DrawItem& item, size_t firstInstance, size_t count, uint32_t moreFeatures = 0,
                    const PropertyBlock* overrides = nullptr);
    uint32_t _featuresOf(const DrawItem& item, const ValueSources& sources) const;
    void _setLight(const Program& program, const DrawItem& item, uint32_t features) const;
    void _setBones(std::span<const Mat4> bones);
    void _uploadInstances();
    /// Sub-meshes that follow one another are one range of indices.
    void _submit(const Mesh& mesh, int subMesh, size_t firstInstance, size_t count, int subMeshCount = 1);

    Name _frameBuffer{Name::Kind::Buffer}, _boneBuffer{Name::Kind::Buffer}, _instanceBuffer{Name::Kind::Buffer};
    std::vector<Instance> _instances;
    std::span<const DrawItem* const> _items;
    std::vector<Batch> _batches;
    std::vector<size_t> _nextMerged, _openGroups, _openPacks;
    std::vector<size_t> _group;
    std::list<Merge> _merges;
    std::vector<Member> _members;
    /// The bones of a merged mesh that is still skinned, each item's after those of the items before it.
    std::vector<Mat4> _palette;
    // Lists, so that the meshes stay where they are, with what the GPU holds of them, while others are let go.
    std::list<Pack> _kept;
    std::vector<Part> _parts;
    std::vector<std::pair<uint64_t, std::vector<uint64_t>>> _looksOfShaders;
    std::array<Vec4, kMostLookValues> _looks;
    Name _lookBuffer{Name::Kind::Buffer};
    /// What a packed draw reads for the texture of offsets that its mesh already has applied, by the texture's name.
    std::vector<std::pair<std::string, PropertyBlock>> _noOffsets;
    uint64_t _passes = 0;
    /// Spent in draw calls, since the context was made.
    double _callSeconds = 0;
    const Material _plain{shader::kUnlit};
    SphericalHarmonics _ambient;
    uint32_t _viewFeatures = 0;
};

}  // namespace atrium::graphics::gl
