#pragma once

#include "platform/base/EnumNames.h"

namespace atrium::model {

enum class MediaType {
    Text,
    Image,
    Audio,
    Video,
    Symbol,
    Model,
    Location,
    Scene,
    LocationAddon,
    Web,
    WebStream,
    WebClone,
    AvatarAsset
};
ATRIUM_ENUM_NAMES(MediaType, Text, Image, Audio, Video, Symbol, Model, Location, Scene, LocationAddon, Web, WebStream,
                  WebClone, AvatarAsset)

/// Only `Remote` is fetched over the network; the others are paths on the device.
enum class FileLocation { Remote, Local, Resource, Web };
enum class FillModeEnum { None, Fill, Fit };
enum class LoopModeEnum { Off, Single };
enum class DisplayTypeEnum { Video, Picture, Web, WebStream, WebClone };

}  // namespace atrium::model
