/*
 * Runs the preset picker from opening to saving. Show fetches the presets, FilterByGender narrows
 * them into the active list, and _rebuildTiles makes a tile for each entry, of which _showPage
 * shows one page and loads its previews. A chosen tile leads to Select, which fetches the full
 * look and holds it in _selectedLook while the mirror avatar wears it. Save publishes that look
 * and empties _selectedLook, so a later Close(true) finds nothing to undo; without a save,
 * Close(true) puts back the look noted by Show.
 */
#include "people/editor/presets/AvatarPresetSelector.h"

#include "foundation/api/ApiV2.h"
#include "foundation/model/avatar/AvatarCatalogue.h"
#include "foundation/model/config/AppConfig.h"
#include "foundation/model/user/LookRules.h"
#include "foundation/model/wire/Vocabulary.h"
#include "foundation/session/LoginState.h"
#include "foundation/view/analytics/Analytics.h"
#include "people/avatar/Avatar.h"
#include "people/avatar/body/MaterialUtil.h"
#include "people/avatar_api/api/AvatarApiFacade.h"
#include "people/avatar_api/convert/AvatarConverter.h"
#include "people/avatar_api/goods/Inventory.h"
#include "people/editor/api/AvatarApiHandler.h"
#include "people/editor/app/AppHandler.h"
#include "people/editor/look/JsonHandler.h"
#include "people/editor/mirrorpanel/MirrorUi.h"
#include "people/editor/shaders/ShaderHandler.h"
#include "people/editor/styles/StyleObjectHandler.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Texture.h"
#include "platform/relay/Client.h"
#include "platform/scene/Scenes.h"

namespace atrium::editor {

using avatar_api::AvatarApiFacade;

namespace {

// Removes each match of the part, whatever its case. Positions found in the lowered copy are used
// on the original, so ToLower has to keep the length. The search restarts at the front after a
// removal, so a match formed by the joined ends goes too: "aabcbc" without "abc" becomes "abc",
// then "".
std::string WithoutIgnoringCase(std::string text, std::string_view part) {
    // An empty part would be found at 0 again and again with nothing erased, and the loop would
    // not end.
    if (part.empty()) return text;
    for (size_t at = ToLower(text).find(ToLower(part)); at != std::string::npos; at = ToLower(text).find(ToLower(part)))
        text.erase(at, part.size());
    return text;
}

/// The name of the look that the user wears now, as the room knows it.
std::string PublishedLookName() {
    const Value& cfg = relay::Client::Current().Me().Property(model::player_key::kAvatarLook);
    if (!cfg.Is(Value::Kind::Text) || cfg.AsText().empty()) return {};
    try {
        return FromJson<model::AvatarLook>(cfg.AsText()).name;
    } catch (const ValueError&) {
        // A look that cannot be read counts as no name, so the picker still opens.
        return {};
    }
}

/// The saved look becomes the user's current one, which each login puts on, as the wardrobe's does.
Task<> StoreAsCurrent(model::AvatarPreset look) {
    // Save detaches this task and nobody waits for its result, so a refusal or failure ends in the
    // log here.
    try {
        if (!co_await AvatarApiHandler::StoreCurrent(std::move(look)))
            Log::Warning("The saved preset was not stored as the current look");
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("The saved preset was not stored as the current look: {}", failure.what());
    }
}

}  // namespace

std::string AvatarPresetSelector::ImageAddress(const std::string& previewUrl) {
    // "production." goes first, so an address that differs from the storage address only by that
    // part can still match it. What remains is the path behind the storage address.
    return WithoutIgnoringCase(WithoutIgnoringCase(previewUrl, "production."), model::AppConfig::StorageUrl());
}

void AvatarPresetSelector::OnStart() {
    // The picker starts closed; without a reset, no look is put on.
    Close(false);
}

void AvatarPresetSelector::OnDestroy() {
    // Close leaves this cache alone, so previews loaded once serve again when the picker is
    // reopened.
    _imageCache.clear();
}

void AvatarPresetSelector::_setShown(const Ref<scene::Node>& node, bool shown) const {
    if (node) node->SetActive(shown);
}

void AvatarPresetSelector::Show() {
    _selectedLook.reset();
    isOpen = true;
    // The name and the look are noted before a tile can be chosen, since Close needs them to go
    // back. The name serves only when no look could be noted.
    _originalLookName = PublishedLookName();
    if (const Ref<JsonHandler> json = JsonHandler::Instance()) _originalLook = json->currentAvatarObj;
    _setShown(buttonShow, false);
    for (const Ref<scene::Node>& node : {buttonClose, buttonSave, buttonFemale, buttonDiverse, buttonMale})
        _setShown(node, true);
    for (const Ref<scene::Node>& node : {borderFemale, borderDiverse, borderMale}) _setShown(node, false);
    _loading = GetPresetsAll();
    _updateMirrorAutoSave();
}

void AvatarPresetSelector::_updateMirrorAutoSave() {
    // The mirror panel saves nothing on its own while a preset is being chosen.
    if (const Ref<MirrorUi> mirror = scene::FindFirst<MirrorUi>(scene::Search::All)) mirror->UpdateAutoSave();
}

// Both callbacks may be empty. On success the tiles already exist when onSuccess runs; on failure
// both lists are empty and the tiles are not rebuilt.
Task<> AvatarPresetSelector::GetPresetsAll(Action<> onSuccess, Action<> onError) {
    const auto presets = co_await AvatarApiFacade::GetPresetsAll();
    if (presets) {
        _availablePresets = _activePresetList = presets->presets;
        FilterByGender("f");
        if (onSuccess) onSuccess();
        co_return;
    }
    _availablePresets.clear();
    _activePresetList.clear();
    Log::Error("No avatar presets found");
    if (onError) onError();
}

// Works as a toggle: asking for the gender already in force, or for an empty one, drops the filter
// and lists all presets. After "m", a second "m" shows everything again. A preset without a gender
// appears only in the unfiltered list.
void AvatarPresetSelector::FilterByGender(const std::string& gender) {
    if (gender.empty() || gender == _currentFilter) {
        _currentFilter.clear();
        _activePresetList = _availablePresets;
    } else {
        _currentFilter = gender;
        _activePresetList.clear();
        for (const model::AvatarPreset& preset : _availablePresets) {
            if (!preset.gender.empty() && preset.gender == gender) _activePresetList.push_back(preset);
        }
    }
    _rebuildTiles();
    // With no filter in force the three comparisons fail and no border shows.
    _setShown(borderFemale, _currentFilter == "f");
    _setShown(borderDiverse, _currentFilter == "d");
    _setShown(borderMale, _currentFilter == "m");
}

void AvatarPresetSelector::_rebuildTiles() {
    _activeButtonList.clear();
    if (!container) return;
    // The loop walks a copy of the child list, because destroying a child changes the container's
    // own.
    for (const Ref<scene::Node>& child : std::vector(container->Children())) {
        if (child) child->DestroyNow();
    }
    container->SetLocalPosition({});
    for (const model::AvatarPreset& preset : _activePresetList) {
        scene::Node& node = container->AddChild("Preset " + preset.name);
        if (presetItemPrefab) presetItemPrefab(node);
        Ref<PresetItem> item = node.GetOrAdd<PresetItem>();
        // Choose does nothing without its selector, so a tile needs this link before it can be
        // pressed.
        item->selector = this;
        item->SetPreset(preset, itemSize);
        // The container's grid: the tiles of a page side by side, each page over the last.
        const int column = itemCount > 0 ? int(_activeButtonList.size()) % itemCount : 0;
        // The tile is not in the list yet, so the list's size is its index. With 9 a page, size 80
        // and spacing 50, index 10 gets column 1 and x = 130, while index 9 starts again at x = 0.
        node.SetLocalPosition({float(column * (itemSize + itemSpacing)), 0, 0});
        // Tiles begin inactive and at scale zero; _showPage then grows those of the first page.
        node.SetActive(false);
        node.SetLocalScale(Vec3(0));
        _activeButtonList.push_back(item);
    }
    _showPage(0);
}

int AvatarPresetSelector::PageCount() const {
    // Rounds up: with 9 a page, 9 tiles give 17 / 9 = 1 page, 10 give 18 / 9 = 2, and none give 0.
    // The test on itemCount also keeps the division from a zero.
    return itemCount <= 0 ? 0 : (int(_activeButtonList.size()) + itemCount - 1) / itemCount;
}

// The page is taken as given; Scroll checks the range before it calls.
void AvatarPresetSelector::_showPage(int page) {
    _currentPage = page;
    for (size_t i = 0; i < _activeButtonList.size(); ++i) {
        const Ref<PresetItem>& item = _activeButtonList[i];
        if (!item) continue;
        // With 9 a page, page 1 covers the indices 9 to 17.
        const bool visible = page * itemCount <= int(i) && int(i) < (page + 1) * itemCount;
        if (!visible) {
            item->Hide(true);
            continue;
        }
        // Tiles appear one after another, 0.05 seconds apart, counted from the page's first: index
        // 11 on page 1 waits 0.1 seconds.
        item->Show(false, 0.05f * float(int(i) - page * itemCount));
        if (item->HasImage() || item->preset.previewUrl.empty()) continue;
        const std::string address = ImageAddress(item->preset.previewUrl);
        if (const auto cached = _imageCache.find(address); cached != _imageCache.end()) {
            item->SetImage(cached->second);
        } else if (!item->isLoading) {
            // isLoading keeps a tile from asking twice when the user pages away and back before
            // the picture arrives.
            Run(_loadPreview(item, address, item->lastModified()));
        }
    }
    _setShown(buttonScrollLeft, page > 0);
    // With no tiles PageCount is 0, the test becomes 0 < -1, and the button stays hidden.
    _setShown(buttonScrollRight, page >= 0 && page < PageCount() - 1);
}

Task<> AvatarPresetSelector::_loadPreview(Ref<PresetItem> item, std::string address, int32_t stamp) {
    // Once: a preview that fails stays blank.
    item->isLoading = true;
    std::shared_ptr<graphics::Texture> texture;
    try {
        texture =
            co_await api::ApiV2::GetStorageImage(address, 0, api::ImageCompressionEnum::astc, std::to_string(stamp));
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("A preset's preview did not load: {}", failure.what());
    }
    if (!texture) co_return;
    // The picture is cached before the tile is looked at, since a filter or Close may have
    // destroyed the tile during the wait. The next tile with this address then gets it at once.
    _imageCache[address] = texture;
    if (item) item->SetImage(texture);
}

// Only the sign of the direction counts: one page per call, nothing for zero, and no wrapping at
// either end.
void AvatarPresetSelector::Scroll(float direction) {
    if (direction > 0 && _currentPage < PageCount() - 1) _showPage(_currentPage + 1);
    if (direction < 0 && _currentPage > 0) _showPage(_currentPage - 1);
}

// Takes the preset by value, because the tile that holds it may be destroyed during the wait. Only
// its uid is used, to fetch the full look; if that fails, no look is selected and the avatar stays
// as it is.
Task<> AvatarPresetSelector::Select(model::AvatarPreset preset) {
    _selectedLook = co_await AvatarApiFacade::GetPreset(preset.uid);
    if (!_selectedLook) co_return;
    // A reference, so that the changes below land in the look that Save will publish.
    model::AvatarPreset& look = *_selectedLook;
    // The preset's own uid finds its picture and names it to analytics; the look itself takes the identity's.
    _selectedPresetUid = look.uid.empty() ? preset.uid : look.uid;
    if (!model::EditorVersionNewerThan(look, 0, 98, 4)) {
        Log::Info("update avatar");
        avatar_api::AvatarConverter::ConvertAvatar(look);
    }
    // Done before the listeners and the avatar loader get the look, so both see the identity's
    // uid.
    if (const Ref<JsonHandler> json = JsonHandler::Instance(); json && !json->currentAvatarIdentityObj.uid.empty())
        look.uid = json->currentAvatarIdentityObj.uid;
    _setShown(buttonSave, true);
    // The motive belongs to shared state, not to the look, so the previous one is cleared from the
    // material and the style handler before the new look goes on.
    if (const Ref<ShaderHandler> shaders = ShaderHandler::Instance(); shaders && shaders->clothMaterial)
        shaders->clothMaterial->SetTexture("_MapMotive", graphics::Texture::Black());
    if (const Ref<StyleObjectHandler> styles = StyleObjectHandler::Instance()) styles->currentMotive.reset();
    if (look.body.cloth) avatar::MaterialDefaults::SetClothDefaults(look.body.cloth->shaderElements);
    onConfigSelected(look);
    if (const Ref<view::Analytics> analytics = view::Analytics::Instance())
        analytics->ReportAvatarPresetPreview(_selectedPresetUid);
    if (const Ref<AppHandler> app = AppHandler::Instance()) app->LoadAvatarPrefab(look);
}

void AvatarPresetSelector::Save() {
    // Taking the uid out leaves the member empty, so a second Save cannot report the same preset
    // again.
    const std::string presetUid = std::exchange(_selectedPresetUid, {});
    if (_selectedLook) {
        // Works on a copy: the default shirt fills an empty cloth name only in what is published
        // and stored.
        model::AvatarPreset look = *_selectedLook;
        if (look.body.cloth && look.body.cloth->n.empty()) look.body.cloth->n = model::kDefaultShirt;
        avatar::Avatar::Publish(look);
        // Without a login the look is published but neither stored nor added to the inventory.
        if (session::LoginState::IsLoggedIn()) {
            // The search uses the preset's own uid, as look.uid may hold the identity's by now. If
            // the list no longer has the preset, the identity is left alone, but the look is still
            // stored as the current one.
            const auto preset = std::ranges::find(_availablePresets, presetUid, &model::AvatarPreset::uid);
            if (preset != _availablePresets.end()) {
                const Ref<JsonHandler> json = JsonHandler::Instance();
                // The detached task gets its own copies and uses no member of the picker, so it
                // can go on after the picker closes.
                StoreInIdentity(look, preset->previewUrl, preset->lastModified,
                                json ? json->currentAvatarIdentityObj.uid : "")
                    .Detach();
            }
            StoreAsCurrent(look).Detach();
            avatar_api::Inventory::ParsePreset(look);
        }
    }
    // Worked out before the reset below, which would make it false.
    const bool hadLook = _selectedLook && !presetUid.empty();
    _selectedLook.reset();
    _setShown(buttonSave, false);
    if (hadLook) {
        if (const Ref<view::Analytics> analytics = view::Analytics::Instance())
            analytics->ReportAvatarPresetSelected(presetUid);
    }
}

// Each step needs the one before: the picture, then an identity's uid, then a style in that
// identity, then the style's picture. Without a picture nothing is stored.
Task<> AvatarPresetSelector::StoreInIdentity(model::AvatarPreset look, std::string previewUrl, int32_t stamp,
                                             std::string currentIdentity) {
    std::shared_ptr<graphics::Texture> picture;
    try {
        // The tiles' cache does not serve here: its pictures were requested as astc, while this
        // one is requested without compression and uploaded below.
        picture = co_await api::ApiV2::GetStorageImage(ImageAddress(previewUrl), 0, api::ImageCompressionEnum::none,
                                                       std::to_string(stamp));
    } catch (const Cancelled&) {
        throw;
    } catch (const std::exception& failure) {
        Log::Warning("The preset's picture did not load: {}", failure.what());
    }
    if (!picture) co_return;
    const auto identities = co_await AvatarApiFacade::GetIdentityAll();
    // Cleared so that a new identity is not requested under the uid the look carried in.
    look.uid.clear();
    // The identity being edited, not merely the last of the list, takes the preset.
    std::string uid = currentIdentity;
    // The last identity is a fallback for when none is being edited; with no identities at all,
    // uid stays empty and a new one is made.
    if (uid.empty() && identities && !identities->empty()) uid = identities->back().uid;
    if (!uid.empty()) {
        look.uid = uid;
        co_await AvatarApiFacade::UpdateIdentity(look, uid);
    } else if (const auto created = co_await AvatarApiFacade::NewIdentity(look)) {
        uid = created->uid;
    }
    if (uid.empty()) co_return;
    co_await AvatarApiFacade::UploadImgIdentity(uid, picture);
    if (const auto style = co_await AvatarApiFacade::NewStyle(look, uid)) {
        co_await AvatarApiFacade::UpdateIdentityLatest(look, uid);
        co_await AvatarApiFacade::UploadImgStyle(uid, style->uid, picture);
    }
}

void AvatarPresetSelector::Close(bool reset) {
    isOpen = false;
    if (container) {
        for (const Ref<scene::Node>& child : std::vector(container->Children())) {
            if (child) child->DestroyNow();
        }
    }
    _activeButtonList.clear();
    _setShown(buttonShow, true);
    for (const Ref<scene::Node>& node : {buttonClose, buttonSave, buttonFemale, buttonDiverse, buttonMale,
                                         buttonScrollLeft, buttonScrollRight, borderFemale, borderDiverse, borderMale})
        _setShown(node, false);
    // Something has to be undone only if a preset was put on and not saved, since Save empties
    // _selectedLook.
    if (reset && _selectedLook) {
        // The noted look comes first. Failing that, the first preset with the published name, in
        // any case of letters, stands in; with neither, the avatar keeps what it wears.
        std::optional<model::AvatarPreset> back = _originalLook;
        if (!back && !_originalLookName.empty()) {
            for (const model::AvatarPreset& preset : _availablePresets) {
                if (EqualsIgnoringCase(preset.name, _originalLookName)) {
                    back = preset;
                    break;
                }
            }
        }
        if (back) {
            onConfigSelected(*back);
            if (const Ref<AppHandler> app = AppHandler::Instance()) app->LoadAvatarPrefab(*back);
        }
    }
    // Forgotten only now, because the way back above reads them.
    _selectedLook.reset();
    _selectedPresetUid.clear();
    _originalLook.reset();
    _originalLookName.clear();
    _updateMirrorAutoSave();
}

void AvatarPresetSelector::ListFields(Fields& fields) {
    ATRIUM_FIELDS(itemCount, itemSpacing, itemSize, isOpen);
}

}  // namespace atrium::editor
