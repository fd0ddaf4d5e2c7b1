#pragma once

#include <string>

#include "foundation/core/CallbackList.h"
#include "platform/base/Math.h"
#include "platform/base/Slot.h"

namespace atrium::core {

struct ParameterHelper {
    static constexpr std::string_view kDefaultNamePrefix = "Parameter_";
    int instanceCount = -1;

    static std::string NextName() {
        return std::string(kDefaultNamePrefix) + std::to_string(++Slot<ParameterHelper>().instanceCount);
    }
};

/// A named value that remembers its default and what it was before, can also be driven by a number from 0 to 1, and
/// tells its callbacks when it changes. Without a name it gets a numbered one.
template <class T>
class ParameterAbstract : public Object {
public:
    /// The parameter, its value, and its last value.
    using Callback = Action<ParameterAbstract&, const T&, const T&>;

    const std::string& Name() const { return _name; }
    const T& GetValue() const { return _value; }
    const T& LastValue() const { return _lastValue; }
    const T& DefaultValue() const { return _defaultValue; }
    virtual float ValueNormalized() const { return _normalized; }

    virtual void SetValue(T value) {
        if (value != _value) _change(std::move(value));
    }
    virtual void SetDefaultValue(T value) { _defaultValue = std::move(value); }
    virtual void SetValueNormalized(float normalized) { _normalized = std::clamp(normalized, 0.f, 1.f); }

    ParameterAbstract& Reset() {
        SetValue(_defaultValue);
        return *this;
    }
    ParameterAbstract& AddChangedCallback(Callback callback) {
        _changedCallbacks.Add(std::move(callback));
        return *this;
    }
    ParameterAbstract& RemoveChangedCallback(const Callback& callback) {
        _changedCallbacks.Remove(callback);
        return *this;
    }
    /// Forgets every callback, without calling any.
    virtual void Dispose() { _changedCallbacks.Clear(); }

protected:
    explicit ParameterAbstract(std::optional<std::string> name) : _name(name ? *name : ParameterHelper::NextName()) {}

    void _start(T value) { _value = _lastValue = _defaultValue = std::move(value); }
    /// Stores and tells, even when the value stays the same.
    void _change(T value) {
        _lastValue = std::exchange(_value, std::move(value));
        _changedCallbacks.Call(OnThrow::Keep, *this, _value, _lastValue);
    }
    /// False when either is not a number.
    static bool _differ(auto a, auto b) { return a < b || a > b; }

    T _value{}, _lastValue{}, _defaultValue{};
    float _normalized = 0;

private:
    std::string _name;
    CallbackList<ParameterAbstract&, const T&, const T&> _changedCallbacks;
};

/// What listens to a parameter.
template <class T>
class IParameterConnectable {
public:
    virtual ~IParameterConnectable() = default;
    virtual void ConnectParameter(ParameterAbstract<T>& parameter) = 0;
    virtual void DisconnectParameter() = 0;
};

/// The listening side: it hears of the changes of one parameter at a time.
template <class T>
class ParameterConnectableAbstract : public Object, public IParameterConnectable<T> {
public:
    void ConnectParameter(ParameterAbstract<T>& parameter) override {
        _releaseParameter();
        _parameter = parameter.AddChangedCallback({this, &ParameterConnectableAbstract::_onParameterChanged});
    }
    void DisconnectParameter() override { _releaseParameter(); }
    /// It never disposes of the parameter.
    virtual void Dispose() { _releaseParameter(); }

protected:
    virtual void _releaseParameter() {
        if (_parameter) _parameter->RemoveChangedCallback({this, &ParameterConnectableAbstract::_onParameterChanged});
        _parameter = nullptr;
    }
    virtual void _onParameterChanged(ParameterAbstract<T>& parameter, const T& value, const T& lastValue) {}

private:
    Ref<ParameterAbstract<T>> _parameter;
};

using ParameterFloatConnectable = ParameterConnectableAbstract<float>;

}  // namespace atrium::core
