#pragma once

#include "platform/scene/Component.h"

namespace atrium::core {

/// Measures the frame rate once a second, while one of these components lives, and memory when asked. Memory is in
/// MB.
class SystemProfiler : public scene::Component {
public:
    static float Fps();
    static int FpsInt() { return TruncateToInt(Fps()); }
    static int SystemMemory();
    static int GraphicsMemory();
    static int UsedMemory();
    /// A fresh report of several lines, which begins "Current FPS: ".
    static std::string InfoString();

private:
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace atrium::core
