#pragma once

#include "platform/scene/Component.h"

namespace atrium::audio {

/// The ears. Of several, the one that was enabled last hears; without any, they are at the world's origin.
class AudioListener : public scene::Component {
public:
    static Ref<AudioListener> Current();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace atrium::audio
