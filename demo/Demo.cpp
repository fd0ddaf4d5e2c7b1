/*
 * Writes bytes or indented JSON beneath a storage folder; both end in Put, which joins root and
 * path.
 */
#include "demo/Demo.h"

#include "platform/base/Json.h"

namespace atrium::demo {

void Shelf::Put(std::string_view path, ByteView bytes) const {
    WriteFile(SafeJoin(root, path).value(), bytes);
}

void Shelf::PutJson(std::string_view path, const Value& value) const {
    Put(path, AsBytes(WriteJson(value, JsonLayout::Indented)));
}

}  // namespace atrium::demo
