#include "people/avatar/art/Presets.h"

namespace atrium::avatar {

namespace {

struct Person {
    const char *name, *skin, *eyes, *hair, *haircut, *shirt, *faceShape;
    bool beard = false;
    const char* glasses = "";
    const char* hat = "";
};

constexpr Person kPeople[] = {
    {"Amara", "#96603FFF", "#4A2C1AFF", "#2A1F1CFF", "Haircut_Curls", "#F2A93BFF", "fs_round"},
    {"Jonas", "#F2C7A8FF", "#4A7FA8FF", "#B0672FFF", "Haircut_Short", "#0F7B7BFF", "fs_square", true},
    {"Mei", "#F0CDA6FF", "#4A2C1AFF", "#23222BFF", "Haircut_Bob", "#D9534AFF", "fs_triangle", false, "Shades_Round"},
    {"Ravi", "#BD8558FF", "#4A2C1AFF", "#2A211EFF", "Haircut_Short", "#EDE6D8FF", "fs_triangle", true, "Shades_Round"},
    {"Elin", "#F7D5BDFF", "#4F8A5BFF", "#E0B766FF", "Haircut_Long", "#385098FF", "fs_triangle"},
    {"Kofi", "#7A4C33FF", "#3A2216FF", "#221A18FF", "", "#4F8A5BFF", "fs_square", false, "", "hat_Beanie"},
    {"Rosa", "#DDA880FF", "#6B4A2BFF", "#C9C6C4FF", "Haircut_Bun", "#8B5E9EFF", "fs_round", false, "Shades_Round"},
};

model::AvatarLook LookOf(const Person& person) {
    model::AvatarLook look;
    look.name = person.name;
    look.editorVersion = "0.98.5";
    look.keyColor = {"_KeyColor", "#C47F5EFF"};
    look.head.shapes = {{person.faceShape, 50}};
    look.head.shaderElements.shaderColorElements = {{"_ColorSkin", person.skin}, {"_ColorEyes", person.eyes}};
    look.head.hairElements.hairString = person.haircut;
    look.head.hairElements.shaderElements.shaderColorElements = {{"_ColorHairMain", person.hair}};
    look.head.beardElements.beardBoolElements = {{"_BeardChin", person.beard}};
    look.head.accessoriesList.shade.n = person.glasses;
    look.head.accessoriesList.hat.n = person.hat;
    look.body.cloth.shaderElements.shaderColorElements = {{"_ColorCloth", person.shirt}};
    return look;
}

}  // namespace

std::vector<model::AvatarLook> Presets() {
    std::vector<model::AvatarLook> looks;
    for (const Person& person : kPeople) looks.push_back(LookOf(person));
    return looks;
}

}  // namespace atrium::avatar
