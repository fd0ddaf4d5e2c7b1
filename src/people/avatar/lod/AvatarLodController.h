#pragma once

#include "foundation/rendering/lod/LodController.h"
#include "platform/base/Task.h"

namespace atrium::avatar {

class Avatar;

/// An avatar's level of detail. Other users' avatars are culled by the avatar manager's distance bands and walls;
/// the user's own always shows its finest allowed level.
class AvatarLodController : public rendering::LodController {
public:
    void RegisterBodyPart(Ref<rendering::ILodTarget> target) override;
    void SetLod(bool visible, int distance) override;

    Ref<scene::Node> TrackingTransform() const { return _trackingTransform; }
    bool IsRegistered() const { return _slot >= 0; }

protected:
    void _parseLod() override;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Task<> _init();
    void _register();
    void _setShaderValues();
    bool _isOwn() const;

    Ref<Avatar> _avatar;
    std::vector<Ref<scene::Node>> _bones;
    Ref<scene::Node> _trackingTransform;
    int _targetCount = 0;
    bool _initDone = false;
    int _slot = -1;
    graphics::PropertyBlock _block;
};

}  // namespace atrium::avatar
