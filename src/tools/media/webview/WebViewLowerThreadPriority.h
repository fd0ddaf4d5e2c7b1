#pragma once

#include "platform/scene/Component.h"

namespace atrium::media {

/// Gives way to the app: once the browser surface on its node has its page, the browser's renderers, then its
/// threads for input, output and files, and then its main process go to the lowest priority. The app's own threads
/// keep theirs: the frame loop comes first.
class WebViewLowerThreadPriority : public scene::Component {
public:
    /// Parts of the names of the browser's threads that are lowered.
    static constexpr const char* kThreadNames[] = {"Chrome_InProcRe", "Chrome_IOThread", "Chrome_ChildIOT",
                                                   "Chrome_FileThre"};
    /// The lowest.
    static constexpr int kPriority = 19;

private:
    void OnStart() override { _lower(); }

    Task<> _lower();
    Task<> _lowerSteps();
};

}  // namespace atrium::media
