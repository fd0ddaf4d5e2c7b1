#pragma once

#include <string>
#include <vector>

#include "foundation/model/avatar/AvatarPreset.h"
#include "platform/base/EnumNames.h"
#include "platform/base/Fields.h"

namespace atrium::editor {

enum class BodyPartEnum;

/// A navigation group's own colours; an entry without `colorGroup` changes nothing.
struct FaceUiGroupColors {
    /// The group object's name without its "mod_".
    std::string navigationDotGroup;
    std::string colorGroup, colorButton;
    ATRIUM_RECORD(navigationDotGroup, colorGroup, colorButton)
};

/// How the face interface and its shape cube behave.
struct FaceUiSettings {
    bool debug = false;
    float sensitivity = 3;
    bool setHandlePosition = false;
    float cubeScale = 0.15f;
    float cubeAutoCloseTime = 5;
    /// In front of the face interface, while the avatar is live.
    float cubeDistance = 0.3f;
    /// Forward of its dot, on the puppet.
    float cubePuppetDistance = 0.05f;
    std::string colorGroup = "#A06614", colorButton = "#14A085";
    std::vector<FaceUiGroupColors> groups;
    ATRIUM_RECORD(debug, sensitivity, setHandlePosition, cubeScale, cubeAutoCloseTime, cubeDistance, cubePuppetDistance,
                  colorGroup, colorButton, groups)
};

/// One blend shape on one cube, and the directions of the cube that move it.
struct BlendshapeSliderValueElement {
    std::string blendshapeName;
    /// The first element of a set names its cube.
    std::string category;
    int blendshapeSetId = 0;
    bool posXLeft = false, posYUp = false, posZFront = false, negXRight = false, negYDown = false, negZDeep = false;
    float minValue = 0, maxValue = 100;
    std::string navigationDotGroup;
    /// Found on the mesh when a cube opens; what the data says is overwritten.
    int blendshapeIndex = -1;
    int bodyPart = 0;
    std::string colorButton;
    ATRIUM_RECORD(blendshapeName, category, blendshapeSetId, posXLeft, posYUp, posZFront, negXRight, negYDown, negZDeep,
                  minValue, maxValue, navigationDotGroup, blendshapeIndex, bodyPart, colorButton)
};

/// One cube: its shapes by direction.
struct BlendshapeSliderCubeElement {
    std::string blendshapeCategory;
    int blendshapeSetId = 0;
    int bodyPart = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
    std::vector<BlendshapeSliderValueElement> posXList, posYList, posZList, negXList, negYList, negZList;

    void GenerateLists();
    void GenerateMinMaxValues();
    /// Into every direction list whose flag it has: +X, +Y, +Z, -X, -Y, -Z.
    void Add(const BlendshapeSliderValueElement& element);
};

/// The face interface's layout: settings, the eyebrow choice and every cube's shapes.
struct FaceUiConfig {
    FaceUiSettings config;
    /// "hb_001" to "hb_015".
    std::vector<std::string> eyeBrowBlendShapes = DefaultEyeBrows();
    std::vector<BlendshapeSliderValueElement> blendshapes;
    ATRIUM_RECORD(config, eyeBrowBlendShapes, blendshapes)

    static std::vector<std::string> DefaultEyeBrows();

    /// From the back end's record; a part that does not read as these records is left at its default.
    static FaceUiConfig From(const model::BlendShapeConfig& served);
    model::BlendShapeConfig ToModel() const;
};

/// The configuration that comes with the editor, used until the back end sends one with shapes.
const std::string& ShippedBlendShapeConfigJson();
FaceUiConfig ShippedBlendShapeConfig();
/// The cubes, in the order their sets first appear.
std::vector<BlendshapeSliderCubeElement> BuildCubes(const std::vector<BlendshapeSliderValueElement>& elements);

}  // namespace atrium::editor
