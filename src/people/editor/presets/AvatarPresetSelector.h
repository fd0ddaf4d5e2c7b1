#pragma once

#include <map>

#include "foundation/model/avatar/AvatarPreset.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/Component.h"

namespace atrium::graphics {
class Texture;
}

namespace atrium::editor {

class AvatarPresetSelector;

/// One tile of the preset picker, with the preset's preview.
class PresetItem : public scene::Component {
public:
    /// Shows the preview as its material's main texture.
    Ref<graphics::Renderer> image;
    bool isLoading = false;
    model::AvatarPreset preset;
    Ref<AvatarPresetSelector> selector;

    static constexpr float kShowSeconds = 0.15f;

    void SetPreset(const model::AvatarPreset& look, int itemSize);
    void Show(bool instant, float delay);
    void Hide(bool instant);
    void SetImage(std::shared_ptr<graphics::Texture> texture);
    bool HasImage() const;
    int32_t lastModified() const { return preset.lastModified; }
    /// What the tile's button and a controller's touch do.
    void Choose();

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void _setCollider(bool on);

    bool _hasImage = false;
};

/// A paged picker of the back end's ready-made looks, 9 a page, filtered by gender. A tile puts its preset on the
/// mirror avatar; saving makes it the user's look and identity, closing without saving puts the earlier look back.
class AvatarPresetSelector : public scene::Component {
public:
    using Texture = std::shared_ptr<graphics::Texture>;

    std::function<void(scene::Node& parent)> presetItemPrefab;
    Ref<scene::Node> container;
    Ref<scene::Node> buttonScrollLeft, buttonScrollRight, buttonSave, buttonShow, buttonClose;
    Ref<scene::Node> buttonFemale, buttonDiverse, buttonMale, borderFemale, borderDiverse, borderMale;
    int itemCount = 9, itemSpacing = 50, itemSize = 80;
    Event<const model::AvatarPreset&> onConfigSelected;
    bool isOpen = false;

    void Show();
    void Close(bool reset);
    Task<> Select(model::AvatarPreset preset);
    void Save();
    void Scroll(float direction);
    void FilterByGender(const std::string& gender);
    Task<> GetPresetsAll(Action<> onSuccess = {}, Action<> onError = {});

    int CurrentPage() const { return _currentPage; }
    int PageCount() const;
    const std::string& CurrentFilter() const { return _currentFilter; }
    const std::vector<Ref<PresetItem>>& Tiles() const { return _activeButtonList; }
    const std::optional<model::AvatarPreset>& SelectedLook() const { return _selectedLook; }
    /// The picture's storage path, from a preview address.
    static std::string ImageAddress(const std::string& previewUrl);
    /// Stores a saved preset in the user's identity: the one being edited, else the last one, else a new one, with
    /// the preset's picture and a first style. Runs on its own after `Save`.
    static Task<> StoreInIdentity(model::AvatarPreset look, std::string previewUrl, int32_t stamp,
                                  std::string currentIdentity);

    void ListFields(Fields& fields) override;

private:
    friend class PresetItem;
    void OnStart() override;
    void OnDestroy() override;
    void _rebuildTiles();
    void _showPage(int page);
    Task<> _loadPreview(Ref<PresetItem> item, std::string address, int32_t stamp);
    void _updateMirrorAutoSave();
    void _setShown(const Ref<scene::Node>& node, bool shown) const;

    std::vector<model::AvatarPreset> _availablePresets, _activePresetList;
    std::vector<Ref<PresetItem>> _activeButtonList;
    std::string _currentFilter;
    int _currentPage = 0;
    std::optional<model::AvatarPreset> _selectedLook, _originalLook;
    /// The selected preset's own uid, which the look gives up for the identity's.
    std::string _selectedPresetUid;
    std::string _originalLookName;
    std::map<std::string, Texture> _imageCache;
    Task<> _loading, _selecting;
};

}  // namespace atrium::editor
