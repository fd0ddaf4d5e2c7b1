/*
 * Draws cameras into textures, and copies, fills and reads textures back. A camera is drawn into a
 * borrowed sheet, which is then resolved into the target and its mipmaps remade; cameras that
 * leave part of the picture alone need the sheet filled beforehand. Cameras with targets go before
 * the screen, external views and screenshots, which may show their textures. Later reads copy into
 * a pixel buffer at once and wait for it in a coroutine.
 */
#include "platform/graphics/Rendering.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Time.h"
#include "platform/graphics/Roster.h"
#include "platform/graphics/Screen.h"
#include "platform/graphics/gl/Uploads.h"
#include "platform/graphics/gl/Views.h"

namespace atrium::graphics {
namespace {

// The lists live in the app's slot so that their memory is reused from frame to frame.
struct CameraQueue {
    std::vector<Ref<Camera>> withTarget, withoutTarget;
    int64_t targetsFrame = -1;
};

/// `Camera::All`, for the cameras with or without a target, in a list that keeps its memory.
void ListCameras(std::vector<Ref<Camera>>& list, bool withTarget) {
    list.clear();
    for (const Ref<Camera>& camera : Slot<Roster>().cameras) {
        if (!Roster::IsOn(camera) || bool(camera->target) != withTarget) continue;
        // Inserted after cameras of equal depth, so these keep their roster order: depths 1, 0, 0
        // come out as the two zeros in turn, then the 1.
        list.insert(
            std::ranges::upper_bound(list, camera->depth, {}, [](const Ref<Camera>& each) { return each->depth; }),
            camera);
    }
}

std::shared_ptr<gl::Sheet> SheetFor(const Texture& target) {
    Context();
    return gl::Sheet::Borrow(target.Width(), target.Height(), target.Layout().format);
}

std::shared_ptr<gl::Sheet> Blank(std::shared_ptr<gl::Sheet> sheet) {
    sheet->Bind();
    gl::ClearColor(kBlack);
    gl::ClearDepth();
    return sheet;
}

// Whether the sheet's old contents are sure to be covered. Relies on the order of `Clear`: values
// after `Color` leave something of what was there.
bool PaintsEverything(const Camera& camera) {
    return camera.clear <= Clear::Color && camera.viewport == Rect{0, 0, 1, 1};
}

void DrawCamera(Camera& camera, const gl::Sheet& sheet, bool withFade) {
    // In pixels: half the width of a 1920 × 1080 sheet is 960 × 1080, an aspect of 0.89. Less than
    // a pixel either way draws nothing, which also keeps the division from meeting a zero height.
    Vec2 size = sheet.Size() * camera.viewport.Size();
    if (size.x < 1 || size.y < 1) return;
    gl::DrawView(camera, camera.GetView(camera.aspect > 0 ? camera.aspect : size.x / size.y), sheet, camera.viewport,
                 withFade);
}

void Finish(const gl::Sheet& sheet, RenderTexture& target) {
    // `Resolve` writes to whatever is attached for drawing, so the target has to be attached
    // first.
    gl::Attach(GL_DRAW_FRAMEBUFFER, target);
    sheet.Resolve();
    GenerateMipmaps(target);
}

// Relies on the order of `PixelFormat`, where the float formats start at `RgbaHalf`.
bool HoldsFloats(const Texture& texture) {
    return texture.Layout().format >= PixelFormat::RgbaHalf;
}

// Halves for each level but stops at one pixel: 256 × 64 is 32 × 8 at level 3 and 1 × 1 at level
// 8.
glm::ivec2 MipSize(const Texture& texture, int mip) {
    return {std::max(texture.Width() >> mip, 1), std::max(texture.Height() >> mip, 1)};
}

/// Into memory, or into the buffer that is bound for packing.
void ReadPixels(const Texture& texture, int layer, int mip, void* pixels) {
    Context();
    gl::Attach(GL_READ_FRAMEBUFFER, texture, layer, mip);
    glm::ivec2 size = MipSize(texture, mip);
    // Four channels are read whatever the texture stores, and halves arrive as full floats;
    // `ReadSize` counts on both. With a pack buffer bound, `pixels` is an offset into it, so null
    // means its start.
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, HoldsFloats(texture) ? GL_FLOAT : GL_UNSIGNED_BYTE, pixels);
}

Image ToImage(const TextureLayout& layout, Bytes pixels) {
    if (layout.format < PixelFormat::RgbaHalf) return {layout.width, layout.height, std::move(pixels)};
    // Float pixels pass through a temporary texture, whose `ToImage` does the conversion. Its
    // format is `RgbaFloat` even for a half-float source, to match what `ReadPixels` delivered.
    Texture floats(TextureLayout{layout.width, layout.height, PixelFormat::RgbaFloat});
    std::ranges::copy(pixels, floats.EditPixels().begin());
    return floats.ToImage();
}

size_t ReadSize(const Texture& texture, int mip = 0) {
    glm::ivec2 size = MipSize(texture, mip);
    return size_t(size.x) * size.y * (HoldsFloats(texture) ? sizeof(Vec4) : 4);
}

}  // namespace

void Camera::Render() {
    if (!target) throw GraphicsError(fmt::format("The camera {} has no target", GetNode().name));
    // Held, since a hook may give the camera another.
    std::shared_ptr<RenderTexture> held = target;
    graphics::Render(*this, *held);
}

void Render(Camera& camera, RenderTexture& target) {
    auto sheet = SheetFor(target);
    if (!PaintsEverything(camera)) {
        Blank(sheet);
        // Puts the target's present picture under the camera's, in the sheet that `Blank` has just
        // bound. The pointer owns nothing and serves only for this call.
        gl::DrawTexture({std::shared_ptr<void>(), &target}, target.Width(), target.Height());
    }
    DrawCamera(camera, *sheet, false);
    Finish(*sheet, target);
}

void Render(Camera& camera, RenderTexture& target, int samples) {
    Context();
    auto sheet = gl::Sheet::Borrow(target.Width(), target.Height(), target.Layout().format, samples);
    if (!PaintsEverything(camera)) {
        Blank(sheet);
        gl::DrawTexture({std::shared_ptr<void>(), &target}, target.Width(), target.Height());
    }
    DrawCamera(camera, *sheet, false);
    Finish(*sheet, target);
}

// With three bands, pass 0 draws band 0, passes 1 and 2 each resolve the band before and draw
// their own, and pass 3 only resolves the last.
Task<> RenderInBands(Ref<Camera> camera, std::shared_ptr<RenderTexture> target, int samples, int bands) {
    if (!camera) throw GraphicsError("There is no camera to draw");
    Context();
    auto sheet = gl::Sheet::Borrow(target->Width(), target->Height(), target->Layout().format, samples);
    const Vec2 size = sheet->Size() * camera->viewport.Size();
    const View view = camera->GetView(camera->aspect > 0 ? camera->aspect : size.x / size.y);
    const double time = Time::Now();
    const int height = target->Height();
    // No more bands than rows, so none is empty: five bands on a height of 2 become two.
    bands = std::clamp(bands, 1, std::max(height, 1));
    // Neighbouring bands share their edge, so rounding leaves no gap: a height of 100 in three
    // bands is cut at 0, 33, 66 and 100.
    auto row = [&](int band) { return height * band / bands; };
    if (!PaintsEverything(*camera)) {
        Blank(sheet);
        gl::DrawTexture({std::shared_ptr<void>(), target.get()}, target->Width(), height);
    }
    // Each band is resolved once the GPU has drawn it, while it draws the next: a software renderer resolves on
    // the calling thread.
    for (int band = 0; band <= bands; ++band) {
        if (band > 0) {
            co_await gl::GpuCatchesUp();
            // Other code has run during the wait and may have changed what is current or attached,
            // so both are set again.
            Context();
            gl::Attach(GL_DRAW_FRAMEBUFFER, *target);
            sheet->Resolve(row(band - 1), row(band));
        }
        if (band == bands || size.x < 1 || size.y < 1) continue;
        // Frames pass between bands, and the camera may be destroyed in one of them.
        if (!camera) throw GraphicsError("The camera went before its picture was drawn");
        const float from = float(row(band)) / float(height), to = float(row(band + 1)) / float(height);
        gl::DrawView(*camera, view, *sheet, camera->viewport, false, {.cut = {0, from, 1, to - from}, .time = time});
    }
    GenerateMipmaps(*target);
    co_await gl::GpuCatchesUp();
}

// The camera's own viewport and aspect are not used: the view comes from the caller and fills the
// texture. That is why only `clear` decides about blanking.
void Render(Camera& camera, const View& view, const ExternalTarget& target) {
    Context();
    RenderTargetCameras();
    auto sheet = gl::Sheet::Borrow(target.width, target.height, PixelFormat::Srgb);
    if (camera.clear > Clear::Color) Blank(sheet);
    gl::DrawView(camera, view, *sheet, {0, 0, 1, 1}, true);
    gl::Attach(GL_DRAW_FRAMEBUFFER, target.texture);
    sheet->Resolve();
    // Lets go of a texture that belongs to someone else, then hands the commands to the GPU
    // without waiting for them.
    gl::Attach(GL_DRAW_FRAMEBUFFER, 0u);
    glFlush();
}

void RenderTargetCameras() {
    auto& queue = Slot<CameraQueue>();
    // The frame is noted before drawing, so a call made from within one of these renders returns
    // at once instead of starting over.
    if (std::exchange(queue.targetsFrame, Time::Frame()) == Time::Frame()) return;
    ListCameras(queue.withTarget, true);
    for (const Ref<Camera>& camera : queue.withTarget) {
        // Checked again, since drawing an earlier camera may have destroyed this one or taken its
        // target, without which `Camera::Render` throws.
        if (camera && camera->target) camera->Render();
    }
}

void gl::RenderScreen(RenderTexture& target) {
    RenderTargetCameras();
    auto& cameras = Slot<CameraQueue>().withoutTarget;
    ListCameras(cameras, false);
    auto sheet = SheetFor(target);
    // The front camera has the lowest depth and is drawn first, so it alone decides whether old
    // contents could show through.
    if (cameras.empty() || !PaintsEverything(*cameras.front())) Blank(sheet);
    for (const Ref<Camera>& camera : cameras) {
        if (camera) DrawCamera(*camera, *sheet, true);
    }
    DrawScreenLayer(*sheet);
    Finish(*sheet, target);
}

// Each size falls back by itself: a width of 512 with a height of 0 gives 512 by the screen's
// height.
Image Screenshot(Camera& camera, int width, int height) {
    RenderTargetCameras();
    const Screen& screen = Screen::Current();
    auto target = RenderTexture::Temporary(width > 0 ? width : screen.width, height > 0 ? height : screen.height);
    auto sheet = Blank(SheetFor(*target));
    DrawCamera(camera, *sheet, true);
    gl::DrawScreenLayer(*sheet);
    Finish(*sheet, *target);
    return ReadBack(*target);
}

void SaveScreenshot(Camera& camera, const Path& png, int width, int height) {
    WriteFile(png, Screenshot(camera, width, height).EncodePng());
}

// Draws straight into the target without a sheet. The source must be another texture, as OpenGL
// leaves sampling from the level being drawn to undefined.
void Blit(const std::shared_ptr<Texture>& source, RenderTexture& target, const Material* material) {
    Context();
    gl::Attach(GL_DRAW_FRAMEBUFFER, target);
    gl::DrawTexture(source, target.Width(), target.Height(), material);
    GenerateMipmaps(target);
}

void Fill(RenderTexture& target, Color color) {
    Context();
    // The scissor rectangle limits clears and blits too, and one left on by earlier drawing would
    // leave part of the target untouched.
    glDisable(GL_SCISSOR_TEST);
    for (int layer = 0; layer < target.Layout().layers; ++layer) {
        gl::Attach(GL_DRAW_FRAMEBUFFER, target, layer);
        gl::ClearColor(color, target.Layout().format);
    }
    GenerateMipmaps(target);
}

// Writes one level and remakes no mipmaps, so levels can be filled one by one without undoing each
// other.
void CopyTexture(const Texture& source, int sourceLayer, int sourceMip, Texture& target, int targetLayer,
                 int targetMip) {
    Context();
    glm::ivec2 size = MipSize(source, sourceMip);
    if (size != MipSize(target, targetMip)) throw GraphicsError("A texture can only be copied to one of its size");
    gl::Attach(GL_READ_FRAMEBUFFER, source, sourceLayer, sourceMip);
    gl::Attach(GL_DRAW_FRAMEBUFFER, target, targetLayer, targetMip);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void CopyCorner(const Texture& source, Texture& target, int width, int height) {
    Context();
    if (width > std::min(source.Width(), target.Width()) || height > std::min(source.Height(), target.Height()))
        throw GraphicsError("A corner larger than the texture cannot be copied");
    gl::Attach(GL_READ_FRAMEBUFFER, source);
    gl::Attach(GL_DRAW_FRAMEBUFFER, target);
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    GenerateMipmaps(target);
}

void GenerateMipmaps(Texture& texture) {
    if (!texture.Layout().mipmaps) return;
    Context();
    gl::BindTexture(texture);
    glGenerateMipmap(gl::TargetOf(texture));
}

Image ReadBack(const Texture& texture) {
    Bytes pixels(ReadSize(texture));
    ReadPixels(texture, 0, 0, pixels.data());
    return ToImage(texture.Layout(), std::move(pixels));
}

std::vector<Vec4> ReadBackFloats(const Texture& texture, int layer, int mip) {
    if (!HoldsFloats(texture)) throw GraphicsError("The texture does not hold floats");
    std::vector<Vec4> values(ReadSize(texture, mip) / sizeof(Vec4));
    ReadPixels(texture, layer, mip, values.data());
    return values;
}

// The layout and size are taken before the wait, so they describe the picture that was copied even
// if the texture changes later.
Task<Image> ReadBackLater(std::shared_ptr<Texture> texture) {
    Context();
    TextureLayout layout = texture->Layout();
    size_t size = ReadSize(*texture);
    auto buffer = std::make_shared<gl::Name>(gl::Name::Kind::Buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, *buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(size), nullptr, GL_STREAM_READ);
    ReadPixels(*texture, 0, 0, nullptr);
    // While a pack buffer stays bound, a read meant for memory would take its pointer as an
    // offset.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    co_return ToImage(layout, co_await gl::ReadBufferLater(buffer, size));
}

void ReadBackBuffer::Prepare(int width, int height) {
    if (Fits(width, height)) return;
    Context();
    auto buffer = std::make_shared<gl::Name>(gl::Name::Kind::Buffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, *buffer);
    // Four bytes a pixel are enough, because `Read` sends float textures through `ReadBackLater`.
    glBufferData(GL_PIXEL_PACK_BUFFER, GLsizeiptr(size_t(width) * height * 4), nullptr, GL_STREAM_READ);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // Replaces the buffer rather than resizing it, so a read under way keeps the old one through
    // its own pointer.
    _buffer = std::move(buffer);
    _width = width;
    _height = height;
    ++_made;
}

Task<Image> ReadBackBuffer::Read(std::shared_ptr<Texture> texture) {
    if (*_busy || HoldsFloats(*texture)) co_return co_await ReadBackLater(std::move(texture));
    Prepare(texture->Width(), texture->Height());
    // Shared with the read, which may outlive this.
    std::shared_ptr<bool> busy = _busy;
    *busy = true;
    // Clears the flag however the coroutine ends, by an exception or by being destroyed during the
    // wait too; left set, it would send every later read to a buffer of its own.
    struct Done {
        std::shared_ptr<bool> busy;
        ~Done() { *busy = false; }
    } done{busy};
    // Held by the read too, so that a buffer replaced meanwhile lives until it is read.
    auto buffer = std::static_pointer_cast<gl::Name>(_buffer);
    TextureLayout layout = texture->Layout();
    size_t size = ReadSize(*texture);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, *buffer);
    ReadPixels(*texture, 0, 0, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    co_return ToImage(layout, co_await gl::ReadBufferLater(buffer, size));
}

}  // namespace atrium::graphics
