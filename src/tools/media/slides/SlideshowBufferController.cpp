/*
 * Slides or blends between pictures on one renderer, whose material holds a previous, a current
 * and a next texture. A step binds the target as the next texture, then runs a sequence of three
 * tweens: content fades out, the pictures move, content fades in. While they move, each tick
 * computes offsets and a blend factor and uploads them, through a float buffer if the shader has
 * one, else as vectors. When the move ends, the textures are bound again around the new index and
 * the offsets return to rest. Steps asked for during the move or the fade before it are ignored.
 */
#include "tools/media/slides/SlideshowBufferController.h"

#include "platform/graphics/Shapes.h"
#include "platform/graphics/Texture.h"
#include "tools/media/MediaShaders.h"
#include "tools/media/pictures/TempMediaDisplayTextureCache.h"

namespace atrium::media {

using graphics::Texture;

namespace {

constexpr std::string_view kPreviousImage = "_screen_previous_image", kCurrentImage = "_screen_current_image",
                           kNextImage = "_screen_next_image";
constexpr std::string_view kPreviousOffset = "_screen_previous_offset", kCurrentOffset = "_screen_current_offset",
                           kNextOffset = "_screen_next_offset";
// Whether the material has this property decides between the buffer and the vectors.
constexpr std::string_view kOffsetBuffer = "_SlideOffsetBuffer";

/// Raises a callback that the owner may not have set.
template <class... Args>
void Tell(const Action<Args...>& callback, Args... args) {
    if (callback) callback(args...);
}

}  // namespace

std::vector<float> OffsetData::Floats() const {
    // The order is the buffer's layout: previous offset at 0 and 1, current at 2 and 3, next at 4
    // and 5, blend factor at 6.
    return {prevOffset.x, prevOffset.y, currOffset.x, currOffset.y, nextOffset.x, nextOffset.y, blendFactor};
}

void SlideshowBufferController::OnCreate() {
    const Ref<graphics::Renderer> renderer = Get<graphics::Renderer>();
    // Without a renderer `_material` is not set, and the methods that check it then leave early.
    if (!renderer) {
        Log::Error("SlideshowBufferController benötigt ein GameObject mit Renderer-Component");
        return;
    }
    _material = &renderer->OwnMaterial();
    _setOffsetsAtRest();
    if (useBufferSystem) {
        // Only the slide shader has the buffer.
        if (_material->HasProperty(kOffsetBuffer)) {
            _usesBuffer = true;
        } else {
            _useVectors("Fehler beim Erstellen des ComputeBuffers: ",
                        fmt::format("the shader {} has no {}", _material->GetShader().name, kOffsetBuffer));
        }
        // Sends the resting offsets by whichever way was just chosen, the vectors included after a
        // fallback.
        _upload();
    }
}

void SlideshowBufferController::OnStart() {
    Log::Info("SlideshowBufferController Start: Material = {0}, Buffer-Modus = {1}, Übergangstyp = {2}",
              _material ? _material->name : "null", _usesBuffer, EnumName(transitionType));
    std::vector<std::shared_ptr<Texture>> given;
    for (const auto& texture : directTextures) {
        if (texture) given.push_back(texture);
    }
    if (given.empty()) return;
    Log::Info("Verwende {0} direkt zugewiesene Texturen", given.size());
    for (auto& texture : given) AddImage(std::move(texture));
}

void SlideshowBufferController::OnDestroy() {
    if (_material) _material->SetKeyword(kSlideOffsetBufferKeyword, false);
    _usesBuffer = false;
}

void SlideshowBufferController::Next() {
    // With no slides there is nothing to step to.
    if (_isTransitioning || images.empty()) return;
    _refreshTextures();
    // Wraps round: with 3 slides, index 2 gives (2 + 1) % 3 = 0. A single slide gives its own
    // index, which `SetScreen` ignores.
    SetScreen((_currentImageIndex + 1) % ImageCount());
}

void SlideshowBufferController::Previous() {
    if (_isTransitioning || images.empty()) return;
    _refreshTextures();
    SetScreen(_currentImageIndex - 1 < 0 ? ImageCount() - 1 : _currentImageIndex - 1);
}

void SlideshowBufferController::SetScreen(int index) {
    if (_isTransitioning || images.empty() || !_material) return;
    // With 3 slides, 7 becomes 2 and -1 becomes 0. The list is known not to be empty here, so the
    // upper bound is at least 0.
    index = std::clamp(index, 0, ImageCount() - 1);
    if (index == _currentImageIndex) return;
    // Replaces the neighbour that was bound there, since the target may be any slide.
    _material->SetTexture(kNextImage, images[index]);
    _startTransition(index > _currentImageIndex ? -1.f : 1.f);
    // From here on the index names the target, while the material's current texture is still the
    // old slide until the move ends.
    _currentImageIndex = index;
}

void SlideshowBufferController::SetSlideShowTextures(std::vector<std::shared_ptr<Texture>> textures) {
    // Destroys the old slides first, so the new list must not contain any of them, except those in
    // `directTextures`.
    Reset();
    for (auto& texture : textures) AddImage(std::move(texture));
}

void SlideshowBufferController::AddImage(std::shared_ptr<Texture> texture) {
    // Grey stands in for a null texture, so the slides keep the same indices as the caller's list.
    images.push_back(texture ? std::move(texture) : Texture::Grey());
    _refreshTextures();
}

void SlideshowBufferController::RemoveImage(int index) {
    if (index < 0 || index >= ImageCount()) return;
    images.erase(images.begin() + index);
    // Keeps the index inside the list: removing the last of 3 slides while it shows leaves 2, and
    // the index goes from 2 to 0.
    if (_currentImageIndex >= ImageCount()) _currentImageIndex = 0;
    _refreshTextures();
}

void SlideshowBufferController::Reset() {
    // The tweens go before the slides do, and the state that the end of a move would have cleared
    // is cleared by hand below.
    _sequence.Kill();
    _isTransitioning = false;
    _transitionTimer = _contentHideTimer = _contentShowTimer = 0;
    _currentImageIndex = 0;
    _setOffsetsAtRest();
    _upload();
    for (const auto& texture : std::exchange(images, {})) {
        // Textures assigned through `directTextures` and the shared grey one are not this
        // control's to destroy.
        const bool isTheScenes = std::ranges::count(directTextures, texture) > 0;
        if (texture != Texture::Grey() && !isTheScenes) DestroyTexture(*texture);
    }
}

void SlideshowBufferController::AutoAdvance(bool on) {
    autoAdvance = on;
    Log::Info("Automatisches Fortschreiten wurde {}", on ? "aktiviert" : "deaktiviert");
}

void SlideshowBufferController::_refreshTextures(std::optional<int> nextIndex) {
    if (images.empty() || !_material) return;
    const int count = ImageCount();
    // With 3 slides at index 0 the previous is 2 and the next is 1; with one slide all three are
    // the same texture.
    _material->SetTexture(kPreviousImage, images[_currentImageIndex == 0 ? count - 1 : _currentImageIndex - 1]);
    _material->SetTexture(kCurrentImage, images[_currentImageIndex]);
    _material->SetTexture(kNextImage, images[nextIndex.value_or((_currentImageIndex + 1) % count)]);
}

// Places the pictures for progress `t` from 0 to 1, where the sign of `d` picks the way they
// travel. The next picture stays one `transitionStrength` away from the current one and reaches 0
// as `t` reaches 1. For `Left` with strength 1, `d` = 1 and `t` = 0.25, the current one is at
// -0.25 and the next at 0.75.
void SlideshowBufferController::_setOffsets(float t, float d) {
    t = Clamp01(t);
    const float s = transitionStrength;
    OffsetData& o = _offsetData;
    switch (slideDirection) {
        case SlideDirection::Left:
            o.prevOffset = {-s, 0}, o.currOffset = {-d * t * s, 0}, o.nextOffset = {d * (1 - t) * s, 0};
            break;
        case SlideDirection::Right:
            o.prevOffset = {s, 0}, o.currOffset = {d * t * s, 0}, o.nextOffset = {-d * (1 - t) * s, 0};
            break;
        case SlideDirection::Up:
            o.prevOffset = {0, -s}, o.currOffset = {0, d * t * s}, o.nextOffset = {0, -d * (1 - t) * s};
            break;
        case SlideDirection::Down:
            o.prevOffset = {0, s}, o.currOffset = {0, -d * t * s}, o.nextOffset = {0, d * (1 - t) * s};
            break;
    }
}

void SlideshowBufferController::_upload() {
    if (!_material) return;
    // Checked on each upload in buffer mode, so a material that has lost the property falls back
    // to the vectors within the same call.
    if (_usesBuffer && !_material->HasProperty(kOffsetBuffer)) {
        _useVectors("Fehler beim Aktualisieren des Buffers: ",
                    fmt::format("the shader {} has no {}", _material->GetShader().name, kOffsetBuffer));
    }
    // The keyword must agree with the way the offsets are sent below, so both follow the same
    // flag.
    _material->SetKeyword(kSlideOffsetBufferKeyword, _usesBuffer);
    if (_usesBuffer) return _material->Set(kOffsetBuffer, _offsetData.Floats());
    _material->SetVector(kPreviousOffset, {_offsetData.prevOffset, 0, 0});
    _material->SetVector(kCurrentOffset, {_offsetData.currOffset, 0, 0});
    _material->SetVector(kNextOffset, {_offsetData.nextOffset, 0, 0});
}

void SlideshowBufferController::_useVectors(std::string_view failure, const std::string& message) {
    Log::Error("{}{}", failure, message);
    Log::Info("Verwende direkte Vektor-Eigenschaften anstelle von ComputeBuffer");
    // With both flags off, later uploads skip the check and the failure is logged once.
    _usesBuffer = useBufferSystem = false;
}

void SlideshowBufferController::_startTransition(float direction) {
    // The last fade may still be running, because steps are allowed again once the move ends. It
    // is cut short here and its timers are cleared.
    _sequence.Kill();
    _contentHideTimer = _contentShowTimer = 0;
    _isTransitioning = true;
    // Each fade takes a quarter of the move's time and adds to it: a move of 0.8 seconds has fades
    // of 0.2, so the whole sequence lasts 1.2.
    const float fade = transitionDuration * 0.25f;
    auto hide = scene::TweenProgress(this, {}, fade, {}, [this](float timer) {
        _contentHideTimer = timer;
        Tell(_callbacks.OnContentFadeProgress, 1 - timer);
    });
    hide.OnEnd([this] {
        Tell(_callbacks.OnContentHide);
        _contentHideTimer = 0;
    });
    auto move = scene::TweenProgress(this, {}, transitionDuration, {}, [this, direction](float timer) {
        _transitionTimer = timer;
        // `Fade` holds the offsets at progress 0 and changes only the blend factor, `Slide` holds
        // the factor at 1 and moves the offsets, and another type changes both.
        _setOffsets(transitionType == TransitionType::Fade ? 0 : timer, direction);
        _offsetData.blendFactor = transitionType == TransitionType::Slide ? 1 : std::abs(timer);
        _upload();
        Tell(_callbacks.OnTransitionProgress, timer);
    });
    move.OnEnd([this] {
        // Cleared before the callbacks below, so a listener may start the next step from them.
        _isTransitioning = false;
        _transitionTimer = 0;
        // The new slide becomes the current texture in the same step as the offsets return to
        // rest; doing only one of them would show the wrong picture or place.
        _refreshTextures();
        _setOffsetsAtRest();
        _upload();
        Tell(_callbacks.OnTransitionFinished);
        Tell(_callbacks.OnSlideActivated, _currentImageIndex);
    });
    auto show = scene::TweenProgress(
        this, {}, fade, [this] { Tell(_callbacks.OnContentShow); },
        [this](float timer) {
            _contentShowTimer = timer;
            Tell(_callbacks.OnContentFadeProgress, timer);
        });
    _sequence = scene::Sequence(this).Then(hide).Then(move).Then(show);
}

SlideshowBufferController& AddSlideRenderer(scene::Node& parent, Vec2 size) {
    scene::Node& node = parent.AddChild("Slides");
    auto material = graphics::Material::Create(kSlidesShader);
    // Dark, as a screen is, until it has slides.
    for (std::string_view image : {kPreviousImage, kCurrentImage, kNextImage})
        material->SetTexture(image, Texture::Black());
    // The mesh must be there before the controller, which looks for a renderer on its own node
    // when it is created.
    graphics::AddMesh(node, graphics::shapes::Quad(size), material).castsShadows = false;
    return node.Add<SlideshowBufferController>();
}

}  // namespace atrium::media
