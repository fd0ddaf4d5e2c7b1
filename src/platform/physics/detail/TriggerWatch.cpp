#include "platform/physics/detail/TriggerWatch.h"

#include "platform/physics/detail/World.h"
#include "platform/scene/ComponentChanges.h"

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
    // A pair ends unheard when one of its colliders is disabled, destroyed or switched off. Every such change puts
    // the collider on the list of those changed, but for a collider destroyed: only the pairs of those listed need a
    // look, unless one was.
    const bool lookAtAll = std::exchange(someRetired, false);
    // The pairs are many more than the colliders changed in a step: each pair's look at the list is one read of a
    // mark by id.
    _changedIds.clear();
    for (const Solid* solid : changed) {
        const auto id = size_t(solid->id);
        if (id >= _isChanged.size()) _isChanged.resize(id + 1);
        _isChanged[id] = true;
        _changedIds.push_back(solid->id);
    }
    const auto isListed = [&](int id) { return size_t(id) < _isChanged.size() && _isChanged[size_t(id)]; };
    std::erase_if(_overlaps, [&](const Overlap& overlap) {
        if (!lookAtAll && !isListed(overlap.key.first) && !isListed(overlap.key.second)) return false;
        const Pair& pair = overlap.pair;
        return !pair.Stands() || !pair[0].IsOn() || !pair[1].IsOn();
    });
    for (int id : _changedIds) _isChanged[size_t(id)] = false;
    changed.Drain([&](Solid& solid) { _test(solid, index); });
    _admitArrivals();
    _collectNews();

    for (const auto& [news, pair] : _news) {
        if (_tell(news, pair) || news != News::Stay || !pair.Stands()) continue;
        if (Overlap* overlap = _find(Pair::KeyOf(pair[0], pair[1]))) {
            overlap->deafStamp = StampOf(pair);
            overlap->deafAt = scene::ComponentChanges();
        }
    }
    _news.clear();
}

TriggerWatch::Overlap* TriggerWatch::_find(const Pair::Key& key) {
    auto found = std::ranges::lower_bound(_overlaps, key, {}, &Overlap::key);
    return found != _overlaps.end() && found->key == key ? &*found : nullptr;
}

/// Puts the pairs that began in this step among the others, in order.
void TriggerWatch::_admitArrivals() {
    if (_arrivals.empty()) return;
    std::ranges::sort(_arrivals, {}, &Overlap::key);
    auto [first, last] = std::ranges::unique(_arrivals, {}, &Overlap::key);
    _arrivals.erase(first, last);
    const auto middle = ptrdiff_t(_overlaps.size());
    _overlaps.insert(_overlaps.end(), std::make_move_iterator(_arrivals.begin()),
                     std::make_move_iterator(_arrivals.end()));
    std::ranges::inplace_merge(_overlaps, _overlaps.begin() + middle, {}, &Overlap::key);
    _arrivals.clear();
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
        if (Overlap* overlap = _find(key)) {
            overlap->lastStep = _step;
        } else {
            _arrivals.push_back(Overlap{key, {solid, other}, {&solid, &other}, _step, _step});
        }
    };
    // A collider that moves a little stays within its leaf, and the others' leaves seldom change meanwhile: those
    // around it are looked up in the tree only when a leaf came, went or moved where they meet its own.
    if (!solid.leaf) {
        index.Search(true, reaches, test);
        if (solid.IsTrigger()) index.Search(false, reaches, test);
    } else {
        if (solid.aroundIsStale) {
            solid.around.clear();
            const auto keep = [&](Solid& other) { solid.around.push_back(&other); };
            index.SearchAround(solid, true, keep);
            if (solid.IsTrigger()) index.SearchAround(solid, false, keep);
            solid.aroundIsStale = false;
        }
        for (Solid* other : solid.around) {
            if (other->IsOn()) test(*other);
        }
    }
    solid.testedInStep = _step;
}

void TriggerWatch::_collectNews() {
    // Exits first, then enters and stays, each in the order of the keys.
    auto kept = _overlaps.begin();
    for (Overlap& overlap : _overlaps) {
        bool wasTested = overlap.solids[0]->testedInStep == _step || overlap.solids[1]->testedInStep == _step;
        if (wasTested && overlap.lastStep != _step) {
            _news.emplace_back(News::Exit, overlap.pair);
        } else if (&*kept != &overlap) {
            *kept++ = std::move(overlap);
        } else {
            ++kept;
        }
    }
    _overlaps.erase(kept, _overlaps.end());
    // A pair that nobody heard stays deaf until a component comes or goes: its audiences are read only then.
    const uint64_t changes = scene::ComponentChanges();
    for (Overlap& overlap : _overlaps) {
        if (overlap.firstStep == _step) _news.emplace_back(News::Enter, overlap.pair);
        if (overlap.deafAt == changes) continue;
        if (overlap.deafStamp != StampOf(overlap.pair)) {
            _news.emplace_back(News::Stay, overlap.pair);
        } else {
            overlap.deafAt = changes;
        }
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
