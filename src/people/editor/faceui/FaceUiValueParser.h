#pragma once

#include <string>

namespace atrium::editor {

/// What a face-interface slider drives; the base drives nothing.
class FaceUiValueParser {
public:
    virtual ~FaceUiValueParser() = default;
    virtual void SetValue(float value) {}
    virtual float GetValue() const { return 0; }
};

/// One make-up region's intensity on the editor avatar's skin, 0 to 1.
class FaceUiMakeUpParser : public FaceUiValueParser {
public:
    FaceUiMakeUpParser(std::string shaderNameColor, std::string shaderNameIntensity)
        : _skinColorProperty(std::move(shaderNameColor)), _skinIntensityProperty(std::move(shaderNameIntensity)) {}
    void SetValue(float value) override;
    float GetValue() const override;

private:
    std::string _skinColorProperty, _skinIntensityProperty;
};

/// One beard region, drawn twice: as stubble on the skin above 0.01, and as the 3D beard's part above 0.7.
class FaceUiBeardParser : public FaceUiValueParser {
public:
    static constexpr float kStubbleAbove = 0.01f, kBeardAbove = 0.7f;
    static constexpr const char* kFacialHair = "_FacialHair";

    FaceUiBeardParser(std::string skinMaterialProperty, std::string beardMaterialProperty)
        : _beardMaterialProperty(std::move(beardMaterialProperty)),
          _skinMaterialProperty(std::move(skinMaterialProperty)) {}
    void SetValue(float value) override;
    /// 1 with the 3D part, 0.4 with stubble alone, else 0.
    float GetValue() const override;

private:
    std::string _beardMaterialProperty, _skinMaterialProperty;
};

}  // namespace atrium::editor
