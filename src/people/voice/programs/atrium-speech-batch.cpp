// Speaks the items of a batch configuration into files, for sounds that ship with the app.

#include <fmt/core.h>

#include <thread>

#include "people/voice/synthesis/BatchSpeech.h"
#include "platform/base/App.h"

namespace atrium::voice {
namespace {

// Steps the app until the processor reports its end, then returns 0 for success or 1 for failure.
// main passes an absolute `configFile`, so a folder joined to its parent is absolute too.
int Run(const std::filesystem::path& configFile, const std::optional<std::filesystem::path>& output) {
    AzureTTSConfig config = AzureTTSConfig::Read(configFile);
    if (output) config.outputDirectory = output->string();
    // A relative folder is the configuration's neighbour.
    if (std::filesystem::path(config.outputDirectory).is_relative()) {
        config.outputDirectory = (configFile.parent_path() / config.outputDirectory).string();
    }
    App app({.dataFolder = std::filesystem::temp_directory_path() / "atrium-speech-batch"});
    std::vector<SpeechItem> items;
    for (const SpeechItem& item : config.speechItems) {
        if (item.convert) items.push_back(item);
    }
    AzureTTSProcessor processor(config);
    std::optional<bool> success;
    processor.ProcessItemsAsync(
        items, [](float, const std::string& line) { fmt::print("{}\n", line); },
        [&](bool ok, const std::string& line) {
            fmt::print("{}\n", line);
            success = ok;
        });
    // `success` stays empty until the second callback fills it, so a failure ends the loop just as
    // a success does. The callback writes to a local of this function, which therefore has to
    // outlive the processing.
    while (!success) {
        app.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *success ? 0 : 1;
}

}  // namespace
}  // namespace atrium::voice

int main(int count, char** arguments) {
    if (count != 2 && count != 3) {
        fmt::print(stderr, "usage: atrium-speech-batch CONFIG.json [OUTPUT-FOLDER]\n");
        // 2 marks a wrong call, 1 a run that failed.
        return 2;
    }
    try {
        std::optional<std::filesystem::path> output;
        // Resolved against the working directory. Left relative, `out` would be placed by Run
        // beside the configuration instead.
        if (count == 3) output = std::filesystem::absolute(arguments[2]);
        return atrium::voice::Run(std::filesystem::absolute(arguments[1]), output);
    } catch (const std::exception& error) {
        fmt::print(stderr, "atrium-speech-batch: {}\n", error.what());
        return 1;
    }
}
