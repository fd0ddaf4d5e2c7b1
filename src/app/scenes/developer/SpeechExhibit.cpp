#include "app/scenes/developer/SpeechExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"

namespace atrium::scenes {

using scene::Node;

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
}

}  // namespace atrium::scenes
