#pragma once

#include <optional>
#include <tuple>

#include "platform/relay/Vocabulary.h"

/// Lists what a record puts on the wire, in order.
#define ATRIUM_WIRE(...)              \
    auto Members() {                  \
        return std::tie(__VA_ARGS__); \
    }

// The bytes of docs/relay-protocol.md. Whatever is malformed or beyond a limit throws `ValueError`.
namespace atrium::relay::wire {

/// 16 MB of data, and room for what wraps it.
inline constexpr size_t kMaxMessageBytes = (16 << 20) + 4096;
inline constexpr size_t kMaxPacketBytes = kMaxMessageBytes + 4096;
inline constexpr int kMaxDepth = 32;
/// Of one message. A small item takes far more memory than bytes on the wire.
inline constexpr size_t kMaxItems = 2 << 20;

/// What a message has used of the limits, counted alike when it is written and read.
class Budget {
public:
    void Spend(size_t items);
    /// Runs `inside` one level of nesting deeper.
    void Nest(auto inside) {
        if (++_depth > kMaxDepth) throw ValueError("values are nested too deeply");
        inside();
        --_depth;
    }

private:
    size_t _items = 0;
    int _depth = 0;
};

template <class T>
concept Record = requires(T record) { record.Members(); };

namespace detail {
template <class T>
concept ItemInPlace = std::same_as<T, bool> || std::same_as<T, uint8_t> || std::same_as<T, int32_t> ||
                      std::same_as<T, int64_t> || std::same_as<T, float> || std::same_as<T, double> ||
                      std::same_as<T, std::string> || std::same_as<T, Vec3> || std::same_as<T, Quat>;
template <class T>
struct IsListInPlace : std::false_type {};
template <ItemInPlace T>
struct IsListInPlace<std::vector<T>> : std::true_type {};

template <ItemInPlace T>
constexpr Value::Kind KindOf() {
    using enum Value::Kind;
    if constexpr (std::same_as<T, bool>) return Bool;
    if constexpr (std::same_as<T, uint8_t>) return Byte;
    if constexpr (std::same_as<T, int32_t>) return Int32;
    if constexpr (std::same_as<T, int64_t>) return Int64;
    if constexpr (std::same_as<T, float>) return Float;
    if constexpr (std::same_as<T, double>) return Double;
    if constexpr (std::same_as<T, std::string>) return Text;
    if constexpr (std::same_as<T, Vec3>) return Vector3;
    if constexpr (std::same_as<T, Quat>) return Quaternion;
}
}  // namespace detail

/// The types of remote-call arguments that are written where they lie, in the very bytes of the `Value` that
/// `ToWire` would make of them: numbers, texts, vectors and rotations, bytes, and lists of all but bytes.
template <class T>
concept ArgumentInPlace = detail::ItemInPlace<T> || std::same_as<T, Bytes> || detail::IsListInPlace<T>::value;

class Writer;

/// Arguments that a `Writer` is to write as one mixed array, from wherever the caller keeps them.
struct ArgumentsInPlace {
    const void* arguments = nullptr;
    void (*write)(Writer& writer, const void* arguments) = nullptr;
};

class Writer {
public:
    void Write(bool flag) { bytes.push_back(flag); }
    void Write(uint8_t number) { bytes.push_back(number); }
    void Write(int32_t number) { Write(int64_t(number)); }
    void Write(int64_t number);
    void Write(float number);
    void Write(double number);
    void Write(const std::string& text) { WriteBlock(AsBytes(text)); }
    void Write(std::string_view text) { WriteBlock(AsBytes(text)); }
    void Write(const Bytes& block) { WriteBlock(block); }
    void Write(Vec3 vector);
    void Write(Quat rotation);
    void Write(const Value& value);
    void Write(const Value::Map& map);
    void Write(const RoomOptions& options);
    void Write(const RoomListing& listing);
    void Write(const ArgumentsInPlace& arguments) { arguments.write(*this, arguments.arguments); }

    /// Writes what `Write(Value(Value::Array{ToWire(arguments)...}))` would, without making a value.
    template <ArgumentInPlace... T>
    void WriteArguments(const T&... arguments) {
        Write(Value::Kind::Array);
        _budget.Nest([&] {
            Write(Value::Kind::Null);
            _writeCount(sizeof...(T));
            (_writeArgument(arguments), ...);
        });
    }

    template <class E>
        requires std::is_enum_v<E>
    void Write(E choice) {
        Write(uint8_t(choice));
    }
    template <class T>
    void Write(const std::optional<T>& maybe) {
        Write(maybe.has_value());
        if (maybe) Write(*maybe);
    }
    template <class T>
    void Write(const std::vector<T>& list) {
        _writeCount(list.size());
        for (const T& item : list) Write(item);
    }
    template <Record T>
    void Write(const T& record) {
        _writeAll(const_cast<T&>(record).Members());
    }

    void WriteSize(uint64_t size);
    void WriteBlock(ByteView block);

    Bytes bytes;

private:
    void _writeAll(auto members) {
        std::apply([&](const auto&... each) { (Write(each), ...); }, members);
    }
    void _writeCount(size_t count);
    void _writeBody(const Value& value);
    template <class T>
    void _writeArgument(const T& argument) {
        if constexpr (std::same_as<T, Bytes>) {
            Write(Value::Kind::Bytes);
            Write(argument);
        } else if constexpr (detail::ItemInPlace<T>) {
            Write(detail::KindOf<T>());
            Write(argument);
        } else {
            // A list is a typed array of its items' kind, but for an empty one, which is mixed.
            using Item = typename T::value_type;
            Write(Value::Kind::Array);
            _budget.Nest([&] {
                Write(argument.empty() ? Value::Kind::Null : detail::KindOf<Item>());
                _writeCount(argument.size());
                for (const auto& item : argument) Write(static_cast<const Item&>(item));
            });
        }
    }

    Budget _budget;
};

class Reader {
public:
    explicit Reader(ByteView bytes) : _rest(bytes) {}

    void Read(bool& flag) { flag = _readChoice(1); }
    void Read(uint8_t& number) { number = _take(1)[0]; }
    void Read(int32_t& number);
    void Read(int64_t& number);
    void Read(float& number);
    void Read(double& number);
    void Read(std::string& text) { text = AsText(ReadBlock()); }
    void Read(Bytes& block);
    void Read(Vec3& vector);
    void Read(Quat& rotation);
    void Read(Value& value);
    void Read(Value::Map& map);
    void Read(RoomOptions& options);
    void Read(RoomListing& listing);
    void Read(Receivers& choice) { choice = Receivers(_readChoice(uint8_t(Receivers::Listed))); }
    void Read(Caching& choice) { choice = Caching(_readChoice(uint8_t(Caching::ForTheRoom))); }
    void Read(Ownership& choice) { choice = Ownership(_readChoice(uint8_t(Ownership::Request))); }
    void Read(DisconnectCause& cause) { cause = DisconnectCause(Next<uint8_t>()); }

    template <class T>
    void Read(std::optional<T>& maybe) {
        if (Next<bool>()) maybe = Next<T>();
    }
    template <class T>
    void Read(std::vector<T>& list) {
        for (size_t count = _readCount(); count > 0; --count) list.push_back(Next<T>());
    }
    template <Record T>
    void Read(T& record) {
        _readAll(record.Members());
    }

    template <class T>
    T Next() {
        T read{};
        Read(read);
        return read;
    }
    /// All that is left, which must be just one `T`.
    template <class T>
    T Rest() {
        T read = Next<T>();
        if (!IsAtEnd()) throw ValueError("a message is longer than its content");
        return read;
    }

    uint64_t ReadSize();
    ByteView ReadBlock() { return _take(ReadSize()); }
    bool IsAtEnd() const { return _rest.empty(); }

private:
    void _readAll(auto members) {
        std::apply([&](auto&... each) { (Read(each), ...); }, members);
    }
    ByteView _take(uint64_t count);
    uint8_t _readChoice(uint8_t last);
    size_t _readCount();
    Value::Kind _readKind();
    Value _readBody(Value::Kind kind);
    Value _readArray();

    ByteView _rest;
    Budget _budget;
};

}  // namespace atrium::relay::wire
