/*
 * Runs a list of named player stopwatches and shows each as a row made from a prefab. OnStart and
 * InitializeStandalone both lead to _setUp, which picks a timer provider, connects the buttons and
 * adds the first player. New players go through _append, which builds the row before storing the
 * entry, and RemovePlayer undoes this. Row buttons find their entry by its node, while removal
 * finds it by its unique name. Labels are refreshed each frame by OnUpdate, or by UpdateStandalone
 * when a caller drives the panel.
 */
#include "tools/timers/panels/MultiPlayerPanel.h"

#include <fmt/format.h>

#include "platform/base/Text.h"
#include "tools/timers/display/Formats.h"

namespace atrium::timers {

namespace {

// Yellow marks a running stopwatch, green one that can be started or is otherwise idle.
constexpr Color kRunningTint{1, 0.92156863f, 0.015686275f, 1}, kIdleTint{0, 1, 0, 1};

// Called every frame, so the text is set only when it differs. A label that was not assigned is
// skipped.
void SetLabel(const Ref<canvas::Text>& label, const std::string& text) {
    if (label && label->text != text) label->SetText(text);
}

}  // namespace

std::string MultiPlayerPanel::PanelId() const {
    // The node's id keeps several panels apart.
    return fmt::format("MultiPlayerPanel_{}", GetNode().Id());
}

void MultiPlayerPanel::OnCreate() {
    const std::string path = GetNode().Path();
    // Missing parts only bring warnings: without a parent or prefab the players are still timed,
    // but get no rows.
    if (!playerListParent)
        Log::Warning("MultiPlayerPanel: playerListParent not assigned - player list will be disabled ({})", path);
    else if (!playerEntryPrefab)
        Log::Warning("MultiPlayerPanel: playerEntryPrefab not assigned - cannot create player entries ({})", path);
    if (!addPlayerButton) Log::Warning("MultiPlayerPanel: addPlayerButton not assigned ({})", path);
}

void MultiPlayerPanel::OnStart() {
    // InitializeStandalone may already have done the set-up.
    if (!_isInitialized) _setUp();
}

void MultiPlayerPanel::_setUp() {
    // Once: a second set-up would connect every button twice and add a second first player.
    if (_isInitialized) return;
    // Comes before the first player is added, because the provider makes the stopwatch.
    _defaultProvider();
    if (!_buttonsConnected) {
        if (addPlayerButton) addPlayerButton->OnClick.Add(this, &MultiPlayerPanel::AddNewPlayer);
        if (removeAllPlayersButton) removeAllPlayersButton->OnClick.Add(this, &MultiPlayerPanel::RemoveAllPlayers);
        if (startAllButton) startAllButton->OnClick.Add(this, &MultiPlayerPanel::StartAllTimers);
        if (stopAllButton) stopAllButton->OnClick.Add(this, &MultiPlayerPanel::StopAllTimers);
        if (resetAllButton) resetAllButton->OnClick.Add(this, &MultiPlayerPanel::ResetAllTimers);
        _buttonsConnected = true;
    }
    // If a "Player 1" was added before set-up, this one becomes "Player 1 (2)".
    AddPlayer("Player 1");
    _updateStatistics();
    _isInitialized = true;
    Log::Info("MultiPlayerPanel initialized successfully");
}

void MultiPlayerPanel::_defaultProvider() {
    // _providerChosen tells a provider set to null on purpose from one never set; the default
    // replaces only the latter.
    if (_timerProvider || _providerChosen || _isStandaloneMode) return;
    _timerProvider = std::make_shared<UnityPanelTimerProvider>();
    _providerChosen = true;
}

void MultiPlayerPanel::OnUpdate() {
    _refreshAll();
    _updateStatistics();
}

void MultiPlayerPanel::OnDestroy() {
    // Done before the list is cleared, because the provider needs the timer held by each entry.
    for (PlayerTimerEntry& entry : _playerEntries) _disposeTimer(entry);
    _playerEntries.clear();
}

void MultiPlayerPanel::InitializeStandalone() {
    _isStandaloneMode = true;
    // Takes the place of a provider set earlier, and must come before _setUp makes the first
    // stopwatch.
    _timerProvider = std::make_shared<MockPanelTimerProvider>();
    _providerChosen = true;
    _setUp();
}

void MultiPlayerPanel::UpdateStandalone() {
    if (!_isStandaloneMode) return;
    _refreshAll();
    _updateStatistics();
}

void MultiPlayerPanel::ResetStandalone() {
    RemoveAllPlayers();
    AddPlayer("Player 1");
}

StopwatchTimer* MultiPlayerPanel::AssociatedTimer() const {
    // The first entry stands for the panel where one single timer is asked for; an empty list
    // gives null.
    return _playerEntries.empty() ? nullptr : _playerEntries.front().Timer.Get();
}

void MultiPlayerPanel::AssignTimer(StopwatchTimer* timer) {
    if (!timer) return;
    // Adds an entry at the end and leaves the existing ones. With a "Player 1" present, the new
    // one is named "Player 1 (2)".
    AddPlayerWithTimer("Player 1", timer);
    _onTimerAssigned(timer);
}

void MultiPlayerPanel::RemoveTimer() {
    if (_playerEntries.empty()) return;
    RemovePlayer(_playerEntries.front());
    _onTimerRemoved();
}

bool MultiPlayerPanel::_isFull() const {
    // Also logs, so it is meant for a real attempt to add. If the maximum was lowered below the
    // present count, players stay but new ones are refused.
    if (int(_playerEntries.size()) < maxPlayers) return false;
    Log::Warning("MultiPlayerPanel: Maximum players ({}) reached", maxPlayers);
    return true;
}

std::string MultiPlayerPanel::_uniqueName(const std::string& name) const {
    auto taken = [&](const std::string& candidate) {
        return std::ranges::any_of(_playerEntries, [&](const auto& entry) { return entry.PlayerName == candidate; });
    };
    // RemovePlayer searches by name, so two entries must not share one. With "Ana" and "Ana (2)"
    // taken, "Ana" becomes "Ana (3)".
    if (!taken(name)) return name;
    for (int number = 2;; ++number) {
        std::string candidate = fmt::format("{} ({})", name, number);
        if (!taken(candidate)) return candidate;
    }
}

void MultiPlayerPanel::AddPlayer(std::string name) {
    if (_isFull()) return;
    // Numbered by the present count, which can repeat a name after a removal: with players 1, 3
    // and 4 left, this gives "Player 4", and _uniqueName turns it into "Player 4 (2)".
    if (name.empty()) name = fmt::format("Player {}", _playerEntries.size() + 1);
    PlayerTimerEntry entry;
    entry.PlayerName = _uniqueName(name);
    // A player added before the panel's first frame gets a stopwatch all the same.
    _defaultProvider();
    if (_timerProvider) {
        // ownedTimer holds the stopwatch, while Timer is what the rest of the panel uses, whether
        // the panel made the timer or was given it.
        entry.ownedTimer = _timerProvider->CreateStopwatchTimer("MultiPlayer_" + entry.PlayerName);
        entry.Timer = entry.ownedTimer.get();
        // Started before _append builds the row, so the row's first refresh already shows it
        // running.
        if (autoStartNewPlayers && entry.Timer) entry.Timer->Start();
    }
    _append(std::move(entry), "");
}

void MultiPlayerPanel::AddPlayerWithTimer(std::string name, StopwatchTimer* timer) {
    if (_isFull()) return;
    if (name.empty()) name = fmt::format("Player {}", _playerEntries.size() + 1);
    PlayerTimerEntry entry;
    entry.PlayerName = _uniqueName(name);
    // ownedTimer stays empty and autoStartNewPlayers is not applied: the timer keeps the state in
    // which the caller passed it.
    entry.Timer = timer;
    _append(std::move(entry), " with existing timer");
}

void MultiPlayerPanel::_append(PlayerTimerEntry entry, const std::string& logSuffix) {
    _makeEntryObject(entry);
    // Copied for the log line, since the entry is moved into the list next.
    const std::string name = entry.PlayerName;
    _playerEntries.push_back(std::move(entry));
    _updateButtons();
    _updateStatistics();
    Log::Info("MultiPlayerPanel: Added player '{}'{}", name, logSuffix);
}

void MultiPlayerPanel::AddNewPlayer() {
    std::string name;
    if (playerNameInput && !playerNameInput->GetText().empty()) {
        // Input of nothing but spaces is trimmed to an empty name, for which AddPlayer picks a
        // numbered one.
        name = Trim(playerNameInput->GetText());
        playerNameInput->SetText("");
    }
    AddPlayer(std::move(name));
}

void MultiPlayerPanel::_makeEntryObject(PlayerTimerEntry& entry) {
    // The entry then has no label or button references, which _refresh allows for.
    if (!playerListParent || !playerEntryPrefab) return;
    scene::Node& object = scene::Instantiate(playerEntryPrefab, {.parent = playerListParent});
    entry.UIObject = object;
    // Parts are told apart by their order in the prefab. The search also reaches the texts inside
    // buttons, so the name and the time must be the first two found.
    std::vector<Ref<canvas::Text>> labels = object.GetAllInChildren<canvas::Text>(scene::Search::All);
    std::vector<Ref<canvas::Button>> buttons = object.GetAllInChildren<canvas::Button>(scene::Search::All);
    if (labels.size() >= 2) {
        entry.NameText = labels[0];
        entry.TimeText = labels[1];
        entry.NameText->SetText(entry.PlayerName);
        entry.TimeText->SetText("00:00");
    }
    // With fewer than three buttons none is connected, as their roles could not be told.
    if (buttons.size() >= 3) {
        entry.StartStopButton = buttons[0];
        entry.ResetButton = buttons[1];
        entry.RemoveButton = buttons[2];
        // The handlers keep the row's node and not the entry's address, because entries move in
        // memory when the list grows or shrinks. A click for an entry that is gone finds nothing
        // and does nothing.
        const Ref<scene::Node> key = object;
        auto on = [this, key](void (MultiPlayerPanel::*action)(const PlayerTimerEntry&)) {
            return Action<>(this, [this, key, action] {
                if (PlayerTimerEntry* found = _find(key.Get())) (this->*action)(*found);
            });
        };
        entry.StartStopButton->OnClick.Add(on(&MultiPlayerPanel::TogglePlayerTimer));
        entry.ResetButton->OnClick.Add(on(&MultiPlayerPanel::ResetPlayerTimer));
        entry.RemoveButton->OnClick.Add(on(&MultiPlayerPanel::RemovePlayer));
    }
    _refresh(entry);
}

PlayerTimerEntry* MultiPlayerPanel::_find(const scene::Node* object) {
    // The test for null matters: entries without a row hold a null node and would otherwise match
    // a null argument.
    for (PlayerTimerEntry& entry : _playerEntries)
        if (object && entry.UIObject.Get() == object) return &entry;
    return nullptr;
}

void MultiPlayerPanel::_refresh(const PlayerTimerEntry& entry) const {
    SetLabel(entry.TimeText, FormatHundredths(double(entry.ElapsedTime())));
    if (const Ref<canvas::Button>& button = entry.StartStopButton) {
        // Read once, so that the symbol and the tint agree.
        const bool running = entry.IsRunning();
        if (Ref<canvas::Text> label = button->GetNode().GetInChildren<canvas::Text>(scene::Search::All))
            SetLabel(label, running ? "⏸" : "▶");
        if (Ref<canvas::Image> image = button->GetNode().Get<canvas::Image>())
            image->color = running ? kRunningTint : kIdleTint;
    }
}

void MultiPlayerPanel::_refreshAll() const {
    for (const PlayerTimerEntry& entry : _playerEntries) _refresh(entry);
}

void MultiPlayerPanel::TogglePlayerTimer(const PlayerTimerEntry& entry) {
    StopwatchTimer* timer = entry.Timer.Get();
    if (!timer) return;
    // Stopped and paused timers both go on through Start. An expired one is left as it is.
    switch (timer->State()) {
        case TimerState::Stopped:
        case TimerState::Paused: timer->Start(); break;
        case TimerState::Running: timer->Pause(); break;
        case TimerState::Expired: break;
    }
    // Shows the change at once instead of at the next frame's refresh.
    _refresh(entry);
}

void MultiPlayerPanel::ResetPlayerTimer(const PlayerTimerEntry& entry) {
    if (!entry.Timer) return;
    entry.Timer->Reset();
    _refresh(entry);
}

void MultiPlayerPanel::_disposeTimer(PlayerTimerEntry& entry) {
    // The provider is told first, while the timer still exists; letting go of ownedTimer may
    // destroy it.
    if (_timerProvider && entry.Timer) _timerProvider->DisposeTimer(entry.Timer.Get());
    entry.ownedTimer.reset();
}

void MultiPlayerPanel::RemovePlayer(const PlayerTimerEntry& which) {
    // Copied first, because the argument may be an entry of this very list, as it is from
    // RemoveTimer and the row buttons. After the erase that reference no longer means the same
    // player.
    const std::string name = which.PlayerName;
    // Searched by name and not by address, so a copy of an entry works as well, such as one from
    // GetRunningPlayers.
    auto found = std::ranges::find(_playerEntries, name, &PlayerTimerEntry::PlayerName);
    if (found == _playerEntries.end()) return;
    _disposeTimer(*found);
    if (found->UIObject) found->UIObject->Destroy();
    _playerEntries.erase(found);
    _updateButtons();
    _updateStatistics();
    Log::Info("MultiPlayerPanel: Removed player '{}'", name);
}

void MultiPlayerPanel::RemoveAllPlayers() {
    // Walks over a copy, since RemovePlayer erases from the list and would invalidate the loop's
    // iterators.
    for (const PlayerTimerEntry& entry : std::vector<PlayerTimerEntry>(_playerEntries)) RemovePlayer(entry);
    Log::Info("MultiPlayerPanel: Removed all players");
}

void MultiPlayerPanel::StartAllTimers() {
    // Start is also called on expired timers here, unlike in TogglePlayerTimer.
    for (const PlayerTimerEntry& entry : _playerEntries)
        if (entry.Timer && entry.Timer->State() != TimerState::Running) entry.Timer->Start();
    _refreshAll();
}

void MultiPlayerPanel::StopAllTimers() {
    // Pauses rather than resets; clearing is left to ResetAllTimers.
    for (const PlayerTimerEntry& entry : _playerEntries)
        if (entry.IsRunning()) entry.Timer->Pause();
    _refreshAll();
}

void MultiPlayerPanel::ResetAllTimers() {
    for (const PlayerTimerEntry& entry : _playerEntries)
        if (entry.Timer) entry.Timer->Reset();
    _refreshAll();
}

std::vector<PlayerTimerEntry> MultiPlayerPanel::GetRunningPlayers() const {
    // The result holds copies, so later changes to the list do not alter it.
    std::vector<PlayerTimerEntry> running;
    for (const PlayerTimerEntry& entry : _playerEntries)
        if (entry.IsRunning()) running.push_back(entry);
    return running;
}

// Must follow each change to the number of players or to maxPlayers, or the buttons show an old
// state.
void MultiPlayerPanel::_updateButtons() {
    const bool any = !_playerEntries.empty();
    if (addPlayerButton) addPlayerButton->interactable = int(_playerEntries.size()) < maxPlayers;
    for (const Ref<canvas::Button>& button : {removeAllPlayersButton, startAllButton, stopAllButton, resetAllButton})
        if (button) button->interactable = any;
}

void MultiPlayerPanel::_updateStatistics() {
    if (!showStatistics) return;
    int active = 0;
    const PlayerTimerEntry *fastest = nullptr, *slowest = nullptr;
    int candidates = 0;
    for (const PlayerTimerEntry& entry : _playerEntries) {
        if (!entry.IsRunning()) continue;
        ++active;
        // A stopwatch still at zero counts as active but is not ranked, or it would always be the
        // fastest.
        if (entry.ElapsedTime() <= 0) continue;
        ++candidates;
        // Fastest means the least time elapsed among running players, and a tie goes to the
        // earlier entry. Running times of 0, 5 and 12 seconds give three active, 5 as fastest and
        // 12 as slowest.
        if (!fastest || entry.ElapsedTime() < fastest->ElapsedTime()) fastest = &entry;
        if (!slowest || entry.ElapsedTime() > slowest->ElapsedTime()) slowest = &entry;
    }
    SetLabel(totalPlayersText, fmt::format("Total: {}", _playerEntries.size()));
    SetLabel(activePlayersText, fmt::format("Active: {}", active));
    auto named = [](const PlayerTimerEntry& entry) {
        return entry.PlayerName + " (" + FormatHundredths(double(entry.ElapsedTime())) + ")";
    };
    SetLabel(fastestPlayerText, fastest ? "Fastest: " + named(*fastest) : "Fastest: --");
    // With one candidate the slowest would be the same player as the fastest, so dashes are shown.
    SetLabel(slowestPlayerText, candidates >= 2 ? "Slowest: " + named(*slowest) : "Slowest: --");
}

void MultiPlayerPanel::RefreshPanel() {
    _refreshAll();
    _updateStatistics();
}

void MultiPlayerPanel::SetMaxPlayers(int max) {
    // Zero or a negative number becomes 1. Players above a lowered maximum are not removed.
    maxPlayers = std::max(max, 1);
    _updateButtons();
}

std::array<Ref<canvas::Text>, 4> MultiPlayerPanel::_statisticsLabels() const {
    return {totalPlayersText, activePlayersText, fastestPlayerText, slowestPlayerText};
}

void MultiPlayerPanel::SetTimerProvider(std::shared_ptr<IPanelTimerProvider> provider) {
    _timerProvider = std::move(provider);
    // Recorded for a null provider too, which keeps _defaultProvider from filling it in; players
    // added afterwards then have no stopwatch.
    _providerChosen = true;
    std::string name;
    // A provider of another type, or null, leaves the name in the log empty.
    if (dynamic_cast<UnityPanelTimerProvider*>(_timerProvider.get()))
        name = "UnityPanelTimerProvider";
    else if (dynamic_cast<MockPanelTimerProvider*>(_timerProvider.get()))
        name = "MockPanelTimerProvider";
    Log::Info("MultiPlayerPanel: Timer provider set to {}", name);
}

std::string MultiPlayerPanel::GetDebugInfo() const {
    return fmt::format("MultiPlayerPanel | Players: {}/{} | Running: {}", _playerEntries.size(), maxPlayers,
                       GetRunningPlayers().size());
}

void MultiPlayerPanel::ListFields(Fields& fields) {
    ATRIUM_FIELDS(playerListParent, playerEntryPrefab, playerScrollRect, addPlayerButton, removeAllPlayersButton,
                  startAllButton, stopAllButton, resetAllButton, playerNameInput, totalPlayersText, activePlayersText,
                  fastestPlayerText, slowestPlayerText, maxPlayers, autoStartNewPlayers, showStatistics);
}

}  // namespace atrium::timers
