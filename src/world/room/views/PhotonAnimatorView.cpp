/*
 * Sends chosen animator values as a flat list of floats, preceded by their count, and applies such
 * a list on the receiving side. The list has no names in it: a value's place alone tells what it
 * belongs to. So _values, which builds the list, and ReadStream, which takes it apart, must walk
 * the parameters and layers in the same order and skip the same ones.
 */
#include "world/room/views/PhotonAnimatorView.h"

#include "platform/relay/View.h"
#include "platform/scene/Animator.h"

namespace atrium::room {

void PhotonAnimatorView::OnCreate() {
    _animator = Get<scene::Animator>();
    if (const Ref<relay::View> view = GetView()) view->Observe(*this);
}

void PhotonAnimatorView::SetParameterSynchronized(const std::string& name, SynchronizeType type) {
    auto found = std::ranges::find(_parameters, name, &SynchronizedParameter::name);
    if (found == _parameters.end()) {
        _parameters.push_back({name, type});
    } else {
        found->synchronizeType = type;
    }
    if (const Ref<relay::View> view = GetView()) view->Stir();
}

void PhotonAnimatorView::SetLayerSynchronized(int layer, SynchronizeType type) {
    if (layer < 0) return;
    // Layers skipped over start out disabled: marking layer 2 first makes three entries, with 0
    // and 1 off.
    if (size_t(layer) >= _layers.size()) _layers.resize(size_t(layer) + 1, SynchronizeType::Disabled);
    _layers[size_t(layer)] = type;
}

PhotonAnimatorView::SynchronizeType PhotonAnimatorView::GetParameterSynchronizeType(const std::string& name) const {
    auto found = std::ranges::find(_parameters, name, &SynchronizedParameter::name);
    return found == _parameters.end() ? SynchronizeType::Disabled : found->synchronizeType;
}

PhotonAnimatorView::SynchronizeType PhotonAnimatorView::GetLayerSynchronizeType(int layer) const {
    return layer >= 0 && size_t(layer) < _layers.size() ? _layers[size_t(layer)] : SynchronizeType::Disabled;
}

// Discrete and Continuous count alike here; only Disabled leaves a value out. Two marked
// parameters and one marked layer give three floats. A mark beyond the animator's last layer adds
// nothing, and without an animator, or while disabled, the list is empty.
std::vector<float> PhotonAnimatorView::_values() const {
    std::vector<float> values;
    if (!_animator || !IsEnabled()) return values;
    for (const SynchronizedParameter& parameter : _parameters)
        if (parameter.synchronizeType != SynchronizeType::Disabled)
            values.push_back(_animator->GetFloat(parameter.name));
    for (size_t layer = 0; layer < _layers.size() && layer < _animator->layers.size(); ++layer)
        if (_layers[layer] != SynchronizeType::Disabled) values.push_back(_animator->layers[layer].weight);
    return values;
}

bool PhotonAnimatorView::IsStill() const {
    // Compares with what was last written, exactly, so the smallest change ends the stillness.
    // Before the first write there is nothing to compare with.
    return _hasWritten && _values() == _written;
}

void PhotonAnimatorView::WriteStream(relay::StreamWriter& stream) {
    // A count first, so that a reader that marks otherwise, or is not ready, skips what it cannot place.
    _written = _values();
    _hasWritten = true;
    stream.Write(int32_t(_written.size()));
    for (float value : _written) stream.Write(value);
}

void PhotonAnimatorView::ReadStream(relay::StreamReader& stream, const relay::MessageInfo&) {
    if (stream.Remaining() == 0) return;
    const auto count = stream.Read<int32_t>();
    if (count < 0 || size_t(count) > stream.Remaining()) return;
    std::vector<float> values;
    for (int32_t i = 0; i < count; ++i) values.push_back(stream.Read<float>());
    // The values have been read by now, so dropping them still leaves the stream behind them.
    // Equal sizes also keep the indexing below within bounds.
    if (!_animator || !IsEnabled() || values.size() != _values().size()) return;
    size_t next = 0;
    for (const SynchronizedParameter& parameter : _parameters) {
        if (parameter.synchronizeType == SynchronizeType::Disabled) continue;
        const float value = values[next++];
        // The index has already moved on, so a skipped value does not shift the later ones.
        if (!std::isfinite(value)) continue;
        // A trigger is fired once where it arrives set; the animator clears it again.
        if (_animator->IsTrigger(parameter.name)) {
            if (value != 0) _animator->SetTrigger(parameter.name);
        } else {
            _animator->SetFloat(parameter.name, value);
        }
    }
    // Goes on at the index where the parameters ended, with the same bounds as in _values.
    for (size_t layer = 0; layer < _layers.size() && layer < _animator->layers.size(); ++layer) {
        if (_layers[layer] == SynchronizeType::Disabled) continue;
        const float weight = values[next++];
        if (std::isfinite(weight)) _animator->layers[layer].weight = weight;
    }
}

}  // namespace atrium::room
