#include "platform/speech/Recognition.h"

#include <pocketsphinx.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/base/App.h"
#include "platform/base/Log.h"
#include "platform/base/Slot.h"

namespace atrium::speech {

namespace {

constexpr const char* kModel = "/usr/share/pocketsphinx/model/en-us";
constexpr const char* kModelLanguage = "en-US";
/// A tenth of a second at a time.
constexpr size_t kChunk = kRecognitionRate / 10;
/// What a phrase keeps of the quiet before it, for the pass over the whole phrase.
constexpr size_t kLeadIn = kRecognitionRate / 2;

/// The events of a session, gathered wherever they happen and told on the main thread.
class Session : public IRecognition, public Object {
public:
    explicit Session(std::string language) : _language(std::move(language)) {
        App::Current().On(Phase::Network).Add(this, &Session::_tell);
        _add(Kind::Started);
    }

    const std::string& Language() const override { return _language; }
    bool IsRunning() const override {
        std::lock_guard lock(_mutex);
        return !_hasStopped;
    }
    void Cancel(std::string details) override { _cancel({CancelReason::Requested, std::move(details)}); }

protected:
    enum class Kind { Started, Hypothesis, Phrase, NoMatch, Canceled, Stopped };

    void _add(Kind kind, std::string text = {}) {
        std::lock_guard lock(_mutex);
        _events.push_back({kind, std::move(text)});
    }
    /// Once: the session ends without its phrases.
    void _cancel(Cancellation cancellation) {
        {
            std::lock_guard lock(_mutex);
            if (_hasStopped) return;
            _isCanceled = true;
            _events.push_back({Kind::Canceled, {}, std::move(cancellation)});
        }
        _finish();
    }
    /// Once: the session is over.
    void _finish() {
        {
            std::lock_guard lock(_mutex);
            if (_hasStopped) return;
            _hasStopped = true;
        }
        _add(Kind::Stopped);
    }
    /// Once a frame on the main thread, before the events are told.
    virtual void _onFrame() {}

    mutable std::mutex _mutex;
    bool _isCanceled = false;
    bool _hasStopped = false;

private:
    void _tell() {
        _onFrame();
        std::deque<Told> events;
        {
            std::lock_guard lock(_mutex);
            events.swap(_events);
        }
        for (auto& [kind, text, cancellation] : events) {
            switch (kind) {
                case Kind::Started: OnSessionStarted(); break;
                case Kind::Hypothesis: OnHypothesis(text); break;
                case Kind::Phrase: OnPhrase(text); break;
                case Kind::NoMatch: OnNoMatch(); break;
                case Kind::Canceled: OnCanceled(cancellation); break;
                case Kind::Stopped: OnSessionStopped(); break;
            }
        }
    }

    struct Told {
        Kind kind;
        std::string text;
        Cancellation cancellation;
    };
    std::string _language;
    std::deque<Told> _events;
};

/// A decoder of the model. Each session loads its own, on its worker: one that has heard another session adapts
/// its levels to that, and then hears the same words otherwise. Sixteen Gaussians of each mixture rather than four
/// cost little and hear voices that lie far from the model's average much better. Such a voice also scores each
/// sound worse than the model's own speakers do: a word costs more than usual, so that a long word isn't heard as
/// several short ones, and the beams are wider, so that the right words, and their last sounds, aren't pruned early.
/// The flat pass takes the words that may follow a word from those the first pass ended within 15 frames of it, not
/// 25. The mel filters are twice as wide as usual: a steady voice shows its harmonics as separate peaks, which
/// narrow filters at the low end see one by one and wide ones smooth into the shape of the sound. With the smoother
/// spectrum the sounds score better, and the language weighs a little more than usual, 7.2 rather than 6.5.
ps_decoder_t* LoadDecoder(double endSilenceSeconds) {
    std::string hmm = std::string(kModel) + "/en-us";
    std::string lm = std::string(kModel) + "/en-us.lm.bin";
    std::string dict = std::string(kModel) + "/cmudict-en-us.dict";
    std::string after = std::to_string(std::max(1, int(endSilenceSeconds * 100)));
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), 1, "-hmm", hmm.c_str(), "-lm", lm.c_str(), "-dict", dict.c_str(),
                                   "-logfn", "/dev/null", "-vad_postspeech", after.c_str(), "-dither", "no", "-seed",
                                   "1", "-topn", "16", "-wip", "3e-5", "-beam", "1e-60", "-lpbeam", "1e-50",
                                   "-fwdflatsfwin", "15", "-doublebw", "yes", "-lw", "7.2", nullptr);
    if (!config) return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    cmd_ln_free_r(config);
    return decoder;
}

class SphinxSession final : public Session {
public:
    SphinxSession(RecognitionOptions options, std::string language)
        : Session(std::move(language)), _options(std::move(options)), _inline(App::Current().Options().inlineJobs) {
        if (!_inline) _worker = std::thread([this] { _run(); });
    }
    ~SphinxSession() override {
        {
            std::lock_guard lock(_mutex);
            _isCanceled = true;
            _isStopping = true;
        }
        _wake.notify_all();
        if (_worker.joinable()) _worker.join();
        if (_decoder) ps_free(_decoder);
    }

    void Push(std::span<const int16_t> samples) override {
        {
            std::lock_guard lock(_mutex);
            if (_hasStopped || _isStopping) return;
            _sound.insert(_sound.end(), samples.begin(), samples.end());
        }
        _wake.notify_all();
    }
    void Stop() override {
        {
            std::lock_guard lock(_mutex);
            _isStopping = true;
        }
        _wake.notify_all();
    }

private:
    void _onFrame() override {
        if (_inline) _work();
    }

    void _run() {
        while (true) {
            {
                std::unique_lock lock(_mutex);
                _wake.wait(lock, [this] { return _isStopping || _sound.size() >= kChunk; });
                if (_isCanceled || _hasStopped) return;
            }
            _work();
            std::lock_guard lock(_mutex);
            if (_hasStopped) return;
        }
    }

    /// Decodes what has come; at a stop, the rest and the end.
    void _work() {
        if (!_decoder && !_open()) return;
        while (true) {
            std::vector<int16_t> chunk;
            bool isStopping;
            {
                std::lock_guard lock(_mutex);
                if (_isCanceled || _hasStopped) return;
                isStopping = _isStopping;
                size_t count = std::min(_sound.size(), kChunk);
                if (count < kChunk && !isStopping) return;
                chunk.assign(_sound.begin(), _sound.begin() + ptrdiff_t(count));
                _sound.erase(_sound.begin(), _sound.begin() + ptrdiff_t(count));
            }
            if (chunk.empty()) {
                _endPhrase();
                _finish();
                return;
            }
            ps_process_raw(_decoder, chunk.data(), chunk.size(), 0, 0);
            _phrase.insert(_phrase.end(), chunk.begin(), chunk.end());
            bool inSpeech = ps_get_in_speech(_decoder) != 0;
            if (!inSpeech && !_heardSpeech && _phrase.size() > kLeadIn) {
                _phrase.erase(_phrase.begin(), _phrase.end() - ptrdiff_t(kLeadIn));
            }
            if (inSpeech) {
                _heardSpeech = true;
                int32 score = 0;
                const char* words = ps_get_hyp(_decoder, &score);
                if (words && *words && words != _lastHypothesis) {
                    _lastHypothesis = words;
                    _add(Kind::Hypothesis, words);
                }
            } else if (_heardSpeech) {
                _endPhrase();
            }
        }
    }

    bool _open() {
        _decoder = LoadDecoder(_options.endSilenceSeconds);
        if (!_decoder) {
            _cancel({CancelReason::Error, "The speech model could not be loaded"});
            return false;
        }
        ps_start_utt(_decoder);
        return true;
    }

    /// The phrase's words come from a second pass over all of it: its levels are then known from the start, where
    /// the live pass only learns them as it goes, which costs it the first words of a voice unlike the model's.
    void _endPhrase() {
        ps_end_utt(_decoder);
        if (_heardSpeech) {
            ps_start_utt(_decoder);
            ps_process_raw(_decoder, _phrase.data(), _phrase.size(), 0, 1);
            ps_end_utt(_decoder);
        }
        _phrase.clear();
        int32 score = 0;
        const char* words = ps_get_hyp(_decoder, &score);
        if (words && *words) {
            _add(Kind::Phrase, words);
        } else if (_heardSpeech) {
            _add(Kind::NoMatch);
        }
        _heardSpeech = false;
        _lastHypothesis.clear();
        ps_start_utt(_decoder);
    }

    RecognitionOptions _options;
    const bool _inline;
    std::condition_variable _wake;
    std::vector<int16_t> _sound;
    bool _isStopping = false;
    std::thread _worker;
    // The decoding's own.
    ps_decoder_t* _decoder = nullptr;
    bool _heardSpeech = false;
    std::string _lastHypothesis;
    /// The sound since the phrase began, with a little of the quiet before it.
    std::vector<int16_t> _phrase;
};

class SystemRecognizers final : public IRecognizers {
public:
    std::unique_ptr<IRecognition> Start(RecognitionOptions options) override {
        std::string language = options.language;
        if (!language.starts_with("en")) {
            if (!_hasToldFallback) {
                Log::Info("Speech is recognised only in {}: {} falls back to it", kModelLanguage, language);
            }
            _hasToldFallback = true;
            language = kModelLanguage;
        } else {
            language = kModelLanguage;
        }
        return std::make_unique<SphinxSession>(std::move(options), std::move(language));
    }

private:
    bool _hasToldFallback = false;
};

class ScriptedSession final : public Session {
public:
    ScriptedSession(std::vector<ScriptedRecognizers::Line> lines, std::string language)
        : Session(std::move(language)), _lines(std::move(lines)) {}

    void Push(std::span<const int16_t> samples) override {
        std::lock_guard lock(_mutex);
        if (_hasStopped) return;
        _heard += double(samples.size()) / kRecognitionRate;
    }
    void Stop() override { _isStopping = true; }

private:
    void _onFrame() override {
        double heard;
        {
            std::lock_guard lock(_mutex);
            heard = _heard;
        }
        while (_next < _lines.size() && heard >= _lines[_next].afterSeconds) {
            const ScriptedRecognizers::Line& line = _lines[_next++];
            const std::string& text = line.text;
            if (line.cancel) {
                _cancel({*line.cancel, text});
                return;
            }
            _add(Kind::Hypothesis, text);
            if (text.empty()) {
                _add(Kind::NoMatch);
            } else {
                _add(Kind::Phrase, text);
            }
        }
        if (_isStopping) _finish();
    }

    std::vector<ScriptedRecognizers::Line> _lines;
    size_t _next = 0;
    double _heard = 0;
    bool _isStopping = false;
};

}  // namespace

const char* ToString(CancelReason reason) {
    switch (reason) {
        case CancelReason::Error: return "Error";
        case CancelReason::EndOfStream: return "EndOfStream";
        case CancelReason::Requested: return "Requested";
    }
    return "Error";
}

std::string Cancellation::ToString() const {
    std::string text = std::string("Reason=") + speech::ToString(reason);
    if (!details.empty()) text += " Details=" + details;
    return text;
}

std::shared_ptr<IRecognizers> MakeSystemRecognizers() {
    return std::make_shared<SystemRecognizers>();
}

std::unique_ptr<IRecognition> StartRecognition(RecognitionOptions options) {
    if (IRecognizers* recognizers = FindPort<IRecognizers>()) return recognizers->Start(std::move(options));
    Provide<IRecognizers>(MakeSystemRecognizers());
    return Port<IRecognizers>().Start(std::move(options));
}

std::unique_ptr<IRecognition> ScriptedRecognizers::Start(RecognitionOptions options) {
    return std::make_unique<ScriptedSession>(phrases, options.language);
}

}  // namespace atrium::speech
