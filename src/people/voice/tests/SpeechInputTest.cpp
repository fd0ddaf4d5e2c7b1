/*
 * Tests dictation and typing onto text pages, dictation onto notes, and the audio streams that
 * feed recognition. A stage builds the voice objects over a scripted microphone and recogniser; a
 * test then starts a session through a manager, lets stage time pass until a condition holds, and
 * compares what the target was told, the page text, the log and the muted state. Targets record
 * their callbacks in order, so a comparison checks the sequence as well as the content. Two
 * further recognisers stand in for sessions that never end and for sessions that end late. The
 * edit commands and the sample conversion are tested directly, without a session.
 */
#include <gtest/gtest.h>

#include "people/voice/dictation/Dictation.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "platform/base/App.h"
#include "platform/base/Slot.h"
#include "platform/voip/MicrophoneCapture.h"
#include "platform/xr/Input.h"
#include "tests/stage/Speech.h"
#include "tests/stage/Stage.h"

namespace atrium::voice {
namespace {

using scene::Node;
using namespace std::chrono_literals;

/// A target that writes down what it is told.
class NoteTarget : public TextInputTarget, public IKeyboardInputTarget, public ISpeechInputTarget {
public:
    // `told` takes typing, recording and errors in one list, so their order can be compared;
    // `shown` takes the page texts as the page reports them.
    std::vector<std::string> told, shown;
    void StartTyping() override {}
    void StopTyping() override {}
    void OnTypingStarted() override { told.push_back("typing"); }
    void OnTypingStopped() override { told.push_back("typed"); }
    void StartRecording() override {}
    void StopRecording() override {}
    void OnRecordingStarted() override { told.push_back("recording"); }
    void OnRecordingStopped() override { told.push_back("stopped"); }
    void OnError(const std::string& message) override { told.push_back("error: " + message); }
    // The note is its own text target, so speech and typing both land on its page.
    TextInputTarget& ToTextTarget() override { return *this; }
    void TextPageChanged(const std::string& text) override { shown.push_back(text); }

private:
    void OnCreate() override {
        // The page starts without a block; a test that needs a line to type onto adds one.
        textPage = std::make_shared<TextPage>();
        textPage->PageChangedCallback.Add(this, &NoteTarget::TextPageChanged);
    }
};

/// The voice object as the app has it: a session with a recording capture, the handler, the recogniser, the
/// router; the recogniser hears `script`.
struct SpeechStage : test::Stage {
    // The services are provided before the nodes are made, so that components looking for them at
    // creation can find the test ones. The session is set as the handler's comms before the
    // handler is added.
    explicit SpeechStage(std::vector<speech::ScriptedRecognizers::Line> lines = {}) {
        Provide<audio::IMicrophone>(microphone);
        microphone->talking = true;
        script->phrases = std::move(lines);
        Provide<speech::IRecognizers>(script);
        Node& voice = Node::Create("Voice");
        Node& comms = voice.AddChild("Comms");
        session = comms.Add<voip::VoiceSession>();
        capture = comms.Add<voip::MicrophoneCapture>();
        capture->StartCapture();
        DissonanceHandler::DissonanceComms() = session;
        voice.Add<DissonanceHandler>();
        // A start needs a usable key; the tests of refused starts clear or replace it afterwards.
        recognizer = voice.Add<SpeechRecognition>([](SpeechRecognition& r) { r.SpeechServiceAPIKey = "0123"; });
        router = voice.Add<InputManager>();
        note = Node::Create("Note").Add<NoteTarget>();
        other = Node::Create("Other").Add<NoteTarget>();
        Step(3);
    }
    bool IsMuted() const { return session->isMuted; }
    // A written block ends in a line break and a preview does not, which is how the tests tell a
    // finished line from a hypothesis.
    std::string Page(NoteTarget& target) const { return target.textPage->GetPageAsString(); }

    // Initialised here, so both services exist before the constructor's body provides them.
    std::shared_ptr<test::TalkingMicrophone> microphone = std::make_shared<test::TalkingMicrophone>();
    std::shared_ptr<speech::ScriptedRecognizers> script = std::make_shared<speech::ScriptedRecognizers>();
    Ref<voip::VoiceSession> session;
    Ref<voip::MicrophoneCapture> capture;
    Ref<SpeechRecognition> recognizer;
    Ref<InputManager> router;
    Ref<NoteTarget> note, other;
};

TEST(TextPage, EditsUndoAndRedoAsCommands) {
    TextPage page;
    std::vector<std::string> reports;
    Object owner;
    page.PageChangedCallback.Add(&owner, [&](const std::string& text) { reports.push_back(text); });
    auto block = std::make_shared<TextObject>("ab");

    // Typing onto a page without blocks changes nothing; onto its last block, one undoable character.
    page.AddTextBlock(block);
    // The command holds the page and the block; the page does and undoes it, and the text itself
    // lives in the shared block.
    page.DoCommand(std::make_shared<WriteSingleCharacterCommand>(page, block, u'c'));
    EXPECT_EQ(page.GetPageAsString(), "abc\n");
    page.Undo();
    EXPECT_EQ(page.GetPageAsString(), "ab\n");
    page.Redo();
    EXPECT_EQ(page.GetPageAsString(), "abc\n");

    // Deleting to the end removes the block by a command pushed below the last character's deletion.
    for (int i = 0; i < 3; ++i) page.DoCommand(std::make_shared<DeleteSingleCharacterCommand>(page, block));
    // "abc" shrinks to "ab", "a" and nothing. A block left on the page with no text would still
    // give a line break, so the empty string shows that the block is gone.
    EXPECT_EQ(page.GetPageAsString(), "");
    reports.clear();
    // This undoes the deletion of the last character, which lies on top of the block's removal.
    // The block has its "a" again but is not yet on the page, so the page reports an empty text.
    page.Undo();
    EXPECT_EQ(block->Text, "a");
    EXPECT_EQ(reports, std::vector<std::string>{""});
    // The second undo puts the block back, and its "a" shows.
    page.Undo();
    EXPECT_EQ(page.GetPageAsString(), "a\n");

    // Undoing a typed only character deletes the block anew, and the redo stack holds only that character.
    auto single = std::make_shared<TextObject>("");
    TextPage other;
    other.AddTextBlock(single);
    other.DoCommand(std::make_shared<WriteSingleCharacterCommand>(other, single, u'x'));
    other.Undo();
    EXPECT_EQ(other.GetPageAsString(), "");
    // Undoing "x" moves it to the redo stack, and the block's deletion goes onto the undo stack as
    // a command of its own, without emptying the redo stack. Hence one on each.
    EXPECT_EQ(other.RedoCount(), 1u);
    EXPECT_EQ(other.UndoCount(), 1u);

    // Clearing is no command: undoing a write removes nothing, undoing a delete brings its block back.
    TextPage cleared;
    auto kept = std::make_shared<TextObject>("kept"), gone = std::make_shared<TextObject>("gone");
    cleared.DoCommand(std::make_shared<WriteCommand>(cleared, kept));
    cleared.DoCommand(std::make_shared<WriteCommand>(cleared, gone));
    cleared.DoCommand(std::make_shared<DeleteCommand>(cleared, gone));
    // The preview follows the written lines.
    cleared.AddTextPreview(std::make_shared<TextObject>("maybe"));
    EXPECT_EQ(cleared.GetPageAsString(), "kept\nmaybe");
    cleared.ClearPage();
    // The stack still holds write "kept", write "gone" and delete "gone". The first undo takes
    // back the deletion, so "gone" returns alone to the cleared page; the next undoes its write.
    cleared.Undo();
    EXPECT_EQ(cleared.GetPageAsString(), "gone\n");
    cleared.Undo();
    EXPECT_EQ(cleared.GetPageAsString(), "");

    // Multi-byte characters are one character each.
    auto word = std::make_shared<TextObject>("né");
    TextPage accents;
    accents.AddTextBlock(word);
    // In UTF-8 the "é" is two bytes. Both have to go together, or half a character would stay
    // behind, and the undo has to bring both back.
    accents.DoCommand(std::make_shared<DeleteSingleCharacterCommand>(accents, word));
    EXPECT_EQ(word->Text, "n");
    accents.Undo();
    EXPECT_EQ(word->Text, "né");
}

TEST(SpeechInput, DictationMutesShowsTheHypothesisWritesLinesAndGivesTheVoiceBack) {
    SpeechStage stage({{"take a note", 1}, {"and another", 1.5}});
    stage.router->StartSpeechText(stage.note.Get());
    // No time has passed since the start, so the capture stops and the mute is set within the call
    // itself.
    EXPECT_FALSE(stage.capture->IsRecording());
    EXPECT_TRUE(stage.IsMuted());
    stage.Run(0.1s);
    // While the session is open, unmuting is refused.
    DissonanceHandler::ToggleMute(false);
    EXPECT_TRUE(stage.IsMuted());
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Page(*stage.note) == "take a note\nand another\n"; }, 5s))
        << stage.Page(*stage.note) << fmt::format("{}", fmt::join(stage.note->told, ", "));
    // Recognised lines go to the page and not to the target's callbacks; a single entry also shows
    // that the session is still open.
    EXPECT_EQ(stage.note->told, std::vector<std::string>{"recording"});
    // The hypothesis showed before the line replaced it.
    EXPECT_NE(std::ranges::find(stage.note->shown, "take a note"), stage.note->shown.end());
    // One recognised phrase is one command, so an undo takes back a whole line and not a
    // character.
    stage.note->Undo();
    EXPECT_EQ(stage.Page(*stage.note), "take a note\n");
    stage.note->Redo();
    EXPECT_EQ(stage.Page(*stage.note), "take a note\nand another\n");

    stage.router->StopSpeechText(stage.note.Get());
    // The capture is back within the stop call, but the mute is only checked once the target has
    // been told "stopped", which needs the recogniser to end first.
    EXPECT_TRUE(stage.capture->IsRecording());
    ASSERT_TRUE(stage.RunUntil([&] { return stage.note->told.size() == 2; }, 5s));
    EXPECT_EQ(stage.note->told.back(), "stopped");
    EXPECT_FALSE(stage.IsMuted());
    EXPECT_TRUE(stage.recognizer->IsReady());
}

TEST(SpeechInput, TenSecondsWithoutWordsEndTheSession) {
    SpeechStage stage({{"hello", 0.5}});
    stage.router->StartSpeechText(stage.note.Get());
    ASSERT_TRUE(stage.RunUntil([&] { return stage.Page(*stage.note) == "hello\n"; }, 5s));
    // Taken when the phrase reaches the page, as the silence is measured from the last words and
    // not from the start of the session.
    const double heard = Time::Now();
    // Waits for the beginning of the stop, so that the time the recogniser takes to wind down does
    // not count in the ten seconds.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.router->SpeechHandler()->IsStopping(); }, 15s));
    EXPECT_NEAR(Time::Now() - heard, 10, 0.6);
    EXPECT_TRUE(stage.log.Has("No Recognition for 10, timeout"));
    ASSERT_TRUE(stage.RunUntil([&] { return !stage.IsMuted(); }, 5s));
}

TEST(SpeechInput, AnErrorEndsTheSessionWithTheVoiceBack) {
    // An empty line is speech that matched nothing.
    SpeechStage stage({{"", 0.5}});
    stage.router->StartSpeechText(stage.note.Get());
    ASSERT_TRUE(stage.RunUntil([&] { return stage.note->told.size() >= 3; }, 5s));
    // The error comes before "stopped", so a target can show the message while its session is
    // still open.
    EXPECT_EQ(stage.note->told,
              (std::vector<std::string>{"recording", "error: Speech could not be recognized", "stopped"}));
    // By the time the target hears "stopped", the capture records again and the user is unmuted.
    EXPECT_TRUE(stage.capture->IsRecording());
    EXPECT_FALSE(stage.IsMuted());
}

TEST(SpeechInput, ACancellationIsLoggedWithItsOwnReasonAndEndsTheSession) {
    const struct {
        speech::CancelReason reason;
        const char *logged, *told;
        bool hasDetails;
    } cases[] = {
        {speech::CancelReason::EndOfStream, "CANCELED: Reason=EndOfStream", "Reason=EndOfStream Details=no more",
         false},
        {speech::CancelReason::Error, "CANCELED: Reason=Error", "Reason=Error Details=no more", true},
    };
    // The target is told the details in both cases, but the log has them, and the hint about the
    // subscription, only for a real error. A new stage for each case keeps one case's log out of
    // the other.
    for (const auto& c : cases) {
        SpeechStage stage({{"no more", 0.5, c.reason}});
        stage.router->StartSpeechText(stage.note.Get());
        ASSERT_TRUE(stage.RunUntil([&] { return stage.note->told.size() >= 3; }, 5s)) << c.logged;
        EXPECT_EQ(stage.note->told,
                  (std::vector<std::string>{"recording", std::string("error: Cancelled: ") + c.told, "stopped"}));
        EXPECT_TRUE(stage.log.Has(c.logged)) << c.logged;
        EXPECT_EQ(stage.log.Has("CANCELED: ErrorDetails=no more"), c.hasDetails) << c.logged;
        EXPECT_EQ(stage.log.Has("Did you update the subscription info?"), c.hasDetails) << c.logged;
        EXPECT_FALSE(stage.IsMuted());
    }
}

TEST(SpeechInput, TheMutedStateIsReadAtEachStartButAHandOverKeepsTheFirsts) {
    {
        // While a session records, another target is refused and told so.
        SpeechStage stage;
        stage.router->StartSpeechText(stage.note.Get());
        stage.Run(1s);
        stage.router->StartSpeechText(stage.other.Get());
        // The refused target hears "stopped" without ever having heard "recording", so it can drop
        // any waiting state.
        EXPECT_EQ(stage.other->told, std::vector<std::string>{"stopped"});
        EXPECT_TRUE(stage.log.Has("Cannot start new session, waiting for old session stop."));
    }
    {
        // A session that never got a recogniser is handed over: the second starts once the first has stopped, and
        // leaves the user as they were before the first.
        SpeechStage stage;
        // Without a key the session opens but no recogniser starts, which is the state in which
        // another target may take over.
        stage.recognizer->SpeechServiceAPIKey.clear();
        stage.router->StartSpeechText(stage.note.Get());
        stage.Run(1s);
        stage.router->StartSpeechText(stage.other.Get());
        // The hand-over is not immediate: the second target becomes current only after the first
        // session has stopped.
        ASSERT_TRUE(stage.RunUntil([&] { return stage.router->SpeechHandler()->Current() == stage.other.Get(); }, 5s));
        stage.router->StopSpeechText(stage.other.Get());
        ASSERT_TRUE(stage.RunUntil([&] { return stage.other->told == std::vector<std::string>{"stopped"}; }, 5s));
        // Had the second start read the muted state afresh, it would have found the mute set by
        // the first session and left the user muted.
        EXPECT_FALSE(stage.IsMuted());
    }
    {
        // Muted with the capture stopped: the user stays muted after the session.
        SpeechStage stage;
        // Set before the start, since this is the state the session has to restore.
        stage.session->isMuted = true;
        stage.capture->StopCapture();
        stage.router->StartSpeechText(stage.note.Get());
        stage.Run(1s);
        stage.router->StopSpeechText(stage.note.Get());
        ASSERT_TRUE(stage.RunUntil([&] { return stage.note->told.size() == 2; }, 5s));
        // The extra half second lets an unmute that comes after "stopped" show up.
        stage.Run(0.5s);
        EXPECT_TRUE(stage.IsMuted());
    }
}

TEST(SpeechInput, RefusedStartsAndTargetsOfTheWrongKind) {
    SpeechStage stage;
    // The placeholder text counts as no key, just as an empty one does.
    stage.recognizer->SpeechServiceAPIKey = "YourSubscriptionKey";
    int starting = 0;
    Object owner;
    stage.recognizer->OnRecordStarting.Add(&owner, [&] { ++starting; });
    stage.router->StartSpeechText(stage.note.Get());
    stage.Run(1s);
    // The starting event comes even though the start is then refused, and the recogniser is ready
    // again afterwards.
    EXPECT_EQ(starting, 1);
    EXPECT_TRUE(stage.recognizer->IsReady());
    EXPECT_TRUE(stage.log.Has("ERROR: Missing service credentials"));
    // A stop still ends the session, and the target may start again.
    stage.router->StopSpeechText(stage.note.Get());
    // The target never heard "recording", as no recogniser ran; "stopped" alone closes the
    // session.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.note->told == std::vector<std::string>{"stopped"}; }, 5s));

    Node& plain = Node::Create("Plain");
    auto& notATarget = plain.Add<scene::Component>();
    (void)notATarget;
    stage.router->StartSpeechText(nullptr);
    EXPECT_TRUE(stage.log.Has("!!!_Given Target is no SpeechInputTarget"));
}

/// Sessions that never end by themselves.
class StuckRecognizers final : public speech::IRecognizers {
public:
    // `Stop` does nothing and `IsRunning` stays true, so whoever waits for the end has to give up
    // by itself.
    class Stuck final : public speech::IRecognition {
    public:
        void Push(std::span<const int16_t>) override {}
        void Stop() override {}
        void Cancel(std::string) override {}
        bool IsRunning() const override { return true; }
        const std::string& Language() const override { return _language; }

    private:
        std::string _language = "en-US";
    };
    std::unique_ptr<speech::IRecognition> Start(speech::RecognitionOptions) override {
        return std::make_unique<Stuck>();
    }
};

TEST(SpeechInput, AStopThatFailsStillEndsTheSession) {
    SpeechStage stage;
    // Replaces the scripted recognisers after the stage is built; the recogniser must therefore
    // fetch the service when a session starts.
    Provide<speech::IRecognizers>(std::make_shared<StuckRecognizers>());
    stage.router->StartSpeechText(stage.note.Get());
    stage.Run(1s);
    stage.router->StopSpeechText(stage.note.Get());
    // The recogniser has to be ready for another session although the old one still claims to run.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.recognizer->IsReady(); }, 20s));
    EXPECT_TRUE(stage.log.Has("Stopping the recognition failed"));
    // The unmute may follow the recogniser's readiness a little later.
    stage.Run(0.5s);
    EXPECT_FALSE(stage.IsMuted());
}

TEST(KeyboardInput, EveryKeyOfAFrameWritesInItsOrderAndTheKeysDoNotWalkMeanwhile) {
    SpeechStage stage;
    stage.note->textPage->AddTextBlock(std::make_shared<TextObject>("ab"));
    auto& input = xr::Input::Current();
    EXPECT_FALSE(input.isTyping);
    stage.router->StartTyping(stage.note.Get());
    // Set within the call, without a step; it is what keeps the keys from walking.
    EXPECT_TRUE(input.isTyping);
    input.FeedKey(xr::Key::C, true);
    // One key is down but three characters arrive in the same frame. All three must be written, so
    // the text is what counts and not the number of keys pressed.
    input.FeedText("cdé");
    stage.Step(2);
    input.FeedKey(xr::Key::C, false);
    EXPECT_EQ(stage.Page(*stage.note), "abcdé\n");
    input.FeedKey(xr::Key::Backspace, true);
    input.FeedKey(xr::Key::E, true);
    // The characters work in their order: "abcdé" loses "é", then "d", and "e" follows "abc",
    // giving "abce". Handling the letter before the two backspaces would give another page.
    input.FeedText("\b\be");
    stage.Step(2);
    input.FeedKey(xr::Key::Backspace, false);
    input.FeedKey(xr::Key::E, false);
    EXPECT_EQ(stage.Page(*stage.note), "abce\n");
    // Delete, which types nothing, takes one.
    input.FeedKey(xr::Key::Delete, true);
    stage.Step(2);
    input.FeedKey(xr::Key::Delete, false);
    EXPECT_EQ(stage.Page(*stage.note), "abc\n");
    // Another target takes the keys over; Escape gives them back.
    stage.router->StartTyping(stage.other.Get());
    // The first target hears "typed" as the second takes over, while `isTyping` stays set, so
    // there is no gap in which the keys would walk.
    EXPECT_EQ(stage.note->told, (std::vector<std::string>{"typing", "typed"}));
    EXPECT_TRUE(input.isTyping);
    // A page without a line, as a new note's, begins one.
    input.FeedKey(xr::Key::H, true);
    input.FeedText("hi");
    stage.Step(2);
    input.FeedKey(xr::Key::H, false);
    EXPECT_EQ(stage.Page(*stage.other), "hi\n");
    // Escape both frees the keys and leaves the handler without a target.
    input.FeedKey(xr::Key::Escape, true);
    stage.Step(2);
    input.FeedKey(xr::Key::Escape, false);
    EXPECT_FALSE(input.isTyping);
    EXPECT_EQ(stage.router->KeyboardHandler()->Current(), nullptr);
}

TEST(SpeechStreams, SamplesBecomeSixteenBitsAndFramesSixteenKilohertzMono) {
    struct Case {
        float sample;
        int16_t value;
    };
    // The scale is 32767 with rounding: 0.5 gives 16383.5 and so 16384, and 0.25 gives 8191.75 and
    // so 8192. Values out of range are cut to the limits of 16 bits, which is why only -2 reaches
    // -32768.
    for (Case c : {Case{1.5f, 32767}, {-1.f, -32767}, {-2.f, -32768}, {0.5f, 16384}, {0.25f, 8192}}) {
        Bytes bytes = ToPcmBytes(std::array{c.sample});
        // The low byte comes first.
        EXPECT_EQ(int16_t(uint16_t(bytes[0]) | uint16_t(bytes[1]) << 8), c.value) << c.sample;
    }
    PushStream stream;
    // The sample 2 is split between two writes: the odd byte has to wait in the stream for its
    // other half.
    stream.Write(Bytes{1, 0, 2});
    stream.Write(Bytes{0});
    EXPECT_EQ(stream.Take(), (std::vector<int16_t>{1, 2}));

    SpeechStage stage;
    auto& dissonance = Node::Create("Stream").Add<DissonanceStream>();
    stage.Step();
    auto pushed = dissonance.AccessStream();
    // A stereo frame at 48 kHz: a tenth of a second becomes 1600 mono samples, whatever follows in its buffer.
    std::vector<float> buffer(48000 / 10 * 2 + 500, 0.25f);
    // A frame is 9600 floats, or 4800 stereo pairs, and a third of those remain at 16 kHz: 1600.
    // The 500 floats behind it must not be counted. Ten frames make one second, and the tolerance
    // of 100 leaves room for the resampling.
    for (int i = 0; i < 10; ++i) dissonance.OnRecordedFrame(std::span(buffer).first(48000 / 10 * 2), 2, 48000);
    const size_t count = pushed->Take().size();
    EXPECT_NEAR(double(count), 16000, 100);
    dissonance.CloseStream();
    // Closing the component's stream closes the one the reader already holds.
    EXPECT_TRUE(pushed->IsClosed());
}

TEST(SpeechStreams, TheMicrophoneRingIsReadAcrossItsWrap) {
    SpeechStage stage;
    stage.microphone->talking = true;
    auto& stream = Node::Create("Mic").Add<MicrophoneStream>();
    stage.Step();
    auto pushed = stream.AccessStream();
    size_t count = 0;
    // Twelve seconds go twice round the five-second ring, and every sample arrives.
    for (int i = 0; i < 600; ++i) {
        stage.Step();
        count += pushed->Take().size();
    }
    EXPECT_NEAR(double(count), 12 * 16000, 16000 * 0.1);
    stream.CloseStream();
    stage.Step();
}

/// A note that takes dictation.
class DictationNote : public scene::Component, public dictation::IDictationTarget {
public:
    // Phrases go into the same list as the session's events, so a test also sees that they came
    // between "recording" and "stopped".
    std::vector<std::string> told;
    void StartRecording() override {}
    void StopRecording() override {}
    void OnRecordingStarted() override { told.push_back("recording"); }
    void OnRecordingStopped() override { told.push_back("stopped"); }
    void OnError(const std::string& message) override { told.push_back("error: " + message); }
    void SetText(const dictation::TextResult& result) override { told.push_back("text: " + result.Text); }
    // Left out of `told`, which the tests compare whole.
    void UpdateText(const dictation::TextResult&) override {}
    Object& Owner() override { return *this; }
};

// Adds the dictation recogniser and manager beside the voice input of the base stage. Both kinds
// of session share its capture and recogniser service.
struct DictationStage : SpeechStage {
    explicit DictationStage(std::vector<speech::ScriptedRecognizers::Line> lines = {}) : SpeechStage(std::move(lines)) {
        Node& node = Node::Create("Dictation");
        dictationRecognizer = node.Add<dictation::SpeechRecognition>(
            [](dictation::SpeechRecognition& r) { r.SpeechServiceAPIKey = "0123"; });
        manager = node.Add<dictation::InputManager>();
        first = Node::Create("First").Add<DictationNote>();
        second = Node::Create("Second").Add<DictationNote>();
        Step(2);
    }
    Ref<dictation::SpeechRecognition> dictationRecognizer;
    Ref<dictation::InputManager> manager;
    Ref<DictationNote> first, second;
};

TEST(Dictation, OneNoteAtATimeAndThePhrasesLandOnIt) {
    DictationStage stage({{"buy milk", 0.5}, {"and bread", 0.6}});
    ASSERT_TRUE(stage.manager->StartSpeechText(*stage.first));
    EXPECT_FALSE(stage.capture->IsRecording());
    ASSERT_TRUE(stage.RunUntil([&] { return stage.first->told.size() >= 3; }, 5s));
    // The refusal comes back as false and as an error to the second note; the first note's session
    // goes on.
    EXPECT_FALSE(stage.manager->StartSpeechText(*stage.second));
    EXPECT_EQ(stage.second->told, std::vector<std::string>{"error: Slot already occupied"});
    stage.manager->StopSpeechText(*stage.first);
    // A second stop while the first is under way changes nothing: the list below has "stopped"
    // only once.
    stage.manager->StopSpeechText(*stage.first);
    ASSERT_TRUE(stage.RunUntil([&] { return !stage.manager->Current(); }, 5s));
    EXPECT_EQ(stage.first->told,
              (std::vector<std::string>{"recording", "text: buy milk", "text: and bread", "stopped"}));
    EXPECT_TRUE(stage.capture->IsRecording());
}

TEST(Dictation, AnErrorOrAStartThatFailsEndsTheSessionAndLetsTheNextStart) {
    {
        DictationStage stage({{"", 0.5}});
        ASSERT_TRUE(stage.manager->StartSpeechText(*stage.first));
        ASSERT_TRUE(stage.RunUntil([&] { return !stage.manager->Current(); }, 5s));
        EXPECT_EQ(stage.first->told,
                  (std::vector<std::string>{"recording", "error: Speech could not be recognized", "stopped"}));
        EXPECT_TRUE(stage.capture->IsRecording());
    }
    {
        DictationStage stage;
        stage.dictationRecognizer->SpeechServiceAPIKey.clear();
        // The start returns true even without a key. The failure comes afterwards, as an error and
        // then "stopped", with no "recording" before them.
        ASSERT_TRUE(stage.manager->StartSpeechText(*stage.first));
        ASSERT_TRUE(stage.RunUntil([&] { return !stage.manager->Current(); }, 5s));
        EXPECT_EQ(stage.first->told,
                  (std::vector<std::string>{"error: ERROR: Missing service credentials", "stopped"}));
        EXPECT_FALSE(stage.manager->IsStarting());
        EXPECT_TRUE(stage.capture->IsRecording());
        stage.dictationRecognizer->SpeechServiceAPIKey = "0123";
        // The failed start must leave neither a current note nor a pending start behind, or this
        // one would be refused.
        EXPECT_TRUE(stage.manager->StartSpeechText(*stage.second));
    }
}

/// Sessions that hear one long phrase, and end it at a stop by hearing it again whole: on a busy machine that takes a
/// quarter of the time it was spoken.
class SlowRecognizers final : public speech::IRecognizers {
public:
    class Slow final : public speech::IRecognition, public Object {
    public:
        // As an `Object` it can own its own callback; `_tell` then runs in the network phase and
        // sends the events from there.
        Slow() { App::Current().On(Phase::Network).Add(this, &Slow::_tell); }
        void Push(std::span<const int16_t> samples) override {
            // Counts seconds of sound up to the stop; samples that come later do not lengthen the
            // wait.
            if (!_stoppedAt) _heard += double(samples.size()) / speech::kRecognitionRate;
        }
        // A repeated stop keeps the first time, so it cannot put off the end.
        void Stop() override { _stoppedAt = _stoppedAt.value_or(Time::Real()); }
        void Cancel(std::string) override {}
        bool IsRunning() const override { return !_hasEnded; }
        const std::string& Language() const override { return _language; }

    private:
        void _tell() {
            // The exchange lets the session start be told once, on the first run, and never from
            // the constructor, where nobody could listen yet.
            if (!std::exchange(_hasStarted, true)) OnSessionStarted();
            if (!_stoppedAt) OnHypothesis("i would like");
            // After 60 s of sound the end comes 15 s after the stop; until then `IsRunning` stays
            // true.
            if (_hasEnded || !_stoppedAt || Time::Real() - *_stoppedAt < _heard / 4) return;
            // Set before the events, so a listener that asks `IsRunning` while hearing the phrase
            // already gets false.
            _hasEnded = true;
            OnPhrase("i would like a cup of coffee");
            OnSessionStopped();
        }
        std::string _language = "en-US";
        double _heard = 0;
        std::optional<double> _stoppedAt;
        bool _hasStarted = false, _hasEnded = false;
    };
    std::unique_ptr<speech::IRecognition> Start(speech::RecognitionOptions) override {
        return std::make_unique<Slow>();
    }
};

TEST(Dictation, AStopWaitsForALongLastPhraseToBeHeardAgainByTheNoteAndByTheVoiceInput) {
    DictationStage stage;
    Provide<speech::IRecognizers>(std::make_shared<SlowRecognizers>());
    ASSERT_TRUE(stage.manager->StartSpeechText(*stage.first));
    // A minute without a pause takes the recogniser 15 s to end.
    stage.Run(60s);
    stage.manager->StopSpeechText(*stage.first);
    // The note must stay current through those 15 s, or the phrase would have no target to land
    // on.
    ASSERT_TRUE(stage.RunUntil([&] { return !stage.manager->Current(); }, 40s));
    EXPECT_EQ(stage.first->told,
              (std::vector<std::string>{"recording", "text: i would like a cup of coffee", "stopped"}));

    stage.router->StartSpeechText(stage.note.Get());
    stage.Run(60s);
    stage.router->StopSpeechText(stage.note.Get());
    // The same wait for the voice input: giving up before 15 s would lose the phrase and log a
    // failed stop, whereas the session that never ends has to be given up within 20 s. A change to
    // the stop limit has to satisfy both tests.
    ASSERT_TRUE(stage.RunUntil([&] { return stage.recognizer->IsReady(); }, 40s));
    EXPECT_EQ(stage.Page(*stage.note), "i would like a cup of coffee\n");
    EXPECT_FALSE(stage.log.Has("Stopping the recognition failed"));
}

}  // namespace
}  // namespace atrium::voice
