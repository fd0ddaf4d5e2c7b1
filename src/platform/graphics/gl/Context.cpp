/*
 * Gives the process its one OpenGL ES context and looks after what belongs to it. Context makes an
 * off-screen one through EGL on first use, unless AdoptCurrentContext has recorded one before,
 * then makes it current on the calling thread and deletes the objects whose owners have ended. A
 * Name only queues its object when it ends, so its destructor needs no current context. The
 * read-back tasks wait on a fence from frame to frame and then copy the mapped buffer.
 */
#include <epoxy/egl.h>
#include <fmt/format.h>

#include <mutex>

#include "platform/base/App.h"
#include "platform/graphics/gl/Gl.h"

namespace atrium::graphics {
namespace {

struct ContextState {
    std::optional<ContextInfo> info;
    std::mutex mutex;
    // Objects whose Name has ended but which the driver still holds. Names may end on other
    // threads, so the list is touched only under the mutex.
    std::vector<std::pair<gl::Name::Kind, GLuint>> abandoned;
};

ContextState& State() {
    return gl::OfContext<ContextState>();
}

bool MakeContextOn(EGLDisplay display) {
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return false;
    constexpr EGLint kConfig[] = {
        EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_RED_SIZE, 8, EGL_NONE};
    constexpr EGLint kVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 1, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(display, kConfig, &config, 1, &count) || count == 0)
        return false;
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kVersion);
    // Made current without a surface, so there is no default framebuffer: what is drawn must go to
    // a framebuffer object.
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context);
}

void MakeOffScreenContext() {
    // The surfaceless platform comes first, as it needs no display server; the default display is
    // tried only when that fails.
    bool made = epoxy_has_egl() && epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless") &&
                MakeContextOn(eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr));
    if (!made && !(epoxy_has_egl() && MakeContextOn(eglGetDisplay(EGL_DEFAULT_DISPLAY)))) {
        throw GraphicsError("This machine offers no OpenGL ES 3.1 through EGL");
    }
    gl::AdoptCurrentContext();
}

void DeleteAbandoned() {
    using enum gl::Name::Kind;
    // The context must be current here, since the glDelete calls act on whichever one is.
    std::scoped_lock lock(State().mutex);
    for (auto [kind, name] : State().abandoned) {
        switch (kind) {
            case Buffer: glDeleteBuffers(1, &name); break;
            case Texture: glDeleteTextures(1, &name); break;
            case VertexArray: glDeleteVertexArrays(1, &name); break;
            case Framebuffer: glDeleteFramebuffers(1, &name); break;
            case Renderbuffer: glDeleteRenderbuffers(1, &name); break;
        }
    }
    State().abandoned.clear();
}

}  // namespace

const ContextInfo& Context() {
    if (!HasContext()) MakeOffScreenContext();
    const ContextInfo& info = *State().info;
    // A context is current for one thread at a time, and other code may have switched it, so this
    // is checked on each call.
    if (eglGetCurrentContext() != info.context)
        eglMakeCurrent(info.display, EGL_NO_SURFACE, EGL_NO_SURFACE, info.context);
    DeleteAbandoned();
    return info;
}

bool HasContext() {
    return State().info.has_value();
}

namespace gl {

void AdoptCurrentContext() {
    auto text = [](GLenum name) { return std::string(reinterpret_cast<const char*>(glGetString(name))); };
    ContextInfo info{.display = eglGetCurrentDisplay(), .context = eglGetCurrentContext()};
    // The query writes the config's number into the second place of this list, which then serves
    // as the filter that finds its handle: with number 7 it reads EGL_CONFIG_ID, 7, EGL_NONE.
    EGLint wanted[] = {EGL_CONFIG_ID, 0, EGL_NONE}, count = 0;
    eglQueryContext(info.display, info.context, EGL_CONFIG_ID, &wanted[1]);
    eglChooseConfig(info.display, wanted, &info.config, 1, &count);
    info.getProcAddress = reinterpret_cast<void*>(eglGetProcAddress("eglGetProcAddress"));
    if (!info.getProcAddress) info.getProcAddress = reinterpret_cast<void*>(eglGetProcAddress);
    info.vendor = text(GL_VENDOR);
    info.device = text(GL_RENDERER);
    info.version = text(GL_VERSION);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &info.maxTextureSize);
    info.takesAstc = epoxy_has_gl_extension("GL_KHR_texture_compression_astc_ldr");
    // Rows of pixels are uploaded without padding. At GL's default of 4, a row of 3 bytes would be
    // read as if it took 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    State().info = std::move(info);
}

Name::Name(Kind kind) : _kind(kind) {
    switch (kind) {
        case Kind::Buffer: glGenBuffers(1, &_name); break;
        case Kind::Texture: glGenTextures(1, &_name); break;
        case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
        case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
        case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    }
}

Name::~Name() {
    std::scoped_lock lock(State().mutex);
    State().abandoned.emplace_back(_kind, _name);
}

Bytes ReadBuffer(GLuint buffer, size_t size) {
    if (size == 0) return {};
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    auto* data =
        static_cast<const uint8_t*>(glMapBufferRange(GL_COPY_READ_BUFFER, 0, GLsizeiptr(size), GL_MAP_READ_BIT));
    if (!data) throw GraphicsError(fmt::format("Could not read from the GPU (error {:#x})", glGetError()));
    // Copied before the buffer is unmapped, as the pointer is void after that.
    Bytes bytes(data, data + size);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    return bytes;
}

Task<> GpuCatchesUp() {
    std::shared_ptr<std::remove_pointer_t<GLsync>> fence(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0), glDeleteSync);
    // The waits below do not flush by themselves, so without this the fence might never reach the
    // GPU.
    glFlush();
    // An app on a virtual clock must not run ahead of the GPU, or its course would depend on the machine.
    GLuint64 patience = App::Current().Options().inlineJobs ? GL_TIMEOUT_IGNORED : 0;
    // At least one frame passes. The context is made current again after each resumption, as the
    // wait needs it. Any result but a timeout ends the loop, a failed wait too.
    do {
        co_await NextFrame();
        Context();
    } while (glClientWaitSync(fence.get(), 0, patience) == GL_TIMEOUT_EXPIRED);
}

// The buffer is shared by value, which keeps it alive while the task is suspended.
Task<Bytes> ReadBufferLater(std::shared_ptr<Name> buffer, size_t size) {
    co_await GpuCatchesUp();
    co_return ReadBuffer(*buffer, size);
}

}  // namespace gl
}  // namespace atrium::graphics
