/*
 * Builds the GLSL text for a shader, its keywords and a set of feature bits, links it into a
 * program and keeps the result per context, so that a combination is compiled on its first request
 * and found by key afterwards. A new program lists its active uniforms once, under the hashed keys
 * that property blocks use. Use then walks that list and takes each value from the first source
 * that has one. Kernels share the compiling and the uniforms, but bring their source whole.
 */
#include "platform/graphics/gl/Program.h"

#include <algorithm>
#include <unordered_map>

#include "platform/graphics/gl/Uploads.h"

namespace atrium::graphics::gl {
namespace {

// clang-format off
constexpr char kCommon[] = {
#embed "../shaders/Common.glsl"
, 0};
// An embedded file has no terminator, so the 0 after its bytes is what lets Source append the
// array as a C string.
constexpr char kVertex[] = {
#embed "../shaders/Vertex.glsl"
, 0};
constexpr char kFragment[] = {
#embed "../shaders/Fragment.glsl"
, 0};
// clang-format on

/// In the order of their bits.
constexpr const char* kFeatureNames[] = {"SKINNED",     "CUTOUT",       "CLIPPED",         "DEPTH_ONLY", "OPAQUE",
                                         "FULL_SCREEN", "MAIN_MAP",     "DETAIL_MAPS",     "NORMAL_MAP", "LIGHTMAP",
                                         "SHADOWED",    "POINT_LIGHTS", "REFLECTION_CUBE", "LOOKS"};

// One set per context. Callers hold references to the programs, which stay valid while others are
// added because an unordered_map does not move its elements when it grows.
struct Programs {
    std::unordered_map<uint64_t, Program> forDrawing;
    std::unordered_map<std::string, Program> forKernels;
};

// Stand in for a cube or array sampler that was given no texture: the texture bound to a unit must
// have the shape its sampler expects, so the white 2D one would not do.
struct BlankTextures {
    Texture cube{TextureLayout{.shape = TextureShape::Cube}}, array{TextureLayout{.shape = TextureShape::Array}};
};

// GLSL ES wants #version ahead of everything else, so this opens each source. It also has no
// default precision for several of these types, such as floats in a fragment shader, and using one
// without would not compile.
std::string Preamble() {
    std::string text = "#version 310 es\n";
    for (auto type : {"float", "int", "sampler2D", "samplerCube", "sampler2DArray", "sampler2DShadow", "image2D",
                      "imageCube", "image2DArray"}) {
        text += fmt::format("precision highp {};\n", type);
    }
    return text;
}

// Guards names that end up in a #define: "_Wet2" passes, "2Wet" and an empty name do not. The
// characters are taken as unsigned because std::isalpha is undefined for negative values.
bool IsIdentifier(std::string_view word) {
    auto isLetter = [](unsigned char c) { return std::isalpha(c) || c == '_'; };
    return !word.empty() && isLetter(word[0]) &&
           std::ranges::all_of(word, [&](unsigned char c) { return isLetter(c) || std::isdigit(c); });
}

// The uniform for one property, or nothing. A texture brings its tiling along: "_Bump" gives a
// sampler "_Bump" and a vec4 "_Bump_ST", so an entry whose own name ends in "_ST" is passed over
// instead of being declared twice.
std::string Declaration(const PropertyBlock::Entry& property) {
    const auto& [name, value, key] = property;
    if (key == PropertyBlock::KeyOf(kMainColor) || name.ends_with("_ST")) return {};
    if (auto* texture = std::get_if<std::shared_ptr<Texture>>(&value)) {
        constexpr const char* kSamplers[] = {"sampler2D", "samplerCube", "sampler2DArray"};
        // The shape's number indexes kSamplers, so the two must keep the same order. A null
        // texture is declared as 2D.
        return fmt::format("uniform {0} {1};\nuniform vec4 {1}_ST;\n",
                           kSamplers[*texture ? int((*texture)->Layout().shape) : 0], name);
    }
    // The array's length is fixed by the shader's own list; a longer list from another source is
    // cut when it is set.
    if (auto* list = std::get_if<std::vector<float>>(&value))
        return fmt::format("uniform float {}[{}];\n", name, list->size());
    if (auto* list = std::get_if<std::vector<Vec4>>(&value))
        return fmt::format("uniform vec4 {}[{}];\n", name, list->size());
    bool isFloat = std::holds_alternative<float>(value), isMatrix = std::holds_alternative<Mat4>(value);
    return fmt::format("uniform {} {};\n", isFloat ? "float" : isMatrix ? "mat4" : "vec4", name);
}

// The defines come first so that they hold for all the text after them, and the shader's snippet
// comes last, after the declarations it may use.
std::string Source(GLenum stage, const Shader& shader, std::span<const std::string> keywords, uint32_t features) {
    bool isVertex = stage == GL_VERTEX_SHADER;
    std::string text = Preamble() + (isVertex ? "#define VARYING out\n" : "#define VARYING in\n");
    if (shader.isLit) text += "#define LIT\n";
    for (size_t bit = 0; bit < std::size(kFeatureNames); ++bit) {
        // Features of 5, binary 101, define SKINNED and CLIPPED. A new feature needs its name at
        // the index of its bit.
        if (features >> bit & 1) text += fmt::format("#define {}\n", kFeatureNames[bit]);
    }
    for (const std::string& keyword : keywords) {
        if (IsIdentifier(keyword)) text += fmt::format("#define {}\n", keyword);
    }
    const bool looks = features & kLooks;
    if (looks) {
        // Counted with the same test that hands out the slots below. Three such properties give a
        // LOOK_SIZE of 4: theirs are slots 1 to 3, and slot 0 is not given to a property.
        const auto count = std::ranges::count_if(shader.properties.Entries(), IsLookValue);
        text += fmt::format("#define LOOK_SIZE {}\n", 1 + count);
        // Lets the macros below read the same in both stages, though the fragment stage gets the
        // index through vLook.
        if (!isVertex) text += "#define gLook vLook\n";
    }
    text += kCommon;
    int look = 1;
    for (const PropertyBlock::Entry& property : shader.properties.Entries()) {
        if (looks && IsLookValue(property)) {
            // The property's name becomes a macro, so a snippet reads it as it would a uniform. If
            // the second of them is a float "_Gloss", it turns into uLooks[gLook + 2].x. Slots
            // follow the order of the entries, which whoever fills the block must follow too.
            text += fmt::format("#define {} uLooks[gLook + {}]{}\n", property.name, look++,
                                std::holds_alternative<float>(property.value) ? ".x" : "");
        } else {
            text += Declaration(property);
        }
    }
    text += isVertex ? kVertex : kFragment;
    const std::string& snippet = isVertex ? shader.vertex : shader.surface;
    const char* nothing = isVertex ? "void Displace(inout Vertex v) {}" : "void Shade(inout Surface s) {}";
    // Restarts the line count, so that compile errors give lines of the snippet and not of the
    // assembled text.
    return text + "\n#line 1\n" + (snippet.empty() ? nothing : snippet) + "\n";
}

bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_ARRAY;
}

bool IsImage(GLenum type) {
    return type == GL_IMAGE_2D || type == GL_IMAGE_CUBE || type == GL_IMAGE_2D_ARRAY;
}

}  // namespace

// Whether a property can live in the block of looks, where each has one vec4: lists, matrices and
// textures do not fit. The name must be an identifier because Source makes a macro of it.
bool IsLookValue(const PropertyBlock::Entry& property) {
    static constexpr std::string_view kStates[] = {"_SrcBlend", "_DstBlend", "_ZWrite", "_ZTest", "_Cull"};
    const auto& [name, value, key] = property;
    return (std::holds_alternative<float>(value) || std::holds_alternative<Color>(value) ||
            std::holds_alternative<Vec4>(value)) &&
           key != PropertyBlock::KeyOf(kMainColor) && !name.ends_with("_ST") &&
           std::ranges::count(kStates, name) == 0 && IsIdentifier(name);
}

// Earlier sources override later ones, and null sources are skipped. Null when none has the key.
const PropertyValue* FindValue(const ValueSources& sources, uint64_t key) {
    for (const PropertyBlock* source : sources) {
        if (const PropertyValue* value = source ? source->Find(key) : nullptr) return value;
    }
    return nullptr;
}

const Program& Program::For(const Material& material, uint32_t features) {
    constexpr uint64_t kMix = 0x9E3779B97F4A7C15;
    uint64_t key = material.GetShader().fingerprint * kMix + features;
    // Multiplying before each addition makes the order count: the same keywords in another order
    // are another program.
    for (const std::string& keyword : material.Keywords()) key = key * kMix + std::hash<std::string>()(keyword);
    auto& programs = OfContext<Programs>().forDrawing;
    if (auto found = programs.find(key); found != programs.end()) return found->second;

    auto build = [&](const Shader& shader, std::span<const std::string> keywords) -> const Program& {
        Program program({{GL_VERTEX_SHADER, Source(GL_VERTEX_SHADER, shader, keywords, features)},
                         {GL_FRAGMENT_SHADER, Source(GL_FRAGMENT_SHADER, shader, keywords, features)}});
        // The program is built before it is stored, so one that throws leaves no entry behind.
        return programs.emplace(key, std::move(program)).first->second;
    };
    try {
        return build(material.GetShader(), material.Keywords());
    } catch (const GraphicsError& error) {
        Log::Error("The shader \"{}\" does not compile: {}", material.GetShader().name, error.what());
        // Stored under the key of the shader that failed, so later requests find the error program
        // at once instead of compiling and logging again.
        return build(*FindShader(shader::kError), {});
    }
}

// Keyed by the full text. The source must not have a #version of its own, as the preamble has it.
// Errors go to the caller, and a kernel that failed is compiled anew on the next call.
const Program& Program::ForKernel(const std::string& source) {
    auto& programs = OfContext<Programs>().forKernels;
    if (auto found = programs.find(source); found != programs.end()) return found->second;
    return programs.emplace(source, Program({{GL_COMPUTE_SHADER, Preamble() + "#line 1\n" + source}})).first->second;
}

Program::Program(std::initializer_list<std::pair<GLenum, std::string>> stages) : _id(glCreateProgram()) {
    std::string errors;
    char log[2048] = "";
    GLint succeeded = 0;
    for (const auto& [stage, source] : stages) {
        GLuint shader = glCreateShader(stage);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glGetShaderiv(shader, GL_COMPILE_STATUS, &succeeded);
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        // Failures are gathered over all stages and not thrown here: a stage that did not compile
        // makes the link fail, so the one check after linking covers both.
        if (!succeeded) errors += log;
        glAttachShader(_id, shader);
        // Only marks the shader: it lives on while attached and goes with the program.
        glDeleteShader(shader);
    }
    glLinkProgram(_id);
    glGetProgramiv(_id, GL_LINK_STATUS, &succeeded);
    if (!succeeded) {
        glGetProgramInfoLog(_id, sizeof log, nullptr, log);
        // The destructor does not run for a constructor that throws, so the program is deleted by
        // hand, after its log has been read.
        glDeleteProgram(_id);
        throw GraphicsError(errors.empty() ? log : errors);
    }
    _findUniforms();
}

void Program::_findUniforms() {
    ambient = glGetUniformLocation(_id, "uAmbient");
    lightmapTiling = glGetUniformLocation(_id, "uLightmapTiling");
    readsGlyphs = glGetUniformLocation(_id, "uGlyphAtlas") >= 0;
    // Kept out of the list, so that Use does not overwrite them with material values.
    constexpr std::string_view kOwn[] = {"uAmbient",   "uLightmapTiling", "uGlyphAtlas",
                                         "uShadowMap", "uLightmap",       "uReflection"};
    GLint count = 0, nextUnit = kFirstMaterialUnit;
    glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char fullName[256];
        Uniform uniform;
        glGetActiveUniform(_id, i, sizeof fullName, nullptr, &uniform.count, &uniform.type, fullName);
        std::string_view name = fullName;
        // GL reports an array as "_Weights[0]", while properties are keyed by "_Weights".
        name = name.substr(0, name.find('['));
        uniform.location = glGetUniformLocation(_id, fullName);
        // Members of uniform blocks are active too, but have no location.
        if (uniform.location < 0 || std::ranges::count(kOwn, name) > 0) continue;
        uniform.key = PropertyBlock::KeyOf(name);
        uniform.mipKey = PropertyBlock::KeyOf(MipValueName(name));
        uniform.isTiling = name.ends_with("_ST");
        // Samplers get consecutive units, set once for the program's life. An image's unit cannot
        // be set from here in ES 3.1, so the one from the source's layout is read back.
        if (IsSampler(uniform.type)) glProgramUniform1i(_id, uniform.location, uniform.unit = nextUnit++);
        if (IsImage(uniform.type)) glGetUniformiv(_id, uniform.location, &uniform.unit);
        _uniforms.push_back(uniform);
    }
}

void Program::Use(const ValueSources& sources) const {
    glUseProgram(_id);
    for (const Uniform& uniform : _uniforms) {
        if (IsSampler(uniform.type) || IsImage(uniform.type)) {
            _setTexture(uniform, sources);
        } else {
            _setNumbers(uniform, FindValue(sources, uniform.key));
        }
    }
}

void Program::_setNumbers(const Uniform& uniform, const PropertyValue* value) {
    GLint at = uniform.location;
    // A list of 8 for an array of 4 sends 4. For a uniform that is no array it sends 1, where GL
    // would refuse more.
    auto length = [&](const auto& list) { return std::min(uniform.count, GLint(list.size())); };
    if (auto* list = std::get_if<std::vector<float>>(value)) return glUniform1fv(at, length(*list), list->data());
    if (auto* list = std::get_if<std::vector<Vec4>>(value)) {
        return glUniform4fv(at, length(*list), reinterpret_cast<const float*>(list->data()));
    }
    if (auto* matrix = std::get_if<Mat4>(value)) return glUniformMatrix4fv(at, 1, GL_FALSE, &(*matrix)[0].x);

    // What a uniform without a value gets: zeros, or for tiling a scale of 1 and an offset of 0.
    Vec4 v = uniform.isTiling ? Vec4(1, 1, 0, 0) : Vec4();
    if (auto* number = std::get_if<float>(value)) v.x = *number;
    if (auto* vector = std::get_if<Vec4>(value)) v = *vector;
    if (auto* color = std::get_if<Color>(value)) v = color->ToLinear().ToVector();
    // The uniform's type decides, not the value's: 2.6 for an int is sent as 3, and a Vec4 for a
    // vec2 loses z and w.
    switch (uniform.type) {
        case GL_FLOAT: return glUniform1fv(at, 1, &v.x);
        case GL_FLOAT_VEC2: return glUniform2fv(at, 1, &v.x);
        case GL_FLOAT_VEC3: return glUniform3fv(at, 1, &v.x);
        case GL_FLOAT_VEC4: return glUniform4fv(at, 1, &v.x);
        case GL_BOOL:
        case GL_INT: return glUniform1i(at, RoundToInt(v.x));
        case GL_UNSIGNED_INT: return glUniform1ui(at, RoundToInt(v.x));
        case GL_INT_VEC2: return glUniform2i(at, RoundToInt(v.x), RoundToInt(v.y));
        case GL_INT_VEC3: return glUniform3i(at, RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z));
        case GL_INT_VEC4: return glUniform4i(at, RoundToInt(v.x), RoundToInt(v.y), RoundToInt(v.z), RoundToInt(v.w));
        default: return;
    }
}

void Program::_setTexture(const Uniform& uniform, const ValueSources& sources) {
    auto* held = std::get_if<std::shared_ptr<Texture>>(FindValue(sources, uniform.key));
    const Texture* texture = held ? held->get() : nullptr;
    if (IsImage(uniform.type)) {
        // An image has no blank to fall back on as samplers do, since the kernel may write to it.
        if (!texture) throw GraphicsError("An image of the kernel has no texture");
        const float* mip = std::get_if<float>(FindValue(sources, uniform.mipKey));
        // Cubes and arrays are bound layered, with all their faces or layers, so the layer of 0
        // counts for 2D images alone. Without a mip value the kernel gets level 0.
        return glBindImageTexture(uniform.unit, BindTexture(*texture), mip ? GLint(*mip) : 0,
                                  uniform.type != GL_IMAGE_2D, 0, GL_READ_WRITE,
                                  InternalFormat(texture->Layout().format));
    }
    if (!texture && uniform.type == GL_SAMPLER_CUBE) texture = &OfContext<BlankTextures>().cube;
    if (!texture && uniform.type == GL_SAMPLER_2D_ARRAY) texture = &OfContext<BlankTextures>().array;
    BindTexture(texture ? *texture : *Texture::White(), uniform.unit);
}

}  // namespace atrium::graphics::gl
