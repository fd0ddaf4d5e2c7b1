#pragma once

#include "platform/graphics/Mesh.h"
#include "platform/graphics/gl/Gl.h"

namespace atrium::graphics::gl {

/// What differs between the objects of one draw call.
struct Instance {
    /// Of the matrix to the world.
    std::array<Vec4, 3> rows;
    Vec4 tint;
    Vec4 clipRect;
};
inline constexpr GLuint kInstanceBinding = 8;

/// Binds the mesh's vertex array, uploading what changed. False for a mesh that is not fit to draw.
bool BindMesh(const Mesh& mesh);
/// Uploads a range of its vertices and one of its indices again, where only their values have changed since it was
/// last bound. False when it must be uploaded whole: call `MarkChanged`.
bool UpdateMesh(const Mesh& mesh, size_t firstVertex, size_t vertexCount, size_t firstIndex, size_t indexCount);

GLenum InternalFormat(PixelFormat format);
GLenum TargetOf(const Texture& texture);
/// Binds the texture to a unit, uploading what changed, and gives its name.
GLuint BindTexture(const Texture& texture, int unit);
/// On a unit that no shader reads.
GLuint BindTexture(const Texture& texture);

/// Binds a framebuffer (`GL_READ_FRAMEBUFFER` or `GL_DRAW_FRAMEBUFFER`) with just this picture attached.
void Attach(GLenum framebuffer, const Texture& texture, int layer = 0, int mip = 0);
void Attach(GLenum framebuffer, GLuint flatTexture);

}  // namespace atrium::graphics::gl
