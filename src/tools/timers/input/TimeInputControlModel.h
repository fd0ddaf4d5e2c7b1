#pragma once

#include <string>

namespace atrium::timers {

/// One wrapping digit control: a value within its bounds, with a caption.
class TimeInputControlModel {
public:
    TimeInputControlModel() = default;
    TimeInputControlModel(int minValue, int maxValue, std::string label, int initialValue = 0);

    int Value() const { return _value; }
    int MinValue() const { return _minValue; }
    int MaxValue() const { return _maxValue; }
    const std::string& Label() const { return _label; }
    bool IsEnabled = true;
    bool IsFocused = false;

    /// Clamps, and returns what it stored.
    int SetValue(int value);
    /// Past the maximum comes the minimum.
    int Increment();
    /// Below the minimum comes the maximum.
    int Decrement();
    void Reset() { _value = _minValue; }
    /// Zero-padded to `digits`.
    std::string GetFormattedValue(int digits = 2) const;
    TimeInputControlModel Clone() const { return *this; }
    bool IsAtMinimum() const { return _value == _minValue; }
    bool IsAtMaximum() const { return _value == _maxValue; }
    std::string ToString() const;

private:
    int _value = 0;
    int _minValue = 0;
    int _maxValue = 0;
    std::string _label;
};

}  // namespace atrium::timers
