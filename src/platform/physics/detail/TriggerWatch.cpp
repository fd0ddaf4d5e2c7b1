#include "platform/physics/detail/TriggerWatch.h"

#include "platform/physics/detail/World.h"

namespace atrium::physics {

void ITriggerListener::OnTriggerStay(Collider&) {
    detail::World::Current().triggers.stayWasIgnored = true;
}

namespace detail {
namespace {

size_t StampOf(const Pair& pair) {
    return pair[0].AudienceStamp() + pair[1].AudienceStamp();
}

}  // namespace

void TriggerWatch::Step(Index& index) {
    if (changed.empty() && _overlaps.empty()) return;
    ++_step;
    if (!changed.empty()) index.Refresh();
    std::erase_if(_overlaps, [](const auto& entry) {
        const Pair& pair = entry.second.pair;
        return !pair.Stands() || !pair[0].IsOn() || !pair[1].IsOn();
    });
    changed.Drain([&](Solid& solid) { _test(solid, index); });
    _collectNews();

    for (const auto& [news, pair] : _news) {
        if (_tell(news, pair) || news != News::Stay || !pair.Stands()) continue;
        _overlaps.at(Pair::KeyOf(pair[0], pair[1])).deafStamp = StampOf(pair);
    }
    _news.clear();
}

void TriggerWatch::_test(Solid& solid, const Index& index) {
    if (!solid.IsOn()) return;
    auto reaches = [&](const Extent& extent) { return extent.Meets(solid.extent); };
    auto test = [&](Solid& other) {
        if (other.testedInStep == _step || !solid.MayTouch(other) || !reaches(other.extent)) return;
        // Of two concave meshes, the trigger counts as its hull.
        if (!(solid.IsTrigger() ? other.shape.Overlaps(solid.shape) : solid.shape.Overlaps(other.shape))) return;
        // Most pairs were there the step before: a new entry, and the references it holds, are made only for those
        // that were not.
        const Pair::Key key = Pair::KeyOf(solid, other);
        auto found = _overlaps.find(key);
        if (found == _overlaps.end()) found = _overlaps.emplace(key, Overlap{{solid, other}, _step}).first;
        found->second.lastStep = _step;
    };
    index.Search(true, reaches, test);
    if (solid.IsTrigger()) index.Search(false, reaches, test);
    solid.testedInStep = _step;
}

void TriggerWatch::_collectNews() {
    std::erase_if(_overlaps, [this](const auto& entry) {
        const Overlap& overlap = entry.second;
        bool wasTested = overlap.pair[0].testedInStep == _step || overlap.pair[1].testedInStep == _step;
        bool hasEnded = wasTested && overlap.lastStep != _step;
        if (hasEnded) _news.emplace_back(News::Exit, overlap.pair);
        return hasEnded;
    });
    for (const auto& [key, overlap] : _overlaps) {
        if (overlap.firstStep == _step) _news.emplace_back(News::Enter, overlap.pair);
        if (overlap.deafStamp != StampOf(overlap.pair)) _news.emplace_back(News::Stay, overlap.pair);
    }
}

/// Whether anybody listened.
bool TriggerWatch::_tell(News news, const Pair& pair) {
    bool heard = false;
    // A listener may disable either collider. Enters and exits have happened all the same; stays have not.
    auto holds = [&] { return news == News::Stay ? pair.Stands() : pair.colliders[0] && pair.colliders[1]; };
    for (int side = 0; side < 2 && holds(); ++side) {
        TellAudience<ITriggerListener>(pair[side], [&](ITriggerListener& listener) {
            if (!holds()) return;
            Collider& other = *pair.colliders[1 - side];
            if (news == News::Enter) return listener.OnTriggerEnter(other);
            if (news == News::Exit) return listener.OnTriggerExit(other);
            bool heardBefore = std::exchange(heard, true);
            stayWasIgnored = false;
            listener.OnTriggerStay(other);
            if (stayWasIgnored) heard = heardBefore;
        });
    }
    return heard;
}

}  // namespace detail
}  // namespace atrium::physics
