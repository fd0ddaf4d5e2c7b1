#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/Event.h"

namespace atrium::speech {

/// The sound that recognition takes: mono, 16-bit.
inline constexpr int kRecognitionRate = 16000;

struct RecognitionOptions {
    /// "en-US"; a language without a model falls back to the installed one's, with a line in the log.
    std::string language = "en-US";
    /// Silence that ends a phrase.
    double endSilenceSeconds = 0.8;
};

/// Why a session ended without its phrases.
enum class CancelReason {
    /// The recogniser failed: `Cancellation::details` says how.
    Error = 1,
    /// The sound ran out.
    EndOfStream = 2,
    /// Its owner asked for it.
    Requested = 3,
};
/// "Error", "EndOfStream" or "Requested".
const char* ToString(CancelReason reason);

struct Cancellation {
    CancelReason reason = CancelReason::Error;
    std::string details;
    /// "Reason=Error Details=...", for a log or a message.
    std::string ToString() const;
};

/// One session of recognition: sound goes in, words come out. Its calls are for the main thread and never wait; its
/// events come on the main thread, in a later frame, in the order they happened.
class IRecognition {
public:
    virtual ~IRecognition() = default;

    /// More of the sound, at `kRecognitionRate`.
    virtual void Push(std::span<const int16_t> samples) = 0;
    /// What was heard so far still becomes a phrase; then `OnSessionStopped`.
    virtual void Stop() = 0;
    /// Ends at once, without a phrase: `OnCanceled`, as `CancelReason::Requested` with `details`, then
    /// `OnSessionStopped`.
    virtual void Cancel(std::string details) = 0;
    virtual bool IsRunning() const = 0;
    /// The language that it really recognises.
    virtual const std::string& Language() const = 0;

    Event<> OnSessionStarted;
    /// What is being said, so far; it may change until the phrase ends.
    Event<const std::string&> OnHypothesis;
    /// A finished phrase, never empty.
    Event<const std::string&> OnPhrase;
    /// Someone spoke, and nothing was recognised.
    Event<> OnNoMatch;
    Event<const Cancellation&> OnCanceled;
    Event<> OnSessionStopped;
};

/// The port through which sessions start: `Provide<IRecognizers>(...)`.
class IRecognizers {
public:
    virtual ~IRecognizers() = default;
    virtual std::unique_ptr<IRecognition> Start(RecognitionOptions options) = 0;
};

/// The system's recogniser, on the installed US English model; it decodes on a worker, or, in an app with inline
/// jobs, once a frame.
std::shared_ptr<IRecognizers> MakeSystemRecognizers();
/// Through the current app's port; the system's when it has none.
std::unique_ptr<IRecognition> StartRecognition(RecognitionOptions options = {});

/// For tests: each session hears the next of `phrases` once that much sound has come, then the session goes on.
class ScriptedRecognizers final : public IRecognizers {
public:
    struct Line {
        std::string text;
        /// Of sound pushed before it is heard.
        double afterSeconds = 1;
        /// Instead of being heard, the session is cancelled for this reason, with `text` as its details.
        std::optional<CancelReason> cancel;
    };
    std::vector<Line> phrases;

    std::unique_ptr<IRecognition> Start(RecognitionOptions options) override;
};

}  // namespace atrium::speech
