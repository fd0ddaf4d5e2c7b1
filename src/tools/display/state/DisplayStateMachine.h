#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "tools/display/state/DisplayEnums.h"

namespace atrium::model {
struct MediaNode;
}

namespace atrium::display {

/// The record of a screen: its media's state, how it follows the others, the trigger zone it is in and the zone's
/// group. Requests refuse, by their result, what the state does not allow; reports that do not fit are ignored. Events
/// are raised after the fields have changed.
class IDisplayStateMachine {
public:
    virtual ~IDisplayStateMachine() = default;

    virtual DisplayState CurrentState() const = 0;
    virtual SyncMode CurrentSyncMode() const = 0;
    virtual TriggerContext CurrentTriggerContext() const = 0;
    virtual const std::shared_ptr<model::MediaNode>& CurrentMedia() const = 0;
    /// Seconds into the media.
    virtual float CurrentTimestamp() const = 0;
    virtual bool IsPlaying() const = 0;
    virtual const std::optional<std::string>& CurrentTriggerId() const = 0;
    virtual bool IsGroupMaster() const = 0;
    /// Actor numbers, in the order they came.
    virtual std::span<const int> GroupMembers() const = 0;

    /// Old and new.
    Event<DisplayState, DisplayState> OnStateChanged;
    Event<SyncMode> OnSyncModeChanged;
    Event<TriggerContext> OnTriggerContextChanged;
    Event<const std::shared_ptr<model::MediaNode>&> OnMediaChanged;
    Event<int> OnPlayerJoinedGroup;
    Event<int> OnPlayerLeftGroup;
    Event<> OnBecameGroupMaster;

    /// Does not set the media: `ReportLoadStarted` does.
    virtual bool RequestLoad(const std::shared_ptr<model::MediaNode>& media) = 0;
    virtual bool RequestPlay() = 0;
    virtual bool RequestPause() = 0;
    /// Back to the start, with the account's poster.
    virtual bool RequestStop() = 0;
    virtual bool RequestSeek(float timestamp, bool playAfterSeek) = 0;
    /// `triggerMedia` is taken and not used.
    virtual bool EnterTrigger(const std::string& triggerId, TriggerContext context,
                              const std::shared_ptr<model::MediaNode>& triggerMedia) = 0;
    virtual bool ExitTrigger() = 0;
    virtual void ReportLoadStarted(const std::shared_ptr<model::MediaNode>& media) = 0;
    virtual void ReportLoadComplete() = 0;
    virtual void ReportLoadFailed(const std::string& error) = 0;
    virtual void ReportMediaReady(const std::shared_ptr<model::MediaNode>& media) = 0;
    // The façade moves the state for these itself.
    virtual void ReportPlaybackStarted() = 0;
    virtual void ReportPlaybackPaused() = 0;
    virtual void ReportPlaybackStopped() = 0;
    virtual void ReportPlaybackFinished() = 0;
    virtual void ReportSeekStarted() = 0;
    virtual void ReportSeekComplete() = 0;
    virtual void ReportError(const std::string& error) = 0;
    virtual void SetSyncMode(SyncMode mode) = 0;
    /// Without an event.
    virtual void InitializeMasterTimestamp(float timestamp) = 0;
    virtual void AddPlayerToGroup(int actorNumber) = 0;
    virtual void RemovePlayerFromGroup(int actorNumber) = 0;
    virtual void BecomeGroupMaster() = 0;
    /// Back to the start, without any event.
    virtual void Reset() = 0;
};

class DisplayStateMachine : public scene::Component, public IDisplayStateMachine {
public:
    DisplayState CurrentState() const override { return _currentState; }
    SyncMode CurrentSyncMode() const override { return _currentSyncMode; }
    TriggerContext CurrentTriggerContext() const override { return _currentTriggerContext; }
    const std::shared_ptr<model::MediaNode>& CurrentMedia() const override { return _currentMedia; }
    float CurrentTimestamp() const override { return _currentTimestamp; }
    bool IsPlaying() const override { return _currentState == DisplayState::Playing; }
    const std::optional<std::string>& CurrentTriggerId() const override { return _currentTriggerId; }
    bool IsGroupMaster() const override { return _isGroupMaster; }
    std::span<const int> GroupMembers() const override { return _groupMembers; }

    bool RequestLoad(const std::shared_ptr<model::MediaNode>& media) override;
    bool RequestPlay() override;
    bool RequestPause() override;
    bool RequestStop() override;
    bool RequestSeek(float timestamp, bool playAfterSeek) override;
    bool EnterTrigger(const std::string& triggerId, TriggerContext context,
                      const std::shared_ptr<model::MediaNode>& triggerMedia) override;
    bool ExitTrigger() override;
    void ReportLoadStarted(const std::shared_ptr<model::MediaNode>& media) override;
    void ReportLoadComplete() override;
    void ReportLoadFailed(const std::string& error) override;
    void ReportMediaReady(const std::shared_ptr<model::MediaNode>& media) override { SetMedia(media); }
    void ReportPlaybackStarted() override {}
    void ReportPlaybackPaused() override {}
    void ReportPlaybackStopped() override {}
    void ReportPlaybackFinished() override;
    void ReportSeekStarted() override {}
    void ReportSeekComplete() override;
    void ReportError(const std::string& error) override;
    void SetSyncMode(SyncMode mode) override;
    void InitializeMasterTimestamp(float timestamp) override { _currentTimestamp = timestamp; }
    void AddPlayerToGroup(int actorNumber) override;
    void RemovePlayerFromGroup(int actorNumber) override;
    void BecomeGroupMaster() override;
    /// Without an event: the mode is the caller's to set.
    void ClearGroupMaster() { _isGroupMaster = false; }
    void Reset() override;

    /// Unguarded: the façade's way when a request is refused.
    void SetState(DisplayState state);
    void SetTriggerContext(TriggerContext context);
    /// Raises `OnMediaChanged` only for another object.
    void SetMedia(const std::shared_ptr<model::MediaNode>& media);
    bool CanTransitionTo(DisplayState target) const;
    static bool IsAllowed(DisplayState from, DisplayState to);

    /// What a stopped screen falls back to: the account's poster, shared by every screen of the app.
    static const std::shared_ptr<model::MediaNode>& DefaultImageNode() { return _defaultImageNode(); }

    /// Taken by no operation here: whoever times a state out raises it.
    Event<DisplayState> OnStateTimeout;

private:
    void OnStart() override;

    /// The current app's, made by its first screen: another app in the same process has its own account.
    static std::shared_ptr<model::MediaNode>& _defaultImageNode();
    std::vector<int> _groupMembers;
    bool _wasPlayingBeforeSeek = false;
    DisplayState _currentState = DisplayState::Idle;
    SyncMode _currentSyncMode = SyncMode::Synchronized;
    TriggerContext _currentTriggerContext = TriggerContext::Outside;
    std::shared_ptr<model::MediaNode> _currentMedia;
    float _currentTimestamp = 0;
    std::optional<std::string> _currentTriggerId;
    bool _isGroupMaster = false;
};

}  // namespace atrium::display
