#pragma once

#include <vector>

#include "platform/base/Slot.h"
#include "platform/scene/Component.h"

namespace atrium::content {

class CoverFlowSpawnedItem;

/// Counts the items taken from cover-flow lists in this room, against a limit from the workspace's quality settings.
/// Every client counts every item, so items that others took count too. The symbol and the model limit measure one
/// registry.
class CoverflowManager : public scene::Component {
public:
    /// Not read: the limit starts at `CurrentLimit`'s own value.
    int defaultLimit = 100;
    int CurrentLimit = 100;

    static void RegisterItem(CoverFlowSpawnedItem& item);
    static void UnregisterItem(CoverFlowSpawnedItem& item);
    static int Count();

    bool IsLimitReached() const { return Count() >= CurrentLimit; }
    void SetLimit(int limit) { CurrentLimit = limit; }
    /// Drops the registry; a kind's manager also leaves its `Instance`.
    virtual void Dispose();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(defaultLimit, CurrentLimit); }

protected:
    void OnCreate() override;
    void OnStart() override { Run(_takeLimit()); }
    void OnDestroy() override { Dispose(); }
    /// The limit of this kind in the quality settings.
    virtual int _configuredLimit() const = 0;

private:
    Task<> _takeLimit();
};

class ModelLimitManager : public CoverflowManager {
public:
    void OnCreate() override;
    void Dispose() override;
    static Ref<ModelLimitManager>& Instance() { return Slot<Ref<ModelLimitManager>>(); }

private:
    int _configuredLimit() const override;
};

/// The one that the lists ask before they spawn.
class SymbolLimitManager : public CoverflowManager {
public:
    void OnCreate() override;
    void Dispose() override;
    static Ref<SymbolLimitManager>& Instance() { return Slot<Ref<SymbolLimitManager>>(); }

private:
    int _configuredLimit() const override;
};

}  // namespace atrium::content
