/*
 * Writes a `Model` as a binary glTF 2.0 file. `GlbWriter` grows a JSON tree and one binary buffer
 * side by side; its helpers append an item and return its index, which is how glTF objects refer
 * to one another. Materials go in the order of the looks and nodes in that of the parts, so
 * indices of the model hold in the file unchanged. The buffer's length is noted once all is
 * appended, and then both are packed into chunks. Axes, winding, texture coordinates and colours
 * are turned to the file's conventions on the way.
 */
#include <algorithm>

#include "platform/base/Json.h"
#include "platform/bundles/models/Model.h"

namespace atrium::bundles {
namespace {

using Map = Value::Map;
using Array = Value::Array;

constexpr int kFloat = 5126, kUnsignedInt = 5125;
// Indexed by `Model::Alpha`, so the order must match that enum.
constexpr const char* kAlphaModes[] = {"OPAQUE", "MASK", "BLEND"};
constexpr const char* kLights = "KHR_lights_punctual";

template <class Vector>
Array Numbers(Vector v) {
    Array numbers;
    for (int i = 0; i < v.length(); ++i) numbers.push_back(v[i]);
    return numbers;
}

template <class T>
void Put(Bytes& bytes, std::span<const T> items) {
    // Copies the items as they lie in memory, so they may have no padding, and the host must be
    // little-endian as glTF is.
    auto* first = reinterpret_cast<const uint8_t*>(items.data());
    bytes.insert(bytes.end(), first, first + items.size_bytes());
}

void PutWords(Bytes& bytes, std::initializer_list<uint32_t> words) {
    Put<uint32_t>(bytes, words);
}

class GlbWriter {
public:
    Bytes Write(const Model& model) && {
        for (const Model::Look& look : model.looks) _addMaterial(look);
        Array roots;
        for (int i = 0; i < std::ssize(model.parts); ++i) {
            _addNode(model.parts[i]);
            // A parent is an earlier part, so its node is already in the list when a child is hung
            // on it.
            int parent = model.parts[i].parent;
            (parent < 0 ? roots : _json["nodes"].EditArray()[parent].EditMap()["children"].EditArray()).push_back(i);
        }
        _json["asset"] = Map{{"version", "2.0"}, {"generator", "Atrium"}};
        _json["scene"] = _add("scenes", Map{{"nodes", roots}});
        _add("buffers", Map{{"byteLength", int(_buffer.size())}});

        std::string json = WriteJson(_json);
        // Chunks must end on a multiple of four, and JSON is filled up with spaces: 21 bytes
        // become 24. The buffer is kept aligned by `_addView`.
        json.resize((json.size() + 3) / 4 * 4, ' ');
        Bytes file = ToBytes("glTF");
        // The 28 bytes are the file's header of 12 and two chunk headers of 8. With 24 of JSON and
        // 100 of buffer the total is 152.
        PutWords(file, {2, uint32_t(28 + json.size() + _buffer.size()), uint32_t(json.size())});
        Put(file, AsBytes("JSON" + json));
        // The type of the binary chunk: the letters BIN and a zero byte, lowest byte first.
        PutWords(file, {uint32_t(_buffer.size()), 'B' | 'I' << 8 | 'N' << 16});
        Put<uint8_t>(file, _buffer);
        return file;
    }

private:
    int _add(const char* list, Value item) {
        Array& items = _json[list].EditArray();
        items.push_back(std::move(item));
        return int(items.size()) - 1;
    }

    template <class T>
    int _addView(const std::vector<T>& items) {
        int offset = int(_buffer.size());
        Put<T>(_buffer, items);
        // Measured before the filling below: a PNG of 10 bytes has a length of 10, though the next
        // view starts 12 further on.
        Map view{{"buffer", 0}, {"byteOffset", offset}, {"byteLength", int(_buffer.size()) - offset}};
        _buffer.resize((_buffer.size() + 3) / 4 * 4);
        return _add("bufferViews", view);
    }

    template <class T, class Convert>
    int _addAccessor(const std::vector<T>& items, Convert convert, Map accessor = {}) {
        std::vector<std::invoke_result_t<Convert, T>> converted;
        std::ranges::transform(items, std::back_inserter(converted), convert);
        // The number of four-byte components in an item: 3 for a `Vec3`, giving "VEC3". A single
        // one is taken for an unsigned index, so a list of plain floats must not come through
        // here.
        constexpr size_t kWidth = sizeof converted[0] / 4;
        accessor["bufferView"] = _addView(converted);
        accessor["count"] = int(items.size());
        accessor["componentType"] = kWidth == 1 ? kUnsignedInt : kFloat;
        accessor["type"] = kWidth == 1 ? "SCALAR" : "VEC" + std::to_string(kWidth);
        return _add("accessors", accessor);
    }

    void _addMaterial(const Model::Look& look) {
        Map surface{{"baseColorFactor", Numbers(look.color.ToLinear().ToVector())},
                    {"metallicFactor", look.metallic},
                    {"roughnessFactor", 1 - look.smoothness}};
        if (look.colorMap) {
            int view = _addView(look.colorMap->ToImage().EncodePng());
            int image = _add("images", Map{{"bufferView", view}, {"mimeType", "image/png"}});
            surface["baseColorTexture"] = Map{{"index", _add("textures", Map{{"source", image}})}};
        }
        Map material{{"name", look.name},
                     {"pbrMetallicRoughness", surface},
                     {"alphaMode", kAlphaModes[int(look.alpha)]},
                     {"doubleSided", look.isTwoSided}};
        if (look.alpha == Model::Alpha::Mask) material["alphaCutoff"] = look.cutoff;
        _add("materials", std::move(material));
    }

    // Runs for each part that has a mesh, so a shared mesh is written again with each part's own
    // looks.
    int _addMesh(const graphics::Mesh& mesh, const std::vector<int>& looks) {
        auto mirror = [](Vec3 v) { return Mirrored(v); };
        // In glTF, v runs down from the top of the picture.
        auto flip = [](Vec2 uv) { return Vec2(uv.x, 1 - uv.y); };
        // Mirroring the two corners would swap the least and greatest x, so the centre is mirrored
        // instead: 1 to 3 has its centre at 2, which becomes -2, and gives -3 to -1.
        Vec3 middle = Mirrored(mesh.GetBounds().center), half = mesh.GetBounds().size / 2.f;
        Map range{{"min", Numbers(middle - half)}, {"max", Numbers(middle + half)}};
        Map attributes{{"POSITION", _addAccessor(mesh.positions, mirror, range)}};
        if (!mesh.normals.empty()) attributes["NORMAL"] = _addAccessor(mesh.normals, mirror);
        if (!mesh.uv.empty()) attributes["TEXCOORD_0"] = _addAccessor(mesh.uv, flip);
        // Sets must be numbered from 0 without a gap, so the second needs the first.
        if (!mesh.uv.empty() && !mesh.uv2.empty()) attributes["TEXCOORD_1"] = _addAccessor(mesh.uv2, flip);
        if (!mesh.colors.empty())
            attributes["COLOR_0"] = _addAccessor(mesh.colors, [](Color c) { return c.ToLinear().ToVector(); });

        Array primitives;
        for (int i = 0; i < mesh.SubMeshCount(); ++i) {
            std::vector<uint32_t> indices(mesh.SubMesh(i).begin(), mesh.SubMesh(i).end());
            // Reversing the whole list turns each triangle round, as its length is a multiple of
            // three; the triangles' order changes too.
            std::ranges::reverse(indices);  // the file's fronts run the other way round
            // The sub-meshes share one set of vertex accessors and differ in their indices.
            Map primitive{{"attributes", attributes}, {"indices", _addAccessor(indices, [](uint32_t n) { return n; })}};
            if (i < std::ssize(looks)) primitive["material"] = looks[i];
            primitives.push_back(primitive);
        }
        return _add("meshes", Map{{"name", mesh.name}, {"primitives", primitives}});
    }

    void _addNode(const Model::Part& part) {
        Quat turn = Mirrored(part.pose.rotation);
        Map node{{"name", part.name},
                 {"translation", Numbers(Mirrored(part.pose.position))},
                 {"rotation", Array{turn.x, turn.y, turn.z, turn.w}},
                 {"scale", Numbers(part.scale)}};
        if (part.mesh) node["mesh"] = _addMesh(*part.mesh, part.looks);
        if (part.lamp) node["extensions"] = Map{{kLights, Map{{"light", _addLamp(*part.lamp)}}}};
        _add("nodes", node);
    }

    int _addLamp(const Model::Lamp& lamp) {
        // An extension must be declared in the file, which the first lamp does. Nodes then refer
        // to lamps by their index in the list at the root.
        if (!_json.Contains("extensionsUsed")) _json["extensionsUsed"] = Array{kLights};
        Array& lights = _json["extensions"].EditMap()[kLights].EditMap()["lights"].EditArray();
        lights.push_back(Map{{"type", lamp.kind == graphics::LightKind::Directional ? "directional" : "point"},
                             {"color", Numbers(Vec3(lamp.color.r, lamp.color.g, lamp.color.b))}});
        return int(lights.size()) - 1;
    }

    Map _json;
    Bytes _buffer;
};

}  // namespace

Bytes WriteGlb(const Model& model) {
    return GlbWriter().Write(model);
}

}  // namespace atrium::bundles
