/*
 * Keeps a registry of custom types and converts their objects to and from values with the
 * functions registered for each. `AddCustomType` must come first for a type, since packing or
 * unpacking an unregistered one throws `ValueError`.
 */
#include "platform/relay/WireValue.h"

#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::relay::detail {
namespace {

struct CustomTypes : std::vector<CustomType> {};

const CustomType& Find(const std::type_info& type) {
    for (const CustomType& each : Slot<CustomTypes>()) {
        if (*each.type == type) return each;
    }
    throw ValueError(scene::TypeName(type) + " is not registered as a custom type");
}

}  // namespace

bool AddCustomType(CustomType type) {
    for (const CustomType& each : Slot<CustomTypes>()) {
        // Code and type must both be new: a second code for a known type is refused, as is a known
        // code for another type.
        if (each.code == type.code || *each.type == *type.type) return false;
    }
    Slot<CustomTypes>().push_back(std::move(type));
    return true;
}

Value PackCustom(const std::type_info& type, const void* object) {
    const CustomType& custom = Find(type);
    return Value::Custom{custom.code, custom.write(object)};
}

std::any UnpackCustom(const std::type_info& type, const Value& value) {
    const CustomType& custom = Find(type);
    if (value.AsCustom().code != custom.code) throw ValueError("expected a " + scene::TypeName(type));
    return custom.read(value.AsCustom().data);
}

}  // namespace atrium::relay::detail
