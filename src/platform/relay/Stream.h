#pragma once

#include "platform/relay/Player.h"
#include "platform/relay/WireValue.h"

namespace atrium::relay {

class StreamWriter {
public:
    explicit StreamWriter(Value::Array& values) : values(values) {}

    template <class... T>
    void Write(const T&... items) {
        (values.push_back(ToWire(items)), ...);
    }

    /// The view's own, kept from send to send.
    Value::Array& values;
};

class StreamReader {
public:
    explicit StreamReader(Value values) : _values(std::move(values)) {}

    /// Throws `ValueError` on another type and past the end; the update is then dropped with a warning.
    template <class T>
    T Read() {
        return FromWire<T>(_values.At(_next++));
    }
    /// The next item's bytes where they lie, without a copy; throws as `Read` does.
    const Bytes& ReadBytes() { return _values.At(_next++).AsBytes(); }
    size_t Remaining() const { return _next < _values.Size() ? _values.Size() - _next : 0; }

private:
    Value _values;
    size_t _next = 0;
};

/// A component whose state flows from the client that controls its view to all others: see `View::Observe`.
/// Both are called while the component is disabled too.
class IObserved {
public:
    virtual ~IObserved() = default;
    /// Writing nothing sends nothing.
    virtual void WriteStream(StreamWriter& stream) = 0;
    virtual void ReadStream(StreamReader& stream, const MessageInfo& info) = 0;
    /// Whether it would write just what it wrote the last time, and something. A view at rest whose parts are all
    /// still asks none of them to write.
    virtual bool IsStill() const { return false; }
    /// Whether it calls its view's `Stir` whenever `IsStill` may have turned false. A view at rest whose parts all
    /// do is not looked at again until one of them does, or the view itself changes.
    virtual bool StirsItsView() const { return false; }
};

/// The "on change" modes are silent at rest; they send once more for a newcomer, and when the controller changes.
enum class StreamMode : uint8_t { Off, Reliable, ReliableOnChange, Unreliable, UnreliableOnChange };

}  // namespace atrium::relay
