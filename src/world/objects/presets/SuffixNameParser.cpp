/*
 * Cuts a model's name into parts at the underscores, offers them to the registered handlers and
 * keeps the results for a short time. PresetOfName and SnapAxisOfName ask ParseResultCache, which
 * returns a live entry or has the shared parser run ParseFromName and stores the outcome. Results
 * travel as std::any in a collector, so a reader must ask for exactly the type that the handler
 * stored. Handlers have to be registered before a name is parsed, because registering one leaves
 * cached results as they are.
 */
#include "world/objects/presets/SuffixNameParser.h"

#include <map>

#include "platform/base/Text.h"
#include "world/objects/presets/PhysicSuffixes.h"
#include "world/room/tools/ToolInstance.h"

namespace atrium::objects {

namespace {

struct CacheEntry {
    std::shared_ptr<const IParseResultCollector> results;
    double expireTime = 0;
};

struct Cache {
    std::map<std::string, CacheEntry, std::less<>> entries;
    double lastCleanupTime = 0;
};

struct Parser {
    SuffixNameParser parser;
};

constexpr std::pair<std::string_view, model::AxisEnum> kSnapAxes[] = {
    {"SNAP+X", model::AxisEnum::Right}, {"SNAP-X", model::AxisEnum::Left},    {"SNAP+Y", model::AxisEnum::Up},
    {"SNAP-Y", model::AxisEnum::Down},  {"SNAP+Z", model::AxisEnum::Forward}, {"SNAP-Z", model::AxisEnum::Back},
};

}  // namespace

void ParseResultCollector::AddResult(const std::string& handlerName, std::any result) {
    if (!result.has_value()) return;
    for (auto& [name, stored] : _results) {
        if (name == handlerName) {
            stored = std::move(result);
            return;
        }
    }
    _results.emplace_back(handlerName, std::move(result));
}

// With a handler name the type is not compared here; GetResult checks it afterwards and falls back
// to T's default. With an empty name the first value of the wanted type is taken, whichever
// handler stored it.
const std::any* ParseResultCollector::_find(std::string_view handlerName, const std::type_info& type) const {
    for (const auto& [name, stored] : _results) {
        if (handlerName.empty() ? stored.type() == type : name == handlerName) return &stored;
    }
    return nullptr;
}

SuffixNameParser& SuffixNameParser::Instance() {
    return Slot<Parser>().parser;
}

void SuffixNameParser::Initialize() {
    Instance().RegisterHandler(std::make_shared<SnapAxisHandler>());
    Instance().RegisterHandler(std::make_shared<PhysicsPresetHandler>());
}

void SuffixNameParser::RegisterHandler(std::shared_ptr<ISuffixHandler> handler) {
    // Handlers are compared by pointer, so two objects of one class are both kept; if their
    // HandlerId is the same, the later one's result replaces the earlier one's.
    if (!handler || std::ranges::find(_handlers, handler) != _handlers.end()) return;
    _handlers.push_back(std::move(handler));
}

void SuffixNameParser::UnregisterHandler(const std::shared_ptr<ISuffixHandler>& handler) {
    std::erase(_handlers, handler);
}

std::string SuffixNameParser::CleanName(std::string_view assetName) {
    // A tool's id is the room's, not the model's: "Vase_SNAP-Y || 12" is read as "Vase_SNAP-Y".
    assetName = room::ToolInstance::BaseName(assetName);
    // "Crate_PHYS01.glb" becomes "Crate_PHYS01", and so does "Crate_PHYS01(Clone)" in the next
    // test, which a name with a dot never reaches.
    if (const size_t dot = assetName.rfind('.'); dot != std::string_view::npos)
        return std::string(assetName.substr(0, dot));
    if (const size_t bracket = assetName.find('('); bracket != std::string_view::npos)
        return std::string(assetName.substr(0, bracket));
    return std::string(assetName);
}

std::shared_ptr<IParseResultCollector> SuffixNameParser::ParseFromName(std::string_view name) const {
    auto collector = std::make_shared<ParseResultCollector>();
    if (name.empty() || _handlers.empty()) return collector;
    const std::string cleaned = CleanName(name);
    size_t start = 0;
    // For "A__B", of size 4, the parts are "A", an empty one that is skipped, and "B"; the last
    // sets start to 5, past the size, which ends the loop.
    while (start <= cleaned.size()) {
        const size_t end = std::min(cleaned.find('_', start), cleaned.size());
        const std::string part = cleaned.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // A handler may unregister another while it runs.
        const auto handlers = _handlers;
        // The copy also keeps an unregistered handler alive until the loop is through, and that
        // handler is still offered this part.
        for (const auto& handler : handlers) {
            try {
                if (handler->CanHandle(part)) collector->AddResult(handler->HandlerId(), handler->Handle(part));
            } catch (const std::exception& error) {
                Log::Error("Handler {} failed to process suffix '{}': {}", handler->HandlerId(), part, error.what());
            }
        }
    }
    return collector;
}

std::shared_ptr<const IParseResultCollector> SuffixNameParser::ParseFromNameCached(std::string_view name) {
    return ParseResultCache::GetParseResults(name);
}

std::shared_ptr<const IParseResultCollector> ParseResultCache::GetParseResults(std::string_view objectName) {
    if (objectName.empty()) return std::make_shared<ParseResultCollector>();
    Cache& cache = Slot<Cache>();
    const double now = Time::Now();
    if (now - cache.lastCleanupTime >= kCleanupInterval) {
        cache.lastCleanupTime = now;
        std::erase_if(cache.entries, [now](const auto& entry) { return entry.second.expireTime <= now; });
    }
    if (const auto found = cache.entries.find(objectName); found != cache.entries.end()) {
        // An entry made at 10 s expires at 15 s: at 14.9 it is returned, at 15 the name is parsed
        // again.
        if (found->second.expireTime > now) return found->second.results;
        // emplace below would not replace an entry under the same name, so the expired one has to
        // go first.
        cache.entries.erase(found);
    }
    std::shared_ptr<const IParseResultCollector> results = SuffixNameParser::Instance().ParseFromName(objectName);
    cache.entries.emplace(std::string(objectName), CacheEntry{results, now + kCacheLifetimeSeconds});
    return results;
}

void ParseResultCache::ClearCacheEntry(std::string_view objectName) {
    Cache& cache = Slot<Cache>();
    if (const auto found = cache.entries.find(objectName); found != cache.entries.end()) cache.entries.erase(found);
}

void ParseResultCache::ClearAllCache() {
    Cache& cache = Slot<Cache>();
    cache.entries.clear();
    cache.lastCleanupTime = Time::Now();
}

size_t ParseResultCache::Count() {
    return Slot<Cache>().entries.size();
}

bool SnapAxisHandler::CanHandle(const std::string& suffix) const {
    return std::ranges::any_of(kSnapAxes, [&](const auto& axis) { return axis.first == suffix; });
}

std::any SnapAxisHandler::Handle(const std::string& suffix) const {
    for (const auto& [name, axis] : kSnapAxes) {
        if (name == suffix) return axis;
    }
    return model::AxisEnum::None;
}

bool PhysicsPresetHandler::CanHandle(const std::string& suffix) const {
    // A known id is settled by the set. For others the second lookup finds nothing either, but it
    // logs a warning when the part contains "PHYS".
    return PhysicSuffixes::PresetIDs().contains(suffix) || PhysicSuffixes::ParsePhysicsPreset(suffix);
}

std::any PhysicsPresetHandler::Handle(const std::string& suffix) const {
    Result preset = PhysicSuffixes::ParsePhysicsPreset(suffix);
    // A null pointer inside a std::any still counts as a value, so an empty any is returned to
    // keep the collector from storing it.
    if (!preset) return {};
    return preset;
}

std::shared_ptr<const PhysicPreset> PresetOfName(std::string_view name) {
    return ParseResultCache::GetParseResult<PhysicsPresetHandler::Result>(name, PhysicsPresetHandler::kId);
}

model::AxisEnum SnapAxisOfName(std::string_view name) {
    // The empty handler name makes the search go by type, so an axis from another handler would
    // count too.
    return ParseResultCache::GetParseResult<model::AxisEnum>(name, {});
}

}  // namespace atrium::objects
