#include "app/scenes/developer/SpeechExhibit.h"

#include "app/scenes/developer/Exhibit.h"
#include "people/voice/input/InputManager.h"
#include "people/voice/samples/StickyNoteSpeechInput.h"

namespace atrium::scenes {

using scene::Node;

void BuildSpeechExhibit(Node& stand) {
    Node& panel = AddExhibitPanel(stand, "Speech input", {1.2f, 0.62f});
    AddExhibitText(panel, "About", "Start, then speak: the words show as they are heard and become a line. Key types.",
                   {1.0f, 0.06f}, {-0.5f, 0.26f}, 0.022f);
    // Without the app's voice object, the hall brings its own recogniser and router.
    if (!voice::InputManager::Instance()) {
        Node& speech = stand.AddChild("Speech");
        speech.Add<voice::SpeechRecognition>();
        speech.Add<voice::InputManager>();
    }
    voice::AddSpeechInputSample(panel, "Sample", {0, -0.04f, -0.01f});
}

}  // namespace atrium::scenes
