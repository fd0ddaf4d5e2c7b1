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

class Writer {
public:
    void Write(bool flag) { bytes.push_back(flag); }
    void Write(uint8_t number) { bytes.push_back(number); }
    void Write(int32_t number) { Write(int64_t(number)); }
    void Write(int64_t number);
    void Write(float number);
    void Write(double number);
    void Write(const std::string& text) { WriteBlock(AsBytes(text)); }
    void Write(const Bytes& block) { WriteBlock(block); }
    void Write(Vec3 vector);
    void Write(Quat rotation);
    void Write(const Value& value);
    void Write(const Value::Map& map);
    void Write(const RoomOptions& options);
    void Write(const RoomListing& listing);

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
