/*
 * Works out a device's name and model from the names, environment, memory sizes and screen width
 * that the system reports. ParseDeviceName picks a name and corrects it by memory, while
 * ParseOculusDeviceCharacteristics starts from the memory itself. ParseDeviceModelByName then
 * turns such a name into an enumerator by exact comparison, so the spelling produced here has to
 * agree with its tables.
 */
#include "foundation/core/device/DeviceInfo.h"
#include "foundation/core/device/SystemInfo.h"
#include "platform/base/App.h"
#include "platform/base/Text.h"

namespace atrium::core {

// How `DeviceInfo` guesses a device that is not in the table.
namespace {

using Model = DeviceModelEnum;

/// The display of a headset of another make, whose memory would pass for the Pro's.
constexpr int kLookalikeWidth = 4560;

/// These are named as their enumerator is, with blanks or with underscores.
constexpr Model kPlainlyNamed[] = {Model::Oculus_Quest,      Model::Oculus_Quest_2,      Model::Oculus_Link_Quest_2,
                                   Model::Meta_Quest_Pro,    Model::Meta_Link_Quest_Pro, Model::Meta_Quest_3,
                                   Model::Meta_Link_Quest_3, Model::Meta_Quest_3S,       Model::Meta_Link_Quest_3S};

// Compared exactly, so each accepted spelling needs its own row. Forms with underscores suit
// ParseDeviceName, which replaces the blanks in the names it parses.
constexpr std::pair<std::string_view, Model> kOtherNames[] = {
    {"Oculus Quest Link", Model::Oculus_Quest},
    {"Oculus_Quest_Link", Model::Oculus_Quest},
    {"SteamVR/OpenXR_:_oculus", Model::Oculus_Link_Quest},
    {"Oculus Quest 2 MQ4B", Model::Oculus_Quest_2_Business},
    {"Oculus_Quest_2_MQ4B", Model::Oculus_Quest_2_Business},
    {"Meta Quest 3 MQ4B", Model::Meta_Quest_3_Business},
    {"Meta_Quest_3_MQ4B", Model::Meta_Quest_3_Business},
    {"Meta Quest Pro MQ4B", Model::Meta_Quest_Pro_Business},
    {"Meta_Quest_Pro_MQ4B", Model::Meta_Quest_Pro_Business},
    {"Oculus Rift S", Model::Oculus_RiftS},
    {"Oculus_Rift_S", Model::Oculus_RiftS},
    {"Oculus Rift CV1", Model::Oculus_RiftCV1},
    {"Oculus_Rift_CV1", Model::Oculus_RiftCV1},
    {"Pico_Neo_3", Model::Pico_3},
    {"Pico_Neo_3_Pro", Model::Pico_3_Pro},
    {"Pico_Neo_3_Pro_Eye", Model::Pico_3_Pro_Eye},
    {"Pico_4", Model::Pico_4},
    {"Pico_4_Pro", Model::Pico_4_Pro},
    {"Pico_4_Enterprise", Model::Pico_4_Enterprise},
    {"Pico A92Y0", Model::Pico_4_Ultra},
    {"Pico_A92Y0", Model::Pico_4_Ultra},
    {"Furioos", Model::Furioos},
    {"Vagon", Model::Vagon},
    {"Lenovo VRX", Model::Lenovo_VRX},
    {"iPad", Model::iPad},
    {"iPhone", Model::iPhone},
    {"Apple_Vision_Pro", Model::Apple_Vision_Pro},
    {"visionOS_HMD", Model::Apple_Vision_Pro},
};

/// Anywhere but on the headset itself, it is linked to a computer.
std::string QuestName(std::string_view maker, std::string_view generation) {
    // "Meta" with "_3" gives Meta_Quest_3 on Android and Meta_Link_Quest_3 on any other platform.
    bool standalone = Devices::RunningPlatform() == PlatformEnum::Android;
    return fmt::format("{}{}_Quest{}", maker, standalone ? "" : "_Link", generation);
}

// The bounds are exclusive and leave gaps, where the result is empty: 5832 and 2048 MB give
// generation "_2", but 6500 MB of system memory fits no range. Without mayBePro, 11749 and 4096 MB
// fit none either.
std::string NameByMemory(const xr::DeviceFacts& facts, bool mayBePro) {
    int system = facts.systemMemoryMb, graphics = facts.graphicsMemoryMb;
    if (system < 3900 && graphics < 1500) return QuestName("Oculus", "");
    if (system > 5500 && system < 6000 && graphics > 2000) return QuestName("Oculus", "_2");
    if (system > 7000 && system < 8000 && graphics > 2000) return QuestName("Meta", "_3");
    if (system > 11000 && system < 12000 && graphics > 4000 && mayBePro) return QuestName("Meta", "_Pro");
    return {};
}

/// Newer headsets may pass themselves off as the second generation.
std::string RefineQuestName(const std::string& name, const xr::DeviceFacts& facts) {
    int system = facts.systemMemoryMb, graphics = facts.graphicsMemoryMb;
    if (name == "Meta_Quest_2" || name == "Oculus_Quest_2") {
        // A reported second generation with 7756 and 2048 MB becomes generation "_3"; the limit of
        // 2040 lets 2048 through.
        if (system > 7000 && system < 8000 && graphics > 2040) return QuestName("Meta", "_3");
        if (system > 10000 && graphics > 3500 && facts.screenWidth != kLookalikeWidth) return QuestName("Meta", "_Pro");
        return name;
    }
    // Built anew so that the name gains its "_Link" part when not running on Android.
    if (name == "Meta_Quest_3") return QuestName("Meta", "_3");
    std::string byMemory = NameByMemory(facts, true);
    // For the remaining names memory outranks the text, which stands only where no range fits.
    return byMemory.empty() ? name : byMemory;
}

}  // namespace

std::string DeviceInfo::ParseDeviceName(std::string_view name) {
    xr::DeviceFacts facts = SystemInfo::Facts();
    if (facts.systemModel == "Lenovo VRX") return facts.systemModel;
    // The environment settles these two streaming hosts before the passed name is considered.
    if (Contains(App::Current().Environment("USERPROFILE"), "furioo")) return "Furioos";
    if (!App::Current().Environment("EC2LAUNCH_TELEMETRY").empty()) return "Vagon";

    // The system's name is preferred when it mentions Quest, and is all there is when the caller
    // passes an empty one.
    bool trustSystem = Contains(facts.systemName, "Quest") || name.empty();
    std::string parsed = Replace(trustSystem ? facts.systemName : name, " ", "_");
    // Leaving out the first letter lets both "Quest" and "quest" through.
    return Contains(parsed, "uest") ? RefineQuestName(parsed, facts) : parsed;
}

std::string DeviceInfo::ParseOculusDeviceCharacteristics() {
    xr::DeviceFacts facts = SystemInfo::Facts();
    return NameByMemory(facts, facts.screenWidth != kLookalikeWidth);
}

DeviceModelEnum DeviceInfo::ParseDeviceModelByName(std::string_view name) {
    for (Model model : kPlainlyNamed) {
        // Accepts "Meta_Quest_3S" and "Meta Quest 3S", but no mixture such as "Meta_Quest 3S".
        if (name == EnumName(model) || name == Replace(EnumName(model), "_", " ")) return model;
    }
    for (const auto& [otherName, model] : kOtherNames) {
        if (name == otherName) return model;
    }
    return Model::Unknown;
}

}  // namespace atrium::core
