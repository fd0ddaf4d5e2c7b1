#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

namespace atrium::core {

/// Fades a tint of all materials with certain shaders towards a colour, and the ambient light with it.
class LightmapManager : public scene::Component {
public:
    Color targetColor = kWhite, defaultColor = kWhite;
    float lerpTime = 14;
    std::string targetChannel = "_LightmapTint";
    std::vector<std::string> shaderNames;
    /// Materials whose names begin with one of these take no part.
    std::vector<std::string> shaderSkipNames;

    /// Seconds into the running fade.
    float lerpTimer = 0;
    bool isLerping = false;

    /// Starts a fade to `targetColor`.
    void lerpColor();
    void FadeUp() { _fadeTo(kRed); }
    void FadeDown() { _fadeTo(kWhite); }
    void ChangeColor() { _fadeTo(defaultColor); }

    void ListFields(Fields& fields) override;

private:
    void OnStart() override { Run(_collect()); }
    void OnUpdate() override;
    void OnQuit() override;

    Task<> _collect();
    bool _takesPart(const graphics::Material& material) const;
    void _fadeTo(Color color);

    std::vector<std::shared_ptr<graphics::Material>> _materials;
};

/// Starts a manager's fade to a colour of its own, when it starts itself.
class LightmapColor : public scene::Component {
public:
    Ref<LightmapManager> lightmapManager;
    Color targetColor = kWhite;
    float lerpTime = 14;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(lightmapManager, targetColor, lerpTime); }

private:
    void OnStart() override;
};

}  // namespace atrium::core
