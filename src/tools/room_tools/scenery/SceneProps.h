#pragma once

#include "foundation/model/media/MediaEnums.h"
#include "platform/graphics/PropertyBlock.h"
#include "platform/graphics/Renderer.h"
#include "platform/graphics/Texture.h"
#include "platform/physics/Listeners.h"
#include "world/room/sync/RoomBehaviour.h"

namespace atrium::room_tools {

/// Moves the scene ids of its scene's views into one range: those inside stay, the others take its free ids in turn.
class PhotonViewRanger : public scene::Component {
public:
    /// The first id, and the bound, which is never handed out.
    Vec2 range{500, 1000};
    std::vector<Ref<relay::View>> pvs;
    std::vector<int> reservedViewIds;

    void UpdateValues();
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(range); }
};

/// Shows one of its products, the same for everyone, newcomers included.
class ProductSwitcher : public room::RoomBehaviour {
public:
    std::vector<Ref<scene::Node>> objectList;

    void SwitchProduct(Ref<scene::Node> go);
    /// On this client; -1 hides them all.
    void SetProduct(int index);
    void ListFields(Fields& fields) override { ATRIUM_FIELDS(objectList); }

private:
    void OnCreate() override;
    void OnStart() override { SetProduct(-1); }
};

/// A decorated tree whose lights take one of several looks, which anyone changes for all by touching it.
class ChristmasTree : public room::RoomBehaviour, public physics::ITriggerListener {
public:
    float switchRate = 1;
    std::vector<std::shared_ptr<graphics::Texture>> lightTextures;
    std::vector<Color> colors;
    int textureIndex = 0;
    std::vector<Ref<graphics::Renderer>> lights;
    Ref<graphics::Renderer> ornament, ornamentGlow;

    static constexpr const char* Color = "_Color";
    static constexpr const char* MainTex = "_EmissionAnim";
    static constexpr const char* SpeedKey = "_Speed";
    static constexpr const char* UvSwitchKey = "_UVSwitch";
    static constexpr std::array<const char*, 3> uvList{"_UVSWITCH_UV1", "_UVSWITCH_UV2", "_UVSWITCH_UV3"};

    /// That look, with a new random speed, for everyone.
    void CycleTexture(int index);
    void OnTriggerEnter(physics::Collider& other) override;
    void ListFields(Fields& fields) override {
        ATRIUM_FIELDS(switchRate, lightTextures, colors, textureIndex, lights, ornament, ornamentGlow);
    }

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnPlayerEnteredRoom(relay::Player& player) override;
    void _initBlocks();
    void _setChristmasTreeState(float rate, int index);
    void _cycle();

    graphics::PropertyBlock _lightBlock, _ornamentBlock, _ornamentGlowBlock;
    bool _initialized = false;
};

/// Shows the workspace's poster on a frame of 4:3.
class PictureFrame : public scene::Component {
public:
    Ref<graphics::Renderer> screenBackdrop;
    model::FillModeEnum backdropFillModeEnum = model::FillModeEnum::Fill;

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(screenBackdrop, backdropFillModeEnum); }

private:
    void OnStart() override { Run(_load()); }
    Task<> _load();
    void _apply(const std::shared_ptr<graphics::Texture>& texture);
};

void RegisterSceneProps();

}  // namespace atrium::room_tools
