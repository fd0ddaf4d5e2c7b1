#pragma once

#include "platform/canvas/Control.h"
#include "platform/canvas/Text.h"

namespace atrium::canvas {

class Button final : public Control {
public:
    Event<> OnClick;
    Ref<Text> label;

    void OnPointerClick(const PointerEvent& event) override;
    void ListFields(Fields& fields) override;
};

class ToggleGroup;

class Toggle final : public Control {
public:
    Event<bool> OnValueChanged;
    /// Active while it is on.
    Ref<scene::Node> mark;
    Ref<Text> label;

    bool IsOn() const { return _isOn; }
    void SetOn(bool on, Notify notify = Notify::Yes);
    Ref<ToggleGroup> Group() const { return _group; }
    void SetGroup(Ref<ToggleGroup> group);

    void OnPointerClick(const PointerEvent& event) override;
    void ListFields(Fields& fields) override;

private:
    friend class ToggleGroup;

    void OnCreate() override;
    void _set(bool on, Notify notify);

    Ref<ToggleGroup> _group;
    bool _isOn = false;
};

/// Of its toggles, at most one is on.
class ToggleGroup final : public scene::Component {
public:
    /// Whether the one that is on can be switched off.
    bool allowSwitchOff = false;

    Ref<Toggle> ActiveToggle() const;
    void SwitchAllOff(Notify notify = Notify::Yes);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(allowSwitchOff); }

private:
    friend class Toggle;

    std::vector<Ref<Toggle>> _toggles;
};

/// Runs from left to right, along the parent of its handle.
class Slider final : public Control, public IDragHandler {
public:
    Event<float> OnValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Ref<RectTransform> fill;
    Ref<RectTransform> handle;

    float GetValue() const { return _value; }
    /// Clamped to the range.
    void SetValue(float value, Notify notify = Notify::Yes);
    float NormalizedValue() const { return InverseLerp(minValue, maxValue, _value); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void Arrange() override;
    void ListFields(Fields& fields) override;

private:
    float _value = 0;
};

/// Shows one of its options, and a list of all on a click.
class Dropdown final : public Control {
public:
    Event<int> OnValueChanged;
    Ref<Text> caption;

    const std::vector<std::string>& Options() const { return _options; }
    /// Keeps the index, as far as it is still in range, and raises nothing.
    void SetOptions(std::vector<std::string> options);
    void AddOption(std::string option);
    int GetValue() const { return _value; }
    /// Clamped to the options.
    void SetValue(int index, Notify notify = Notify::Yes);

    /// The list is the child "List", with a button "Option <index>" for each somewhere below it.
    void Open();
    void Close();
    bool IsOpen() const { return bool(_list); }

    void OnPointerClick(const PointerEvent& event) override;
    void ListFields(Fields& fields) override;

private:
    void OnDisable() override;

    std::vector<std::string> _options;
    int _value = 0;
    Ref<scene::Node> _list;
};

}  // namespace atrium::canvas
