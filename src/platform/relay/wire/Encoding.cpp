/*
 * Turns values and records into the bytes of a relay message and back. `Writer` appends to
 * `bytes`; `Reader` moves a view forward over the caller's buffer, which must outlive it. Both
 * take members in the same order and charge items and nesting to a `Budget`, so a change to one
 * side needs its match in the other. A budget is never reset, so a `Writer` or `Reader` should
 * serve a single message.
 */
#include "platform/relay/wire/Encoding.h"

#include <bit>
#include <cstring>

namespace atrium::relay::wire {
namespace {

using Kind = Value::Kind;

static_assert(std::endian::native == std::endian::little, "Floats are copied as they lie in memory");

// The order here is the wire order, for writing and reading alike. `auto&` binds to const options
// for the `Writer` and to mutable ones for the `Reader`.
auto MembersOfOptions(auto& o) {
    return std::tie(o.open, o.visible, o.maxPlayers, o.playerTtlMilliseconds, o.emptyRoomTtlMilliseconds,
                    o.cleanUpAfterPlayers, o.properties, o.listedProperties);
}

auto MembersOfListing(auto& l) {
    return std::tie(l.name, l.open, l.playerCount, l.maxPlayers, l.properties);
}

void AppendRaw(Bytes& bytes, auto number) {
    auto* first = reinterpret_cast<const uint8_t*>(&number);
    bytes.insert(bytes.end(), first, first + sizeof number);
}

}  // namespace

void Budget::Spend(size_t items) {
    // `_items` never exceeds the limit, so the subtraction cannot wrap, whereas adding a huge
    // count from the wire to `_items` could.
    if (items > kMaxItems - _items) throw ValueError("a message has too many items");
    _items += items;
}

void Writer::WriteSize(uint64_t size) {
    // Seven bits go into a byte, lowest first, and the high bit says that more follow: 300 becomes
    // 0xAC 0x02.
    for (; size >= 0x80; size >>= 7) bytes.push_back(uint8_t(size | 0x80));
    bytes.push_back(uint8_t(size));
}

void Writer::WriteBlock(ByteView block) {
    WriteSize(block.size());
    bytes.insert(bytes.end(), block.begin(), block.end());
}

void Writer::Write(int64_t number) {
    // Folds the sign into the lowest bit, so that small negative numbers stay short too: 3 becomes
    // 6 and -3 becomes 5.
    WriteSize(uint64_t(number) << 1 ^ uint64_t(number >> 63));
}
void Writer::Write(float number) {
    AppendRaw(bytes, number);
}
void Writer::Write(double number) {
    AppendRaw(bytes, number);
}
void Writer::Write(Vec3 v) {
    _writeAll(std::tie(v.x, v.y, v.z));
}
void Writer::Write(Quat q) {
    _writeAll(std::tie(q.x, q.y, q.z, q.w));
}
void Writer::Write(const RoomOptions& options) {
    _writeAll(MembersOfOptions(options));
}
void Writer::Write(const RoomListing& listing) {
    _writeAll(MembersOfListing(listing));
}

void Writer::Write(const Value& value) {
    Write(value.GetKind());
    _writeBody(value);
}

void Writer::Write(const Value::Map& map) {
    // An entry costs one item; what is nested in its value is charged on top.
    _writeCount(map.size());
    for (const auto& [key, value] : map) _writeAll(std::tie(key, value));
}

void Writer::_writeCount(size_t count) {
    _budget.Spend(count);
    WriteSize(count);
}

// Leaves out the value's own kind, which the caller has written, either for this value or once for
// a whole typed array.
void Writer::_writeBody(const Value& value) {
    switch (value.GetKind()) {
        case Kind::Null: return;
        case Kind::Bool: return Write(value.AsBool());
        case Kind::Byte: return Write(value.AsByte());
        case Kind::Int32: return Write(value.AsInt32());
        case Kind::Int64: return Write(value.AsInt64());
        case Kind::Float: return Write(value.AsFloat());
        case Kind::Double: return Write(value.AsDouble());
        case Kind::Text: return Write(value.AsText());
        case Kind::Vector2: return _writeAll(std::tuple(value.AsVector2().x, value.AsVector2().y));
        case Kind::Vector3: return Write(value.AsVector3());
        case Kind::Quaternion: return Write(value.AsQuaternion());
        case Kind::Bytes: return Write(value.AsBytes());
        case Kind::Custom: return _writeAll(std::tie(value.AsCustom().code, value.AsCustom().data));
        case Kind::Map: return _budget.Nest([&] { Write(value.AsMap()); });
        case Kind::Array:
            return _budget.Nest([&] {
                Write(value.ItemKind());
                // Null as the item kind marks a mixed array, whose items carry their own kinds.
                // The int32 items 1, 2, 3 take 6 bytes as a typed array (two kinds, the count,
                // then 2, 4, 6) and 9 as a mixed one.
                if (value.ItemKind() == Kind::Null) return Write(value.AsArray());
                _writeCount(value.Size());
                for (const Value& item : value.AsArray()) {
                    // The reader decodes items by the array's kind alone, so a stray one would
                    // garble all that follows.
                    if (!item.Is(value.ItemKind())) throw ValueError("a typed array holds an item of another kind");
                    _writeBody(item);
                }
            });
    }
}

uint64_t Reader::ReadSize() {
    uint64_t size = 0;
    // The shift reaches 63 at the tenth byte, enough for 64 bits. If that byte still announces
    // another, the number is refused.
    for (int shift = 0; shift < 64; shift += 7) {
        uint8_t byte = Next<uint8_t>();
        size |= uint64_t(byte & 0x7F) << shift;
        if (byte < 0x80) return size;
    }
    throw ValueError("a number is too long");
}

void Reader::Read(int64_t& number) {
    uint64_t folded = ReadSize();
    // Undoes the folding: 5 gives 2 ^ -1, which is -3.
    number = int64_t(folded >> 1) ^ -int64_t(folded & 1);
}

void Reader::Read(int32_t& number) {
    int64_t wide = Next<int64_t>();
    number = int32_t(wide);
    // Narrowing wraps, so a number out of range no longer equals the wide one: 2147483648 turns
    // into -2147483648 and is refused.
    if (number != wide) throw ValueError("a number is too large");
}

void Reader::Read(float& number) {
    std::memcpy(&number, _take(sizeof number).data(), sizeof number);
}
void Reader::Read(double& number) {
    std::memcpy(&number, _take(sizeof number).data(), sizeof number);
}
void Reader::Read(Vec3& v) {
    _readAll(std::tie(v.x, v.y, v.z));
}
void Reader::Read(Quat& q) {
    _readAll(std::tie(q.x, q.y, q.z, q.w));
}
void Reader::Read(RoomOptions& options) {
    _readAll(MembersOfOptions(options));
}
void Reader::Read(RoomListing& listing) {
    _readAll(MembersOfListing(listing));
}
void Reader::Read(Value& value) {
    value = _readBody(_readKind());
}

void Reader::Read(Bytes& block) {
    ByteView view = ReadBlock();
    block.assign(view.begin(), view.end());
}

void Reader::Read(Value::Map& map) {
    for (size_t count = _readCount(); count > 0; --count) {
        auto key = Next<std::string>();
        map.Append(std::move(key), Next<Value>());
    }
}

ByteView Reader::_take(uint64_t count) {
    if (count > _rest.size()) throw ValueError("a message is cut short");
    // The result is cut from the old view while `_rest` moves past it. It points into the message
    // and copies nothing.
    return std::exchange(_rest, _rest.subspan(count)).first(count);
}

uint8_t Reader::_readChoice(uint8_t last) {
    uint8_t choice = Next<uint8_t>();
    // Serves flags, enums and kinds; a flag allows 0 and 1, so a 2 throws.
    if (choice > last) throw ValueError("a choice is out of range");
    return choice;
}

size_t Reader::_readCount() {
    size_t count = ReadSize();
    // Charged before a single item is read, so an absurd count fails here and not in the caller's
    // loop.
    _budget.Spend(count);
    return count;
}

Kind Reader::_readKind() {
    // `Custom` is the upper bound, so a kind numbered above it is refused until this changes.
    return Kind(_readChoice(uint8_t(Kind::Custom)));
}

Value Reader::_readBody(Kind kind) {
    Value nested;
    switch (kind) {
        case Kind::Null: break;
        case Kind::Bool: return Next<bool>();
        case Kind::Byte: return Next<uint8_t>();
        case Kind::Int32: return Next<int32_t>();
        case Kind::Int64: return Next<int64_t>();
        case Kind::Float: return Next<float>();
        case Kind::Double: return Next<double>();
        case Kind::Text: return Next<std::string>();
        // Braces guarantee that x is read before y, which the parentheses of a call would not.
        // `Custom` below relies on the same rule.
        case Kind::Vector2: return Vec2{Next<float>(), Next<float>()};
        case Kind::Vector3: return Next<Vec3>();
        case Kind::Quaternion: return Next<Quat>();
        case Kind::Bytes: return Next<Bytes>();
        case Kind::Custom: return Value::Custom{Next<uint8_t>(), Next<Bytes>()};
        // `Nest` throws at the 33rd level before going deeper, which bounds the recursion through
        // `_readBody`.
        case Kind::Map: _budget.Nest([&] { nested = Next<Value::Map>(); }); break;
        case Kind::Array: _budget.Nest([&] { nested = _readArray(); }); break;
    }
    return nested;
}

Value Reader::_readArray() {
    Kind itemKind = _readKind();
    if (itemKind == Kind::Null) return Next<Value::Array>();
    Value::Array items;
    // Items have no kind byte of their own here, so they go straight to `_readBody`; nested arrays
    // and maps still count towards the depth.
    for (size_t count = _readCount(); count > 0; --count) items.push_back(_readBody(itemKind));
    return Value::TypedArray(itemKind, std::move(items));
}

}  // namespace atrium::relay::wire
