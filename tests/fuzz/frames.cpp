// A shared web view's pictures, as peers send them: any run of messages is put together and decoded, or dropped,
// without keeping more than a picture can hold.
//
// The input is a run of messages, each a block (`fuzz::Input::Block`) with the header of `WebViewFrameChunk`.

#include "tests/fuzz/support/Fuzz.h"
#include "tools/media/webview/WebViewFrameChunk.h"

namespace {

using namespace atrium;
using media::WebViewFrameChunk;

void WriteBlock(Bytes& input, ByteView message) {
    input.push_back(uint8_t(0x80 | message.size() >> 8));
    input.push_back(uint8_t(message.size()));
    input.insert(input.end(), message.begin(), message.end());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    atrium::fuzz::WriteSeeds([](auto write) {
        const Bytes jpeg = graphics::Image::Filled(32, 16, kBlue).EncodeJpeg(40);
        for (bool gzip : {false, true}) {
            Bytes input;
            const Bytes sent = gzip ? Gzip(jpeg) : jpeg;
            std::vector<Bytes> messages = WebViewFrameChunk::Cut(sent, 7, gzip, WebViewFrameChunk::kLabel, 200);
            for (const Bytes& message : messages) WriteBlock(input, message);
            // The next picture, backwards.
            messages = WebViewFrameChunk::Cut(sent, 8, gzip, WebViewFrameChunk::kLabel, 200);
            for (auto message = messages.rbegin(); message != messages.rend(); ++message) WriteBlock(input, *message);
            write(gzip ? "two-pictures-gzip" : "two-pictures", input);
        }
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    media::WebViewFrameAssembly assembly;
    while (!input.IsEmpty()) {
        std::optional<media::WebViewFrameAssembly::Picture> picture = assembly.Take(input.Block(), true);
        if (!picture) continue;
        if (picture->bytes.empty() || picture->bytes.size() > size_t(WebViewFrameChunk::kMaxLength)) std::abort();
        std::string why;
        std::optional<graphics::Image> image = media::DecodeWebViewFrame(*picture, why);
        if (image && (image->width <= 8 || image->pixels.size() != size_t(image->width) * size_t(image->height) * 4))
            std::abort();
        if (!image && why.empty()) std::abort();
    }
    return 0;
}
