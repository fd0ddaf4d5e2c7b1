#pragma once

#include "world/room/sync/RoomBehaviour.h"

namespace atrium::scene {
class Animator;
}

namespace atrium::room {

/// Streams the animator on its node from the client that controls the view above it: the parameters and the layers'
/// weights that are marked for it. The others set what arrives. All clients must mark the same ones.
class PhotonAnimatorView : public RoomBehaviour, public relay::IObserved {
public:
    enum class SynchronizeType { Disabled, Discrete, Continuous };
    struct SynchronizedParameter {
        std::string name;
        SynchronizeType synchronizeType = SynchronizeType::Disabled;
    };

    /// Marks a parameter, or changes its mark.
    void SetParameterSynchronized(const std::string& name, SynchronizeType type);
    void SetLayerSynchronized(int layer, SynchronizeType type);
    SynchronizeType GetParameterSynchronizeType(const std::string& name) const;
    SynchronizeType GetLayerSynchronizeType(int layer) const;
    const std::vector<SynchronizedParameter>& SynchronizedParameters() const { return _parameters; }

    void WriteStream(relay::StreamWriter& stream) override;
    void ReadStream(relay::StreamReader& stream, const relay::MessageInfo& info) override;
    bool IsStill() const override;

private:
    void OnCreate() override;
    /// The values that a write would send: the marked parameters, then the marked layers' weights.
    std::vector<float> _values() const;

    Ref<scene::Animator> _animator;
    std::vector<SynchronizedParameter> _parameters;
    std::vector<SynchronizeType> _layers;
    std::vector<float> _written;
    bool _hasWritten = false;
};

}  // namespace atrium::room
