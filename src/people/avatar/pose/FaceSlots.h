#pragma once

#include <array>
#include <string_view>

// The face weights of a pose, by slot. Whatever writes them (the face providers, lip sync) and whatever reads them
// (the face and beard meshes, the pose stream) keeps this order. Weights run from 0 to 100.
namespace atrium::avatar {

inline constexpr int kFaceWeights = 31;

// clang-format off
enum class FaceSlot {
    browLowerer, cheekPuff, cheekRaiser, chinRaiser, dimpler, eyesClosed, innerBrowRaiser, jawDrop,
    lipCornerDepressor, lipCornerPuller, lipFunneler, lipPressor, lipPucker, lipStretcher, lipSuck, lookDown,
    lookLeft_Leye, lookLeft_Reye, lookRight_Leye, lookRight_Reye, lookUp, lowerLipDepressor, mouthLeft, mouthRight,
    noseWrinkler, outerBrowRaiser, sharpLipPuller, upperLidRaiser, upperLipRaiser,
};
// clang-format on

/// The expression of each slot, as its blend shape is named. The last two slots have none.
inline constexpr std::array<std::string_view, kFaceWeights> kFaceSlotNames{
    "browLowerer",
    "cheekPuff",
    "cheekRaiser",
    "chinRaiser",
    "dimpler",
    "eyesClosed",
    "innerBrowRaiser",
    "jawDrop",
    "lipCornerDepressor",
    "lipCornerPuller",
    "lipFunneler",
    "lipPressor",
    "lipPucker",
    "lipStretcher",
    "lipSuck",
    "lookDown",
    "lookLeft_Leye",
    "lookLeft_Reye",
    "lookRight_Leye",
    "lookRight_Reye",
    "lookUp",
    "lowerLipDepressor",
    "mouthLeft",
    "mouthRight",
    "noseWrinkler",
    "outerBrowRaiser",
    "sharpLipPuller",
    "upperLidRaiser",
    "upperLipRaiser",
    "",
    "",
};

constexpr int FaceIndex(FaceSlot slot) {
    return int(slot);
}

}  // namespace atrium::avatar
