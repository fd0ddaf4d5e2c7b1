/*
 * Identifies the running device by matching system facts against a fixed table, and caches the row
 * it finds. GetDevice tries screen and memory first, then the system's model and name, then the
 * headset's name. DeviceModel and DeviceManufacturer only read the cache, so GetDevice,
 * CurrentDevice or DeviceName has to run before them. Dispose empties the cache, and the next
 * lookup starts over.
 */
#include "foundation/core/device/Devices.h"

#include "foundation/core/device/SystemInfo.h"
#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Text.h"

namespace atrium::core {

namespace {

using Description = Devices::DeviceDescription;
using Model = DeviceModelEnum;
using Maker = ManufacturerEnum;

// PlatformEnum has no member for 50, but a scoped enumeration can hold any int, so the braces
// convert the number. _getManufacturerByPlatform counts it as Apple.
constexpr PlatformEnum kAndroid = PlatformEnum::Android, kIos = PlatformEnum::IPhonePlayer, kVisionOs{50};
// The difference must stay below this, so a row with 7756 MB accepts 7741 to 7771.
constexpr int kMemoryToleranceMb = 16;

// The first row that fits wins.
// clang-format off
constexpr Description kKnownDevices[] = {
    {"Oculus_Quest",       "",           Model::Oculus_Quest,      Maker::Meta,   2880, 1600,  3808, 1024, 1.0f, kAndroid},
    {"Oculus_Quest_2",     "Quest 2",    Model::Oculus_Quest_2,    Maker::Meta,   3664, 1920,  5832, 2048, 1.1f, kAndroid},
    {"Meta_Quest_3",       "Quest 3",    Model::Meta_Quest_3,      Maker::Meta,   4128, 2208,  7756, 2048, 1.2f, kAndroid},
    {"Meta_Link_Quest_3",  "Quest 3",    Model::Meta_Link_Quest_3, Maker::Meta,   4128, 2208,  7756, 2048, 1.4f, kAndroid},
    {"Meta_Quest_3S",      "Quest 3S",   Model::Meta_Quest_3S,     Maker::Meta,   3664, 1920,  7756, 2048, 1.2f, kAndroid},
    {"Meta_Quest_Pro",     "",           Model::Meta_Quest_Pro,    Maker::Meta,   3648, 1920, 11827, 4096, 1.2f, kAndroid},
    {"Lenovo_VRX",         "Lenovo VRX", Model::Lenovo_VRX,        Maker::Lenovo, 4560, 2280, 11749, 4096, 0.8f, kAndroid},
    {"Pico_Neo_3",         "Pico Neo 3", Model::Pico_3,            Maker::Pico,   3664, 1920,  5775, 2048, 1.0f, kAndroid},
    {"Pico_Neo_3_Pro", "Pico Neo 3 Pro", Model::Pico_3_Pro,        Maker::Pico,   3664, 1920,  5775, 2048, 1.0f, kAndroid},
    {"Pico_Neo_3_Pro_Eye", "",           Model::Pico_3_Pro_Eye,    Maker::Pico,   3664, 1920,  5775, 2048, 1.0f, kAndroid},
    {"Pico_Neo_4",         "",           Model::Pico_4,            Maker::Pico,   4320, 2160,  5775, 2048, 1.1f, kAndroid},
    {"PICO_4_Enterprise",  "",           Model::Pico_4_Enterprise, Maker::Pico,   4320, 2160,  7773, 2048, 1.1f, kAndroid},
    {"Pico_Neo_4_Ultra",   "Pico A92Y0", Model::Pico_4_Ultra,      Maker::Pico,   4320, 2160, 11736, 4096, 1.2f, kAndroid},
    {"Pico_Neo_4_Ultra_Enterprise", "Pico A92Y0", Model::Pico_4_Ultra_Enterprise,
                                                                   Maker::Pico,   4320, 2160, 11736, 4096, 1.2f, kAndroid},
    {"Apple_Vision_Pro", "RealityDevice14,1", Model::Apple_Vision_Pro,
                                                                   Maker::Apple,  1366, 1024, 15677, 4096, 1.0f, kVisionOs},
    {"iPad",               "",           Model::iPad,              Maker::Apple,  2388, 1668,  3770, 1024, 0.7f, kIos},
    {"iPhone",             "",           Model::iPhone,            Maker::Apple,  1170, 2532,  3626, 1024, 0.5f, kIos},
    {"Vive_Focus_3", "HTC VIVE Focus 3", Model::Vive_Focus_3,      Maker::HTC,    4896, 2448,  7674, 2048, 0.8f, kAndroid},
};
// clang-format on

std::optional<Description>& Cached() {
    // Empty means that nothing has been found yet; a default Description means that CurrentDevice
    // looked in vain.
    return Slot<std::optional<Description>>();
}

std::optional<Description> ByCharacteristics(const xr::DeviceFacts& facts) {
    for (const Description& row : kKnownDevices) {
        // Graphics memory is not compared, and rows can agree in everything that is. Meta_Quest_3
        // and Meta_Link_Quest_3 do, so their shared facts yield the former, which comes first.
        if (row.screenWidth == facts.screenWidth && row.screenHeight == facts.screenHeight &&
            std::abs(row.systemMemory - facts.systemMemoryMb) < kMemoryToleranceMb &&
            row.platform == Devices::RunningPlatform()) {
            Log::Info("Found device by characteristics: {}", row.name);
            return row;
        }
    }
    return std::nullopt;
}

std::optional<Description> ByName(std::string_view name) {
    // An empty name has to stop here, as it would equal any blank systemInfoModel.
    if (name.empty()) return std::nullopt;
    // Brings both sides to one form, so case and blanks do not matter: "HTC VIVE Focus 3" becomes
    // "htc_vive_focus_3".
    auto clean = [](std::string_view text) { return Replace(ToLower(text), " ", "_"); };
    std::string wanted = clean(name);
    Log::Info("Find device by name: {}", wanted);
    for (const Description& row : kKnownDevices) {
        if (clean(row.name) == wanted || clean(row.systemInfoModel) == wanted) return row;
    }
    return std::nullopt;
}

}  // namespace

std::span<const Description> Devices::KnownDevices() {
    // The table lasts as long as the program, so the span never dangles.
    return kKnownDevices;
}

std::optional<Description> Devices::GetDevice() {
    // Being a reference, it lets the assignments below fill the cache itself. If they all fail it
    // stays empty, and the next call searches again.
    std::optional<Description>& device = Cached();
    if (device) return device;
    xr::DeviceFacts facts = SystemInfo::Facts();
    device = ByCharacteristics(facts);
    if (!device) device = ByName(facts.systemModel);
    if (!device) device = ByName(facts.systemName);
    if (!device && SystemInfo::Headset()) device = ByName(facts.headsetName);
    return device;
}

Description Devices::CurrentDevice() {
    // Caches an unknown device too, as a default Description. GetDevice then returns that and does
    // not search again until Dispose.
    return *(Cached() = GetDevice().value_or(Description{}));
}

std::string Devices::DeviceName() {
    return std::string(GetDevice().value_or(Description{}).name);
}

DeviceModelEnum Devices::DeviceModel() {
    // Does not search: with an empty cache this is the default Description's model.
    return Cached().value_or(Description{}).model;
}

ManufacturerEnum Devices::DeviceManufacturer() {
    return Cached().value_or(Description{}).manufacturer;
}

void Devices::Dispose() {
    Cached().reset();
}

std::string Devices::_getDisplayId() {
    const xr::IHeadset* display = SystemInfo::Headset();
    return display ? display->Facts().displayId : "";
}

std::optional<Description> Devices::_getBySubsystem() {
    // Any display id that contains "openxr", in whatever case, is taken for the one row below,
    // without comparing screen or memory.
    if (!Contains(ToLower(_getDisplayId()), "openxr")) return std::nullopt;
    for (const Description& row : kKnownDevices) {
        if (row.name == "Meta_Link_Quest_3") return row;
    }
    return std::nullopt;
}

ManufacturerEnum Devices::_getManufacturerByPlatform() {
    // Switches on int because several of these numbers, such as 9, 10 and 45, have no member in
    // PlatformEnum.
    switch (int(RunningPlatform())) {
        case 0:
        case 1:
        case 8:
        case 45:
        case 50: return Maker::Apple;
        case 9:
        case 24:
        case 25:
        case 38: return Maker::Sony;
        case 10: return Maker::Microsoft;
        default: return Maker::Unknown;
    }
}

PlatformEnum Devices::RunningPlatform() {
    switch (App::Current().Options().system) {
        case OperatingSystem::Linux: return PlatformEnum::LinuxPlayer;
        // QuestName takes this answer to mean that the program runs on the headset itself, and
        // leaves "_Link" out of the name.
        case OperatingSystem::Android: return PlatformEnum::Android;
        case OperatingSystem::Windows: return PlatformEnum::WindowsPlayer;
    }
    return PlatformEnum::Unknown;
}

}  // namespace atrium::core
