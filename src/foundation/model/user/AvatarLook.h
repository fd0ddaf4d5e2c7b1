#pragma once

#include <optional>
#include <string>
#include <vector>

#include "foundation/model/Record.h"

// How an avatar looks. The short field names are its JSON keys: `n` names a shader property or a blend shape. What
// an identity leaves to its styles may be missing, and is written as null.
namespace atrium::model {

struct Shape {
    std::string n;
    float v = 0;
    void ListFields(Fields& fields);
};

/// `c` is "#RRGGBBAA".
struct ShaderColorElement {
    std::string n, c;
    void ListFields(Fields& fields);
};

/// Also a switch, as 0 or 1.
struct ShaderFloatElement {
    std::string n;
    float f = 0;
    void ListFields(Fields& fields);
};

/// A switch, 0 or 1, kept with the floats' fields.
struct ShaderBoolElement : ShaderFloatElement {};

struct ShaderTextureElement {
    std::string n, f;
    void ListFields(Fields& fields);
};

struct BeardBoolElement {
    std::string n;
    bool b = false;
    void ListFields(Fields& fields);
};

struct ShaderElements {
    std::vector<ShaderColorElement> shaderColorElements;
    std::vector<ShaderFloatElement> shaderFloatElements, shaderBoolElements;
    std::vector<ShaderTextureElement> shaderTextureElements;
    void ListFields(Fields& fields);
};

/// Something worn. With an empty `n`, nothing is.
struct Accessory {
    std::string n, modelName, styleUid, packageUid, virtualGood;
    void ListFields(Fields& fields);
};

struct HairElements : Accessory {
    std::string hairString;
    ShaderElements shaderElements, shaderSkinElements;
    void ListFields(Fields& fields);
};

struct Hat : Accessory {
    std::string texture;
    void ListFields(Fields& fields);
};

struct Cloth : Accessory {
    std::string motive;
    ShaderElements shaderElements;
    void ListFields(Fields& fields);
};

struct BeardElements {
    std::vector<BeardBoolElement> beardBoolElements;
    ShaderElements beardShaderElements;
    void ListFields(Fields& fields);
};

struct AccessoriesList {
    Hat hat;
    Accessory shade;
    void ListFields(Fields& fields);
};

struct Head {
    std::vector<Shape> shapes;
    ShaderElements shaderElements;
    HairElements hairElements;
    BeardElements beardElements;
    /// None in an identity.
    std::optional<AccessoriesList> accessoriesList;
    void ListFields(Fields& fields);
};

struct Body {
    std::vector<Shape> shapes;
    std::vector<ShaderColorElement> shaderColorElements;
    /// None in an identity.
    std::optional<Cloth> cloth;
    void ListFields(Fields& fields);
};

/// Travels as JSON in the player property `kAvatarLook`.
struct AvatarLook {
    std::string name, title, gender, editorVersion;
    int lastModified = 0;
    Head head;
    Body body;
    std::optional<ShaderColorElement> keyColor;
    void ListFields(Fields& fields);
};

}  // namespace atrium::model
