// The recogniser on twenty sentences that espeak-ng spoke, the synthesiser on the same sentences, and the main
// thread while a dictation decodes on its worker.

#include <fmt/format.h>
#include <time.h>

#include <chrono>
#include <thread>

#include "platform/base/App.h"
#include "platform/speech/Recognition.h"
#include "platform/speech/Synthesis.h"
#include "tests/bench/support/Bench.h"
#include "tests/stage/SpeechFixtures.h"

using namespace atrium;

namespace {

using Clock = std::chrono::steady_clock;

/// This thread's processor time: what a frame cost it, whatever else the machine ran meanwhile.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    // The added space ends the last word, which would otherwise stay behind in the buffer.
    // Whatever is neither a letter nor an apostrophe ends a word and is dropped, so "Don't stop,
    // 20 times" gives don't, stop, times.
    for (char c : text + " ") {
        if (std::isalpha(uint8_t(c)) || c == '\'') {
            word += char(std::tolower(uint8_t(c)));
        } else if (!word.empty()) {
            words.push_back(std::exchange(word, {}));
        }
    }
    return words;
}

/// Substitutions, insertions and deletions that turn one into the other.
size_t EditDistance(const std::vector<std::string>& said, const std::vector<std::string>& heard) {
    // One row of the edit table is enough: before round i, row[j] holds the distance from the
    // first i - 1 words said to the first j heard. For "a b c" heard as "a c" the row goes from 0
    // 1 2 through 1 0 1 and 2 1 1 to 3 2 1, and the last entry, 1, is the dropped word.
    std::vector<size_t> row(heard.size() + 1);
    for (size_t j = 0; j <= heard.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= said.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= heard.size(); ++j) {
            // Saved before the overwrite, since the next column needs the old value as its
            // diagonal.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (said[i - 1] != heard[j - 1])});
            diagonal = above;
        }
    }
    return row[heard.size()];
}

struct Heard {
    std::string text;
    /// The main thread's processor time in its longest frame while it decoded, in seconds.
    double longestFrame = 0;
};

/// Plays a fixture into a session in real time, 20 ms a frame, as a microphone would, and waits for its end.
Heard Dictate(App& app, const std::string& fixture) {
    std::vector<float> sound = test::FixtureSamples(fixture, speech::kRecognitionRate);
    sound.insert(sound.begin(), speech::kRecognitionRate / 2, 0.f);
    sound.resize(sound.size() + speech::kRecognitionRate, 0.f);
    std::vector<int16_t> samples(sound.size());
    // Clamped first, because a sample beyond full scale would not fit into 16 bits.
    for (size_t i = 0; i < sound.size(); ++i) samples[i] = int16_t(std::clamp(sound[i], -1.f, 1.f) * 32767);
    std::unique_ptr<speech::IRecognition> session = speech::StartRecognition();
    struct Listener : Object {
        std::string text;
        bool stopped = false;
    } listener;
    session->OnPhrase.Add(&listener, [&](const std::string& phrase) { listener.text += phrase + " "; });
    session->OnSessionStopped.Add(&listener, [&] { listener.stopped = true; });
    Heard heard;
    constexpr size_t kFrame = speech::kRecognitionRate / 50;
    // Only the session's stopped event ends the loop, so frames go on after the sound has run out,
    // until the last phrases have been decoded.
    for (size_t at = 0; !listener.stopped; at += kFrame) {
        const auto start = Clock::now();
        const double busy = ThreadSeconds();
        // The steps are kFrame long, so exactly one of them falls into the span of that length
        // after the end, and Stop is called once. With 1000 samples and steps of 320, the step at
        // 960 pushes the last 40, the one at 1280 stops, and the one at 1600 does neither.
        if (at < samples.size()) {
            session->Push(std::span(samples).subspan(at, std::min(kFrame, samples.size() - at)));
        } else if (at < samples.size() + kFrame) {
            session->Stop();
        }
        app.Step();
        heard.longestFrame = std::max(heard.longestFrame, ThreadSeconds() - busy);
        // Counted from the frame's start, so the work done is part of the 20 ms; a frame that took
        // longer goes on at once.
        std::this_thread::sleep_until(start + std::chrono::milliseconds(20));
    }
    heard.text = listener.text;
    return heard;
}

}  // namespace

int main() {
    App app({.dataFolder = std::filesystem::temp_directory_path() / "atrium-bench-speech"});
    size_t errors = 0, words = 0;
    double longestFrame = 0;
    double synthesis = 0, spoken = 0;
    for (const std::string& name : test::SpeechFixtures("s")) {
        const std::string text = test::SpeechFixtureText(name);
        const Heard heard = Dictate(app, name);
        errors += EditDistance(Words(text), Words(heard.text));
        words += Words(text).size();
        longestFrame = std::max(longestFrame, heard.longestFrame);
        if (std::getenv("ATRIUM_BENCH_VERBOSE")) fmt::print(stderr, "{} => {}\n", text, heard.text);

        const auto start = Clock::now();
        std::unique_ptr<speech::ISynthesis> synthesised = speech::StartSynthesis("<speak>" + text + "</speak>");
        while (!synthesised->IsDone()) {
            app.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // Wall time, unlike the processor time taken for dictation, so it includes the short
        // sleeps between the polls.
        synthesis += std::chrono::duration<double>(Clock::now() - start).count();
        spoken += double(synthesised->Result().samples.size()) / speech::kSynthesisRate;
    }
    // Errors and words are summed over all sentences before the division, so a long sentence
    // weighs more than a short one. Inserted words count as errors too, which lets the rate exceed
    // 1.
    bench::Report("speech.word_error_rate", double(errors) / double(words), "");
    // Seconds of work per second of speech: below 1 is faster than real time.
    bench::Report("speech.synthesis_realtime", synthesis / spoken, "s/s");
    bench::Report("speech.main_thread_ms", longestFrame * 1000, "ms");
}
