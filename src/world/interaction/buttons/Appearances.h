#pragma once

#include "platform/canvas/Image.h"
#include "platform/scene/Tween.h"
#include "world/interaction/buttons/ButtonBase.h"

namespace atrium::interaction {

/// Follows the state of the button at or above its node.
class ButtonBaseAppearance : public scene::Component, public IButtonAppearance {
public:
    void SetState(ButtonState state, bool instant) final;

protected:
    /// Records how things look before the first change.
    virtual void Init() = 0;
    virtual void Show(ButtonState state, bool instant) = 0;

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<ButtonBase> _cachedButton;
    bool _initialized = false;
};

struct ColorBlock {
    Color normalColor = kWhite;
    Color highlightedColor{1, 0.92156863f, 0.015686275f};
    Color pressedColor = kRed;
    Color selectedColor = kGreen;
    Color disabledColor = kGrey;
    float fadeDuration = 0.5f;
    ATRIUM_RECORD(normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, fadeDuration)
};

/// Colours renderers at once, and fades images.
class ButtonColorAppearance : public ButtonBaseAppearance {
public:
    /// The state's colour tints the first colour, rather than replacing it.
    bool multiply = true;
    ColorBlock colors;
    /// When empty, those on its node.
    std::vector<Ref<graphics::Renderer>> renderers;
    std::vector<Ref<canvas::Image>> images;
    /// A second colour property to set.
    std::string overrideColorId;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(multiply, colors, renderers, images, overrideColorId); }

private:
    void Init() override;
    void Show(ButtonState state, bool instant) override;
    Color _tinted(Color color, const std::vector<Color>& startColors, size_t index) const;

    std::vector<Color> _startRendererColors, _startImageColors;
    /// The images' fades under way.
    std::vector<scene::Tweening> _tweens;
};

struct TransformItem {
    /// From where the node stood at first.
    Vec3 Position;
    Vec3 Rotation;
    Vec3 Scale{1};
    scene::Ease EaseType = scene::Ease::InOutCubic;
    ATRIUM_RECORD(Position, Rotation, Scale, EaseType)
};

struct TransformBlock {
    TransformItem NormalTransform, HighlightTransform, PressedTransform, SelectedTransform, DisabledTransform;
    float fadeDuration = 0.2f;
    ATRIUM_RECORD(NormalTransform, HighlightTransform, PressedTransform, SelectedTransform, DisabledTransform,
                  fadeDuration)
};

class ButtonTransformAppearance : public ButtonBaseAppearance {
public:
    bool move = false, rotate = false, scale = false;
    /// When empty, its own node.
    std::vector<Ref<scene::Node>> transforms;
    TransformBlock transformBlock;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(move, rotate, scale, transforms, transformBlock); }

private:
    void Init() override;
    void Show(ButtonState state, bool instant) override;

    std::vector<Vec3> _startPositions;
};

}  // namespace atrium::interaction
