/*
 * Adjusts the volume and priority of voice sources by their place relative to the main camera, and
 * builds a scene of wandering sources. A source enters the controller's list through
 * AudioDistanceSource, which looks the controller up by its shared instance, so the controller has
 * to exist before that component starts. The first source begins timed passes that re-arm
 * themselves while `_doCheck` holds; removing the last one cancels them. AudioTest runs on timers
 * of its own: it spawns up to a maximum, moves the nodes about, and then takes them away from the
 * newest.
 */
#include "people/voice/samples/AudioTest.h"

#include <cmath>

#include "foundation/core/device/DeviceInfo.h"
#include "platform/base/Random.h"
#include "platform/graphics/Camera.h"
#include "platform/graphics/theme/Furniture.h"
#include "platform/graphics/theme/Theme.h"

namespace atrium::voice {

using scene::Node;

Ref<AudioDistanceController>& AudioDistanceController::Instance() {
    return Slot<Ref<AudioDistanceController>>();
}

void AudioDistanceController::OnDestroy() {
    // A newer controller may have taken the instance in OnCreate; clearing it without this test
    // would unregister that one.
    if (Instance().Get() == this) Instance() = {};
}

void AudioDistanceController::AddAudioSource(Ref<audio::AudioSource> playback) {
    if (std::ranges::find(_voicePlaybackList, playback) == _voicePlaybackList.end()) {
        _voicePlaybackList.push_back(std::move(playback));
    }
    // The passes are already running and meet the new source on their next turn, so they are not
    // started again.
    if (_doCheck) return;
    auto camera = graphics::Camera::Main();
    _checkTransform = camera ? Ref<Node>(&camera->GetNode()) : Ref<Node>();
    // Set before the first passes, which re-arm themselves only while it holds. The headset is
    // asked for at this moment alone: one connected later brings no volume pass until the checks
    // begin anew.
    _doCheck = true;
    _priorityPass();
    if (core::DeviceInfo::IsHeadsetConnected()) _volumePass();
}

void AudioDistanceController::RemoveAudioSource(const Ref<audio::AudioSource>& playback) {
    if (auto found = std::ranges::find(_voicePlaybackList, playback); found != _voicePlaybackList.end()) {
        _voicePlaybackList.erase(found);
    }
    if (_voicePlaybackList.empty() && _doCheck) {
        _doCheck = false;
        CancelCalls("volume");
        CancelCalls("priority");
    }
}

void AudioDistanceController::_volumePass() {
    if (_voicePlaybackList.empty()) {
        _doCheck = false;
        return;
    }
    for (size_t i = 0; i < _voicePlaybackList.size(); ++i) {
        const Ref<audio::AudioSource>& playback = _voicePlaybackList[i];
        // An entry whose source is gone is dropped; without a camera node, all entries are. The
        // places are only collected here, because erasing inside the loop would shift the entries
        // behind them.
        if (!playback || !_checkTransform) {
            _elementsToRemove.push_back(i);
            continue;
        }
        const float h = std::abs(playback->GetNode().Position().y - _checkTransform->Position().y);
        // n is 0 at `startFadeHeight` and 1 at `endFadeHeight`. With the defaults, a height
        // difference of 5 gives n = 3 / 6 = 0.5 and a volume of 1 - 0.5 * 0.5 = 0.75; beyond 8 the
        // volume stays at 0.5.
        const float n = (h - startFadeHeight) / (endFadeHeight - startFadeHeight);
        playback->volume = h <= endFadeHeight ? 1 - n * (1 - endVolume) : endVolume;
    }
    // From the back, so that the earlier places still hold.
    for (auto i = _elementsToRemove.rbegin(); i != _elementsToRemove.rend(); ++i) {
        _voicePlaybackList.erase(_voicePlaybackList.begin() + std::ptrdiff_t(*i));
    }
    _elementsToRemove.clear();
    if (_doCheck) CallAfter("volume", _updateIntervalVolume, {this, &AudioDistanceController::_volumePass});
}

void AudioDistanceController::_priorityPass() {
    for (size_t i = 0; i < _voicePlaybackList.size(); ++i) {
        const Ref<audio::AudioSource>& playback = _voicePlaybackList[i];
        if (!playback || !_checkTransform) {
            _elementsToRemove.push_back(i);
            continue;
        }
        const float d = Distance(playback->GetNode().Position(), _checkTransform->Position());
        // With the defaults, a distance of 5.25 gives n = 4.75 / 9.5 = 0.5 and a priority of 0.5 *
        // 128 + 128 = 192. Farther than 10, it is `_maxPriority`.
        const float n = (d - _minDistance) / (_maxDistance - _minDistance);
        playback->priority = d <= 10 ? int(n * float(_maxPriority - _minPriority) + float(_minPriority)) : _maxPriority;
    }
    for (auto i = _elementsToRemove.rbegin(); i != _elementsToRemove.rend(); ++i) {
        _voicePlaybackList.erase(_voicePlaybackList.begin() + std::ptrdiff_t(*i));
    }
    _elementsToRemove.clear();
    if (_doCheck) CallAfter("priority", _updateIntervalPriority, {this, &AudioDistanceController::_priorityPass});
}

void AudioDistanceSource::OnStart() {
    _playback = Get<audio::AudioSource>();
    if (auto controller = AudioDistanceController::Instance(); controller && _playback) {
        controller->AddAudioSource(_playback);
    }
}

void AudioDistanceSource::OnDestroy() {
    // The controller may be destroyed before its sources, so the instance is looked up again
    // instead of being kept from OnStart.
    if (auto controller = AudioDistanceController::Instance(); controller && _playback) {
        controller->RemoveAudioSource(_playback);
    }
}

namespace {

/// A hum at a pitch of its own, two seconds round.
std::shared_ptr<audio::AudioClip> Hum(float pitch) {
    std::vector<float> samples(48000 * 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = float(i) / 48000;
        // The last factor swells between 0.2 and 1 once a second, so the peaks lie between 0.02
        // and 0.1. Two whole swells fill the 96000 samples, and the swell joins up where the clip
        // loops.
        samples[i] = 0.1f * std::sin(2 * float(M_PI) * pitch * t) * (0.6f + 0.4f * std::sin(2 * float(M_PI) * t));
    }
    return audio::AudioClip::FromSamples("Hum", std::move(samples), 48000);
}

}  // namespace

void AudioTest::OnStart() {
    _spawn();
    _move();
}

void AudioTest::_spawn() {
    Random& random = Random::Current();
    Node& node = GetNode().AddChild(fmt::format("Source {}", _numPlaybacks));
    if (prefab) {
        prefab(node);
    } else {
        graphics::theme::AddBlock(node, "Box", {0.2f, 0.2f, 0.2f}, graphics::theme::Panel(graphics::theme::kAmber));
        auto& source = node.Add<audio::AudioSource>();
        source.clip = Hum(random.Range(180.f, 420.f));
        source.loop = true;
        source.spatialBlend = 1;
    }
    if (auto source = node.GetInChildren<audio::AudioSource>(scene::Search::All)) source->Play();
    node.SetPosition({random.Range(-40.f, 40.f), random.Range(0.5f, 2.f), random.Range(-40.f, 40.f)});
    _transforms.push_back(node);
    ++_numPlaybacks;
    // `_numPlaybacks` counts spawns and does not fall with removals, so spawning ends for good at
    // the maximum. With the defaults, the 32nd source comes about 31 seconds after the first, and
    // the first removal half a second later.
    if (_numPlaybacks < _maxPlaybacks) {
        CallAfter("spawn", _spawnEveryXSeconds, {this, &AudioTest::_spawn});
    } else {
        CallAfter("remove", _removeEveryXSeconds, {this, &AudioTest::_remove});
    }
}

void AudioTest::_move() {
    Random& random = Random::Current();
    for (const Ref<Node>& node : _transforms) {
        if (node) node->SetPosition(node->Position() + Vec3{random.Range(-0.5f, 0.5f), 0, random.Range(-0.5f, 0.5f)});
    }
    CallAfter("move", 1, {this, &AudioTest::_move});
}

void AudioTest::_remove() {
    if (_transforms.empty()) return;
    const size_t before = _transforms.size();
    // A node destroyed elsewhere leaves an empty reference, whose entry still has to go.
    if (Ref<Node> last = _transforms.back()) last->Destroy();
    _transforms.pop_back();
    // `before` is the size ahead of the pop, so the call that takes the last entry does not
    // re-arm.
    if (before > 1) CallAfter("remove", _removeEveryXSeconds, {this, &AudioTest::_remove});
}

void BuildAudioTestScene(Node& root) {
    Node& eye = root.AddChild("Camera", {0, 1.6f, 0});
    eye.tag = "MainCamera";
    eye.Add<graphics::Camera>();
    graphics::theme::AddDaylight(root, 42, 25);
    graphics::theme::AddFloor(root, {90, 90});
    root.Add<AudioDistanceController>();
    root.AddChild("AudioTest").Add<AudioTest>();
}

}  // namespace atrium::voice
