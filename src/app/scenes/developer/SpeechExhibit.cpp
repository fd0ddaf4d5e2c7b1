/*
 * Builds two panels, one for dictation and one that plays speech from a stream server and shows
 * what that server reports. The dictation sample relies on a recogniser and an input manager, so
 * these are added first when no manager exists yet. The stream panel starts with a status chosen
 * from the socket's server setting, and each log line then replaces it with a short history.
 */
#include "app/scenes/developer/SpeechExhibit.h"

#include <fmt/ranges.h>

#include <deque>

#include "app/scenes/developer/Exhibit.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/MicrophoneStreamPlayback.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"
#include "platform/graphics/TextRenderer.h"

namespace atrium::scenes {

using scene::Node;

void BuildSpeechStream(Node& stand);

void BuildSpeechExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Dictation", {0.8f, 0.7f});
    AddExhibitText(panel, "About", "Start, then speak: the words become a line. Key types on it.", {0.7f, 0.05f},
                   {0, 0.2f}, 0.022f);
    // Without the app's voice object, the hall brings its own recogniser and router.
    if (!voice::InputManager::Instance()) {
        Node& speech = stand.AddChild("Speech");
        speech.Add<voice::SpeechRecognition>();
        speech.Add<voice::InputManager>();
    }
    voice::AddSpeechInputSample(panel, "Sample", {0, -0.08f, -0.01f});
    BuildSpeechStream(stand);
}

/// The prototype that plays speech from a stream server, with the last lines that it reported.
void BuildSpeechStream(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Speech stream", {0.56f, 0.36f}, 0.86f);
    AddExhibitText(panel, "About",
                   "Plays the speech that its server spreads. What the server said last:", {0.5f, 0.06f}, {0, 0.06f},
                   0.02f);
    Node& stream = panel.AddChild("Stream");
    // The socket must exist before the status text is built, because its server address decides
    // the first message.
    auto& socket = stream.Add<voice::MicrophoneStreamSocket>();
    stream.Add<voice::MicrophoneStreamPlayback>();
    Ref<graphics::TextRenderer> status =
        AddExhibitText(panel, "Status",
                       socket.ioServer.empty() ? "No server: the setting \"speechStreamServer\" names one."
                                               : "Connecting to " + socket.ioServer,
                       {0.5f, 0.18f}, {0, -0.06f}, 0.02f);
    // The history outlives this function, since the callback holds the shared pointer; copies of
    // the callback would still fill the same list.
    auto lines = std::make_shared<std::deque<std::string>>();
    socket.onLog.Add(status, [status, lines](const std::string& line) {
        lines->push_back(line);
        // At most four lines stay: the fifth pushes out the oldest before the text is joined
        // again.
        if (lines->size() > 4) lines->pop_front();
        status->text = fmt::format("{}", fmt::join(*lines, "\n"));
    });
}

}  // namespace atrium::scenes
