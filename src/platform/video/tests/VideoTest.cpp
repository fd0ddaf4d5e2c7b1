#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/video/StandIn.h"
#include "platform/video/detail/FfmpegStream.h"
#include "platform/video/tests/Videos.h"

namespace atrium::video {
namespace {

using namespace test;

TEST_F(Videos, PlaysSeeksExactlyAndLoops) {
    Movie movie("https://site/clock.mp4");
    ASSERT_TRUE(RunUntil(movie, MovieEvent::Prepared));
    const VideoFormat& format = movie.Format();
    EXPECT_EQ(format.width, kWidth);
    EXPECT_EQ(format.height, kHeight);
    // The decoder's frames are whole blocks: the picture lies in the lower rows.
    EXPECT_EQ(format.frameHeight, 96);
    EXPECT_NEAR(format.duration, 4, 0.05);
    EXPECT_EQ(format.frameRate, 30);
    EXPECT_TRUE(format.hasAudio);
    EXPECT_EQ(ReadIndex(*movie.Picture()), 0);
    EXPECT_EQ(files->requests.at(0).headers.Get("Range"), "bytes=0-1048575");

    movie.Play();
    stage.Run(1s);
    for (int i = 0; i < 50; ++i) movie.Update(0.02f);
    EXPECT_NEAR(movie.Time(), 1.0, 0.03);
    EXPECT_EQ(ReadIndex(*movie.Picture()), movie.Frame());
    EXPECT_NEAR(double(movie.Frame()), 30, 1);

    // Exact, from any place, back or forth, and it plays on.
    // Between two frames, it shows the one that began before.
    for (auto [target, frame] : {std::pair{2.5, 75}, {0.1, 3}, {0.49, 14}, {3.9, 117}}) {
        movie.Seek(target);
        EXPECT_TRUE(movie.IsSeeking());
        ASSERT_TRUE(RunUntil(movie, MovieEvent::SeekCompleted));
        EXPECT_EQ(movie.Frame(), frame) << target;
        EXPECT_EQ(ReadIndex(*movie.Picture()), movie.Frame()) << target;
        EXPECT_TRUE(movie.IsPlaying());
    }

    movie.loop = true;
    ASSERT_TRUE(RunUntil(movie, MovieEvent::LoopPoint, 2s));
    EXPECT_LT(movie.Time(), 0.1);
    movie.loop = false;
    ASSERT_TRUE(RunUntil(movie, MovieEvent::Finished, 6s));
    EXPECT_FALSE(movie.IsPlaying());
    EXPECT_GE(movie.Frame(), 118);
}

TEST_F(Videos, SoundFollowsThePictureAtTheSamePitch) {
    Movie movie("https://site/clock.mp4");
    ASSERT_TRUE(RunUntil(movie, MovieEvent::Prepared));
    std::vector<float> sound(4800 * 2);
    movie.Sound()->ReadStream(sound);
    EXPECT_EQ(*std::ranges::max_element(sound), 0) << "silent while paused";

    movie.Play();
    movie.Update(0.1f);
    movie.Sound()->ReadStream(sound);
    EXPECT_GT(*std::ranges::max_element(sound), 0.3f);

    // Faster by a little, the tempo follows: more of the file goes by than is heard, at the same frequency.
    movie.SetRate(1.05f);
    std::vector<float> heard;
    for (int i = 0; i < 10; ++i) {
        movie.Update(0.1f);
        movie.Sound()->ReadStream(sound);
        heard.insert(heard.end(), sound.begin(), sound.end());
    }
    int crossings = 0;
    for (size_t i = 2; i < heard.size(); i += 2) crossings += (heard[i - 2] < 0) != (heard[i] < 0);
    double hertz = crossings / 2.0 / (double(heard.size() / 2) / 48000);
    EXPECT_NEAR(hertz, 48000 * 0.05 / (2 * 3.14159265), 20);

    // Out of the range that keeps the pitch, it is silent.
    movie.SetRate(2);
    movie.Update(0.1f);
    movie.Sound()->ReadStream(sound);
    EXPECT_EQ(*std::ranges::max_element(sound), 0);
}

TEST_F(Videos, BadAddressesAndFilesEndInAnError) {
    struct Case {
        std::string address;
        StreamError error;
    };
    for (const Case& c : std::vector<Case>{{"file:///etc/passwd", StreamError::Refused},
                                           {"javascript:alert(1)", StreamError::Refused},
                                           {"https://site/missing.mp4", StreamError::LoadFailed},
                                           {"https://site/broken.mp4", StreamError::DecodeFailed}}) {
        Movie movie(c.address);
        movie.Play();
        if (c.error != StreamError::Refused) ASSERT_TRUE(RunUntil(movie, MovieEvent::Error)) << c.address;
        EXPECT_EQ(movie.Error(), c.error) << c.address;
        EXPECT_FALSE(movie.IsPlaying());
        EXPECT_FALSE(movie.ErrorText().empty());
    }
}

TEST_F(Videos, AWorkerDecodesWhileTheFileArrivesInPieces) {
    std::unique_ptr<IVideoStream> stream = detail::OpenFfmpegStream("https://site/clock.mp4", false);
    // The worker runs in real time.
    auto wait = [] { std::this_thread::sleep_for(2ms); };
    ASSERT_TRUE(stage.RunUntil([&] {
        wait();
        stream->Advance(2);
        return stream->HasFrameAt(2) && stream->Format();
    }));
    DecodedFrame frame;
    ASSERT_TRUE(stream->TakeFrame(2, frame));
    EXPECT_EQ(frame.pixels.size(), size_t(160 * 96 * 4));
    stream->Seek(3);
    ASSERT_TRUE(stage.RunUntil([&] {
        wait();
        stream->Advance(3);
        return stream->TakeFrame(3, frame);
    }));
    EXPECT_EQ(frame.index, 90);
}

TEST_F(Videos, AWorkerThatHasFallenBehindThePlayerBeginsItsNextSpellAtOnce) {
    std::unique_ptr<IVideoStream> stream = detail::OpenFfmpegStream("https://site/clock.mp4", false);
    auto wait = [] { std::this_thread::sleep_for(2ms); };
    DecodedFrame frame;
    ASSERT_TRUE(stage.RunUntil([&] {
        wait();
        stream->Advance(0);
        return stream->TakeFrame(0, frame);
    }));
    // Its first spell ends with some ten frames in hand.
    ASSERT_TRUE(stage.RunUntil([&] {
        wait();
        stream->Advance(0);
        return stream->HasFrameAt(0.29);
    }));
    std::this_thread::sleep_for(20ms);
    // A frame of a second later the player stands beyond the spell in hand, most of which is still to be taken.
    EXPECT_TRUE(stage.RunUntil([&] {
        wait();
        stream->Advance(1.5);
        return stream->HasFrameAt(1.5);
    }));
    ASSERT_TRUE(stream->TakeFrame(1.5, frame));
    EXPECT_EQ(frame.index, 45);
}

/// A decoder that works only between the frames of its player, as a busy worker does: a spell of frames from where
/// the player last said that it stands.
class Between final : public IVideoDecoders {
public:
    static constexpr int kSpell = 10;

    struct Stream final : IVideoStream {
        explicit Stream(Between& decoders) : decoders(decoders) { decoders.stream = this; }
        ~Stream() override { decoders.stream = nullptr; }
        void Advance(double time) override { wanted = time; }
        const VideoFormat* Format() const override { return &format; }
        StreamError Error() const override { return StreamError::None; }
        std::string ErrorText() const override { return ""; }
        void Seek(double seconds) override { wanted = seconds; }
        bool TakeFrame(double time, DecodedFrame& frame) override {
            const auto later =
                std::ranges::find_if(frames, [&](int64_t i) { return double(i) / 30 > time + kSameTime; });
            if (later == frames.begin()) return false;
            frame.index = *(later - 1);
            frame.time = double(frame.index) / 30;
            frame.pixels.resize(size_t(kWidth) * 96 * 4);
            frames.erase(frames.begin(), later);
            return true;
        }
        bool HasFrameAt(double time) const override { return decodedUpTo > time; }
        bool IsAtEnd() const override { return false; }
        size_t ReadSound(std::span<float>) override { return 0; }

        /// What the worker does before the next frame.
        void Spell() {
            const auto first = int64_t(std::floor(wanted * 30 + 1e-6));
            frames.clear();
            for (int64_t index = first; index < first + kSpell; ++index) frames.push_back(index);
            decodedUpTo = double(first + kSpell - 1) / 30;
        }

        Between& decoders;
        VideoFormat format{.width = kWidth,
                           .height = kHeight,
                           .frameWidth = kWidth,
                           .frameHeight = 96,
                           .duration = 60,
                           .frameRate = 30,
                           .frameCount = 1800};
        double wanted = 0, decodedUpTo = -1;
        std::vector<int64_t> frames;
    };

    std::unique_ptr<IVideoStream> Open(std::string) override { return std::make_unique<Stream>(*this); }
    Stream* stream = nullptr;
};

TEST_F(Videos, TheClockKeepsToTheWallClockHoweverLongTheFramesAreThatTheDecoderWorksBetween) {
    auto decoders = std::make_shared<Between>();
    Provide<IVideoDecoders>(decoders);
    Movie movie("https://site/clock.mp4");
    decoders->stream->Spell();
    movie.Update(0.02f);
    ASSERT_TRUE(movie.IsPrepared());
    movie.Play();
    decoders->stream->Spell();
    // A software renderer's frames, of about a second: each longer than the decoder's spell. The first one, which
    // nothing foretold, waits for the decoder; from then on the clock gains what the wall clock does, and a frame no
    // shorter than the last shows the picture of its time.
    movie.Update(0.9f);
    float last = 0.9f;
    for (const float seconds : {0.9f, 1.0f, 0.7f, 0.8f, 1.0f, 1.0f, 0.9f}) {
        decoders->stream->Spell();
        const double before = movie.Time();
        movie.Update(seconds);
        EXPECT_NEAR(movie.Time() - before, seconds, 0.01) << "a frame of " << seconds << " s after one of " << last;
        if (seconds >= last) EXPECT_NEAR(double(movie.Frame()) / 30, movie.Time(), 1.0 / 30) << "a late picture";
        last = seconds;
    }
}

/// Everything that a test reads of a movie that it plays, seeks and lets finish, in lines.
std::vector<std::string> ReadPlaying(Videos& test, const std::string& address) {
    Movie movie(address);
    std::vector<std::string> lines;
    if (!test.RunUntil(movie, MovieEvent::Prepared)) {
        lines.push_back(fmt::format("failed with {}", ErrorCode(movie.Error())));
        return lines;
    }
    const VideoFormat& format = movie.Format();
    lines.push_back(fmt::format("{}x{} in {}x{}, {:.6f} s, {} a second, {} frames, sound: {}", format.width,
                                format.height, format.frameWidth, format.frameHeight, format.duration, format.frameRate,
                                format.frameCount, format.hasAudio));
    auto read = [&](std::string_view when) {
        lines.push_back(fmt::format("{}: {:.6f} s, frame {} shows {}", when, movie.Time(), movie.Frame(),
                                    ReadIndex(*movie.Picture())));
    };
    read("prepared");
    movie.Play();
    std::vector<float> sound(2400);
    for (int i = 0; i < 30; ++i) {
        movie.Update(0.025f);
        read("playing");
    }
    movie.Sound()->ReadStream(sound);
    lines.push_back(fmt::format("heard: {}", *std::ranges::max_element(sound) > 0.05f));
    for (double target : {1.5, 0.49, 1.0 + 1.0 / 60, 0.0}) {
        movie.Seek(target);
        test.RunUntil(movie, MovieEvent::SeekCompleted);
        read(fmt::format("sought {}", target));
    }
    movie.SeekToFrame(45);
    test.RunUntil(movie, MovieEvent::SeekCompleted);
    read("sought frame 45");
    test.RunUntil(movie, MovieEvent::Finished, 6s);
    read("finished");
    return lines;
}

TEST_F(Videos, TheStandInReadsWhatTheDecoderDecodes) {
    for (const char* address : {"https://site/clock.mp4", "https://site/silent.mp4", "https://site/missing.mp4",
                                "https://site/broken.mp4", "https://site/cut.mp4"}) {
        SCOPED_TRACE(address);
        files->requests.clear();
        Provide<IVideoDecoders>(MakeSystemDecoders());
        std::vector<std::string> decoded = ReadPlaying(*this, address);
        std::string firstAsked = files->requests.at(0).headers.Get("Range");

        files->requests.clear();
        Provide<IVideoDecoders>(std::make_shared<StandInDecoders>());
        EXPECT_EQ(ReadPlaying(*this, address), decoded);
        EXPECT_EQ(files->requests.at(0).headers.Get("Range"), firstAsked);
        // The stand-in reads the index only, which lies in the first piece.
        EXPECT_EQ(files->requests.size(), 1u);
    }
}

TEST_F(Videos, TheStandInPaintsAClearedPictureWholeAndOnlyTheChangedBarsOfAnother) {
    Provide<IVideoDecoders>(std::make_shared<StandInDecoders>());
    Movie movie("https://site/clock.mp4");
    ASSERT_TRUE(RunUntil(movie, MovieEvent::Prepared));
    // Above the code: the stand-in paints the whole frame only into a buffer that does not hold its grey already.
    const auto middle = [&] { return movie.Picture()->GetPixel(kWidth / 2, kHeight / 2); };
    const Color grey = middle();
    EXPECT_GT(grey.r, 0.2f);
    // The buffers come back holding earlier frames, of which only the bars that differ are painted again: each row
    // of the band is what a fresh paint of the frame's code gives.
    const auto bandIsWhole = [&] {
        std::vector<uint8_t> fresh(size_t(kWidth) * 4);
        PaintFrameCodeRow(movie.Frame(), fresh);
        const ByteView pixels = movie.Picture()->Pixels();
        const auto row = ptrdiff_t(movie.Picture()->Width()) * 4;
        for (int y = 0; y < FrameCodeRows(kHeight); ++y) {
            if (!std::equal(fresh.begin(), fresh.end(), pixels.begin() + y * row)) return false;
        }
        return true;
    };
    for (int round = 0; round < 2; ++round) {
        movie.Play();
        for (int i = 0; i < 20; ++i) {
            movie.Update(0.025f);
            EXPECT_TRUE(bandIsWhole()) << "frame " << movie.Frame();
        }
        EXPECT_GT(movie.Frame(), 10);
        EXPECT_EQ(ReadIndex(*movie.Picture()), movie.Frame());
        EXPECT_EQ(middle(), grey);
        // Clears the picture, which comes back to the stream a frame later.
        movie.Stop();
    }
}

}  // namespace
}  // namespace atrium::video
