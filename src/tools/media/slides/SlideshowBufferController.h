#pragma once

#include "platform/base/EnumNames.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/scene/Tween.h"
#include "tools/media/slides/ISlideshowControl.h"

namespace atrium::media {

enum class TransitionType { Slide, SlideAndFade, Fade };
ATRIUM_ENUM_NAMES(TransitionType, Slide, SlideAndFade, Fade)
enum class SlideDirection { Left, Right, Up, Down };
ATRIUM_ENUM_NAMES(SlideDirection, Left, Right, Up, Down)

/// Where the three slides stand, as the slide shader reads it from its buffer: seven floats in this order.
struct OffsetData {
    Vec2 prevOffset, currOffset, nextOffset;
    float blendFactor = 1;

    std::vector<float> Floats() const;
};

/// Slides on its own renderer's material, with an animated change from one to the next: it computes where each
/// stands, and the slide shader draws them.
class SlideshowBufferController : public scene::Component, public ISlideshowControl {
public:
    /// Seconds of the movement; the content's fades take a quarter of it before and after.
    float transitionDuration = 0.5f;
    // Neither is acted on.
    float displayDuration = 2;
    bool autoAdvance = true;
    std::vector<std::string> initialImagePaths;
    /// The offsets go to the shader as one buffer, else as three vectors.
    bool useBufferSystem = true;
    TransitionType transitionType = TransitionType::Slide;
    SlideDirection slideDirection = SlideDirection::Left;
    /// How far a slide out of view stands.
    float transitionStrength = 1;
    /// Added when it starts. They stay the scene's: a reset drops them without destroying them.
    std::vector<std::shared_ptr<graphics::Texture>> directTextures;
    std::shared_ptr<graphics::Texture> maskTexture;
    /// The slides, which it owns.
    std::vector<std::shared_ptr<graphics::Texture>> images;

    void Next() override;
    void Previous() override;
    void First() override {}
    void Last() override {}
    void SetScreen(int index) override;
    void SetSlideShowTextures(std::vector<std::shared_ptr<graphics::Texture>> textures) override;
    SlideshowCallbacks& Callbacks() override { return _callbacks; }

    /// A missing one stands as plain grey.
    void AddImage(std::shared_ptr<graphics::Texture> texture);
    void RemoveImage(int index);
    /// Stops the change and destroys the slides.
    void Reset();

    /// Sets `autoAdvance`, and says so.
    void AutoAdvance(bool on);

    int CurrentImageIndex() const { return _currentImageIndex; }
    int ImageCount() const { return int(images.size()); }
    bool IsTransitioning() const { return _isTransitioning; }
    const OffsetData& Offsets() const { return _offsetData; }
    bool UsesBuffer() const { return _usesBuffer; }

    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(transitionDuration, displayDuration, autoAdvance, initialImagePaths, useBufferSystem,
                      transitionType, slideDirection, transitionStrength, directTextures, maskTexture);
    }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override { Reset(); }
    void OnDestroy() override;

    void _refreshTextures(std::optional<int> nextIndex = {});
    void _setOffsets(float t, float direction);
    void _setOffsetsAtRest() { _setOffsets(0, 1), _offsetData.blendFactor = 1; }
    void _upload();
    void _useVectors(std::string_view failure, const std::string& message);
    void _startTransition(float direction);

    SlideshowCallbacks _callbacks;
    int _currentImageIndex = 0;
    bool _isTransitioning = false;
    float _transitionTimer = 0, _contentHideTimer = 0, _contentShowTimer = 0;
    scene::Tweening _sequence;
    OffsetData _offsetData;
    graphics::Material* _material = nullptr;
    bool _usesBuffer = false;
};

/// A screen of slides of that size, facing -z.
SlideshowBufferController& AddSlideRenderer(scene::Node& parent, Vec2 size);

}  // namespace atrium::media
