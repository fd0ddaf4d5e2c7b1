#pragma once

namespace atrium::editor {

/// The mirror panel's say in the wardrobe's saves: with its auto-save off, no look is saved, and the panel settles
/// the identity it shows instead (it resets it, or discards the one being created while no look is saved to it).
class IMirrorSaveGate {
public:
    virtual ~IMirrorSaveGate() = default;
    virtual bool AutoSaveEnabled() const = 0;
    virtual void OnSaveWithheld() = 0;
};

}  // namespace atrium::editor
