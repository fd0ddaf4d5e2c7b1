/*
 * Runs compute kernels and moves data to and from their buffers through OpenGL ES. A buffer gets
 * its GPU memory in `Bind`, on first use by a write, a read or a dispatch. `Dispatch` finds the
 * kernel's program, hands it the shader's values and the globals, attaches the buffers by block
 * name and then starts the work. Registered shaders are kept by name in a slot.
 */
#include "platform/graphics/ComputeShader.h"

#include "platform/graphics/gl/Program.h"

namespace atrium::graphics {
namespace {

struct ComputeShaders {
    std::map<std::string, std::shared_ptr<ComputeShader>, std::less<>> byName;
};

// Leaves the buffer bound to GL_SHADER_STORAGE_BUFFER, which `Write` and `ReadLater` rely on. A
// stale buffer gets a new object filled with zeros, so earlier content is not carried over.
GLuint Bind(const ComputeBuffer& buffer) {
    Context();
    bool isNew = std::exchange(buffer.gpu.isStale, false);
    if (isNew) buffer.gpu.object = std::make_shared<gl::Name>(gl::Name::Kind::Buffer);
    GLuint name = *static_cast<gl::Name*>(buffer.gpu.object.get());
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, name);
    if (isNew)
        glBufferData(GL_SHADER_STORAGE_BUFFER, GLsizeiptr(buffer.ByteSize()), Bytes(buffer.ByteSize()).data(),
                     GL_DYNAMIC_COPY);
    return name;
}

}  // namespace

// Writes from the start; shorter data leaves the rest of the buffer as it was.
void ComputeBuffer::Write(ByteView bytes) {
    if (bytes.size() > ByteSize()) throw GraphicsError("The data is larger than the buffer");
    Bind(*this);
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, GLsizeiptr(bytes.size()), bytes.data());
}

Bytes ComputeBuffer::Read() const {
    return gl::ReadBuffer(Bind(*this), ByteSize());
}

Task<Bytes> ComputeBuffer::ReadLater() const {
    Bind(*this);
    auto copy = std::make_shared<gl::Name>(gl::Name::Kind::Buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, *copy);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(ByteSize()), nullptr, GL_STREAM_READ);
    // The copy is made on the GPU in the order of commands, so later writes and dispatches do not
    // change what is handed over.
    glCopyBufferSubData(GL_SHADER_STORAGE_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, GLsizeiptr(ByteSize()));
    return gl::ReadBufferLater(copy, ByteSize());
}

void ComputeShader::SetImage(const std::string& uniform, std::shared_ptr<Texture> texture, int mip) {
    SetTexture(uniform, std::move(texture));
    SetInt(gl::MipValueName(uniform), mip);
}

void ComputeShader::Dispatch(std::string_view kernel, int groupsX, int groupsY, int groupsZ) {
    auto source = kernels.find(kernel);
    if (source == kernels.end())
        throw GraphicsError(fmt::format("The compute shader {} has no kernel {}", name, kernel));
    Context();
    const gl::Program& program = gl::Program::ForKernel(source->second);
    program.Use({this, &ShaderGlobals()});
    for (const auto& [block, buffer] : _buffers) {
        GLuint index = glGetProgramResourceIndex(program.Id(), GL_SHADER_STORAGE_BLOCK, block.c_str());
        // The buffers serve all kernels of the shader, so a block that this kernel does not use is
        // skipped.
        if (index == GL_INVALID_INDEX || !buffer) continue;
        constexpr GLenum kBinding = GL_BUFFER_BINDING;
        GLint binding = 0;
        // The binding comes from the kernel's source; it is asked for because buffers are set by
        // name.
        glGetProgramResourceiv(program.Id(), GL_SHADER_STORAGE_BLOCK, index, 1, &kBinding, 1, nullptr, &binding);
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, binding, Bind(*buffer));
    }
    glDispatchCompute(groupsX, groupsY, groupsZ);
    // Makes the kernel's writes visible to whatever reads them next: draws, other kernels or reads
    // of a buffer.
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
}

void RegisterComputeShader(const std::string& name, std::map<std::string, std::string, std::less<>> kernels) {
    auto shader = std::make_shared<ComputeShader>();
    shader->name = name;
    shader->kernels = std::move(kernels);
    // A second shader of the same name replaces the first, which lives on for those who still hold
    // it.
    Slot<ComputeShaders>().byName[name] = std::move(shader);
}

std::shared_ptr<ComputeShader> FindComputeShader(std::string_view name) {
    const auto& shaders = Slot<ComputeShaders>().byName;
    auto found = shaders.find(name);
    return found == shaders.end() ? nullptr : found->second;
}

}  // namespace atrium::graphics
