#pragma once

#include <map>

#include "platform/graphics/PropertyBlock.h"
#include "platform/graphics/Texture.h"

namespace atrium::graphics {

/// Memory on the GPU for a kernel's `buffer` block. It starts as zeros.
class ComputeBuffer {
public:
    ComputeBuffer(int count, int stride) : _count(count), _stride(stride) {}

    int Count() const { return _count; }
    size_t ByteSize() const { return size_t(_count) * size_t(_stride); }
    void Write(ByteView bytes);
    Bytes Read() const;
    /// Takes the content as it is now, and hands it over in a later frame without waiting.
    Task<Bytes> ReadLater() const;

    mutable GpuCopy gpu;

private:
    int _count;
    int _stride;
};

/// Kernels by name, and the values of their uniforms (floats and vectors also serve `int` and `ivec` ones).
/// A kernel is GLSL ES 3.1 with its own `main`, without the version and precision lines. Images and buffers need a
/// `binding` there, and are set here by name; the formats that images allow are rgba16f, rgba32f, r32f and rgba8.
class ComputeShader : public Asset, public PropertyBlock {
public:
    std::map<std::string, std::string, std::less<>> kernels;

    bool HasKernel(std::string_view kernel) const { return kernels.contains(kernel); }
    /// For an `image` uniform; `SetTexture` serves samplers, and images at their largest level.
    void SetImage(const std::string& uniform, std::shared_ptr<Texture> texture, int mip);
    /// By the name of the block.
    void SetBuffer(const std::string& block, std::shared_ptr<ComputeBuffer> buffer) {
        _buffers[block] = std::move(buffer);
    }
    /// Throws `GraphicsError` for a kernel that is missing or does not compile.
    void Dispatch(std::string_view kernel, int groupsX, int groupsY = 1, int groupsZ = 1);

private:
    std::map<std::string, std::shared_ptr<ComputeBuffer>> _buffers;
};

void RegisterComputeShader(const std::string& name, std::map<std::string, std::string, std::less<>> kernels);
/// The current app's one of that name, or null.
std::shared_ptr<ComputeShader> FindComputeShader(std::string_view name);

}  // namespace atrium::graphics
