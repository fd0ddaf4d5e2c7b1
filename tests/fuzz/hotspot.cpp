// A hotspot's configuration as its spawner sends it to every client: any bytes read as a configuration or are refused
// with a `std::runtime_error`; what reads holds only finite placements and writes out to bytes that read back the
// same.
//
// The input is the bytes.

#include "tests/fuzz/support/Fuzz.h"
#include "tools/content/hotspots/HotSpotConfig.h"

namespace atrium {
namespace {

bool IsFinite(const content::TransformObject& transform) {
    return atrium::IsFinite(transform.position) && atrium::IsFinite(transform.rotation) &&
           atrium::IsFinite(transform.scale);
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        content::HotSpotConfig config;
        write("default", config.ToByteArray());
        config.hotSpotPrefab = "Guide";
        config.characterClipOverrides = {{content::PhaseEnum::Idle, "Wave"}, {content::PhaseEnum::Action, "Point"}};
        config.objectTransform = {{0, 1, 2}, {0, 90, 0}, {1, 1, 1}};
        config.outputVoice = std::nullopt;
        config.inputText = "Welcome to the studio";
        write("guide", config.ToByteArray());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    content::HotSpotConfig config;
    try {
        config = content::HotSpotConfig::FromByteArray({data, size});
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const content::TransformObject* transform :
         {&config.characterTransform, &config.objectTransform, &config.textCardTransform, &config.uiCardTransform}) {
        if (!IsFinite(*transform)) std::abort();
    }
    const Bytes written = config.ToByteArray();
    if (content::HotSpotConfig::FromByteArray(written) != config) std::abort();
    return 0;
}
