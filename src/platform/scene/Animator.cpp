/*
 * Moves one playhead per layer through that layer's states and writes the curves of the current
 * clips into the nodes at or below the animator. OnUpdate goes through the layers in order; for
 * each, _advance first takes at most one transition, then moves the time on, and _apply writes
 * each track. Later layers blend over what earlier ones wrote in the same update. Parameters set
 * from outside drive the transitions and, for some states, the time itself.
 */
#include "platform/scene/Animator.h"

#include <algorithm>

namespace atrium::scene {
namespace {

float* FindFloatField(Node& node, std::string_view key) {
    for (Component* component : node.Components()) {
        Fields fields;
        component->ListFields(fields);
        for (const Fields::Field& field : fields.List()) {
            // Comparing the codec's address checks the field's type, which makes the cast from an
            // untyped address valid. A field of that name with another type is passed over.
            if (field.key == key && field.codec == &kCodec<float>) return static_cast<float*>(field.address);
        }
    }
    return nullptr;
}

}  // namespace

bool Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // The layers are public and may have changed since the last call. Playheads added here stand
    // at the first state, at time 0.
    _playheads.resize(layers.size());
    for (int index = 0; index < int(layers.size()); ++index) {
        const auto& states = layers[index].states;
        auto found = std::ranges::find(states, state, &State::name);
        // With layer -1 the first layer that has the state plays it, and later layers with a state
        // of the same name are left alone.
        if (found == states.end() || (layer >= 0 && layer != index)) continue;
        _playheads[index] = {size_t(found - states.begin()), normalizedTime};
        return true;
    }
    return false;
}

std::string Animator::CurrentState(int layer) const {
    // A negative layer turns into a huge number in the cast, so this one comparison rejects it
    // too.
    if (size_t(layer) >= layers.size()) return {};
    size_t state = size_t(layer) < _playheads.size() ? _playheads[layer].state : 0;
    return state < layers[layer].states.size() ? layers[layer].states[state].name : "";
}

float Animator::NormalizedTime(int layer) const {
    return size_t(layer) < _playheads.size() ? _playheads[layer].time : 0;
}
void Animator::SetFloat(std::string_view name, float value) {
    // The whole parameter is replaced, so a name that was a trigger becomes a plain value again.
    _parameters[std::string(name)] = {value};
}
void Animator::SetTrigger(std::string_view name) {
    _parameters[std::string(name)] = {1, true};
}

float Animator::GetFloat(std::string_view name) const {
    const Parameter* parameter = _parameters.Find(name);
    return parameter ? parameter->value : 0;
}

void Animator::OverrideClip(std::string_view name, AnimationClip replacement) {
    _overrides[std::string(name)] = std::move(replacement);
}

std::vector<std::string> Animator::ParameterNames() const {
    std::vector<std::string> names;
    for (const auto& [name, parameter] : _parameters) names.push_back(name);
    for (const Layer& layer : layers) {
        for (const Transition& transition : layer.transitions)
            if (!transition.parameter.empty()) names.push_back(transition.parameter);
        for (const State& state : layer.states)
            if (!state.timeParameter.empty()) names.push_back(state.timeParameter);
    }
    // Sorting comes first because unique removes only neighbouring duplicates.
    std::ranges::sort(names);
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

bool Animator::IsTrigger(std::string_view name) const {
    const Parameter* parameter = _parameters.Find(name);
    return parameter && parameter->isTrigger;
}

void Animator::SetController(const AnimatorController& controller) {
    layers = controller.layers;
    for (const AnimationClip& clip : controller.clips) {
        auto found = std::ranges::find(clips, clip.name, &AnimationClip::name);
        if (found == clips.end()) {
            clips.push_back(clip);
        } else {
            *found = clip;
        }
    }
    // Overrides are dropped and every layer restarts, but the parameters keep their values and can
    // cause transitions at the next update.
    _overrides = {};
    _playheads.assign(layers.size(), {});
}

// An override wins even if no clip of that name exists. The pointer leads into a container, so it
// holds only until the clips or overrides change.
const AnimationClip* Animator::_clip(std::string_view name) const {
    if (const AnimationClip* replacement = _overrides.Find(name)) return replacement;
    auto found = std::ranges::find(clips, name, &AnimationClip::name);
    return found == clips.end() ? nullptr : &*found;
}

void Animator::OnUpdate() {
    _playheads.resize(layers.size());
    for (size_t index = 0; index < layers.size(); ++index) {
        // A layer without states fails this test, which lets _advance index the state unchecked.
        if (_playheads[index].state < layers[index].states.size()) _advance(layers[index], _playheads[index]);
    }
}

void Animator::_advance(const Layer& layer, Playhead& playhead) {
    for (const Transition& transition : layer.transitions) {
        const std::string& current = layer.states[playhead.state].name;
        Parameter* parameter = _parameters.Find(transition.parameter);
        bool triggered = parameter && parameter->isTrigger;
        // A transition from any state is skipped while its target is already playing; otherwise a
        // bool that stays 1 would restart the state at every update. A trigger may restart it.
        if (transition.from.empty() ? transition.to == current && !triggered : transition.from != current) continue;
        // An unset parameter reads as 0, so a transition waiting for 0 is taken without anyone
        // setting it.
        if (transition.parameter.empty() ? playhead.time < 1 : GetFloat(transition.parameter) != transition.value)
            continue;
        // Cleared when used, so the layers after this one no longer see the trigger.
        if (triggered) *parameter = {};
        // The subtraction needs a layer that lies in the layers vector. Play finds the playheads
        // already at the right size, so the playhead reference stays valid and now shows the new
        // state.
        Play(transition.to, int(&layer - layers.data()));
        break;
    }

    const State& state = layer.states[playhead.state];
    const AnimationClip* clip = _clip(state.clip);
    // Without a usable clip the state lasts one second, so a transition that waits for its end
    // still comes.
    float length = clip && clip->length > 0 ? clip->length : 1;
    playhead.time = state.timeParameter.empty() ? playhead.time + Time::Delta() * speed * state.speed / length
                                                : GetFloat(state.timeParameter);
    // Tested after the time has moved on: a layer of weight 0 keeps changing states without
    // touching nodes.
    if (!clip || layer.weight <= 0) return;
    // For a clip of length 2, a playhead at 2.25 gives 0.5 when looping and 2 when not.
    float time = (clip->loops ? Repeat(playhead.time, 1) : Clamp01(playhead.time)) * length;
    for (const AnimationClip::Track& track : clip->tracks) _apply(track, time, layer.weight);
}

void Animator::_apply(const AnimationClip::Track& track, float time, float weight) {
    Ref<Node> node = GetNode().Find(track.path);
    if (!node) return;
    float value = track.curve.Evaluate(time);
    auto blended = [&](Vec3 v, float (*blend)(float, float, float) = Lerp) {
        // The channels come in threes from 0, in the order X, Y, Z: EulerY is 4, and 4 % 3 is 1.
        // New channels must not disturb that.
        float& part = v[int(track.channel) % 3];
        part = weight >= 1 ? value : blend(part, value, weight);
        return v;
    };
    using enum AnimationClip::Track::Channel;
    switch (track.channel) {
        case PositionX:
        case PositionY:
        case PositionZ: return node->SetLocalPosition(blended(node->LocalPosition()));
        case ScaleX:
        case ScaleY:
        case ScaleZ: return node->SetLocalScale(blended(node->LocalScale()));
        case EulerX:
        case EulerY:
        case EulerZ: {
            // Angles are remembered: read back from the rotation, they would flip beyond a pitch of 90 degrees.
            Vec3& angles = _angles[track.path];
            // If something else has turned the node, or the path is new here, the remembered
            // angles no longer match and are taken afresh.
            if (!Near(Euler(angles), node->LocalRotation())) angles = ToEuler(node->LocalRotation());
            angles = blended(angles, LerpAngle);
            return node->SetLocalRotation(Euler(angles));
        }
        // On or off cannot be blended, so the weight plays no part beyond being above 0.
        case Active: return node->SetActive(value >= 0.5f);
        case Field:
            if (float* field = FindFloatField(*node, track.field)) *field = Lerp(*field, value, weight);
    }
}

}  // namespace atrium::scene
