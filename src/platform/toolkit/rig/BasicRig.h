#pragma once

#include "platform/base/Color.h"
#include "platform/toolkit/rig/Rig.h"

namespace atrium::toolkit {

/// The tag of the colliders that press buttons.
inline constexpr const char* kFingertipTag = "VRController";

/// What a rig of its own kind puts in place of the plain parts. Each gets a hand's node, and adds one component.
struct RigOptions {
    /// A `ControllerButtons`.
    std::function<void(Node& hand, Side side)> addButtons;
    /// A `Beam`, for the teleport pointer.
    std::function<void(Node& hand, Side side)> addBeam;
    /// Whether each hand's "Model" gets a simple controller to look at.
    bool showControllers = true;
    /// Whether each hand gets a `CanvasPointer`.
    bool pointsAtCanvases = false;
};

/// Makes `root` a play area with a teleporter and the desktop's control. Below it:
///
///     Head                    the main camera and the listener
///     LeftHand, RightHand     buttons, touch, grab, use and a teleport pointer (hold A or X, and let go)
///         Model
///         AttachPoint         the body that held things are joined to
///         Palm                a trigger the size of the hand
///         Fingertip           a small trigger, tagged `kFingertipTag`
void BuildRig(Node& root, const RigOptions& options);
/// A simple controller in a hand's "Model", pointing forward.
void BuildControllerModel(Node& model, Side side);
void BuildControllerModel(Node& model, Side side, Color shell);
void BuildBasicRig(Node& root);

}  // namespace atrium::toolkit
