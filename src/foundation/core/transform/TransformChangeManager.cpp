/*
 * Watches the nodes of registered handlers and raises their started, updating and ended events.
 * Each late update reads the matrices of nodes whose move count changed, lets _compare set the
 * changed flags in parallel, and then has _announce raise events one by one from copies.
 * `_watches` is a dense list and `_places` maps each handler to its index there, so the two must
 * change together.
 */
#include "foundation/core/transform/TransformChangeManager.h"

#include "platform/base/App.h"
#include "platform/base/Jobs.h"
#include "platform/scene/Scenes.h"

namespace atrium::core {

namespace {

constexpr float kEpsilon = 0.0001f;
constexpr size_t kBatch = 64;

// Looks without creating, so that a handler being disabled doesn't bring a manager to life.
Ref<TransformChangeManager>& ExistingManager() {
    return Slot<Ref<TransformChangeManager>>();
}

// True when at least one component is off by 0.0001 or more. Both sides are at most one compared
// step apart, so a creep of 0.00005 per frame counts as a matrix change but not as a translation.
bool Differ(Vec4 a, Vec4 b) {
    return glm::any(glm::greaterThanEqual(glm::abs(a - b), Vec4(kEpsilon)));
}

// The lengths of the axis columns carry no sign, so a mirrored axis reads as a positive scale.
Vec4 ScaleOf(const Mat4& matrix) {
    return {glm::length(matrix[0]), glm::length(matrix[1]), glm::length(matrix[2]), 0};
}

Vec4 RotationOf(const Mat4& matrix) {
    glm::mat3 axes(Normalized(Vec3(matrix[0])), Normalized(Vec3(matrix[1])), Normalized(Vec3(matrix[2])));
    // quat_cast needs a proper rotation. A mirrored matrix has a negative determinant, and
    // negating all three axes makes it positive.
    Quat rotation = glm::quat_cast(glm::determinant(axes) < 0 ? -axes : axes);
    return {rotation.x, rotation.y, rotation.z, rotation.w};
}

// A node that moves in a single frame gets `started` in that frame and `ended` in the next, with
// no `updating` between.
void Raise(bool now, bool before, const Event<>& started, const Event<>& updating, const Event<>& ended) {
    if (now) {
        (before ? updating : started)();
    } else if (before) {
        ended();
    }
}

}  // namespace

void TransformChangeHandler::OnEnable() {
    if (auto manager = TransformChangeManager::Instance()) manager->RegisterHandler(*this);
}

void TransformChangeHandler::OnDisable() {
    if (auto manager = ExistingManager()) manager->UnregisterHandler(*this);
}

Ref<TransformChangeManager> TransformChangeManager::Instance() {
    if (!ExistingManager() && !App::Current().HasQuit()) {
        scene::Node& node = scene::Node::Create("TransformChangeManager");
        scene::KeepAcrossLoads(node);
        ExistingManager() = node.Add<TransformChangeManager>();
    }
    return ExistingManager();
}

void TransformChangeManager::RegisterHandler(TransformChangeHandler& handler) {
    // The index is the place that push_back fills below. For a handler already known, emplace
    // changes nothing and the list stays as it was.
    if (!_places.emplace(&handler, _watches.size()).second) {
        return Log::Warning("Handler '{}' is already registered.", handler.GetNode().name);
    }
    const Mat4& matrix = handler.GetNode().WorldMatrix();
    // Both matrices start equal, so registering alone raises no event.
    _watches.push_back({handler,
                        matrix,
                        matrix,
                        {handler.transformEvents, handler.positionEvents, handler.rotationEvents, handler.scaleEvents},
                        {},
                        {},
                        handler.GetNode().MoveCount()});
}

void TransformChangeManager::UnregisterHandler(TransformChangeHandler& handler) {
    auto found = _places.find(&handler);
    if (found == _places.end()) {
        return Log::Warning("Handler '{}' not found. It may have already been unregistered.", handler.GetNode().name);
    }
    const size_t place = found->second;
    if (place < _watches.size()) {
        // The last watch fills the gap, which spares moving the others: of three, removing place 0
        // puts watch 2 there and sets its index to 0.
        _watches[place] = _watches.back();
        _places[_watches[place].handler.Get()] = place;
        _watches.pop_back();
    } else {
        Log::Warning("Failed to unregister handler '{}'. Index out of bounds or TransformAccessArray not created.",
                     handler.GetNode().name);
    }
    // Must follow the re-indexing above: when the handler is itself the last one, `_places[...]`
    // would otherwise insert it again.
    _places.erase(&handler);

    if (_watches.empty()) {
        // Emptied before the node goes, so that the next Instance() makes a new manager.
        ExistingManager() = nullptr;
        GetNode().Destroy();
    }
}

void TransformChangeManager::OnLateUpdate() {
    // A node that has not moved has the matrix that was read last; what moved the frame before must be told it ended.
    bool anyNews = false;
    for (Watch& watch : _watches) {
        const scene::Node& node = watch.handler->GetNode();
        if (const uint32_t moves = node.MoveCount(); moves != watch.moves) {
            watch.moves = moves;
            watch.current = node.WorldMatrix();
            anyNews = true;
        } else {
            anyNews |= watch.changed != Aspects{};
        }
    }
    if (!anyNews) return;
    // Each call of _compare touches only its own watch, so the batches need no lock.
    ParallelFor(_watches.size(), kBatch, [this](size_t begin, size_t end) {
        for (size_t i = begin; i < end; ++i) _compare(_watches[i]);
    });

    _news.clear();
    // Reserving the capacity of `_watches` means that `_news` allocates only after that list has
    // grown.
    _news.reserve(_watches.capacity());
    for (const Watch& watch : _watches) {
        if (watch.changed != Aspects{} || watch.previouslyChanged != Aspects{}) _news.push_back(watch);
    }
    for (const Watch& watch : _news) _announce(watch);
}

void TransformChangeManager::_compare(Watch& watch) {
    // Last frame's flags move over and the new ones start out false, so the early return for equal
    // matrices is what leads to the `ended` events.
    watch.previouslyChanged = std::exchange(watch.changed, {});
    const Mat4 &before = watch.previous, &now = watch.current;
    if (before == now) return;

    watch.changed.matrix = watch.settings.matrix;
    watch.changed.translation = watch.settings.translation && Differ(before[3], now[3]);
    watch.changed.scale = watch.settings.scale && Differ(ScaleOf(before), ScaleOf(now));
    if (watch.settings.rotation) {
        Vec4 from = RotationOf(before), to = RotationOf(now);
        // A quaternion and its negative are the same rotation, so the new one must differ from
        // both signs to count as a turn.
        watch.changed.rotation = Differ(from, to) && Differ(from, -to);
    }
    watch.previous = now;
}

void TransformChangeManager::_announce(const Watch& watch) {
    // A subscriber called earlier in this round may have disabled or destroyed this handler.
    if (!watch.handler || !watch.handler->IsActiveAndEnabled()) return;
    const TransformChangeHandler& to = *watch.handler;
    const Aspects &now = watch.changed, &before = watch.previouslyChanged;
    // An event needs both the handler's flag as it is now and the one taken at registration, which
    // _compare used.
    if (to.transformEvents) {
        Raise(now.matrix, before.matrix, to.OnTransformUpdateStarted, to.OnTransformUpdating,
              to.OnTransformUpdateEnded);
    }
    if (to.positionEvents) {
        Raise(now.translation, before.translation, to.OnTranslationStarted, to.OnTranslationUpdating,
              to.OnTranslationEnded);
    }
    if (to.rotationEvents) {
        Raise(now.rotation, before.rotation, to.OnRotationStarted, to.OnRotationUpdating, to.OnRotationEnded);
    }
    if (to.scaleEvents) Raise(now.scale, before.scale, to.OnScaleStarted, to.OnScaleUpdating, to.OnScaleEnded);
}

}  // namespace atrium::core
