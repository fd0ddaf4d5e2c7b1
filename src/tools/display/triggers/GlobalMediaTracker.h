#pragma once

#include <memory>

#include "platform/scene/Component.h"

namespace atrium::display {

class MediaSnapshot;

/// Holds the snapshot of the room's media on a screen that a trigger zone has taken over.
class GlobalMediaTracker : public scene::Component {
public:
    /// None is ignored.
    void SaveSnapshot(std::shared_ptr<MediaSnapshot> snapshot);
    /// None, with an error in the log, when there is none.
    std::shared_ptr<MediaSnapshot> GetSnapshot() const;
    void ClearSnapshot() { _snapshot.reset(); }
    bool HasSnapshot() const { return _snapshot != nullptr; }

private:
    std::shared_ptr<MediaSnapshot> _snapshot;
};

}  // namespace atrium::display
