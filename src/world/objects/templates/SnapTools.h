#pragma once

#include "platform/scene/Node.h"

// Tool objects that snap, and things to snap them onto.
//
// A tool of another module snaps by putting these on its root, which must have no parent at its first frame (a parent
// then counts as the hand that holds it): a `room::ToolInstance`, the physics object (`BuildPhysicsObject`), a
// `room::VRParentContainer`, and a `SnappableObject` whose `rayOrigin` is the point that lands, with the `snapAxis`
// along which it looks for a surface. The object is a surface for others by itself. A board or a page that takes
// objects carries a kinematic `physics::Body` and a `SnapSurface`, or a `CanvasSnapSurface` beside an
// `room::ICanvasItem`.
namespace atrium::objects {

inline constexpr const char* kSnapNoteTemplate = "SnapNote";
inline constexpr const char* kSnapBoardTemplate = "SnapBoard";
inline constexpr const char* kSnapBoxTemplate = "SnapBox";
inline constexpr const char* kSnapVaseTemplate = "SnapVase";
inline constexpr const char* kSnapPlinthTemplate = "SnapPlinth";
inline constexpr const char* kSnapLampTemplate = "SnapLamp";
/// The name of the vase's model, which gives it its axis.
inline constexpr const char* kVaseModel = "Vase_SNAP-Y";

/// The physics and the snapping of a 3D model that an `IThreeDItem` on the root loads after the object exists, as a
/// model of the catalogue is: the physics template with its menu, a box measured on the model alone, the snapping of
/// a 3D model with its switch in that menu, and its shadow planes. The model's name gives its preset and its axis.
/// The tool's identity and parenting are the caller's.
void AddModelPhysicsAndSnapping(scene::Node& root);

/// A thin square whose back snaps onto surfaces; other notes stack on its front.
void BuildSnapNote(scene::Node& root);
/// An upright board, facing -z, that carries what is snapped onto it.
void BuildSnapBoard(scene::Node& root);
/// A wooden box that lands on its bottom, or along the hand's push while dynamic snapping is on; its menu has the
/// room's switch.
void BuildSnapBox(scene::Node& root);
/// A vase whose model's name gives it its axis, with a shadow under it that fades in when it lands.
void BuildSnapVase(scene::Node& root);
/// A stone plinth with a shadow plane under each of its six faces.
void BuildSnapPlinth(scene::Node& root);
/// A desk lamp whose shade reaches out beyond its foot: the box its author gave it, not the measured one, lands.
void BuildSnapLamp(scene::Node& root);

void RegisterSnapTools();

}  // namespace atrium::objects
