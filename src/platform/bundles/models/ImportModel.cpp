/*
 * Turns the bytes of a model file, or of a zip that holds one, into a `Model` by way of Assimp.
 * `ImportModel` gathers everything into `options.beside`, checks the raw bytes before the importer
 * parses them, and serves the importer's requests from that map. `Converter` then walks the scene:
 * materials, nodes, skins and last animations, because the last two look parts up by name in the
 * finished list. The scene belongs to the importer, so the conversion has to end before the
 * importer goes. A picture that cannot be read or a skin that cannot be bound costs a warning;
 * other failures throw.
 */
#include <assimp/BaseImporter.h>
#include <assimp/GltfMaterial.h>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "platform/base/Text.h"
#include "platform/bundles/models/CheckPly.h"
#include "platform/bundles/models/Model.h"
#include "platform/graphics/SkinnedMeshRenderer.h"

namespace atrium::bundles {

using namespace graphics;

namespace {

// In lower case and with the dot, because `IsModelName` lowers the name and then compares its end
// with these.
constexpr std::string_view kExtensions[] = {".glb", ".gltf", ".fbx", ".obj", ".stl", ".ply", ".3mf"};
// The root has depth 0. `_addPart` calls itself for each level, so this also bounds the stack that
// a file can use up.
constexpr int kMaxDepth = 200;

// Folders are left out of the comparison on both sides, so a model that names "textures/wood.png"
// finds a "wood.png" in another folder. When several files share a name, the first in the map's
// order wins. The result points into `files`.
const Bytes* FindByName(const Files& files, std::string_view path) {
    std::string name = FileNameOf(path);
    auto found = std::ranges::find_if(files, [&](const auto& file) { return FileNameOf(file.first) == name; });
    return found == files.end() ? nullptr : &found->second;
}

/// All that the importer can open.
class MemoryFolder final : public Assimp::IOSystem {
public:
    explicit MemoryFolder(const Files& files) : _files(files) {}

    bool Exists(const char* path) const override { return FindByName(_files, path); }
    char getOsSeparator() const override { return '/'; }
    // The mode is ignored. The stream views the bytes in the map without owning them, so `Close`
    // frees the stream alone. A null result tells the importer that there is no such file.
    Assimp::IOStream* Open(const char* path, const char*) override {
        static const uint8_t kNothing = 0;  // an empty file's stream still reads from somewhere
        const Bytes* file = FindByName(_files, path);
        if (!file) return nullptr;
        return new Assimp::MemoryIOStream(file->empty() ? &kNothing : file->data(), file->size());
    }
    void Close(Assimp::IOStream* stream) override { delete stream; }

private:
    // A reference, so the map must outlive the importer that owns this folder.
    const Files& _files;
};

/// Leaves the importer only the readers of the file's own kind. It tries every reader that it has on a file that the
/// reader of its kind refuses: some of the others read past the end of their text, and the PLY reader reads for ever
/// the header of a file that is not one.
void KeepOwnKind(Assimp::Importer& importer, std::string_view name) {
    // Assimp lists extensions without the dot, hence the + 1.
    const std::string extension = ToLower(name.substr(name.rfind('.') + 1));
    // Counts down because unregistering a reader moves the later ones forward; the indices still
    // to be visited keep their readers.
    for (size_t i = importer.GetImporterCount(); i-- > 0;) {
        Assimp::BaseImporter* reader = importer.GetImporter(i);
        std::set<std::string> extensions;
        reader->GetExtensionList(extensions);
        if (extensions.contains(extension)) continue;
        // Unregistering gives the reader back to the caller, which must then delete it.
        importer.UnregisterLoader(reader);
        delete reader;
    }
}

/// A binary glTF whose header or chunks claim more than the file holds would have the importer reserve that much.
void CheckGlb(ByteView file) {
    // Reads four bytes wherever they lie, aligned or not, and checks no bounds: each use below
    // must first know that `at + 4` is within the file. The wider result keeps the sums from
    // wrapping at 32 bits.
    const auto number = [&](size_t at) {
        uint32_t value;
        std::memcpy(&value, file.data() + at, sizeof value);
        return size_t(value);
    };
    if (file.size() < 12 || AsText(file.first(4)) != "glTF") throw FormatError("The binary glTF has no header");
    if (number(8) > file.size()) throw FormatError("The binary glTF is shorter than its header says");
    if (number(4) == 1) {
        // The first version has one block of content, and the binary body after it.
        if (number(8) < 20 || number(12) > number(8) - 20)
            throw FormatError("The content of the binary glTF is longer than the file");
        return;
    }
    // A chunk is a length, a type and then that many bytes, so one of 12 bytes at 12 puts the next
    // at 32. The step reads the length again after the body has checked it, and moves on by at
    // least 8, so the loop ends.
    for (size_t at = 12; at < number(8); at += 8 + number(at)) {
        if (at + 8 > file.size() || number(at) > file.size() - at - 8)
            throw FormatError("A chunk of the binary glTF is longer than the file");
    }
}

/// The importer's clean-up of a path runs out of bounds on the name of a material library with a zero byte in it,
/// which no text has.
void CheckText(ByteView file) {
    if (std::ranges::find(file, uint8_t(0)) != file.end()) throw FormatError("The OBJ file holds a zero byte");
}

/// The importer crashes on a texture that a material library gives before its first material. An OBJ file may name
/// any file beside it as its library, itself included.
void CheckMaterialLibrary(const std::string& path, ByteView file) {
    const std::string_view text = AsText(file);
    for (size_t start = 0; start < text.size();) {
        // A last line without a line break ends at the end of the text; `start` then passes the
        // size and the loop stops.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Textures after the first material are in order, so the rest needs no look. A file with
        // neither kind of line passes too, which matters because every file beside an OBJ comes
        // through here.
        if (line.starts_with("newmtl")) return;
        for (const char* texture : {"map_", "bump", "norm", "disp"}) {
            if (line.starts_with(texture))
                throw FormatError(
                    fmt::format("The material library {} gives a texture before its first material", path));
        }
    }
}

/// Whether it is the name that the importer gives a glTF mesh without one: "meshes[2]", or "meshes[2]-1" for its
/// second part.
bool IsMadeUpName(std::string_view name) {
    if (!name.starts_with("meshes[")) return false;
    name.remove_prefix(7);
    // Takes the digits off the front and says whether there were any. For "meshes[2]-1" the first
    // call leaves "]-1" and the second leaves nothing, so the name counts as made up; "meshes[2]x"
    // does not.
    const auto digits = [&] {
        const size_t count = std::min(name.find_first_not_of("0123456789"), name.size());
        name.remove_prefix(count);
        return count > 0;
    };
    if (!digits() || !name.starts_with(']')) return false;
    name.remove_prefix(1);
    if (name.starts_with('-'))
        name.remove_prefix(1);
    else
        return name.empty();
    return digits() && name.empty();
}

Vec3 ToVec3(const aiVector3D& v) {
    // One sum tests all three: an infinity or a NaN in any of them carries through, and opposite
    // infinities add up to NaN.
    if (!std::isfinite(v.x + v.y + v.z)) throw FormatError("The model holds a number that is not finite");
    return {v.x, v.y, v.z};
}

/// In the app's axes: mirrored on both sides, as mirroring is its own inverse.
Mat4 ToMat4(const aiMatrix4x4& m) {
    Mat4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float value = m[row][column];
            if (!std::isfinite(value)) throw FormatError("The model holds a number that is not finite");
            // Assimp indexes by row and glm by column, hence the swapped indices. Mirroring x on
            // both sides negates the first row and the first column but for the corner where they
            // meet, which is negated twice: a shift of 5 along x becomes -5, and the scale of x
            // stays.
            result[column][row] = (row == 0) != (column == 0) ? -value : value;
        }
    }
    return result;
}

/// Hermite slopes that make the curve run straight from key to key.
Curve Straight(std::vector<Curve::Key> keys) {
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const float span = keys[i + 1].time - keys[i].time;
        // Keys of 10 at 0 s and 30 at 2 s give a slope of 10 to both ends of the span. Two keys at
        // the same time get a flat slope rather than a division by zero.
        const float slope = span > 0 ? (keys[i + 1].value - keys[i].value) / span : 0;
        keys[i].outSlope = keys[i + 1].inSlope = slope;
    }
    return {std::move(keys)};
}

// Good for one conversion: `Convert` can be called on a temporary or moved converter alone, since
// it moves the model out.
class Converter {
public:
    Converter(const aiScene& scene, const ImportOptions& options, bool hasLinearColors)
        : _scene(scene), _options(options), _hasLinearColors(hasLinearColors) {}

    Model Convert() && {
        // One look for each material, in the scene's order, so that a mesh's `mMaterialIndex` is
        // also its index into `looks`.
        for (const aiMaterial* material : std::span(_scene.mMaterials, _scene.mNumMaterials)) _addLook(*material);
        if (_scene.mRootNode) _addPart(*_scene.mRootNode, -1, 0);
        _addSkins();
        try {
            for (const aiAnimation* animation : std::span(_scene.mAnimations, _scene.mNumAnimations))
                _addAnimation(*animation);
        } catch (const FormatError& error) {
            // The prefix lets a caller tell this failure from the others. The model is lost all
            // the same, as the exception leaves `Convert`.
            throw FormatError(std::string(kAnimationFailure) + error.what());
        }
        return std::move(_model);
    }

private:
    Color _color(const aiColor4D& c) const {
        // Looks and vertex colours both come through here. Those of a glTF file are linear and are
        // encoded as sRGB; those of the other formats are taken as they are.
        Color color{c.r, c.g, c.b, c.a};
        return _hasLinearColors ? color.ToSrgb() : color;
    }

    void _addLook(const aiMaterial& material) {
        Model::Look& look = _model.looks.emplace_back();
        aiString text;
        aiColor4D color;
        float number = 0;
        int flag = 0;
        // Each AI_MATKEY macro expands to a key, a type and an index, which fill the first three
        // parameters. A property that is absent leaves `value` alone, so the defaults of `Look`
        // stand.
        auto has = [&](const char* key, unsigned type, unsigned index, auto& value) {
            return material.Get(key, type, index, value) == AI_SUCCESS;
        };
        if (has(AI_MATKEY_NAME, text)) look.name = text.C_Str();
        // The base colour goes first; the diffuse one is asked for when there is none.
        if (has(AI_MATKEY_BASE_COLOR, color) || has(AI_MATKEY_COLOR_DIFFUSE, color)) look.color = _color(color);
        if (has(AI_MATKEY_COLOR_EMISSIVE, color)) look.emission = _color(color);
        if (has(AI_MATKEY_METALLIC_FACTOR, number)) look.metallic = number;
        if (has(AI_MATKEY_ROUGHNESS_FACTOR, number)) look.smoothness = 1 - number;
        if (has(AI_MATKEY_TWOSIDED, flag)) look.isTwoSided = flag;
        has(AI_MATKEY_GLTF_ALPHACUTOFF, look.cutoff);
        // A file that states its mode is taken at its word, and its opacity is not looked at.
        // Otherwise an opacity strictly between 0 and 1, such as 0.4, becomes the alpha of a
        // blended look; 0 and 1 leave the look opaque.
        if (has(AI_MATKEY_GLTF_ALPHAMODE, text)) {
            if (text == aiString("MASK")) look.alpha = Model::Alpha::Mask;
            if (text == aiString("BLEND")) look.alpha = Model::Alpha::Blend;
        } else if (has(AI_MATKEY_OPACITY, number) && number > 0 && number < 1) {
            look.color.a = number;
            look.alpha = Model::Alpha::Blend;
        }
        look.colorMap = _texture(material, aiTextureType_DIFFUSE, PixelFormat::Srgb);
        look.emissionMap = _texture(material, aiTextureType_EMISSIVE, PixelFormat::Srgb);
        look.normalMap = _texture(material, aiTextureType_NORMALS, PixelFormat::Linear);
        // Assimp files the joint metallic and roughness map of a glTF under the unknown type,
        // which says nothing of the kind for other formats.
        if (_hasLinearColors)
            look.metallicRoughnessMap = _texture(material, aiTextureType_UNKNOWN, PixelFormat::Linear);
    }

    std::shared_ptr<Texture> _texture(const aiMaterial& material, aiTextureType type, PixelFormat format) {
        aiString path;
        if (material.GetTexture(type, 0, &path) != AI_SUCCESS) return nullptr;
        // The empty entry goes in before the picture is read. If reading fails it stays null, so
        // later looks with the same texture get null at once, without a second warning. The format
        // is part of the key: a picture used both as colour and as data becomes two textures.
        auto [entry, isNew] = _textures.try_emplace({path.C_Str(), format});
        if (!isNew) return entry->second;
        try {
            entry->second = std::make_shared<Texture>(_readPicture(path.C_Str()), true, format);
            // A picture inside the file is named by a number, unless the file gives it a name.
            const aiTexture* embedded = _scene.GetEmbeddedTexture(path.C_Str());
            entry->second->name = embedded ? FileNameOf(embedded->mFilename.C_Str()) : FileNameOf(path.C_Str());
        } catch (const std::runtime_error& error) {
            _model.warnings.push_back(error.what());
        }
        _model.textures.push_back(entry->second);
        return entry->second;
    }

    Image _readPicture(const char* path) const {
        ByteView file;
        // For Assimp a height of 0 means that the texture is still an encoded file, with its size
        // in bytes in `mWidth`. An embedded picture of any other height is looked for beside the
        // model instead.
        if (const aiTexture* embedded = _scene.GetEmbeddedTexture(path); embedded && embedded->mHeight == 0) {
            file = {reinterpret_cast<const uint8_t*>(embedded->pcData), embedded->mWidth};
        } else if (const Bytes* beside = FindByName(_options.beside, path)) {
            file = *beside;
        } else {
            throw FormatError("Texture Not found: " + std::string(path));
        }
        Image image = Image::Decode(file);
        int side = std::max(image.width, image.height), limit = _options.maxTextureSide;
        if (side <= limit) return image;
        // Keeps the proportions: with a limit of 2048, 4096 by 1024 becomes 2048 by 512. A very
        // thin picture, such as 8192 by 2, would round down to a side of 0 and is held at 1.
        return image.Resized(std::max(1, image.width * limit / side), std::max(1, image.height * limit / side));
    }

    void _addPart(const aiNode& node, int parent, int depth) {
        if (depth > kMaxDepth) throw FormatError("The model's nodes are nested too deeply");
        aiVector3D scale, position;
        aiQuaternion turn;
        node.mTransformation.Decompose(scale, turn, position);
        // The scalar part goes first in this constructor.
        Quat rotation(turn.w, turn.x, turn.y, turn.z);
        bool isTurn = std::isnormal(glm::length(rotation));  // not with a scale of zero

        Model::Part part{.name = node.mName.C_Str(),
                         .parent = parent,
                         .pose = {Mirrored(ToVec3(position)), isTurn ? Mirrored(glm::normalize(rotation)) : Quat()},
                         .scale = ToVec3(scale)};
        _addMesh(part, {node.mMeshes, node.mMeshes + node.mNumMeshes});
        // Assimp ties a light to its node by name alone. Should several lights match, the last one
        // stays.
        for (const aiLight* light : std::span(_scene.mLights, _scene.mNumLights)) {
            if (light->mName != node.mName) continue;
            aiColor3D c = light->mColorDiffuse;
            // Brings a colour brighter than 1 down to its hue, (4, 2, 0) to (1, 0.5, 0), and
            // leaves dimmer ones alone. The 1 also rules out division by zero for black.
            Vec3 hue = Vec3(c.r, c.g, c.b) / std::max({c.r, c.g, c.b, 1.f});
            part.lamp = {light->mType == aiLightSource_DIRECTIONAL ? LightKind::Directional : LightKind::Point,
                         {hue.r, hue.g, hue.b}};
        }
        // The part must be in the list before its children are added: they need its index, and
        // this order is what makes each parent an earlier part.
        int index = int(_model.parts.size());
        _model.parts.push_back(std::move(part));
        for (const aiNode* child : std::span(node.mChildren, node.mNumChildren)) _addPart(*child, index, depth + 1);
    }

    /// A node's meshes become the sub-meshes of one, which nodes with the same list share.
    void _addMesh(Model::Part& part, const std::vector<unsigned>& pieces) {
        if (pieces.empty()) return;
        // The key is the list of mesh indices, so a later node with the same list gets the mesh
        // already filled, and the loop below collects only its looks.
        auto [entry, isNew] = _meshes.try_emplace(pieces, std::make_shared<Mesh>());
        part.mesh = entry->second;
        for (unsigned piece : pieces) {
            const aiMesh& source = *_scene.mMeshes[piece];
            if (isNew) {
                // The looks gathered so far tell whether this is the first piece. Each later piece
                // opens a sub-mesh of its own, which keeps `looks[i]` in step with sub-mesh i.
                if (!part.looks.empty()) part.mesh->BeginSubMesh();
                _append(*part.mesh, source);
            }
            part.looks.push_back(int(source.mMaterialIndex));
        }
    }

    /// The first part of that name.
    int _partNamed(std::string_view name) const {
        auto found = std::ranges::find(_model.parts, name, &Model::Part::name);
        return found == _model.parts.end() ? -1 : int(found - _model.parts.begin());
    }

    std::string _pathOf(int part) const {
        std::string path;
        // Climbs to the root and includes it, putting each name in front of those below. It ends
        // because a parent's index is lower than its child's.
        for (; part >= 0; part = _model.parts[part].parent)
            path = path.empty() ? _model.parts[part].name : _model.parts[part].name + "/" + path;
        return path;
    }

    /// Each skinned part gets the parts that its mesh names as bones; a mesh whose bones are missing stays rigid.
    void _addSkins() {
        for (Model::Part& part : _model.parts) {
            auto names = _boneNames.find(part.mesh.get());
            if (names == _boneNames.end()) continue;
            // Pushed in the order of the names, which is also that of the mesh's bind poses and
            // the one that its bone weights index. A missing bone is held as -1 at first, so that
            // the order survives until the check.
            for (const std::string& name : names->second) part.bones.push_back(_partNamed(name));
            if (std::ranges::count(part.bones, -1) > 0 || std::ssize(part.bones) > SkinnedMeshRenderer::kMaxBones) {
                _model.warnings.push_back(fmt::format("The skin of {} is passed over", part.name));
                part.bones.clear();
            }
        }
        // A second pass, because parts can share a mesh: the skin data goes if no part kept its
        // bones, and both lists go together.
        for (auto& [mesh, names] : _boneNames) {
            const bool isUsed = std::ranges::any_of(_model.parts, [mesh](const Model::Part& part) {
                return part.mesh.get() == mesh && !part.bones.empty();
            });
            if (!isUsed) mesh->boneWeights.clear(), mesh->bindPoses.clear();
        }
    }

    void _addAnimation(const aiAnimation& source) {
        // Files may leave the rate at 0, meaning unknown; 25 stands in, so 50 ticks last 2
        // seconds.
        const double ticks = source.mTicksPerSecond > 0 ? source.mTicksPerSecond : 25;
        scene::AnimationClip& clip = _model.animations.emplace_back();
        // The clip is already in the list, so the first one without a name is "Take 1".
        clip.name = source.mName.length > 0 ? source.mName.C_Str() : fmt::format("Take {}", _model.animations.size());
        clip.length = std::max(float(source.mDuration / ticks), 1e-3f);
        clip.loops = true;
        using enum scene::AnimationClip::Track::Channel;
        // Splits keys of three numbers into one curve for each axis, reading all the keys anew for
        // each. Adding the axis to the channel relies on the X, Y and Z channels following one
        // another in the enum. `read` also gets the curve so far, which tells it when a pass
        // begins.
        auto add = [&](const std::string& path, scene::AnimationClip::Track::Channel channel, auto keys, auto read) {
            if (keys.empty()) return;
            for (int axis = 0; axis < 3; ++axis) {
                std::vector<Curve::Key> curve;
                for (const auto& key : keys) {
                    const double time = key.mTime / ticks;
                    if (!std::isfinite(time)) throw FormatError("The model holds a number that is not finite");
                    curve.push_back({.time = float(time), .value = read(key, curve)[axis]});
                }
                clip.tracks.push_back(
                    {path, scene::AnimationClip::Track::Channel(int(channel) + axis), Straight(std::move(curve))});
            }
        };
        for (const aiNodeAnim* channel : std::span(source.mChannels, source.mNumChannels)) {
            const int part = _partNamed(channel->mNodeName.C_Str());
            if (part < 0) continue;
            const std::string path = _pathOf(part);
            add(path, PositionX, std::span(channel->mPositionKeys, channel->mNumPositionKeys),
                [](const aiVectorKey& key, auto&) { return Mirrored(ToVec3(key.mValue)); });
            // Not mirrored: flipping x before and after a scale along the axes leaves it as it
            // was.
            add(path, ScaleX, std::span(channel->mScalingKeys, channel->mNumScalingKeys),
                [](const aiVectorKey& key, auto&) { return ToVec3(key.mValue); });
            // Each angle as near to the one before as it can be, so that no turn goes the long way round.
            Vec3 previous{};
            add(path, EulerX, std::span(channel->mRotationKeys, channel->mNumRotationKeys),
                [&](const aiQuatKey& key, const std::vector<Curve::Key>& curve) {
                    const aiQuaternion& q = key.mValue;
                    Quat turn(q.w, q.x, q.y, q.z);
                    // A quaternion of length zero cannot be normalized and counts as no turn.
                    Vec3 angles = std::isnormal(glm::length(turn)) ? ToEuler(Mirrored(glm::normalize(turn))) : Vec3();
                    // An empty curve marks the first key of an axis. Starting afresh there gives
                    // all three passes the same run of angles, rather than one that goes on from
                    // the end of the last pass.
                    if (curve.empty()) return previous = angles;
                    // The remainder lies between -180 and 180. After 170, an angle of -170 differs
                    // by -340, which becomes 20, so 190 is stored and the curve goes on upwards.
                    for (int axis = 0; axis < 3; ++axis)
                        angles[axis] = previous[axis] + std::remainder(angles[axis] - previous[axis], 360.f);
                    return previous = angles;
                });
        }
    }

    void _addBones(Mesh& mesh, const aiMesh& source, uint32_t first) {
        // Shared by all the pieces of the mesh, so a bone that several of them name has one index
        // and one bind pose, the first given.
        std::vector<std::string>& names = _boneNames[&mesh];
        // Vertices of earlier pieces without bones hang wholly on bone 0. If those pieces had
        // bones, the list is already this long and nothing changes.
        mesh.boneWeights.resize(first, {.weights = {1, 0, 0, 0}});
        mesh.boneWeights.resize(mesh.positions.size());
        for (const aiBone* bone : std::span(source.mBones, source.mNumBones)) {
            auto known = std::ranges::find(names, bone->mName.C_Str());
            // Worked out before the push, which may invalidate `known`. For a new name it is the
            // old size, the very index that the name is about to get.
            const auto index = uint16_t(known - names.begin());
            if (known == names.end()) {
                names.push_back(bone->mName.C_Str());
                mesh.bindPoses.push_back(ToMat4(bone->mOffsetMatrix));
            }
            for (const aiVertexWeight& weight : std::span(bone->mWeights, bone->mNumWeights)) {
                // The negated comparison also turns away a weight that is NaN.
                if (weight.mVertexId >= source.mNumVertices || !(weight.mWeight > 0)) continue;
                BoneWeights& slots = mesh.boneWeights[first + weight.mVertexId];
                int lightest = 0;
                for (int slot = 1; slot < 4; ++slot)
                    lightest = slots.weights[slot] < slots.weights[lightest] ? slot : lightest;
                // Keeps the four heaviest bones. Against weights of 0.5, 0.2, 0.2 and 0.1, one of
                // 0.15 takes the place of the 0.1, and one of 0.05 is dropped.
                if (slots.weights[lightest] >= weight.mWeight) continue;
                slots.bones[lightest] = index;
                slots.weights[lightest] = weight.mWeight;
            }
        }
        for (size_t i = first; i < mesh.boneWeights.size(); ++i) {
            Vec4& weights = mesh.boneWeights[i].weights;
            // Dropped weights leave a sum other than 1, which would scale the vertex, so the rest
            // are evened out. A vertex without any weight follows bone 0.
            const float sum = weights.x + weights.y + weights.z + weights.w;
            weights = sum > 0 ? weights / sum : Vec4(1, 0, 0, 0);
        }
    }

    void _append(Mesh& mesh, const aiMesh& source) {
        // The vertices of the earlier pieces. Bone weights and face indices count from 0 within
        // the source and need this added.
        const auto first = uint32_t(mesh.positions.size());
        auto uv = [&](int set, unsigned i) {
            return source.HasTextureCoords(set) ? Vec2(ToVec3(source.mTextureCoords[set][i])) : Vec2();
        };
        mesh.name = IsMadeUpName(source.mName.C_Str()) ? "" : source.mName.C_Str();
        // A mesh has colours, a second UV set or bone weights for all its vertices or for none.
        // When one of these first turns up, the earlier vertices are filled in here; when a later
        // piece lacks it, its vertices are filled in after the loop.
        if (source.HasVertexColors(0)) mesh.colors.resize(first, kWhite);
        if (source.HasTextureCoords(1)) mesh.uv2.resize(first);
        for (unsigned i = 0; i < source.mNumVertices; ++i) {
            aiVector3D normal = source.HasNormals() ? source.mNormals[i] : aiVector3D();
            mesh.positions.push_back(Mirrored(ToVec3(source.mVertices[i])));
            // A normal whose length is zero or not finite is replaced by up, before the check in
            // `ToVec3` could refuse the model.
            mesh.normals.push_back(std::isnormal(normal.SquareLength()) ? Mirrored(ToVec3(normal)) : kUp);
            mesh.uv.push_back(uv(0, i));
            if (source.HasVertexColors(0)) mesh.colors.push_back(_color(source.mColors[0][i]));
            if (source.HasTextureCoords(1)) mesh.uv2.push_back(uv(1, i));
        }
        if (!mesh.colors.empty()) mesh.colors.resize(mesh.positions.size(), kWhite);
        if (!mesh.uv2.empty()) mesh.uv2.resize(mesh.positions.size());
        if (source.HasBones()) {
            _addBones(mesh, source, first);
        } else if (!mesh.boneWeights.empty()) {
            mesh.boneWeights.resize(mesh.positions.size(), {.weights = {1, 0, 0, 0}});
        }
        // Mirroring turns the faces inside out, so the second and third corners change places: 0,
        // 1, 2 becomes 0, 2, 1. Points and lines, which triangulation leaves as they are, are
        // passed over.
        for (const aiFace& face : std::span(source.mFaces, source.mNumFaces)) {
            if (face.mNumIndices == 3)
                mesh.AddTriangle(first + face.mIndices[0], first + face.mIndices[2], first + face.mIndices[1]);
        }
    }

    const aiScene& _scene;
    const ImportOptions& _options;
    bool _hasLinearColors;
    Model _model;
    std::map<std::pair<std::string, PixelFormat>, std::shared_ptr<Texture>> _textures;
    std::map<std::vector<unsigned>, std::shared_ptr<Mesh>> _meshes;
    // In the order of the mesh's bone indices. The plain pointers stay good because `_meshes`
    // holds the meshes.
    std::map<Mesh*, std::vector<std::string>> _boneNames;
};

/// Puts the archive's files beside the model, and gives the name of the first model among them.
std::string Unzip(ByteView zip, Files& beside) {
    Files files = ReadArchive(zip);
    // Skips hidden files, such as the "._" companions that macOS adds to archives under the same
    // extension.
    auto model = std::ranges::find_if(
        files, [](const auto& file) { return IsModelName(file.first) && !FileNameOf(file.first).starts_with('.'); });
    if (model == files.end()) throw FormatError("The archive holds no model");
    std::string name = FileNameOf(model->first);
    // Files that the caller already put beside the model win over those of the archive at the same
    // path.
    beside.merge(files);
    return name;
}

}  // namespace

bool IsModelName(std::string_view name) {
    return std::ranges::any_of(kExtensions, [&](auto extension) { return ToLower(name).ends_with(extension); });
}

Model ImportModel(std::string_view fileName, ByteView file, ImportOptions options) {
    std::string name = FileNameOf(fileName);
    if (name.ends_with("zip")) {
        name = Unzip(file, options.beside);
    } else if (IsModelName(name)) {
        // The model joins its neighbours, so the importer opens it as it does any other file. The
        // options came by value, so the caller's own map is not changed.
        options.beside[name] = Bytes(file.begin(), file.end());
    } else {
        throw FormatError("That kind of model is not known");
    }

    for (const auto& [path, bytes] : options.beside) {
        if (ToLower(path).ends_with(".glb")) CheckGlb(bytes);
    }
    if (ToLower(name).ends_with(".ply")) CheckPly(options.beside[name]);
    if (ToLower(name).ends_with(".obj")) {
        CheckText(options.beside[name]);
        for (const auto& [path, bytes] : options.beside) CheckMaterialLibrary(path, bytes);
    }
    // Declared after `options` and so destroyed before it, which keeps the files alive for as long
    // as the importer can read them.
    Assimp::Importer importer;
    KeepOwnKind(importer, name);
    // The importer takes ownership of the folder.
    importer.SetIOHandler(new MemoryFolder(options.beside));
    // Validates and no more, so that the faces can be put right below before any step works on
    // them.
    const aiScene* scene = importer.ReadFile(name, aiProcess_ValidateDataStructure);
    if (!scene) throw FormatError(importer.GetErrorString());
    // A reader may claim kinds of faces that a mesh doesn't have, or make empty ones, and the later steps abort.
    for (aiMesh* mesh : std::span(scene->mMeshes, scene->mNumMeshes)) {
        // The scene is const, but the meshes that it points to are not. A mesh of triangles and
        // quads ends up with both the triangle and the polygon bit.
        mesh->mPrimitiveTypes = 0;
        for (const aiFace& face : std::span(mesh->mFaces, mesh->mNumFaces)) {
            if (face.mNumIndices == 0) throw FormatError("A face of the model has no corners");
            mesh->mPrimitiveTypes |= face.mNumIndices == 1   ? aiPrimitiveType_POINT
                                     : face.mNumIndices == 2 ? aiPrimitiveType_LINE
                                     : face.mNumIndices == 3 ? aiPrimitiveType_TRIANGLE
                                                             : aiPrimitiveType_POLYGON;
        }
    }
    // Triangulation leaves no face of more than three corners, normals are made for meshes that
    // have none, and the limit on weights suits the four slots of `BoneWeights`.
    scene = importer.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_GenNormals | aiProcess_LimitBoneWeights |
                                         (options.useFileScale ? aiProcess_GlobalScale : 0));
    if (!scene) throw FormatError(importer.GetErrorString());
    // Of the known extensions, .glb and .gltf alone contain this. The answer also tells the
    // converter that colours are linear.
    const bool isGltf = ContainsIgnoringCase(name.substr(name.rfind('.')), ".gl");
    // The importer passes over such textures without a word.
    const bool hasBasis = isGltf && Contains(AsText(options.beside[name]), "KHR_texture_basisu");
    Model model = Converter(*scene, options, isGltf).Convert();
    if (hasBasis) model.warnings.push_back("Its Basis textures cannot be decoded here and are left out");
    return model;
}

}  // namespace atrium::bundles
