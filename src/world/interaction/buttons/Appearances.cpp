/*
 * Makes a button's state visible as colours or as movement. The base finds the button, registers
 * with it while enabled, and passes each state on to Show, after a single Init has recorded the
 * starting look. Both kinds of appearance pick their values by state and apply them relative to
 * what Init recorded, where the settings ask for that. Renderers change colour at once, while
 * images and transforms go through tweens.
 */
#include "world/interaction/buttons/Appearances.h"

#include "platform/graphics/Material.h"

namespace atrium::interaction {

namespace {

template <class T>
const T& ForState(ButtonState state, std::initializer_list<const T*> choices) {
    // The state's number is the index, so callers must list the choices in the order of
    // ButtonState.
    if (size_t(state) >= choices.size()) throw std::out_of_range("state");
    return *choices.begin()[size_t(state)];
}

bool HasColor(const graphics::Renderer& renderer, std::string_view property) {
    auto material = renderer.SharedMaterial();
    return material && !property.empty() && material->Has(property);
}

Color StartColor(const graphics::Renderer& renderer, std::string_view preferred) {
    // When neither property exists the result is white, which leaves a multiplied tint unchanged.
    for (std::string_view property : {preferred, graphics::kMainColor}) {
        if (HasColor(renderer, property)) return renderer.SharedMaterial()->GetColor(property);
    }
    return kWhite;
}

}  // namespace

void ButtonBaseAppearance::SetState(ButtonState state, bool instant) {
    // Init runs once only: after a later enabling it would record colours and positions that a
    // state has already changed.
    if (!std::exchange(_initialized, true)) Init();
    Show(state, instant);
}

void ButtonBaseAppearance::OnEnable() {
    if (!_cachedButton) _cachedButton = GetNode().GetInParents<ButtonBase>();
    if (!_cachedButton) return;
    _cachedButton->RegisterAppearance(this);
    // Catches up at once with the state, which may have changed while this was not registered.
    SetState(_cachedButton->State(), true);
}

void ButtonBaseAppearance::OnDisable() {
    if (_cachedButton) _cachedButton->UnregisterAppearance(this);
}

void ButtonColorAppearance::Init() {
    if (images.empty()) images = GetNode().GetAll<canvas::Image>();
    if (renderers.empty()) {
        renderers = GetNode().GetAll<graphics::Renderer>();
        // An image is also found as a renderer. Left in, it would have its colour set at once as
        // well as being faded.
        std::erase_if(renderers, [](const auto& renderer) { return bool(renderer.template As<canvas::Image>()); });
    }
    // Empty entries get a colour too, so that both lists keep the same indices.
    for (const auto& each : renderers)
        _startRendererColors.push_back(each ? StartColor(*each, overrideColorId) : kWhite);
    for (const auto& each : images) _startImageColors.push_back(each ? each->color : kWhite);
}

void ButtonColorAppearance::Show(ButtonState state, bool instant) {
    Color color = ForState<Color>(state, {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                                          &colors.selectedColor, &colors.disabledColor});
    // A fade still running from the last state would go on writing the image's colour against the
    // new one.
    for (const scene::Tweening& tween : std::exchange(_tweens, {})) {
        if (tween.IsPlaying()) tween.Kill();
    }
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i]) continue;
        Color shown = _tinted(color, _startRendererColors, i);
        renderers[i]->SetColor(shown);
        if (HasColor(*renderers[i], overrideColorId))
            renderers[i]->EditPropertyBlock().SetColor(overrideColorId, shown);
    }
    for (size_t i = 0; i < images.size(); ++i) {
        if (!images[i]) continue;
        Color shown = _tinted(color, _startImageColors, i);
        auto fade = scene::Tween(images[i], &canvas::Image::color, shown, colors.fadeDuration);
        if (instant) {
            fade.Kill(true);
        } else {
            _tweens.push_back(fade);
        }
    }
}

Color ButtonColorAppearance::_tinted(Color color, const std::vector<Color>& startColors, size_t index) const {
    // A start of 0.5 tinted by 0.8 gives 0.4. Entries added to the public lists after Init have no
    // start colour and take the state's colour as it is.
    return multiply && index < startColors.size() ? color * startColors[index] : color;
}

void ButtonTransformAppearance::Init() {
    if (transforms.empty()) transforms = {GetNode()};
    for (const auto& node : transforms) _startPositions.push_back(node ? node->LocalPosition() : Vec3());
}

void ButtonTransformAppearance::Show(ButtonState state, bool instant) {
    const TransformBlock& block = transformBlock;
    const auto& item =
        ForState<TransformItem>(state, {&block.NormalTransform, &block.HighlightTransform, &block.PressedTransform,
                                        &block.SelectedTransform, &block.DisabledTransform});
    auto play = [&](scene::Tweening tween) {
        tween.SetEase(item.EaseType);
        if (instant) tween.Kill(true);
    };
    // Nodes added after Init have no recorded position and are left out.
    for (size_t i = 0; i < std::min(transforms.size(), _startPositions.size()); ++i) {
        if (!transforms[i]) continue;
        scene::Node& node = *transforms[i];
        // Position is an offset from the start, while rotation and scale below are final values.
        if (move) play(TweenLocalPosition(node, _startPositions[i] + item.Position, block.fadeDuration));
        if (rotate) play(TweenLocalRotation(node, Euler(item.Rotation), block.fadeDuration));
        // The time grows with the distance: from a scale of 1 to 1.1 on all axes is about 0.173,
        // which at 0.2 takes some 0.035 seconds. An unchanged scale takes none.
        if (scale) play(TweenScale(node, item.Scale, Distance(node.LocalScale(), item.Scale) * block.fadeDuration));
    }
}

}  // namespace atrium::interaction
