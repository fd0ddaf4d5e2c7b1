#pragma once

#include <functional>

#include "people/editor/faceui/FaceUiGroups.h"

namespace atrium::interaction {
class Button;
}

namespace atrium::editor {

/// A push button of the face interface that is on or off; below a radio group it is one of a choice.
class FaceUiToggle : public scene::Component, public IFaceUiMouseEvents {
public:
    bool isSelected = false;
    Event<> onToggleOn, onToggleOff;

    void OnToggle();
    void Select();
    void Deselect();
    void OnMouseClick() override;

private:
    void OnEnable() override;
    void OnDisable() override;
    Ref<interaction::Button> _button() const;
};

/// One of the toggles below it, or none: pressing the chosen one again leaves none chosen.
class FaceUiRadioGroup : public scene::Component {
public:
    /// The chosen toggle's place, -1 for none.
    Event<int> OnValueChanged;
    int ActiveIndex = -1;
    int ChildCount = 0;

    /// Finds the toggles and clears the choice without announcing it: nothing that listens is told of a choice
    /// that nobody made.
    void Init();
    /// Chooses the toggle, or unchooses it when it was chosen, and announces the result.
    void SetToggle(Ref<FaceUiToggle> toggle);
    /// The same without announcing it.
    void ShowToggle(Ref<FaceUiToggle> toggle);
    virtual int GetValue() const { return ActiveIndex; }
    void SetButtonColors(Color color, const graphics::PropertyBlock& block);
    const std::vector<Ref<FaceUiToggle>>& Toggles() const { return _toggles; }

private:
    void OnEnable() override { Init(); }
    void _choose(const Ref<FaceUiToggle>& toggle);
    void _applyColors();

    std::vector<Ref<FaceUiToggle>> _toggles;
    std::optional<graphics::PropertyBlock> _currentBlock;
};

/// A radio group read as a fraction of its length.
class FaceUiSteppedSlider : public FaceUiRadioGroup {
public:
    virtual float GetNormalizedValue() const { return ChildCount ? float(ActiveIndex) / float(ChildCount) : 0; }
};

/// The eyebrow choice: a row of toggles, one per configured eyebrow shape. The chosen one is set to 100 on the
/// face and the others to 0; none chosen removes the brows.
class FaceUiBlendShapeSlider : public scene::Component {
public:
    float spacing = 0.012f;
    /// Builds one toggle on the node it is given; it needs two renderers for its colour.
    std::function<void(scene::Node&)> togglePrefab;
    std::vector<std::string> blendShapes;

    static constexpr double kIdentitySettleSeconds = 0.3;

    const std::vector<int>& Indices() const { return _indices; }

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void _init();
    /// Marks the toggle that the face wears, without writing a shape.
    void _setCurrentToggle();
    void _onValueChanged(int index);
    void _onIdentityCurrent(const std::string& uid);
    Task<> _identityCurrent();

    std::vector<int> _indices;
    Ref<FaceUiRadioGroup> _radioGroup;
    Task<> _settle;
};

}  // namespace atrium::editor
