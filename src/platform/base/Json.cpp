#include "platform/base/Json.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "platform/base/Text.h"

namespace atrium::inline base {
namespace {

constexpr size_t kMaxDepth = 64;

/// Builds a value from the parser's calls.
class Reader final : public nlohmann::json::json_sax_t {
public:
    Value result;

    bool null() override { return _put({}); }
    bool boolean(bool value) override { return _put(value); }
    bool number_integer(int64_t value) override { return _put(value); }
    bool number_unsigned(uint64_t value) override {
        return std::in_range<int64_t>(value) ? _put(int64_t(value)) : _put(double(value));
    }
    bool number_float(double value, const std::string&) override { return _put(value); }
    bool string(std::string& text) override { return _put(std::move(text)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(size_t) override { return _open(Value::Map()); }
    bool start_array(size_t) override { return _open(Value::Array()); }
    bool end_object() override { return _close(); }
    bool end_array() override { return _close(); }

    bool key(std::string& key) override {
        _containers.back().EditMap().Append(std::move(key), {});
        return true;
    }

    bool parse_error(size_t, const std::string&, const nlohmann::json::exception& error) override {
        // The parser's text goes on to quote the input, which may hold a secret.
        std::string_view text = error.what();
        text.remove_prefix(text.find("] ") + 2);
        throw ValueError(std::string(text.substr(0, text.find("; last read"))));
    }

private:
    bool _open(Value container) {
        if (_containers.size() == kMaxDepth) throw ValueError("JSON is nested too deeply");
        _containers.push_back(std::move(container));
        return true;
    }

    bool _close() {
        Value container = std::move(_containers.back());
        _containers.pop_back();
        return _put(std::move(container));
    }

    bool _put(Value value) {
        if (_containers.empty()) {
            result = std::move(value);
        } else if (_containers.back().Is(Value::Kind::Array)) {
            _containers.back().EditArray().push_back(std::move(value));
        } else {
            std::prev(_containers.back().EditMap().end())->second = std::move(value);
        }
        return true;
    }

    std::vector<Value> _containers;
};

class Writer {
public:
    explicit Writer(JsonLayout layout) : _layout(layout) {}

    std::string text;

    void Write(const Value& value) {
        using enum Value::Kind;
        switch (value.GetKind()) {
            case Null: text += "null"; break;
            case Bool: text += value.AsBool() ? "true" : "false"; break;
            case Byte:
            case Int32:
            case Int64: text += std::to_string(value.ToInt64()); break;
            case Float: _real(value.AsFloat()); break;
            case Double: _real(value.AsDouble()); break;
            case Text: _quote(value.AsText()); break;
            case Vector2: _vector(value.AsVector2()); break;
            case Vector3: _vector(value.AsVector3()); break;
            case Quaternion: {
                Quat q = value.AsQuaternion();
                _vector(Vec4(q.x, q.y, q.z, q.w));
                break;
            }
            case Bytes: _quote(ToBase64(value.AsBytes())); break;
            case Custom: _quote(ToBase64(value.AsCustom().data)); break;
            case Array: _list("[]", value.AsArray(), [&](const Value& item) { Write(item); }); break;
            case Map:
                _list("{}", value.AsMap(), [&](const auto& entry) {
                    _quote(entry.first);
                    text += _layout == JsonLayout::Indented ? ": " : ":";
                    Write(entry.second);
                });
        }
    }

private:
    void _real(auto number) {
        if (!std::isfinite(number)) return _quote(FormatNumber(number, {}));  // JSON has no such numbers
        std::string digits = fmt::format("{}", number);
        text += digits + (digits.find_first_of(".e") == std::string::npos ? ".0" : "");
    }

    void _vector(auto vector) {
        Value::Map parts;
        for (int i = 0; i < vector.length(); ++i) parts.Append({"xyzw"[i]}, vector[i]);
        Write(parts);
    }

    void _quote(const std::string& raw) {
        text +=
            nlohmann::json(raw).dump(-1, ' ', _layout == JsonLayout::Ascii, nlohmann::json::error_handler_t::replace);
    }

    void _list(const char* brackets, const auto& items, auto write) {
        text += brackets[0];
        ++_depth;
        for (bool first = true; const auto& item : items) {
            if (!std::exchange(first, false)) text += ',';
            _breakLine();
            write(item);
        }
        --_depth;
        if (!items.empty()) _breakLine();
        text += brackets[1];
    }

    void _breakLine() {
        if (_layout == JsonLayout::Indented) text.append("\n").append(2 * _depth, ' ');
    }

    JsonLayout _layout;
    size_t _depth = 0;
};

}  // namespace

Value ParseJson(std::string_view text) {
    Reader reader;
    nlohmann::json::sax_parse(text, &reader);
    return std::move(reader.result);
}

std::string WriteJson(const Value& value, JsonLayout layout) {
    Writer writer(layout);
    writer.Write(value);
    return std::move(writer.text);
}

}  // namespace atrium::inline base
