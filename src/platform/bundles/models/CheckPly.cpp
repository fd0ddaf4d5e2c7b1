#include "platform/bundles/models/CheckPly.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/base/Text.h"

namespace atrium::bundles {

namespace {

constexpr std::string_view kSpace = " \t\r\n";

struct Property {
    /// Bytes of the value in a binary file, or of the count for a list.
    size_t size = 1;
    bool isList = false, isSigned = false, isReal = false;
    /// Bytes of each of a list's items.
    size_t itemSize = 1;
};

struct Element {
    uint64_t count = 0;
    std::vector<Property> properties;
    /// Whether the importer reads its instances from the body: it passes over most elements of a name it does not
    /// know without taking a byte or a line of them, so that the next element reads what this one declared.
    bool isRead = false;
    /// Whether the next property line is still its own: the importer ends an element's properties at the first line
    /// that is not one it can read.
    bool takesProperties = true;
};

bool IsReadElement(std::string_view name) {
    return name == "vertex" || name == "face" || name == "tristrips" || name == "edge" || name == "material";
}

struct Type {
    size_t size = 1;
    bool isSigned = false, isReal = false;
};

/// The types of the format, by their old names and their new; an unknown one counts as the smallest.
Type TypeNamed(std::string_view name) {
    constexpr struct {
        std::string_view name;
        Type type;
    } kTypes[] = {{"char", {1, true}},
                  {"int8", {1, true}},
                  {"uchar", {1}},
                  {"uint8", {1}},
                  {"short", {2, true}},
                  {"int16", {2, true}},
                  {"ushort", {2}},
                  {"uint16", {2}},
                  {"int", {4, true}},
                  {"int32", {4, true}},
                  {"uint", {4}},
                  {"uint32", {4}},
                  {"float", {4, true, true}},
                  {"float32", {4, true, true}},
                  {"double", {8, true, true}},
                  {"float64", {8, true, true}}};
    for (const auto& known : kTypes) {
        if (known.name == name) return known.type;
    }
    return {};
}

bool IsKnownType(std::string_view name) {
    for (std::string_view known : {"char", "int8", "uchar", "uint8", "short", "int16", "ushort", "uint16", "int",
                                   "int32", "uint", "uint32", "float", "float32", "double", "float64"}) {
        if (known == name) return true;
    }
    return false;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    for (size_t at = line.find_first_not_of(kSpace); at != std::string_view::npos;
         at = line.find_first_not_of(kSpace, at)) {
        const size_t end = std::min(line.find_first_of(kSpace, at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end;
    }
    return words;
}

/// A count as a header gives it; one too big to hold is as big as can be.
uint64_t CountOf(std::string_view word) {
    uint64_t count = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), count);
    if (error == std::errc::result_out_of_range) return UINT64_MAX;
    return end == word.data() ? 0 : count;
}

/// Where the body begins, after the line "end_header".
std::optional<size_t> BodyStart(std::string_view text) {
    constexpr std::string_view kEnd = "end_header";
    for (size_t at = text.find(kEnd); at != std::string_view::npos; at = text.find(kEnd, at + 1)) {
        const size_t lineStart = text.find_last_not_of(" \t", at == 0 ? 0 : at - 1);
        const bool startsLine =
            at == 0 || lineStart == std::string_view::npos || text[lineStart] == '\n' || text[lineStart] == '\r';
        const size_t lineEnd = text.find_first_not_of(" \t", at + kEnd.size());
        if (startsLine && lineEnd != std::string_view::npos && (text[lineEnd] == '\n' || text[lineEnd] == '\r'))
            return lineEnd + 1;
    }
    return std::nullopt;
}

/// The count of a list in a binary body, as the importer takes it: a negative or fractional count becomes a huge one.
uint64_t ListCount(ByteView bytes, const Property& property, bool bigEndian) {
    uint8_t raw[8] = {};
    for (size_t i = 0; i < property.size; ++i) raw[i] = bytes[bigEndian ? property.size - 1 - i : i];
    if (property.isReal) {
        double value;
        if (property.size == 4) {
            float single;
            std::memcpy(&single, raw, 4);
            value = single;
        } else {
            std::memcpy(&value, raw, 8);
        }
        return value >= 0 && value < 4294967296.0 ? uint64_t(value) : UINT64_MAX;
    }
    uint64_t value = 0;
    std::memcpy(&value, raw, 8);
    const bool negative = property.isSigned && (raw[property.size - 1] & 0x80);
    return negative ? UINT64_MAX : value;
}

/// The most that a body of that size may declare: a file cut short by a little still reads, so this leaves room for
/// twice what it holds, and a kilobyte for the smallest ones.
uint64_t Allowance(uint64_t bytes) {
    return 2 * bytes + 1024;
}

/// Walks a binary body: no list may claim more than is left of the file. It stops where the body falls short,
/// which the importer finds for itself.
void CheckBinaryLists(ByteView body, const std::vector<Element>& elements, bool bigEndian) {
    size_t at = 0;
    for (const Element& element : elements) {
        if (!element.isRead) continue;
        for (uint64_t i = 0; i < element.count; ++i) {
            for (const Property& property : element.properties) {
                if (property.size > body.size() - at) return;
                if (!property.isList) {
                    at += property.size;
                    continue;
                }
                const uint64_t items = ListCount(body.subspan(at, property.size), property, bigEndian);
                at += property.size;
                if (items > Allowance(body.size() - at) / property.itemSize)
                    throw FormatError("A list of the PLY file is longer than the file");
                if (items * property.itemSize > body.size() - at) return;
                at += size_t(items) * property.itemSize;
            }
        }
    }
}

/// One line of a text body as an instance of the element: none of its lists may claim more than is left of the file
/// after it, at two characters an item.
void CheckTextLine(std::string_view line, size_t left, const Element& element) {
    const std::vector<std::string_view> words = Words(line);
    size_t word = 0;
    for (const Property& property : element.properties) {
        if (word >= words.size()) break;
        const std::string_view value = words[word++];
        if (!property.isList) continue;
        const uint64_t items =
            value.starts_with('-') ? UINT64_MAX : CountOf(value.starts_with('+') ? value.substr(1) : value);
        if (items > Allowance(left) / 2) throw FormatError("A list of the PLY file is longer than the file");
        word += size_t(std::min<uint64_t>(items, words.size()));
    }
}

/// Walks a text body, where each instance of an element that the importer reads is a line. Once the lines run out,
/// the importer reads the last one again for every instance that is left.
void CheckTextLists(std::string_view body, const std::vector<Element>& elements) {
    size_t at = 0;
    std::optional<std::string_view> last;
    for (const Element& element : elements) {
        if (!element.isRead) continue;
        for (uint64_t i = 0; i < element.count; ++i) {
            const size_t start = body.find_first_not_of(kSpace, at);
            if (start == std::string_view::npos) {
                if (last) CheckTextLine(*last, 0, element);
                break;
            }
            at = std::min(body.find_first_of("\r\n", start), body.size());
            last = body.substr(start, at - start);
            CheckTextLine(*last, body.size() - at, element);
        }
    }
}

}  // namespace

void CheckPly(ByteView file) {
    const std::string_view text = AsText(file);
    const std::optional<size_t> bodyStart = BodyStart(text);
    if (!bodyStart) throw FormatError("The header of the PLY file has no end");

    bool isBinary = false, bigEndian = false;
    std::vector<Element> elements;
    int vertexElements = 0, faceElements = 0;
    const std::string_view header = text.substr(0, *bodyStart);
    // The importer ends a word at a zero byte and a line at a form feed, where the walk below would not.
    if (std::ranges::any_of(header, [](char c) { return uint8_t(c) < 0x20 && c != '\t' && c != '\r' && c != '\n'; }))
        throw FormatError("The header of the PLY file holds a control character");
    for (size_t start = 0; start < header.size();) {
        const size_t end = std::min(header.find_first_of("\r\n", start), header.size());
        const std::vector<std::string_view> words = Words(header.substr(start, end - start));
        start = end + 1;
        if (words.size() >= 2 && words[0] == "format") {
            isBinary = words[1].starts_with("binary");
            bigEndian = words[1] == "binary_big_endian";
        } else if (!words.empty() && words[0] == "element") {
            // The importer takes a name of figures for a count, and one of nine or more for a huge one.
            if (words.size() < 3 || (words[1][0] >= '0' && words[1][0] <= '9'))
                throw FormatError("An element of the PLY file has no name or no count");
            elements.push_back({.count = CountOf(words[2]), .isRead = IsReadElement(words[1])});
            vertexElements += words[1] == "vertex";
            faceElements += words[1] == "face" || words[1] == "tristrips";
        } else if (elements.empty() || !elements.back().takesProperties || words.empty() || words[0] == "comment" ||
                   words[0] == "obj_info") {
            continue;
        } else if (words.size() < 3 || words[0] != "property" ||
                   (words[1] == "list" ? words.size() < 5 || !IsKnownType(words[2]) || !IsKnownType(words[3])
                                       : !IsKnownType(words[1]))) {
            elements.back().takesProperties = false;
        } else {
            Property property;
            if (words[1] == "list") {
                const Type count = TypeNamed(words[2]);
                property = {.size = count.size,
                            .isList = true,
                            .isSigned = count.isSigned,
                            .isReal = count.isReal,
                            .itemSize = TypeNamed(words[3]).size};
            } else {
                const Type type = TypeNamed(words[1]);
                property = {.size = type.size, .isSigned = type.isSigned, .isReal = type.isReal};
            }
            elements.back().properties.push_back(property);
        }
    }

    // The importer makes room for the vertices and for the faces of the first element of each that it meets, and
    // writes those of a second after them.
    if (vertexElements > 1 || faceElements > 1)
        throw FormatError("The PLY file declares its vertices or its faces more than once");
    // How much of the body the importer takes for an element of a name it does not know varies with the element, so
    // that where a list's counts stand after one cannot be told.
    bool unknownBefore = false;
    for (const Element& element : elements) {
        if (!element.isRead && element.count > 0) {
            unknownBefore = true;
        } else if (unknownBefore && std::ranges::any_of(element.properties, &Property::isList)) {
            throw FormatError("The PLY file declares an element of an unknown kind before a list");
        }
    }

    // The importer makes room for every element that the header declares before it reads one: in a binary body each
    // takes the bytes of its properties, in a text one at least a character for each.
    const uint64_t bodySize = file.size() - *bodyStart;
    uint64_t left = Allowance(bodySize);
    for (const Element& element : elements) {
        uint64_t least = 0;
        for (const Property& property : element.properties) least += isBinary ? property.size : 1;
        least = std::max<uint64_t>(least, 1);
        if (element.count > left / least)
            throw FormatError(
                fmt::format("The PLY file declares far more elements than its {} bytes can hold", bodySize));
        left -= element.count * least;
    }
    if (isBinary) {
        CheckBinaryLists(file.subspan(*bodyStart), elements, bigEndian);
    } else {
        CheckTextLists(text.substr(*bodyStart), elements);
    }
}

}  // namespace atrium::bundles
