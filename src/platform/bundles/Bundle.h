#pragma once

#include "platform/base/Files.h"
#include "platform/bundles/Archive.h"
#include "platform/bundles/Records.h"
#include "platform/scene/Scenes.h"

namespace atrium::bundles {

/// Downloaded templates or scenes: data, never code. The app holds a bundle until it is closed; keep it by `Ref`.
class Bundle final : public Object {
public:
    /// A file's decoded content. Any thread can make it.
    struct Content {
        records::Manifest manifest;
        std::map<std::string, std::shared_ptr<Asset>> assets;
    };

    /// These throw `FormatError`; opening also does for a bundle that is open already.
    static Content Decode(ByteView file);
    static Bundle& Open(Content content);
    /// Reads and decodes on a worker. Nothing is opened once the token is cancelled.
    static Task<Ref<Bundle>> OpenFile(Path file, CancelToken token = {});

    /// In the order they were opened.
    static std::vector<Ref<Bundle>> All();
    static Ref<Bundle> Find(std::string_view name);
    static void CloseAll(bool withObjects);

    /// The name it was packed under, until its opener gives it another.
    std::string name;

    bool HoldsScenes() const { return !_content.manifest.scenes.empty(); }
    std::vector<std::string> TemplatePaths() const;
    std::vector<std::string> ScenePaths() const;
    /// Null when there is none.
    const Value& Data(std::string_view key) const { return _content.manifest.data[key]; }

    /// A dormant tree to copy with `scene::Instantiate`, built once. Empty for an unknown path.
    Ref<scene::Node> LoadTemplate(std::string_view path);
    /// Null for an unknown path.
    std::shared_ptr<scene::SceneLoad> LoadScene(std::string_view path, scene::LoadMode mode);

    /// `withObjects` destroys the loaded templates too. Copies and loaded scenes keep what they draw.
    void Close(bool withObjects);

private:
    class TreeReader;

    explicit Bundle(Content content) : name(content.manifest.name), _content(std::move(content)) {}
    std::shared_ptr<Asset> _asset(const std::string& link);

    Content _content;
    std::map<std::string, Ref<scene::Node>> _templates;
    /// The names under which its scenes are registered, by path.
    std::map<std::string, std::string> _sceneNames;
};

/// A root that is never active and outlives scene loads: the place for trees that are only copied.
scene::Node& MakeDormantRoot(std::string name);

}  // namespace atrium::bundles
