#pragma once

#include <map>

#include "platform/base/Fields.h"

// The JSON files of a bundle, as docs/bundles.md describes them.
namespace atrium::bundles::records {

inline constexpr int kFormat = 1;
inline constexpr const char* kManifestFile = "bundle.json";
/// Stands between another bundle's name and a path in it.
inline constexpr char kForeignMark = '#';

struct Component {
    std::string type;
    bool enabled = true;
    Value values;
    ATRIUM_RECORD(type, enabled, values)
};

struct Node {
    std::string name, tag = "Untagged";
    /// An earlier node. The first, which is the root, has none.
    int parent = 0;
    int layer = 0;
    bool active = true;
    Pose pose;
    Vec3 scale{1};
    std::vector<Component> components;
    ATRIUM_RECORD(name, tag, parent, layer, active, pose, scale, components)
};

struct Tree {
    std::string path;
    std::vector<Node> nodes;
    ATRIUM_RECORD(path, nodes)
};

struct Material {
    std::string name, shader;
    int queue = -1;
    std::vector<std::string> keywords;
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    std::map<std::string, Vec4> vectors;
    std::map<std::string, std::string> textures;
    ATRIUM_RECORD(name, shader, queue, keywords, floats, colors, vectors, textures)
};

struct Texture {
    bool linear = false, mipmaps = true;
    int wrap = 0, filter = 2;
    /// The six faces of a cube, +x to -z, one above the other from the bottom row.
    bool cube = false;
    ATRIUM_RECORD(linear, mipmaps, wrap, filter, cube)
};

struct Manifest {
    int format = 0;
    std::string name;
    std::vector<Tree> templates, scenes;
    /// By path.
    std::map<std::string, Material> materials;
    std::map<std::string, Texture> textures;
    std::vector<std::string> meshes;
    /// WAV files by path, with the names of their clips.
    std::map<std::string, std::string> sounds;
    Value data;
    ATRIUM_RECORD(format, name, templates, scenes, materials, textures, meshes, sounds, data)
};

}  // namespace atrium::bundles::records
