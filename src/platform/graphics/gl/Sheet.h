#pragma once

#include "platform/graphics/gl/Gl.h"

namespace atrium::graphics::gl {

/// A multisampled framebuffer with depth, on which cameras draw before the picture goes to a texture.
class Sheet {
public:
    /// From the context's pool, with the current quality's samples. It may hold an old picture.
    static std::shared_ptr<Sheet> Borrow(int width, int height, PixelFormat format);
    /// With as many samples as asked for, as far as the context has them; 1 is none.
    static std::shared_ptr<Sheet> Borrow(int width, int height, PixelFormat format, int samples);

    Vec2 Size() const { return {_width, _height}; }
    PixelFormat Format() const { return _format; }
    /// Drawing is confined to a part, from 0 to 1, and within it to what the cut leaves.
    void Bind(Rect part = {0, 0, 1, 1}, Rect cut = {0, 0, 1, 1}) const;
    /// Into the framebuffer that is bound for drawing, which has its size and format.
    void Resolve() const;
    /// Only the rows from `from` up to `to`.
    void Resolve(int from, int to) const;
    /// Its depth, into the framebuffer that is bound for drawing, which has its size and a 24-bit depth attachment.
    void ResolveDepth() const;

private:
    Sheet(int width, int height, PixelFormat format, int samples);

    Name _framebuffer{Name::Kind::Framebuffer}, _color{Name::Kind::Renderbuffer}, _depth{Name::Kind::Renderbuffer};
    int _width, _height;
    PixelFormat _format;
    int _samples;
};

void ClearDepth();
void ClearColor(Color color, PixelFormat format = PixelFormat::Srgb);

}  // namespace atrium::graphics::gl
