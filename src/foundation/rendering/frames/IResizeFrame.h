#pragma once

namespace atrium::rendering {

/// A frame that a tool resizes to what it shows, such as a poster's picture.
class IResizeFrame {
public:
    virtual ~IResizeFrame() = default;
    virtual void SetSize(float width, float height) = 0;
    virtual float GetAspectRatio() const = 0;
    /// Keeps the height.
    virtual void SetAspectRatio(float ratio) = 0;
};

}  // namespace atrium::rendering
