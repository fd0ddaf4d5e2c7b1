#include "tools/room_tools/Register.h"

#include "tools/room_tools/furniture/Furniture.h"
#include "tools/room_tools/shapes/Shapes.h"

namespace atrium::room_tools {

void Register() {
    RegisterShapes();
    RegisterFurniture();
}

}  // namespace atrium::room_tools
