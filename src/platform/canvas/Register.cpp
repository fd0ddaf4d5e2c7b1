/*
 * Registers the component types of the canvas, each under a fixed name.
 */
#include "platform/canvas/Register.h"

#include "platform/canvas/Build.h"
#include "platform/scene/Resources.h"

namespace atrium::canvas {

void Register() {
    scene::RegisterComponent<Canvas>("Canvas");
    scene::RegisterComponent<CanvasGroup>("CanvasGroup");
    scene::RegisterComponent<RectTransform>("RectTransform");
    // From here on the names carry a prefix that the classes lack, such as "CanvasMask" for
    // `Mask`, so a name can't be derived from its class. The three above are registered under
    // their class names.
    scene::RegisterComponent<Mask>("CanvasMask");
    scene::RegisterComponent<Image>("CanvasImage");
    scene::RegisterComponent<Text>("CanvasText");
    scene::RegisterComponent<LayoutElement>("CanvasLayoutElement");
    // The concrete layouts are registered one by one; their base `LayoutGroup` is abstract, so no
    // component can be made of it.
    scene::RegisterComponent<StackLayout>("CanvasStackLayout");
    scene::RegisterComponent<GridLayout>("CanvasGridLayout");
    scene::RegisterComponent<SizeFitter>("CanvasSizeFitter");
    scene::RegisterComponent<AspectFitter>("CanvasAspectFitter");
    scene::RegisterComponent<PointerTrigger>("CanvasPointerTrigger");
    scene::RegisterComponent<Button>("CanvasButton");
    scene::RegisterComponent<Toggle>("CanvasToggle");
    scene::RegisterComponent<ToggleGroup>("CanvasToggleGroup");
    scene::RegisterComponent<Slider>("CanvasSlider");
    scene::RegisterComponent<Dropdown>("CanvasDropdown");
    scene::RegisterComponent<TextInput>("CanvasTextInput");
    scene::RegisterComponent<ScrollView>("CanvasScrollView");
}

}  // namespace atrium::canvas
