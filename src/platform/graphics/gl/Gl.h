#pragma once

#include <epoxy/gl.h>

#include "platform/graphics/Rendering.h"

// The module's own dealings with OpenGL. Nothing outside it includes these headers.
namespace atrium::graphics::gl {

/// Owns an object of the context. It may end on any thread: the object is deleted at the next use of the context.
class Name {
public:
    enum class Kind { Buffer, Texture, VertexArray, Framebuffer, Renderbuffer };

    explicit Name(Kind kind);
    Name(const Name&) = delete;
    Name& operator=(const Name&) = delete;
    ~Name();

    operator GLuint() const { return _name; }

private:
    Kind _kind;
    GLuint _name = 0;
};

/// Makes the EGL context that is current, which a window has made, the process's one.
void AdoptCurrentContext();

/// The process's one `T`, for what belongs to the context. Like the context it is never freed.
template <class T>
T& OfContext() {
    static T& object = *new T;
    return object;
}

/// Ends in a later frame, once the GPU has done all that was asked of it so far.
Task<> GpuCatchesUp();
/// Ends when the GPU has done all that was asked of it so far, and gives the buffer's content.
Task<Bytes> ReadBufferLater(std::shared_ptr<Name> buffer, size_t size);
Bytes ReadBuffer(GLuint buffer, size_t size);

}  // namespace atrium::graphics::gl
