#pragma once

#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/session/RestoreState.h"
#include "platform/scene/Component.h"

namespace atrium::tooling {

/// Saves the room to the back end, on the master, and brings it back when the room is opened anew. How far that has
/// got is in `session::RestoreState`; what else goes into a save is in `ToolKinds` and `SaveContributors`.
class SessionStore : public scene::Component {
public:
    static Ref<SessionStore>& Instance() { return Slot<Ref<SessionStore>>(); }

    /// Saves that are not forced are more than half of this apart.
    float saveRate = 60;
    /// When the user is told of a save.
    Event<> OnSave;
    Event<> OnSaveFinished;

    /// The seconds that the uploads are likely to take; -1 when this client may not save now, and 0 during the restore.
    float SaveSessionData(bool force);
    /// Logs the parts of the estimate, and gives it in seconds.
    static double GuessSaveTime(size_t records, size_t lineCharacters);
    void OnAllThreeDItemsSpawned();

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(saveRate); }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    /// These two give the size of what they saved, in records and in characters.
    size_t _saveTools();
    size_t _saveLines();
    Task<> _notify(float delay);
    void _onFocusChanged(bool focused);
    void _onUnmounted();

    Task<> _restore();
    Task<> _downloadTools();
    Task<> _downloadLines();
    void _spawnSaved(const std::vector<model::SpawnInfo>& records);
    Task<> _rebuildLines(model::LineInformationList lines);
    static bool _isUnread(const char* key);

    double _lastSaveTime = 0;
    Task<> _lineRestore;
};

}  // namespace atrium::tooling
