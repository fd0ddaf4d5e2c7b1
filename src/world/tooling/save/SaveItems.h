#pragma once

#include "platform/base/Fields.h"
#include "platform/scene/Component.h"

namespace atrium::tooling {

/// A component of a tool that has state of its own to save with it. It fetches that state itself, by
/// `SaveItemUtil::ApplySaveItemData`, when it is created or starts.
class ISaveItem {
public:
    virtual ~ISaveItem() = default;
    /// Numbers come back as `Int64` or `Double`. A `ValueError` is logged.
    virtual void SetSaveState(const Value::Array& saveStateData) = 0;
    /// Empty when there is nothing to save.
    virtual Value::Array GetSaveState() const = 0;
};

/// The saved states of one tool's components: for each an array of its class, the hash of its node's name, its tool
/// instance id, two spare places and the state itself.
struct SaveItemUtil {
    static constexpr size_t HeaderLength = 5;

    static std::string GetSerializedSaveItemsData(const std::vector<Ref<ISaveItem>>& components);
    static Value::Array GetAllSaveItemsData(const std::vector<Ref<ISaveItem>>& components);
    /// Null for a component without state.
    static Value GetSaveItemData(const ISaveItem& component);
    /// From the data that the component's tool was spawned with.
    static void ApplySaveItemData(ISaveItem& component);
    static void ApplySaveItemData(ISaveItem& component, const Value::Array& allSaveItemsData);
    static void ApplySaveItemData(const std::vector<Ref<ISaveItem>>& components, const Value::Array& allSaveItemsData);
    /// Reads the text; an object of just x, y and z becomes a vector. Throws `ValueError`.
    static Value::Array Parse(std::string_view json);
    /// Saved rooms depend on it: it must never change.
    static int32_t NameHash(std::string_view name);
};

/// Saves where a part of a tool stands.
class SaveItemTransform : public scene::Component, public ISaveItem {
public:
    bool savePosition = true, saveRotation = true, saveScale = true;
    /// The local pose rather than the world's.
    bool saveRelativeTransform = true;

    void SetSaveState(const Value::Array& saveStateData) override;
    Value::Array GetSaveState() const override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(savePosition, saveRotation, saveScale, saveRelativeTransform);
    }

private:
    void OnCreate() override { SaveItemUtil::ApplySaveItemData(*this); }
};

}  // namespace atrium::tooling
