/*
 * Holds one integer within two inclusive bounds: a direct set is clamped to them, while a step
 * past either end wraps to the other.
 */
#include "tools/timers/input/TimeInputControlModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace atrium::timers {

TimeInputControlModel::TimeInputControlModel(int minValue, int maxValue, std::string label, int initialValue)
    : _minValue(minValue), _maxValue(maxValue), _label(std::move(label)) {
    SetValue(initialValue);
}

int TimeInputControlModel::SetValue(int value) {
    // The lower bound is applied last, so it wins if the bounds are crossed.
    _value = std::max(_minValue, std::min(value, _maxValue));
    return _value;
}

int TimeInputControlModel::Increment() {
    // Tested before adding, so with bounds 0 to 59 a 59 goes to 0.
    _value = _value >= _maxValue ? _minValue : _value + 1;
    return _value;
}

int TimeInputControlModel::Decrement() {
    _value = _value <= _minValue ? _maxValue : _value - 1;
    return _value;
}

std::string TimeInputControlModel::GetFormattedValue(int digits) const {
    std::string text = std::to_string(_value < 0 ? -_value : _value);
    // The sign is not counted as a digit: -5 at two digits gives "-05".
    if (int(text.size()) < digits) text.insert(0, size_t(digits) - text.size(), '0');
    return _value < 0 ? "-" + text : text;
}

std::string TimeInputControlModel::ToString() const {
    return fmt::format("TimeInputControl [{}]: {} ({}-{})", _label, _value, _minValue, _maxValue);
}

}  // namespace atrium::timers
