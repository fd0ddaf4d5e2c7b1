/*
 * Mirrors meshes and textures in GPU memory, lazily: binding one creates its GL objects, held in
 * the resource's own gpu.object, and uploads only when it is marked stale or has changed shape.
 * Meshes put their vertex lists one after another in a single buffer, and UpdateMesh can rewrite
 * ranges of it as long as the sizes of the lists stay the same. Textures get immutable storage,
 * then sampling, then pixels or compressed blocks. Attach builds on this to make a texture the
 * only picture of a context's read or draw framebuffer.
 */
#include "platform/graphics/gl/Uploads.h"

#include <algorithm>
#include <tuple>

#include "platform/graphics/Screen.h"

namespace atrium::graphics::gl {
namespace {

constexpr int kSpareUnit = 31;
constexpr float kAnisotropy = 4;

// Hangs on the mesh as an untyped pointer, which BindMesh and UpdateMesh cast back. The vertex
// array remembers the attribute layout and the index buffer, so a bind without changes is a single
// GL call.
struct GpuMesh {
    Name vertexArray{Name::Kind::VertexArray}, vertices{Name::Kind::Buffer}, indices{Name::Kind::Buffer};
    // Whether every index named an existing vertex at the last whole upload. It is kept so that
    // later binds need not scan the list again.
    bool isSound = false;
    size_t indexCount = 0;
    /// The sizes of the lists when they were uploaded.
    std::array<size_t, 7> counts{};
};

// The layout is the one the storage was made with. The sampling starts empty, which equals no
// pair, so the first bind always sets it.
struct GpuTexture {
    Name name{Name::Kind::Texture};
    TextureLayout layout;
    std::optional<std::pair<Filter, Wrap>> sampling;
};

struct Framebuffers {
    Name read{Name::Kind::Framebuffer}, draw{Name::Kind::Framebuffer};
};

// Asked once for each context and then read from there, as extension queries are too slow to
// repeat for every texture.
struct Abilities {
    bool filtersFloats = epoxy_has_gl_extension("GL_OES_texture_float_linear");
    bool astc = Context().takesAstc;
    // A software renderer has it too, but pays dearly.
    bool anisotropy =
        epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") && !Context().device.starts_with("llvmpipe");
};

struct Attribute {
    const void* data;
    size_t count, stride;
    int components;
    GLenum type = GL_FLOAT;
};

// Works for types made only of floats: one of three floats gives a stride of 12 and 3 components.
template <class T>
Attribute Floats(const std::vector<T>& list) {
    return {list.data(), list.size(), sizeof(T), sizeof(T) / sizeof(float)};
}

/// In the order of their locations, and of their places in the buffer.
std::array<Attribute, 7> AttributesOf(const Mesh& mesh) {
    return {Floats(mesh.positions),
            Floats(mesh.normals),
            Floats(mesh.colors),
            Floats(mesh.uv),
            Floats(mesh.uv2),
            Floats(mesh.uv3),
            Attribute{mesh.boneWeights.data(), mesh.boneWeights.size(), sizeof(BoneWeights), 4, GL_UNSIGNED_SHORT}};
}

// Lays the lists end to end: with 100 vertices, positions of 12 bytes fill 0 to 1199 and the next
// list starts at 1200. The mesh's vertex array must be bound already, since the attribute state is
// recorded there.
void UploadVertices(const Mesh& mesh, const GpuMesh& gpu) {
    constexpr GLuint kBones = 6, kWeights = 7;
    const std::array<Attribute, 7> attributes = AttributesOf(mesh);
    size_t size = 0, offset = 0;
    for (const Attribute& attribute : attributes) size += attribute.count * attribute.stride;
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    // Only reserves the room; the loop fills it list by list.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(size), nullptr, GL_STATIC_DRAW);
    // The weights share the list of the bones and have no turn of their own in the loop, so an
    // earlier upload's setting must be undone here.
    glDisableVertexAttribArray(kWeights);
    for (GLuint location = 0; location < std::size(attributes); ++location) {
        auto [data, count, stride, components, type] = attributes[location];
        glDisableVertexAttribArray(location);
        // A list that does not match the positions stays disabled and takes no room, so the offset
        // does not move. UpdateMesh skips by the same rule, and the two must agree or it would
        // write to the wrong place.
        if (count != mesh.positions.size()) continue;
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset), GLsizeiptr(count * stride), data);
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, components, type, GL_FALSE, GLsizei(stride), reinterpret_cast<void*>(offset));
        // One BoneWeights feeds two attributes with the same stride: the bones at its start as
        // unnormalised shorts, so that bone 5 reaches the shader as 5.0, and the weights as four
        // floats right after them.
        if (location == kBones) {
            glEnableVertexAttribArray(kWeights);
            glVertexAttribPointer(kWeights, 4, GL_FLOAT, GL_FALSE, GLsizei(stride),
                                  reinterpret_cast<void*>(offset + sizeof(BoneWeights::bones)));
        }
        offset += count * stride;
    }
    // An Instance is five Vec4, so it takes locations 8 to 12, all fed from binding 8. Only the
    // format is set here, not a buffer. The lists above use the bindings 0 to 7 that
    // glVertexAttribPointer ties to their locations, so the two do not collide.
    for (GLuint i = 0; i < sizeof(Instance) / sizeof(Vec4); ++i) {
        glEnableVertexAttribArray(kInstanceBinding + i);
        glVertexAttribFormat(kInstanceBinding + i, 4, GL_FLOAT, GL_FALSE, i * sizeof(Vec4));
        glVertexAttribBinding(kInstanceBinding + i, kInstanceBinding);
    }
    // Steps the binding once for each instance instead of once for each vertex.
    glVertexBindingDivisor(kInstanceBinding, 1);
}

// Needs the texture bound on the active unit with its storage already made, as BindTexture does.
void UploadPixels(const Texture& texture) {
    const TextureLayout& layout = texture.Layout();
    GLenum channels = layout.format == PixelFormat::Red || layout.format == PixelFormat::RedFloat ? GL_RED : GL_RGBA;
    GLenum type = layout.format >= PixelFormat::RgbaHalf ? GL_FLOAT : GL_UNSIGNED_BYTE;
    // The same size as the floats that a texture of depth holds on the processor.
    if (layout.format == PixelFormat::Depth) std::tie(channels, type) = std::pair(GL_DEPTH_COMPONENT, GL_UNSIGNED_INT);
    size_t layerSize = size_t(layout.width) * layout.height * texture.BytesPerPixel();
    // A texture without pixels is filled with zeros, so that it never shows what the memory held
    // before. One layer of them serves for all layers.
    Bytes zeros(texture.Pixels().empty() ? layerSize : 0);
    for (int layer = 0; layer < layout.layers; ++layer) {
        const uint8_t* pixels = zeros.empty() ? &texture.Pixels()[layer * layerSize] : zeros.data();
        if (layout.shape == TextureShape::Array) {
            glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, layer, layout.width, layout.height, 1, channels, type,
                            pixels);
        } else {
            // GL numbers the cube's faces in a row from positive X, so layer 2 is positive Y.
            GLenum face = layout.shape == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + layer : GL_TEXTURE_2D;
            glTexSubImage2D(face, 0, 0, 0, layout.width, layout.height, channels, type, pixels);
        }
    }
    if (layout.mipmaps) glGenerateMipmap(TargetOf(texture));
}

// The place of the block size in kSides is added to the 4x4 format, so that list must keep GL's
// order and contain the texture's size.
GLenum AstcFormat(const TextureLayout& layout) {
    const auto kind = std::ranges::find(Blocks::kSides, std::pair(layout.blockWidth, layout.blockHeight));
    // GL numbers the formats in the order of the sizes.
    return GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR + GLenum(kind - std::begin(Blocks::kSides));
}

/// What the GPU keeps it in: compressed blocks as they are where it has ASTC, and else their decoded pixels.
GLenum StorageFormat(const Texture& texture) {
    if (!texture.IsCompressed()) return InternalFormat(texture.Layout().format);
    return OfContext<Abilities>().astc ? AstcFormat(texture.Layout()) : GL_SRGB8_ALPHA8;
}

// Without ASTC the image is decoded and its smaller levels are made by the GPU; with it the levels
// stored in the texture are uploaded one by one. Both ways must match the format that
// StorageFormat chose.
void UploadBlocks(const Texture& texture) {
    const TextureLayout& layout = texture.Layout();
    if (!OfContext<Abilities>().astc) {
        const Image image = texture.ToImage();
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, layout.width, layout.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        image.pixels.data());
        if (layout.mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
        return;
    }
    size_t offset = 0;
    for (int level = 0; level < texture.MipCount(); ++level) {
        // A side stops at 1 when the other goes on shrinking: 16 x 4 at level 3 is 2 x 1, where
        // the shift alone would give a height of 0.
        const int width = std::max(1, layout.width >> level), height = std::max(1, layout.height >> level);
        const size_t size = Blocks::SizeOf(width, height, layout.blockWidth, layout.blockHeight);
        glCompressedTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, AstcFormat(layout), GLsizei(size),
                                  texture.Pixels().data() + offset);
        // The levels lie one after another in the pixels, largest first, with nothing between
        // them.
        offset += size;
    }
}

void SetSampling(const Texture& texture) {
    constexpr GLint kWraps[] = {GL_REPEAT, GL_CLAMP_TO_EDGE, GL_MIRRORED_REPEAT};
    constexpr GLint kMipFilters[] = {GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR};
    const Abilities& abilities = OfContext<Abilities>();
    // Full floats can be blended only with the extension, and depth is kept to single texels even
    // then. In OpenGL ES a linear filter on a format that does not allow it makes the texture
    // incomplete.
    bool canFilter = texture.Layout().format < PixelFormat::RgbaFloat ||
                     (abilities.filtersFloats && texture.Layout().format != PixelFormat::Depth);
    Filter filter = canFilter ? texture.filter : Filter::Point;
    GLint plain = filter == Filter::Point ? GL_NEAREST : GL_LINEAR;
    GLenum target = TargetOf(texture);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, plain);
    // The tables are indexed by the values of the enums, so their order must follow the enums. A
    // mip filter is used only where there are levels to read.
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, texture.Layout().mipmaps ? kMipFilters[int(filter)] : plain);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, kWraps[int(texture.wrap)]);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, kWraps[int(texture.wrap)]);
    // A limit of 1 keeps level 0 out of use, so a picture 1024 wide is sampled at 512 at most.
    // Other formats ignore the quality's limit.
    if (texture.Layout().format == PixelFormat::Srgb)
        glTexParameterf(target, GL_TEXTURE_MIN_LOD, float(RenderQuality::Current().textureMipLimit));
    if (abilities.anisotropy)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, filter == Filter::Trilinear ? kAnisotropy : 1);
}

void BindFramebuffer(GLenum framebuffer) {
    const Framebuffers& own = OfContext<Framebuffers>();
    glBindFramebuffer(framebuffer, framebuffer == GL_READ_FRAMEBUFFER ? own.read : own.draw);
}

}  // namespace

// A new GpuMesh counts no indices, so a mesh that has some is uploaded at its first bind even when
// not marked stale. For an unsound mesh the error is logged at the upload only, while each later
// bind still returns false.
bool BindMesh(const Mesh& mesh) {
    if (!mesh.gpu.object) mesh.gpu.object = std::make_shared<GpuMesh>();
    auto& gpu = *static_cast<GpuMesh*>(mesh.gpu.object.get());
    glBindVertexArray(gpu.vertexArray);
    if (std::exchange(mesh.gpu.isStale, false) || gpu.indexCount != mesh.indices.size()) {
        gpu.indexCount = mesh.indices.size();
        gpu.isSound = std::ranges::all_of(mesh.indices, [&](uint32_t index) { return index < mesh.positions.size(); });
        if (!gpu.isSound) Log::Error("The mesh \"{}\" names vertices that it does not have", mesh.name);
        UploadVertices(mesh, gpu);
        // UpdateMesh compares these with the lists, because the offsets in the buffer follow from
        // them.
        std::ranges::transform(AttributesOf(mesh), gpu.counts.begin(), &Attribute::count);
        // The index buffer's binding belongs to the vertex array, so the mesh's own must be bound
        // at this point.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(),
                     GL_STATIC_DRAW);
    }
    return gpu.isSound;
}

// Refuses before touching GL if anything moved since the last whole upload: the lists' sizes, the
// number of indices or the stale mark. Only the indices in the range are checked again, as the
// others passed at that upload.
bool UpdateMesh(const Mesh& mesh, size_t firstVertex, size_t vertexCount, size_t firstIndex, size_t indexCount) {
    auto* gpu = static_cast<GpuMesh*>(mesh.gpu.object.get());
    const std::array<Attribute, 7> attributes = AttributesOf(mesh);
    if (!gpu || mesh.gpu.isStale || !gpu->isSound || gpu->indexCount != mesh.indices.size() ||
        firstVertex + vertexCount > mesh.positions.size() || firstIndex + indexCount > mesh.indices.size() ||
        !std::ranges::equal(attributes, gpu->counts, std::equal_to<>(), &Attribute::count))
        return false;
    const std::span<const uint32_t> indices(mesh.indices.data() + firstIndex, indexCount);
    if (!std::ranges::all_of(indices, [&](uint32_t index) { return index < mesh.positions.size(); })) return false;
    glBindVertexArray(gpu->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu->vertices);
    size_t offset = 0;
    for (const Attribute& attribute : attributes) {
        if (attribute.count != mesh.positions.size()) continue;
        // With 100 vertices of three floats and a first vertex of 10, the positions are written at
        // 120 and a following list of the same kind at 1320.
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(offset + firstVertex * attribute.stride),
                        GLsizeiptr(vertexCount * attribute.stride),
                        static_cast<const uint8_t*>(attribute.data) + firstVertex * attribute.stride);
        offset += attribute.count * attribute.stride;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu->indices);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, GLintptr(firstIndex * sizeof(uint32_t)),
                    GLsizeiptr(indexCount * sizeof(uint32_t)), indices.data());
    return true;
}

// Indexed by the value of PixelFormat, so a new format needs its entry at the same place.
GLenum InternalFormat(PixelFormat format) {
    constexpr GLenum kFormats[] = {GL_SRGB8_ALPHA8,     GL_RGBA8, GL_R8, GL_RGBA16F, GL_RGBA32F, GL_R32F,
                                   GL_DEPTH_COMPONENT24};
    return kFormats[int(format)];
}

GLenum TargetOf(const Texture& texture) {
    constexpr GLenum kTargets[] = {GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP, GL_TEXTURE_2D_ARRAY};
    return kTargets[int(texture.Layout().shape)];
}

GLuint BindTexture(const Texture& texture, int unit) {
    const TextureLayout& layout = texture.Layout();
    auto* gpu = static_cast<GpuTexture*>(texture.gpu.object.get());
    // Storage made by glTexStorage cannot change its size or format, so another layout needs a new
    // texture object. The old one goes with its GpuTexture.
    bool isNew = !gpu || gpu->layout != layout;
    if (isNew) {
        texture.gpu.object = std::make_shared<GpuTexture>();
        gpu = static_cast<GpuTexture*>(texture.gpu.object.get());
        gpu->layout = layout;
    }
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(TargetOf(texture), gpu->name);
    if (isNew && layout.shape == TextureShape::Array) {
        glTexStorage3D(GL_TEXTURE_2D_ARRAY, texture.MipCount(), InternalFormat(layout.format), layout.width,
                       layout.height, layout.layers);
    } else if (isNew) {
        glTexStorage2D(TargetOf(texture), texture.MipCount(), StorageFormat(texture), layout.width, layout.height);
    }
    // Sampling is part of the texture object, so it is set again only when the filter or wrap
    // differs from last time.
    if (std::pair sampling(texture.filter, texture.wrap); std::exchange(gpu->sampling, sampling) != sampling)
        SetSampling(texture);
    // The exchange stands first so that the mark is cleared for a new texture too; the other way
    // round, the short circuit would leave it and the next bind would upload the pixels again.
    if (std::exchange(texture.gpu.isStale, false) || isNew)
        texture.IsCompressed() ? UploadBlocks(texture) : UploadPixels(texture);
    return gpu->name;
}

GLuint BindTexture(const Texture& texture) {
    // Uploading and attaching through the spare unit leaves the textures that are bound for
    // drawing in place.
    return BindTexture(texture, kSpareUnit);
}

// For a cube the layer is the face, for an array the slice, and for a flat texture it is ignored.
// The texture is bound first because that gives it the storage to attach.
void Attach(GLenum framebuffer, const Texture& texture, int layer, int mip) {
    GLuint name = BindTexture(texture);
    BindFramebuffer(framebuffer);
    TextureShape shape = texture.Layout().shape;
    if (shape == TextureShape::Array)
        return glFramebufferTextureLayer(framebuffer, GL_COLOR_ATTACHMENT0, name, mip, layer);
    GLenum face = shape == TextureShape::Cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + layer : GL_TEXTURE_2D;
    glFramebufferTexture2D(framebuffer, GL_COLOR_ATTACHMENT0, face, name, mip);
}

void Attach(GLenum framebuffer, GLuint flatTexture) {
    BindFramebuffer(framebuffer);
    glFramebufferTexture2D(framebuffer, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, flatTexture, 0);
}

}  // namespace atrium::graphics::gl
