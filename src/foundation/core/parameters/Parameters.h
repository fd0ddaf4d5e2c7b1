#pragma once

#include <algorithm>
#include <cmath>

#include "foundation/core/parameters/ParameterAbstract.h"
#include "foundation/core/util/NumberUtil.h"

namespace atrium::core {

class ParameterBool : public ParameterAbstract<bool> {
public:
    explicit ParameterBool(bool value, std::optional<std::string> name = {}) : ParameterAbstract(std::move(name)) {
        _start(value);
        _normalized = value;
    }

    void SetValue(bool value) override {
        if (value == _value) return;
        _normalized = value;
        _change(value);
    }
    void SetValueNormalized(float normalized) override {
        if (!_differ(normalized, _normalized)) return;
        ParameterAbstract::SetValueNormalized(normalized);
        ParameterAbstract::SetValue(_normalized > 0.5f);
    }
};

/// Its default is no text at all, and its normalised value has nothing to do with the text.
class ParameterString : public ParameterAbstract<std::optional<std::string>> {
public:
    explicit ParameterString(std::optional<std::string> value, std::optional<std::string> name = {})
        : ParameterAbstract(std::move(name)) {
        _value = std::move(value);
    }
};

/// A parameter's range.
template <class T>
class IParameterNumber {
public:
    virtual ~IParameterNumber() = default;
    virtual T Min() const = 0;
    virtual T Max() const = 0;
    virtual void SetMin(T min) = 0;
    virtual void SetMax(T max) = 0;
};

/// A number that is kept within a range.
template <class T>
class ParameterNumberAbstract : public ParameterAbstract<T>, public IParameterNumber<T> {
public:
    ParameterNumberAbstract(T value, T min, T max, std::optional<std::string> name = {})
        : ParameterAbstract<T>(std::move(name)), _min(min), _max(max) {
        this->_start(_clamp(value));
        this->_normalized = _position(this->_value);
    }

    T Min() const override { return _min; }
    T Max() const override { return _max; }
    /// A value inside the new range stays as it is; one outside moves to the nearer end.
    void SetMin(T min) override { _setRange(min, _max); }
    void SetMax(T max) override { _setRange(_min, max); }

    void SetValue(T value) override {
        value = _clamp(value);
        if (!this->_differ(value, this->_value)) return;
        this->_normalized = _position(value);
        this->_change(value);
    }
    void SetDefaultValue(T value) override { this->_defaultValue = _clamp(value); }
    /// A whole number is truncated, and tells only when that changed it.
    void SetValueNormalized(float normalized) override {
        if (!this->_differ(normalized, this->_normalized)) return;
        ParameterAbstract<T>::SetValueNormalized(normalized);
        _settle(T(std::clamp<double>(_valueAt(this->_normalized), std::min(_min, _max), std::max(_min, _max))));
    }

private:
    using Real = std::conditional_t<std::is_same_v<T, double>, double, float>;

    T _clamp(T value) const { return NumberUtil::Clamp(value, _min, _max); }
    /// A whole number takes both differences exactly, and divides them as floats.
    float _position(T value) const {
        if constexpr (std::is_integral_v<T>) {
            return float(int64_t(value) - _min) / float(int64_t(_max) - _min);
        } else {
            return float((value - _min) / (_max - _min));
        }
    }
    Real _valueAt(float normalized) const {
        if constexpr (std::is_integral_v<T>) {
            return normalized * float(int64_t(_max) - _min) + float(_min);
        } else {
            return _min + Real(normalized) * (_max - _min);
        }
    }
    void _settle(T value) {
        if (std::is_floating_point_v<T> || value != this->_value) this->_change(value);
    }
    void _setRange(T min, T max) {
        _min = min;
        _max = max;
        SetDefaultValue(this->_defaultValue);
        T value = _clamp(this->_value);
        float before = std::exchange(this->_normalized, _position(value));
        if (value != this->_value || this->_differ(before, this->_normalized)) _settle(value);
    }

    T _min, _max;
};

using ParameterFloat = ParameterNumberAbstract<float>;
using ParameterDouble = ParameterNumberAbstract<double>;
using ParameterInt = ParameterNumberAbstract<int>;

/// One of a list of values, which it shares with its maker. Anything else becomes the first entry. Every write tells
/// the callbacks, and throws while the list is empty.
template <class T>
class ParameterListAbstract : public ParameterAbstract<T> {
public:
    ParameterListAbstract(std::shared_ptr<const std::vector<T>> values, T value, std::optional<std::string> name = {})
        : ParameterAbstract<T>(std::move(name)), _values(std::move(values)) {
        if (!_values->empty()) this->_start(_checkIfExists(value));
    }

    /// Lets go of the list; its maker keeps it as it is. Writes throw from then on.
    void Dispose() override {
        ParameterAbstract<T>::Dispose();
        _values = std::make_shared<const std::vector<T>>();
    }

    void SetValue(T value) override { this->_change(_checkIfExists(value)); }
    void SetDefaultValue(T value) override { this->_defaultValue = _checkIfExists(value); }
    float ValueNormalized() const override { return float(_indexOf(this->_value)) / (float(_values->size()) - 1); }
    /// Each entry owns an equal share of the scale.
    void SetValueNormalized(float normalized) override {
        int count = int(_values->size());
        this->_change(_values->at(std::min(TruncateToInt(Clamp01(normalized) * float(count)), count - 1)));
    }

private:
    int _indexOf(const T& value) const {
        auto found = std::ranges::find_if(*_values, [&](const T& each) {
            if constexpr (std::is_floating_point_v<T>) {
                if (std::isnan(each)) return std::isnan(value);
            }
            return each == value;
        });
        return found == _values->end() ? -1 : int(found - _values->begin());
    }
    T _checkIfExists(const T& value) const { return _values->at(std::max(_indexOf(value), 0)); }

    std::shared_ptr<const std::vector<T>> _values;
};

using ParameterListBool = ParameterListAbstract<bool>;
using ParameterListDouble = ParameterListAbstract<double>;
using ParameterListFloat = ParameterListAbstract<float>;
using ParameterListInt = ParameterListAbstract<int>;
using ParameterListString = ParameterListAbstract<std::string>;
using ParameterListUint = ParameterListAbstract<uint32_t>;

}  // namespace atrium::core
