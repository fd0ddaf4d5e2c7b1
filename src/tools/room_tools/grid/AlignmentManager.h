#pragma once

#include <map>

#include "foundation/model/saved/ToolConfig.h"
#include "platform/scene/Component.h"
#include "tools/room_tools/grid/CoordinateProvider.h"

namespace atrium::room_tools {

/// What a provider saves: its id, and its own JSON.
using ProviderInformation = model::AlignmentConfig;

/// The one coordinator of alignment in a room. Alignables register with it, grids register under their ids, and one
/// grid at a time is the active one, which previews and places what this user lets go. It carries the grids' saved
/// settings between the room's save and the grids, and owns the world grid, which every room has.
class AlignmentManager : public scene::Component {
public:
    static constexpr int kWorldGridId = 1337;

    struct ProviderInformationList {
        std::vector<ProviderInformation> informationList;
        void ListFields(Fields& fields) { ATRIUM_FIELDS(informationList); }
    };

    /// The state that belongs to the app rather than to one manager.
    struct Shared {
        bool globalAlignment = true;
        AlignmentMode alignmentMode = AlignmentMode::OFF;
        /// Every enabled alignable, in the order they came.
        std::vector<Ref<Alignable>> alignables;
        std::map<int, Ref<ICoordinateProvider>> coordinateProviders;
        Ref<ICoordinateProvider> activeProvider, defaultProvider;
        bool ConfigsReady = false;
        Event<> OnConfigsReady;
        /// Saved settings waiting for their grids.
        std::map<int, ProviderInformation> ProviderConfigs;
        Ref<AlignmentManager> instance;
    };
    static Shared& State() { return Slot<Shared>(); }

    float updateRate = 0.2f;
    /// When the providers were last asked whether their origins moved, on the app's clock.
    double lastUpdateTime = 0;

    /// Made on first use, with the world grid.
    static AlignmentManager& Instance();
    /// Empty while there is none.
    static Ref<AlignmentManager> Existing() { return State().instance; }

    static void RegisterAlignable(Alignable& alignable);
    static void UnregisterAlignable(Alignable& alignable);
    static AlignmentMode GetCurrentAlignmentMode() { return State().alignmentMode; }
    static bool GlobalAlignmentOn() { return State().globalAlignment; }
    static void RequestActivation(ICoordinateProvider& provider);
    static void DeactivateProvider(ICoordinateProvider& provider);
    static void AddProvider(ICoordinateProvider& provider);
    static void RemoveProvider(ICoordinateProvider& provider);
    /// Throws for an id that is not registered: ask `HasProvider` first.
    static ICoordinateProvider& GetProvider(int id);
    static bool HasProvider(int id);
    static Ref<ICoordinateProvider> GetDefaultProvider() { return State().defaultProvider; }
    static Ref<ICoordinateProvider> GetActiveProvider() { return State().activeProvider; }

    void PrepareAlignment(Alignable& alignable);
    void StopAlignment(Alignable& alignable);
    void Align(Alignable& alignable);
    void ToggleAlignmentMode(Alignable& caller);
    bool IsAligning() const { return _isAligning; }

    std::vector<ProviderInformation> GetProviderInformationList() const;
    std::string SerializeProviders() const;
    void DeserializeProviders(const std::string& json);
    /// Takes the saved settings of the room's grids.
    void OnToolConfigLoaded(model::ToolConfig& config);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnFixedUpdate() override;
    void OnDestroy() override;

    static void ParseProviderInformationList(const std::vector<ProviderInformation>& list);
    Task<> _loadAsMaster();

    /// Held and previewed, in the order they were taken.
    std::vector<Ref<Alignable>> _currentAlignables;
    bool _isAligning = false;
    /// Filled afresh in each step, without allocating.
    std::vector<AlignmentCoordinate> _previewCoordinates;
};

}  // namespace atrium::room_tools
