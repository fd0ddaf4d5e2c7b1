#pragma once

#include "platform/base/Curve.h"
#include "platform/scene/Component.h"

namespace atrium::scene {

/// Curves over time for the nodes below an animator.
struct AnimationClip {
    struct Track {
        enum class Channel {
            PositionX,
            PositionY,
            PositionZ,
            EulerX,
            EulerY,
            EulerZ,
            ScaleX,
            ScaleY,
            ScaleZ,
            Active,
            Field
        };

        /// From the animator's node; empty for that node itself.
        std::string path;
        Channel channel = Channel::PositionX;
        Curve curve;
        /// For `Channel::Field`: a float field of one of the node's components.
        std::string field;
        ATRIUM_RECORD(path, channel, curve, field)
    };

    std::string name;
    float length = 1;
    bool loops = false;
    std::vector<Track> tracks;
    ATRIUM_RECORD(name, length, loops, tracks)
};

/// Plays clips by the states of its layers. Parameters (bools and triggers are 0 or 1) move it between states.
class Animator : public Component {
public:
    struct State {
        std::string name;
        std::string clip;
        float speed = 1;
        /// When set, this parameter is the normalised time, and the clip does not run by itself.
        std::string timeParameter;
        ATRIUM_RECORD(name, clip, speed, timeParameter)
    };
    struct Transition {
        /// Empty for any state.
        std::string from;
        std::string to;
        /// Taken when this parameter has the value; without a parameter, when the clip ends.
        std::string parameter;
        float value = 1;
        ATRIUM_RECORD(from, to, parameter, value)
    };
    struct Layer {
        std::string name;
        float weight = 1;
        /// It starts in the first.
        std::vector<State> states;
        std::vector<Transition> transitions;
        ATRIUM_RECORD(name, weight, states, transitions)
    };

    std::vector<AnimationClip> clips;
    std::vector<Layer> layers;
    float speed = 1;

    /// False when no layer (or not the given one) has that state.
    bool Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    std::string CurrentState(int layer = 0) const;
    /// 1 at the clip's end, and counting on.
    float NormalizedTime(int layer = 0) const;

    void SetFloat(std::string_view name, float value);
    void SetBool(std::string_view name, bool value) { SetFloat(name, value ? 1 : 0); }
    /// A parameter that the transition it causes clears again.
    void SetTrigger(std::string_view name);
    float GetFloat(std::string_view name) const;
    bool GetBool(std::string_view name) const { return GetFloat(name) != 0; }

    /// Plays another clip wherever the named one would be played.
    void OverrideClip(std::string_view name, AnimationClip replacement);
    /// The names of its parameters, set or named by a transition or a state, in the order of their names.
    std::vector<std::string> ParameterNames() const;
    bool IsTrigger(std::string_view name) const;
    /// Plays what a controller holds from its first states on; the clips of its own that the controller does not
    /// name stay, for overrides to take.
    void SetController(const struct AnimatorController& controller);

    void ListFields(Fields& fields) override { ATRIUM_FIELDS(clips, layers, speed); }

private:
    struct Playhead {
        size_t state = 0;
        float time = 0;
    };
    struct Parameter {
        float value = 0;
        bool isTrigger = false;
    };

    void OnUpdate() override;
    int Order() const override { return 10000; }
    void _advance(const Layer& layer, Playhead& playhead);
    void _apply(const AnimationClip::Track& track, float time, float weight);
    const AnimationClip* _clip(std::string_view name) const;

    std::vector<Playhead> _playheads;
    OrderedMap<std::string, Parameter> _parameters;
    OrderedMap<std::string, AnimationClip> _overrides;
    OrderedMap<std::string, Vec3> _angles;
};

/// What an animator plays: its layers, and the clips that their states name.
struct AnimatorController {
    std::string name;
    std::vector<AnimationClip> clips;
    std::vector<Animator::Layer> layers;
    ATRIUM_RECORD(name, clips, layers)
};

}  // namespace atrium::scene
