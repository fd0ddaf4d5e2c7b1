/*
 * Defines the enumerations for devices, makers, platforms, battery states and foveation, each
 * followed by a list of its names. DeviceInfo and Devices hand these values around, and the model
 * names also serve to recognise a device from text. Both spelling and numbers matter, since some
 * code compares names and other code plain numbers.
 */
#pragma once

#include "platform/base/EnumNames.h"

namespace atrium::core {

// The members' names are sent to the back end and to analytics as they are spelled here.

enum class DeviceModelEnum {
    Unknown,
    None,
    // Members without a number count on from the one before: Oculus_Quest is 12 and
    // Meta_Link_Quest_3S is 26. One put in the middle renumbers those after it up to the next
    // explicit number, and this block has 27 to 30 left.
    Rift = 11,
    Oculus_Quest,
    Oculus_Quest_2,
    Oculus_Link_Quest,
    Oculus_Link_Quest_2,
    Oculus_Quest_2_Business,
    Meta_Quest_Pro,
    Meta_Link_Quest_Pro,
    Meta_Quest_3,
    Meta_Link_Quest_3,
    Meta_Quest_3_Business,
    Meta_Quest_Pro_Business,
    Oculus_RiftS,
    Oculus_RiftCV1,
    Meta_Quest_3S,
    Meta_Link_Quest_3S,
    Pico_3 = 31,
    Pico_3_Pro,
    Pico_3_Pro_Eye,
    Pico_4 = 41,
    Pico_4_Pro,
    Pico_4_Enterprise,
    Pico_4_Ultra,
    Pico_4_Ultra_Enterprise,
    Vive_Focus_3 = 51,
    ISAR = 61,
    Furioos = 71,
    Vagon = 81,
    Lenovo_VRX = 91,
    iPad = 101,
    iPhone,
    Apple_Vision_Pro,
};
// The enumeration itself offers no names at run time, so they are repeated here, and a new member
// goes into both lists.
ATRIUM_ENUM_NAMES(DeviceModelEnum, Unknown, None, Rift, Oculus_Quest, Oculus_Quest_2, Oculus_Link_Quest,
                  Oculus_Link_Quest_2, Oculus_Quest_2_Business, Meta_Quest_Pro, Meta_Link_Quest_Pro, Meta_Quest_3,
                  Meta_Link_Quest_3, Meta_Quest_3_Business, Meta_Quest_Pro_Business, Oculus_RiftS, Oculus_RiftCV1,
                  Meta_Quest_3S, Meta_Link_Quest_3S, Pico_3, Pico_3_Pro, Pico_3_Pro_Eye, Pico_4, Pico_4_Pro,
                  Pico_4_Enterprise, Pico_4_Ultra, Pico_4_Ultra_Enterprise, Vive_Focus_3, ISAR, Furioos, Vagon,
                  Lenovo_VRX, iPad, iPhone, Apple_Vision_Pro)

enum class ManufacturerEnum {
    Unknown,
    Meta,
    Pico,
    HTC,
    Lenovo,
    Apple,
    Furioos,
    Shadow,
    HoloLight,
    Vagon,
    Sony,
    Microsoft
};
ATRIUM_ENUM_NAMES(ManufacturerEnum, Unknown, Meta, Pico, HTC, Lenovo, Apple, Furioos, Shadow, HoloLight, Vagon, Sony,
                  Microsoft)

enum class PlatformEnum {
    // Devices::_getManufacturerByPlatform switches on the plain numbers, where 0, 1 and 8 are
    // OSXEditor, OSXPlayer and IPhonePlayer, so renumbering would change its answers.
    OSXEditor,
    OSXPlayer,
    WindowsPlayer,
    WindowsEditor = 7,
    IPhonePlayer,
    Android = 11,
    LinuxPlayer = 13,
    LinuxEditor = 16,
    WebGLPlayer,
    CloudRendering = 35,
    ISAR = 61,
    Furioos = 71,
    Vagon = 81,
    Unknown = 999,
};
ATRIUM_ENUM_NAMES(PlatformEnum, OSXEditor, OSXPlayer, WindowsPlayer, WindowsEditor, IPhonePlayer, Android, LinuxPlayer,
                  LinuxEditor, WebGLPlayer, CloudRendering, ISAR, Furioos, Vagon, Unknown)

enum class BatteryStatusEnum { Unknown, Charging, Discharging, Full, NotCharging };
// BatteryInformation accepts 0 up to NotCharging (4), so a member added after that would be read
// as Unknown there.
ATRIUM_ENUM_NAMES(BatteryStatusEnum, Unknown, Charging, Discharging, Full, NotCharging)

enum class FixedFoveatedRenderingLevel { Off, Low, Medium, High, HighTop };
ATRIUM_ENUM_NAMES(FixedFoveatedRenderingLevel, Off, Low, Medium, High, HighTop)

}  // namespace atrium::core
