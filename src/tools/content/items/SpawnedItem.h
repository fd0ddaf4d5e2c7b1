#pragma once

#include <array>
#include <set>

#include "platform/base/Cancellation.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/scene/Template.h"
#include "tools/room_tools/furniture/ToolBin.h"
#include "world/objects/bounds/DynamicBoundsData.h"
#include "world/objects/physics/PhysicCompanions.h"
#include "world/room/sync/RoomBehaviour.h"
#include "world/room/tools/IToolConfig.h"
#include "world/tooling/save/SaveContributors.h"
#include "world/widgets/menu/MenuViewItem.h"

namespace atrium::assets {
class AssetBase;
}
namespace atrium::graphics {
class Renderer;
}
namespace atrium::interaction {
class Button;
class ButtonBase;
}  // namespace atrium::interaction
namespace atrium::model {
struct ParentInfo;
}

namespace atrium::content {

/// Something that users took out of a cover-flow list. It counts against the room's limits while it exists.
/// Its configuration is {"<asset id>::<sub-asset>", scale, another asset id or null, colour index}.
class CoverFlowSpawnedItem : public room::RoomBehaviour,
                             public room::IToolConfig,
                             public room_tools::IDiscardable,
                             public tooling::IThreeDItem {
public:
    /// The sub-asset to place, and the catalogue id of the asset that holds it.
    std::string prefabName, bundleName;
    bool hasPrefabName = false;

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override {}
    Value GetConfig() const override { return Value::Array(); }
    bool LiesWhereItWasMade() const override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Pose _madeAt;
};

/// Names renderers that a model's colouring leaves alone.
class IIgnoreColorize {
public:
    virtual ~IIgnoreColorize() = default;
    virtual std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const = 0;
};

/// Keeps some renderers of a model out of its bounds, or out of its colouring. Without a list, all below it.
class IgnoreBoundCalculation : public scene::Component, public objects::IIgnoreBoundCalculation {
public:
    std::vector<Ref<graphics::Renderer>> excludedRenderers;
    std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const override { return excludedRenderers; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(excludedRenderers); }

private:
    void OnCreate() override;
};

class IgnoreColorization : public scene::Component, public IIgnoreColorize {
public:
    std::vector<Ref<graphics::Renderer>> excludedRenderers;
    std::vector<Ref<graphics::Renderer>> ExcludedRenderers() const override { return excludedRenderers; }
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(excludedRenderers); }

private:
    void OnCreate() override;
};

/// A model from the workspace's catalogue, centred on the item's origin, which everybody can colour, scale in steps
/// and delete. A model that cannot be loaded shows the fallback in its place. Physics and snapping on its object see
/// it as their 3D item.
class ThreeDSpawnedItem : public CoverFlowSpawnedItem, public objects::IThreeDItem {
public:
    static constexpr std::array<float, 4> kScales{2.f, 1.f, 0.5f, 0.25f};

    scene::Template fallbackPrefab;
    Ref<interaction::Button> scaleButton, deleteButton;
    /// Holds the buttons; it is put before the model's lower front edge once the model is placed.
    Ref<scene::Node> menu;
    /// The physics object's menu, which goes above the model once it is placed.
    Ref<scene::Node> physicsMenu;
    std::vector<widgets::ColorSwatchButton> colorButtons;
    /// Into `colorButtons`; -1 for none.
    int activeColor = -1;

    Event<> OnInstantiated, OnAssetSpawned, OnScaleChanging, OnScaleChanged;

    Ref<scene::Node> SpawnedAsset() const override { return _spawnedAsset; }
    bool IsInstantiated() const override { return _isInstantiated; }
    Event<>& Instantiated() override { return OnInstantiated; }
    Event<>& ScaleChanging() override { return OnScaleChanging; }
    Event<>& ScaleChanged() override { return OnScaleChanged; }
    const std::vector<Ref<graphics::Renderer>>& GetObjectRenderers() const { return _objectRenderer; }
    void SetObjectRenderers(std::vector<Ref<graphics::Renderer>> renderers) { _objectRenderer = std::move(renderers); }
    int ScaleIndex() const { return _scaleIndex; }

    void ParseInstantiationData(const Value::Array& instantiationData) override;
    void SetConfig(const Value::Array& config) override;
    Value GetConfig() const override;

    /// The swatch's handler: a second press of the active colour removes it.
    void SetOrResetColor(int index);
    // What the remote calls run; offline they are called directly.
    void SetColor(int index);
    void ResetColor();
    void OnScaleButtonClicked(int index);
    void ReceiveDelete();

    /// The ids of items that load while a saved room is being restored; the last to be placed, or to give up,
    /// reports the end of that restore.
    static std::set<const ThreeDSpawnedItem*>& PendingItems();

    void ListFields(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void OnPlayerLeftRoom(relay::Player& player) override;
    virtual void _onInstantiated(Ref<scene::Node> model);

private:
    void _initMenu();
    void _initScaleButtons();
    void _highlightScaleButton();
    void _updateObservables();
    Task<> _setParent(model::ParentInfo parent);
    Task<> _spawnPrefab();
    Ref<scene::Node> _spawnFallback();
    void _checkCollider(const Bounds& bounds, Vec3 offset);
    void _setScaleLimit(const Bounds& bounds);
    void _leavePending();
    void _rebuildExclusions();
    bool _isExcluded(const graphics::Renderer& renderer) const;
    bool _inRoom() const;

    Ref<scene::Node> _spawnedAsset;
    Ref<assets::AssetBase> _asset;
    std::vector<Ref<graphics::Renderer>> _objectRenderer, _excludeColorizeRenderers;
    bool _isInstantiated = false, _menuInitialized = false, _shouldBeDeleted = false, _isDestroying = false;
    int _scaleIndex = -1;
    float _preScaleFactor = 1;
    graphics::PropertyBlock _materialPropertyBlock;
    /// The scale submenu's entries, in child order, when the scale button has one.
    std::vector<Ref<interaction::ButtonBase>> _scaleSizeButtons;
    std::vector<Ref<widgets::MenuViewItem>> _scaleSizeMenuButtons;
};

class ModelSpawnedItem : public ThreeDSpawnedItem {
public:
    static constexpr const char* kTemplate = "ModelSpawnedItem";
};

class SymbolSpawnedItem : public ThreeDSpawnedItem {
public:
    static constexpr const char* kTemplate = "SymbolSpawnedItem";
};

}  // namespace atrium::content
