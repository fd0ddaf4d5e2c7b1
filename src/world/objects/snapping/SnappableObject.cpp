#include "world/objects/snapping/SnappableObject.h"

#include "world/objects/snapping/BaseSnapRaycast.h"
#include "world/objects/snapping/ISnapSync.h"
#include "world/objects/snapping/SnapSurface.h"
#include "world/objects/snapping/SnapUtils.h"
