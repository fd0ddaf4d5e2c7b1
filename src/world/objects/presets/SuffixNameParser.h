#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "foundation/model/wire/AxisEnum.h"
#include "world/objects/presets/PhysicPreset.h"

// Settings that 3D models carry in their names: "Crate_PHYS01_SNAP+Y" is cut at each "_", and every part is offered
// to the registered handlers.
namespace atrium::objects {

/// Turns the parts that it knows into results.
class ISuffixHandler {
public:
    virtual ~ISuffixHandler() = default;
    /// The key of its results.
    virtual std::string HandlerId() const = 0;
    virtual bool CanHandle(const std::string& suffix) const = 0;
    /// An empty value for none.
    virtual std::any Handle(const std::string& suffix) const = 0;
};

class IParseResultCollector {
public:
    virtual ~IParseResultCollector() = default;
    virtual void AddResult(const std::string& handlerName, std::any result) = 0;
    /// The result of that handler, or with an empty name the first of type T; else T's default.
    template <class T>
    T GetResult(std::string_view handlerName = {}) const {
        const std::any* found = _find(handlerName, typeid(T));
        if (!found || found->type() != typeid(T)) return T{};
        return std::any_cast<T>(*found);
    }

private:
    virtual const std::any* _find(std::string_view handlerName, const std::type_info& type) const = 0;
};

class ParseResultCollector final : public IParseResultCollector {
public:
    /// An empty result is not stored; another of the same name replaces the earlier one in its place.
    void AddResult(const std::string& handlerName, std::any result) override;
    bool IsEmpty() const { return _results.empty(); }

private:
    const std::any* _find(std::string_view handlerName, const std::type_info& type) const override;

    /// In the order of insertion.
    std::vector<std::pair<std::string, std::any>> _results;
};

class SuffixNameParser {
public:
    static SuffixNameParser& Instance();
    /// Registers the snap-axis handler and then the physics-preset one; once, before the first scene loads.
    static void Initialize();

    /// Each handler object once, in the order they came.
    void RegisterHandler(std::shared_ptr<ISuffixHandler> handler);
    void UnregisterHandler(const std::shared_ptr<ISuffixHandler>& handler);

    /// Without the tool id that the room puts into a tool's name, then without what follows the last ".", or else
    /// without what follows the first "(".
    static std::string CleanName(std::string_view assetName);
    /// A new collector; a later part replaces an earlier result of the same handler. A handler's error is logged
    /// and costs only that part.
    std::shared_ptr<IParseResultCollector> ParseFromName(std::string_view name) const;

    static std::shared_ptr<const IParseResultCollector> ParseFromNameCached(std::string_view name);
    template <class T>
    static T GetCachedResult(std::string_view objectName, std::string_view handlerName) {
        return ParseFromNameCached(objectName)->GetResult<T>(handlerName);
    }

private:
    std::vector<std::shared_ptr<ISuffixHandler>> _handlers;
};

/// Each name's results for 5 s of game time, shared by all who ask in that time. Expired entries go when asked for,
/// and all of them at most every 5 s.
class ParseResultCache {
public:
    static constexpr double kCacheLifetimeSeconds = 5;
    static constexpr double kCleanupInterval = 5;

    /// An empty name gives an empty collector that is not kept.
    static std::shared_ptr<const IParseResultCollector> GetParseResults(std::string_view objectName);
    template <class T>
    static T GetParseResult(std::string_view objectName, std::string_view handlerName) {
        return GetParseResults(objectName)->GetResult<T>(handlerName);
    }
    static void ClearCacheEntry(std::string_view objectName);
    static void ClearAllCache();
    static size_t Count();
};

/// "SNAP+X" … "SNAP-Z", exactly, as the axis of the object's own frame.
class SnapAxisHandler final : public ISuffixHandler {
public:
    static constexpr const char* kId = "SnapAxis";
    std::string HandlerId() const override { return kId; }
    bool CanHandle(const std::string& suffix) const override;
    /// A `model::AxisEnum`.
    std::any Handle(const std::string& suffix) const override;
};

/// A registered preset's id.
class PhysicsPresetHandler final : public ISuffixHandler {
public:
    static constexpr const char* kId = "PhysicsPreset";
    using Result = std::shared_ptr<const PhysicPreset>;
    std::string HandlerId() const override { return kId; }
    bool CanHandle(const std::string& suffix) const override;
    /// A `Result`.
    std::any Handle(const std::string& suffix) const override;
};

/// The preset that a model names, or null: what the physics object reads on the master.
std::shared_ptr<const PhysicPreset> PresetOfName(std::string_view name);
/// The first axis that a model names.
model::AxisEnum SnapAxisOfName(std::string_view name);

}  // namespace atrium::objects
