/*
 * Connects alignable objects with the grids that they snap to, and keeps the saved settings of
 * those grids. Alignables and providers register in a shared state outside the manager object,
 * where one provider is active and the world grid is the default to fall back on. Held objects are
 * queued by PrepareAlignment, previewed on each fixed step, snapped by Align and taken off by
 * StopAlignment. On the master, the room's tool configuration fills ProviderConfigs, and
 * ConfigsReady then announces it.
 */
#include "tools/room_tools/grid/AlignmentManager.h"

#include <algorithm>

#include "foundation/session/SessionManager.h"
#include "platform/base/Json.h"
#include "platform/relay/Client.h"
#include "tools/room_tools/grid/Alignable.h"
#include "tools/room_tools/grid/SpaceGrid.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::room_tools {

namespace {

// Drops empty references along with the item, so that an emptiness test afterwards counts only
// objects that still exist.
template <class T>
void EraseRef(std::vector<Ref<T>>& list, const T& item) {
    std::erase_if(list, [&](const Ref<T>& each) { return !each || each.Get() == &item; });
}

template <class T>
bool HasRef(const std::vector<Ref<T>>& list, const T& item) {
    return std::any_of(list.begin(), list.end(), [&](const Ref<T>& each) { return each.Get() == &item; });
}

}  // namespace

AlignmentManager& AlignmentManager::Instance() {
    if (const Ref<AlignmentManager> existing = State().instance) return *existing;
    // The world grid must find its tool id when it starts, so the identity goes on first.
    scene::Node& root = scene::Node::Create("VRAlignmentManager");
    scene::Node& world = root.AddChild("WorldGrid");
    root.Add<room::ToolInstance>().toolInstanceId = kWorldGridId;
    world.Add<SpaceGrid>().providerType = ProviderType::WorldGrid;
    // The manager goes on last, because its OnCreate looks for the world grid among the children.
    return root.Add<AlignmentManager>();
}

void AlignmentManager::OnCreate() {
    Shared& state = State();
    // The newest manager wins: an earlier one is destroyed with its whole node.
    if (const Ref<AlignmentManager> other = state.instance; other && other.Get() != this) {
        other->GetNode().Destroy();
    }
    state.instance = this;
    lastUpdateTime = Time::Now();
    if (!RegisterAlignmentCoordinate()) {
        Log::Warning("Registering the alignment coordinate with the room service failed.");
    }
    if (const Ref<SpaceGrid> world = GetNode().GetInChildren<SpaceGrid>(scene::Search::All)) {
        state.defaultProvider = Ref<ICoordinateProvider>(world);
        // A tool's grid that was chosen before the manager existed stays the active one.
        if (!state.activeProvider) state.activeProvider = state.defaultProvider;
    }
    _isAligning = false;
}

void AlignmentManager::OnStart() {
    Run(_loadAsMaster());
}

// Waits for the room first, since who is master is only asked once inside. Other clients stop
// here, so this path never marks their configs as ready. The configuration may have arrived before
// or may still come, hence the direct call in one case and the subscription in the other.
Task<> AlignmentManager::_loadAsMaster() {
    relay::Client& client = relay::Client::Current();
    co_await Until([&client] { return client.InRoom(); });
    if (!client.IsMaster()) co_return;
    session::SessionManager& session = session::SessionManager::Current();
    if (session.toolConfigLoaded && session.ToolConfig) {
        OnToolConfigLoaded(*session.ToolConfig);
    } else {
        session.OnToolConfigLoadSuccess.Add(this, &AlignmentManager::OnToolConfigLoaded);
    }
}

// The configs are stored and the flag is set before the event fires, so listeners find both in
// place. A configuration without alignment entries still counts as ready.
void AlignmentManager::OnToolConfigLoaded(model::ToolConfig& config) {
    if (config.alignmentConfigs) ParseProviderInformationList(*config.alignmentConfigs);
    State().ConfigsReady = true;
    State().OnConfigsReady();
}

// Merges by id: a later entry replaces an earlier one, and ids that the list does not name keep
// what they have.
void AlignmentManager::ParseProviderInformationList(const std::vector<ProviderInformation>& list) {
    for (const ProviderInformation& information : list) State().ProviderConfigs[information.providerId] = information;
}

void AlignmentManager::OnDestroy() {
    Shared& state = State();
    state.globalAlignment = true;
    state.alignmentMode = AlignmentMode::OFF;
    state.alignables.clear();
    state.coordinateProviders.clear();
    state.activeProvider = state.defaultProvider = {};
    state.ConfigsReady = false;
    // Cleared only if it is still this manager, so that a successor that has already taken the
    // place keeps it.
    if (state.instance.Get() == this) state.instance = {};
    state.ProviderConfigs.clear();
}

void AlignmentManager::RegisterAlignable(Alignable& alignable) {
    std::vector<Ref<Alignable>>& all = State().alignables;
    if (!HasRef(all, alignable)) all.push_back(alignable);
}

void AlignmentManager::UnregisterAlignable(Alignable& alignable) {
    EraseRef(State().alignables, alignable);
}

// The old provider is deactivated before the new one is activated. Asking again for the active one
// changes nothing.
void AlignmentManager::RequestActivation(ICoordinateProvider& provider) {
    Shared& state = State();
    if (state.activeProvider.Get() == &provider) return;
    if (const Ref<ICoordinateProvider> active = state.activeProvider) active->Deactivate();
    provider.Activate();
    state.activeProvider = Ref<ICoordinateProvider>(&provider);
}

// Falls back to the default whichever provider is passed, which is why RemoveProvider first checks
// that its provider is the active one. The default gets no Activate call here.
void AlignmentManager::DeactivateProvider(ICoordinateProvider& provider) {
    provider.Deactivate();
    State().activeProvider = State().defaultProvider;
}

// Each id holds one provider, the last one added. Adding the active provider again passes through
// RemoveProvider, so it is deactivated and the default takes over.
void AlignmentManager::AddProvider(ICoordinateProvider& provider) {
    Shared& state = State();
    if (state.coordinateProviders.contains(provider.GetProviderId())) RemoveProvider(provider);
    state.coordinateProviders[provider.GetProviderId()] = Ref<ICoordinateProvider>(&provider);
}

void AlignmentManager::RemoveProvider(ICoordinateProvider& provider) {
    Shared& state = State();
    if (state.activeProvider.Get() == &provider) DeactivateProvider(provider);
    state.coordinateProviders.erase(provider.GetProviderId());
}

// Throws for an unknown id and for one whose provider is gone; HasProvider tests for both without
// throwing.
ICoordinateProvider& AlignmentManager::GetProvider(int id) {
    const auto found = State().coordinateProviders.find(id);
    if (found == State().coordinateProviders.end() || !found->second) {
        throw std::out_of_range(fmt::format("no coordinate provider {}", id));
    }
    return *found->second;
}

bool AlignmentManager::HasProvider(int id) {
    const auto found = State().coordinateProviders.find(id);
    return found != State().coordinateProviders.end() && found->second;
}

void AlignmentManager::PrepareAlignment(Alignable& alignable) {
    _isAligning = true;
    if (!HasRef(_currentAlignables, alignable)) _currentAlignables.push_back(alignable);
}

// The visuals go off even if other objects are still held; the next fixed step then shows them
// again for those left. An object that was never prepared may be passed too, as erasing it does
// nothing.
void AlignmentManager::StopAlignment(Alignable& alignable) {
    if (const Ref<ICoordinateProvider> active = State().activeProvider) active->DisableVisuals();
    EraseRef(_currentAlignables, alignable);
    if (_currentAlignables.empty()) _isAligning = false;
}

// Hands over the bounds centre, not the pivot, because that is the point that goes onto the cell.
// Without an active provider the object stays where it was let go.
void AlignmentManager::Align(Alignable& alignable) {
    const Ref<ICoordinateProvider> active = State().activeProvider;
    if (!active) return;
    const AlignmentCoordinate here{alignable.GetBoundCenter(), alignable.GetNode().Rotation(),
                                   alignable.GetBoundExtents()};
    alignable.Align(active->GetNearestCoordinate(here), *active);
}

// With global alignment off, only the caller switches. Otherwise the shared mode flips and goes to
// all registered alignables, though those with a forced mode keep it.
void AlignmentManager::ToggleAlignmentMode(Alignable& caller) {
    Shared& state = State();
    if (!state.globalAlignment) return caller.SwitchAlignmentMode();
    if (state.alignmentMode == AlignmentMode::OFF) {
        state.alignmentMode = AlignmentMode::ONRELEASE;
    } else if (state.alignmentMode == AlignmentMode::ONRELEASE) {
        state.alignmentMode = AlignmentMode::OFF;
    }
    // A copy: setting a mode may enable or disable alignables on the way.
    const std::vector<Ref<Alignable>> all = state.alignables;
    for (const Ref<Alignable>& each : all)
        if (each) each->SetAlignmentMode(state.alignmentMode);
}

void AlignmentManager::OnFixedUpdate() {
    Shared& state = State();
    if (_isAligning) {
        if (const Ref<ICoordinateProvider> active = state.activeProvider) {
            // Rebuilt on every step from the poses as they are now, not yet snapped; finding the
            // cells to show is left to the provider.
            _previewCoordinates.clear();
            for (const Ref<Alignable>& each : _currentAlignables) {
                if (!each) continue;
                _previewCoordinates.push_back(
                    {each->GetBoundCenter(), each->GetNode().Rotation(), each->GetBoundExtents()});
            }
            active->ShowVisuals(_previewCoordinates);
        }
    }
    const double now = Time::Now();
    // The rate is an interval, so a larger value means fewer updates. The return stands after the
    // preview, which therefore runs on every step.
    if (now - lastUpdateTime < updateRate) return;
    lastUpdateTime = now;
    // The loop walks the shared map itself, so UpdateAlignment must not add or remove providers.
    for (const auto& [id, provider] : state.coordinateProviders)
        if (provider && provider->UpdateReady()) provider->UpdateAlignment();
}

std::vector<ProviderInformation> AlignmentManager::GetProviderInformationList() const {
    std::vector<ProviderInformation> list;
    for (const auto& [id, provider] : State().coordinateProviders)
        if (provider) list.push_back({provider->GetProviderId(), provider->Serialize()});
    return list;
}

std::string AlignmentManager::SerializeProviders() const {
    ProviderInformationList envelope{GetProviderInformationList()};
    return ToJson(envelope);
}

// Only stores the configs: it neither changes existing providers nor signals that configs are
// ready. Text that cannot be parsed throws before anything is stored, so the earlier configs stay
// and a warning is logged.
void AlignmentManager::DeserializeProviders(const std::string& json) {
    try {
        ParseProviderInformationList(FromJson<ProviderInformationList>(json).informationList);
    } catch (const std::exception& error) {
        Log::Warning("The saved coordinate providers cannot be read: {}", error.what());
    }
}

}  // namespace atrium::room_tools
