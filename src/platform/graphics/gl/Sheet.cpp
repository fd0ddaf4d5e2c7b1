/*
 * Keeps a small pool of multisampled framebuffers for each context and lends them by size, format
 * and sample count. A borrower binds a sheet, draws on part or all of it, then resolves colour or
 * depth into whichever framebuffer it has bound for drawing. Sheets are shared pointers, and the
 * pool takes one as free again once nobody else holds it.
 */
#include "platform/graphics/gl/Sheet.h"

#include <algorithm>

#include "platform/graphics/Screen.h"
#include "platform/graphics/gl/Uploads.h"

namespace atrium::graphics::gl {
namespace {

constexpr size_t kMaxSheets = 6;

struct SheetPool {
    /// The one used last is at the back.
    std::vector<std::shared_ptr<Sheet>> sheets;
};

}  // namespace

std::shared_ptr<Sheet> Sheet::Borrow(int width, int height, PixelFormat format) {
    return Borrow(width, height, format, RenderQuality::Current().msaa);
}

std::shared_ptr<Sheet> Sheet::Borrow(int width, int height, PixelFormat format, int msaa) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Formats from RgbaHalf on get no multisampling. With msaa 4 and a limit of 8 an Srgb sheet
    // gets 4 samples; msaa 1 gives 0, which GL takes as single-sampled storage.
    int samples = msaa > 1 && format < PixelFormat::RgbaHalf ? std::min(msaa, most) : 0;

    auto& sheets = OfContext<SheetPool>().sheets;
    auto found = std::ranges::find_if(sheets, [&](const auto& sheet) {
        // A count of 1 means that only the pool still holds the sheet.
        return sheet.use_count() == 1 && sheet->Size() == Vec2(width, height) && sheet->_format == format &&
               sheet->_samples == samples;
    });
    if (found != sheets.end()) {
        // Moves the sheet to the back and keeps the order of the others, so the front stays the
        // one used longest ago.
        std::rotate(found, found + 1, sheets.end());
    } else {
        // Drops only the pool's reference; a sheet still on loan lives until its borrower lets go.
        if (sheets.size() == kMaxSheets) sheets.erase(sheets.begin());
        sheets.emplace_back(new Sheet(width, height, format, samples));
    }
    return sheets.back();
}

Sheet::Sheet(int width, int height, PixelFormat format, int samples)
    : _width(width), _height(height), _format(format), _samples(samples) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    auto attach = [&](GLuint buffer, GLenum storage, GLenum attachment) {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, storage, width, height);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    };
    attach(_color, InternalFormat(format), GL_COLOR_ATTACHMENT0);
    attach(_depth, GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    if (glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        throw GraphicsError(
            fmt::format("The GPU cannot draw a picture of {} x {} pixels in this format", width, height));
    }
}

void Sheet::Bind(Rect part, Rect cut) const {
    glm::ivec2 from = glm::round(part.Min() * Size()), to = glm::round(part.Max() * Size());
    glm::ivec2 cutFrom = glm::max(from, glm::ivec2(glm::round(cut.Min() * Size())));
    // Where the cut misses the part, this gives an empty scissor rather than a negative size,
    // which glScissor refuses.
    glm::ivec2 cutTo = glm::max(cutFrom, glm::min(to, glm::ivec2(glm::round(cut.Max() * Size()))));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _framebuffer);
    glViewport(from.x, from.y, to.x - from.x, to.y - from.y);
    glScissor(cutFrom.x, cutFrom.y, cutTo.x - cutFrom.x, cutTo.y - cutFrom.y);
    glEnable(GL_SCISSOR_TEST);
}

void Sheet::Resolve() const {
    Resolve(0, _height);
}

void Sheet::Resolve(int from, int to) const {
    // A blit obeys the scissor test, so one left on by Bind would crop the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBlitFramebuffer(0, from, _width, to, 0, from, _width, to, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Sheet::ResolveDepth() const {
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _framebuffer);
    glBlitFramebuffer(0, 0, _width, _height, 0, 0, _width, _height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
}

void ClearDepth() {
    // glClear leaves depth untouched while depth writes are masked off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ClearColor(Color color, PixelFormat format) {
    // GL encodes a clear colour on its way into sRGB storage, so it must be given linear.
    Color stored = format == PixelFormat::Srgb ? color.ToLinear() : color;
    glClearColor(stored.r, stored.g, stored.b, stored.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace atrium::graphics::gl
