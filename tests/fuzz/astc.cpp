// ASTC pictures, as downloads bring them: whatever follows the magic number decodes, or is refused with an
// `ImageError`.

#include "platform/graphics/Image.h"
#include "tests/fuzz/support/Fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    atrium::fuzz::WriteSeeds([](auto write) {
        for (int block : {4, 6, 8}) {
            const Bytes file = graphics::Image::Filled(13, 7, kRed).EncodeAstc(block);
            write(fmt::format("red-{}", block), file);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    Bytes file = {0x13, 0xAB, 0xA1, 0x5C};
    file.insert(file.end(), data + std::min<size_t>(size, 4), data + size);
    try {
        const graphics::Image image = graphics::Image::Decode(file, 1024);
        if (image.pixels.size() != size_t(image.width) * size_t(image.height) * 4) std::abort();
    } catch (const graphics::ImageError&) {
    }
    return 0;
}
