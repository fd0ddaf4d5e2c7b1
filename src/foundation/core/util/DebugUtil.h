#pragma once

#include "platform/base/EnumNames.h"
#include "platform/base/Json.h"
#include "platform/scene/Component.h"
#include "platform/scene/Resources.h"

namespace atrium::core {

struct DebugUtil {
    /// The type's name, and then its listed fields from the last to the first.
    template <class T>
    static std::string GetObjectFieldsAndValuesAsString(T& object, std::string_view separator = "\n") {
        Fields fields;
        object.ListFields(fields);
        std::string text = scene::TypeName(typeid(object)) + ":";
        for (auto field = fields.List().rbegin(); field != fields.List().rend(); ++field) {
            Value value = field->codec->write(field->address, {});
            text += fmt::format("{}{}: {}", separator, field->key,
                                value.Is(Value::Kind::Text) ? value.AsText() : WriteJson(value));
        }
        return text;
    }
};

struct TypeUtil {
    /// The values of an enum that has its names declared.
    template <class E>
    static std::vector<E> GetAllPublicConstantValues() {
        std::vector<E> values;
        ForEachEnumerator<E>([&](E value, std::string_view) { values.push_back(value); });
        return values;
    }
};

struct ConfigAssetUtility {
    /// The first registered resource of a type, or null.
    template <class T>
    static std::shared_ptr<T> GetAsset() {
        auto all = scene::LoadResources<T>("");
        return all.empty() ? nullptr : all.front();
    }
};

}  // namespace atrium::core
