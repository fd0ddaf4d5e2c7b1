/*
 * Describes a device either from a fixed table of simulated profiles or from the host's Linux /sys
 * and /proc files. A profile name selects a table row, and the row is turned into a full set of
 * facts. The host functions work apart from the table: one overwrites the model, system name and
 * memory of facts it is handed, so it has to run after a profile has filled them, and the other
 * reads the battery afresh on each call.
 */
#include "platform/xr/DeviceFacts.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "platform/base/Files.h"
#include "platform/base/Text.h"

namespace atrium::xr {
namespace {

struct Profile {
    const char* name;
    const char* systemModel;
    const char* manufacturer;
    // The width spans both eyes side by side, except for the desktop, which has a single picture.
    int width, height, systemMemoryMb, graphicsMemoryMb;
};

constexpr std::string_view kDesktop = "Desktop";
constexpr Profile kProfiles[] = {
    {"Desktop", "PC", "", 1920, 1080, 16384, 4096},
    {"Oculus_Quest", "Oculus Quest", "Oculus", 2880, 1600, 3808, 1024},
    {"Oculus_Quest_2", "Quest 2", "Oculus", 3664, 1920, 5832, 2048},
    {"Meta_Quest_3", "Quest 3", "Meta", 4128, 2208, 7756, 2048},
    {"Meta_Link_Quest_3", "PC", "Meta", 4128, 2208, 7756, 2048},
    {"Meta_Quest_3S", "Quest 3S", "Meta", 3664, 1920, 7756, 2048},
    {"Meta_Quest_Pro", "Quest Pro", "Meta", 3648, 1920, 11827, 4096},
    {"Lenovo_VRX", "Lenovo VRX", "Lenovo", 4560, 2280, 11749, 4096},
    {"Pico_Neo_3", "Pico Neo 3", "Pico", 3664, 1920, 5775, 2048},
    {"Pico_Neo_3_Pro", "Pico Neo 3 Pro", "Pico", 3664, 1920, 5775, 2048},
    {"Pico_Neo_3_Pro_Eye", "Pico Neo 3 Pro Eye", "Pico", 3664, 1920, 5775, 2048},
    {"Pico_Neo_4", "Pico Neo 4", "Pico", 4320, 2160, 5775, 2048},
    {"PICO_4_Enterprise", "PICO 4 Enterprise", "Pico", 4320, 2160, 7773, 2048},
    {"Pico_Neo_4_Ultra", "Pico A92Y0", "Pico", 4320, 2160, 11736, 4096},
    {"Pico_Neo_4_Ultra_Enterprise", "Pico A92Y0", "Pico", 4320, 2160, 11736, 4096},
    {"Apple_Vision_Pro", "RealityDevice14,1", "Apple", 1366, 1024, 15677, 4096},
    {"iPad", "iPad", "Apple", 2388, 1668, 3770, 1024},
    {"iPhone", "iPhone", "Apple", 1170, 2532, 3626, 1024},
    {"Vive_Focus_3", "HTC VIVE Focus 3", "HTC", 4896, 2448, 7674, 2048},
};

DeviceFacts FactsOf(const Profile& profile) {
    // Compares the text, not the pointers, because kDesktop is a string_view.
    bool isDesktop = profile.name == kDesktop;
    std::string name = Replace(profile.name, "_", " ");
    // A Quest 2 row of 3664 by 1920 gives each eye 1832 by 1920, while the desktop keeps its full
    // 1920 by 1080. hasDynamicResolution is not set here and so stays false.
    return {.headsetName = name,
            .manufacturer = profile.manufacturer,
            .systemModel = profile.systemModel,
            .systemName = name,
            .displayId = "Simulated OpenXR Display",
            .screenWidth = profile.width,
            .screenHeight = profile.height,
            .eyeWidth = isDesktop ? profile.width : profile.width / 2,
            .eyeHeight = profile.height,
            .systemMemoryMb = profile.systemMemoryMb,
            .graphicsMemoryMb = profile.graphicsMemoryMb,
            .refreshRates = isDesktop ? std::vector{60.f} : std::vector{72.f, 90.f},
            .hasHandTracking = !isDesktop,
            .hasPassthrough = !isDesktop,
            .isDesktop = isDesktop};
}

/// The kernel's files give no true size, so they are read by line.
std::string FirstLine(const Path& path) {
    std::string line;
    std::ifstream file(path);
    // If the file cannot be opened, the line stays empty, and callers take an empty result as
    // missing.
    std::getline(file, line);
    return Trim(line);
}

// These are the words the kernel writes, matched exactly. An empty or unfamiliar status becomes
// Unknown.
BatteryState ParseBatteryState(std::string_view status) {
    if (status == "Charging") return BatteryState::Charging;
    if (status == "Discharging") return BatteryState::Discharging;
    if (status == "Full") return BatteryState::Full;
    if (status == "Not charging") return BatteryState::NotCharging;
    return BatteryState::Unknown;
}

}  // namespace

std::vector<std::string> DeviceProfileNames() {
    std::vector<std::string> names;
    for (const Profile& profile : kProfiles) names.emplace_back(profile.name);
    return names;
}

DeviceFacts DeviceProfile(std::string_view name) {
    for (const Profile& profile : kProfiles) {
        if (profile.name == name) return FactsOf(profile);
    }
    throw std::invalid_argument(fmt::format("There is no device profile '{}'", name));
}

void FillHostFacts(DeviceFacts& facts) {
    facts.systemModel = FirstLine("/sys/class/dmi/id/product_name");
    if (facts.systemModel.empty()) facts.systemModel = "PC";
    facts.systemName = FirstLine("/proc/sys/kernel/hostname");
    // Widened to 64 bits before the multiplication, since the byte count overflows an int. The
    // shift comes last and turns bytes into megabytes: 4194304 pages of 4096 bytes give 16384.
    facts.systemMemoryMb = int(int64_t(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE) >> 20);
}

Battery ReadHostBattery() {
    std::error_code error;
    // With the error code, a missing directory gives an empty loop instead of an exception.
    for (const auto& supply : std::filesystem::directory_iterator("/sys/class/power_supply", error)) {
        // Mains adapters are listed in the same directory.
        if (FirstLine(supply.path() / "type") != "Battery") continue;
        // The kernel counts in percent, so 57 becomes 0.57. A supply without a readable number is
        // passed over for the next one.
        if (auto percent = ParseFloat(FirstLine(supply.path() / "capacity"))) {
            return {*percent / 100, ParseBatteryState(FirstLine(supply.path() / "status"))};
        }
    }
    return {};
}

}  // namespace atrium::xr
