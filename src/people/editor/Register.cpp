#include "people/editor/Register.h"

#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AnimationHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/app/AvatarEditorLoader.h"
#include "people/editor/app/DeclarationObject.h"
#include "people/editor/app/EditorSignals.h"
#include "people/editor/app/SignalDebugDispatcher.h"
#include "people/editor/capture/ScreenshotHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/look/PathNames.h"
#include "people/editor/presets/AvatarPresetSelector.h"
#include "people/editor/presets/CustomColorPicker.h"
#include "people/editor/presets/SaveContainerElement.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/shaders/ShaderSwitcher.h"
#include "people/editor/shapes/BlendshapeHandler.h"
#include "people/editor/shapes/LodObjBlendshape.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "people/editor/styles/StyleObjectListHandler.h"
#include "people/editor/styles/TextureObject.h"
#include "people/editor/ui/ErrorHandler.h"
#include "people/editor/ui/LogInCanvas.h"
#include "people/editor/ui/UiHandler.h"

namespace atrium::editor {

void Register() {}

}  // namespace atrium::editor
