#include "foundation/model/avatar/AvatarCatalogue.h"

#include <algorithm>

namespace atrium::model {

// The ids never change: stored looks and the back end's products name the items by them.

const std::vector<CatalogueItem>& CatalogueHaircuts() {
    static const std::vector<CatalogueItem> items{
        {"Haircut_Buzz", "690b8822-556a-2aa28214-f3b6e1455454"},
        {"Haircut_Short", "6eeb02b6-6b9c-d990818d-529567bb41da"},
        {"Haircut_Bob", "48454b70-f5ac-cb11aa17-9e9d06986577"},
        {"Haircut_Pixie", "9ef6ef14-c829-919337d1-dbb070ff5ac7"},
        {"Haircut_Bun", "8763cca0-53a3-e075ac0f-5c5185880e12"},
        {"Haircut_Ponytail", "08029bef-9c9c-c962f793-eb757ab01064"},
        {"Haircut_Afro", "1064b347-4b32-440204c2-71c15a85f199"},
        {"Haircut_Curls", "f42c984e-f72e-184df3a3-b64f84fa481f"},
        {"Haircut_Undercut", "543d361f-0360-9a38e888-55e93be7ac02"},
        {"Haircut_SidePart", "aeb60d6b-88fd-784b6b64-ee863b9c8f11"},
        {"Haircut_Quiff", "a33982f7-6557-a45fec41-22c5124c5b6a"},
        {"Haircut_Mohawk", "420030a9-5636-13ae3453-5dabde5dfd74"},
        {"Haircut_Long", "30590d9d-4a53-278ef347-9c9ebe3530d3"},
        {"Haircut_Shoulder", "f6ba0a32-304d-112e5a40-df073d67db0b"},
        {"Haircut_Braids", "f12799f2-23e5-74a27d7f-2b9dbc9178dc"},
        {"Haircut_Fringe", "d5d09b60-b034-cec51da3-2cf35e052be5"},
        {"Haircut_Spiky", "2537138b-7c3a-8d64d93a-8432c4121233"},
        {"Haircut_Slick", "b3e2665b-acea-a6f75474-435f09cc5b01"},
        {"Haircut_Wavy", "854f458b-2eef-5a9c53d1-0a96c85a33e7"},
        {"Haircut_TopKnot", "4289abd7-03e0-ec66bd0b-33fb63494c54"},
        {"Haircut_Bald", "a14f1f8c-75b8-d1c6ac8e-69befbaf1ff5"},
        {"Haircut_Mullet", "c0de039f-d45d-5738dece-12d9ca5ec6ab"},
        {"Haircut_Pigtails", "5a398f28-7ec9-01dacb40-c56915492896"},
    };
    return items;
}

const std::vector<CatalogueItem>& CatalogueHats() {
    static const std::vector<CatalogueItem> items{
        {"hat_Beanie", "0db93d9f-3769-e8d07537-9d0ae6555496"},  {"hat_Cap", "fe17e4e5-6326-fd52cfa4-0ce61b773d84"},
        {"hat_Fedora", "435d6814-c0e6-eb5d199b-40b2d9f28759"},  {"hat_Bowler", "f19bf605-5fb4-6910c4d8-a30809b39aff"},
        {"hat_Beret", "ac00ae70-ff98-1f15e50a-236e3c65f548"},   {"hat_Bucket", "fb953da3-871f-f7fe917f-09584ee30d88"},
        {"hat_TopHat", "53c8b915-5615-a5f806f3-e2cebba875f3"},  {"hat_Cowboy", "0ba829ea-10b3-cf6fe4db-ec665025c539"},
        {"hat_Helmet", "15af23fe-d65a-3dd979a8-a4ce28ad0ed2"},  {"hat_Headband", "3ebd3659-8669-e54db213-7adcbe14b788"},
        {"hat_Visor", "310e7e45-1194-968f0f1b-c6ac4333e56c"},   {"hat_Straw", "23721a40-8fa1-51a6614c-2cdd58e6a47f"},
        {"hat_Trapper", "3d332a85-2d42-73f6c736-e01c0443943c"}, {"hat_Turban", "a2f20c49-2660-b4a2a68d-49dcaefe1919"},
        {"hat_Crown", "4ade35ff-b5f0-ea3c64a6-2418ebf11bfa"},   {"hat_Chef", "d434cb94-24de-ead8e32c-3dd98d6996ec"},
        {"hat_Party", "f63e99a8-2e99-76de6683-d30f333d899f"},
    };
    return items;
}

const std::vector<CatalogueItem>& CatalogueShades() {
    static const std::vector<CatalogueItem> items{
        {"Shades_Round", "c799da37-5b11-5ea723a3-5be3067295d1"},
        {"Shades_Square", "f157b54c-1813-af1f4bf8-3ee472a9ca74"},
        {"Shades_Pilot", "4128c058-b718-9d750e52-6d56d62fc66e"},
        {"Shades_Cateye", "6ceea497-a440-ed21f732-3b7477381a2c"},
        {"Shades_Oval", "e6cf8bfb-d23a-2d63d8de-f063399530b8"},
        {"Shades_Rimless", "b28c2fe5-7f6c-75f2ea06-a503b35c1f40"},
        {"Shades_HalfRim", "ac5a18a7-f908-daa3c784-38c3aad8d9f1"},
        {"Shades_Sport", "3dfa4449-9cc1-acbadcac-41796f5eb258"},
        {"Shades_Reading", "f37dd3fe-8878-73376e7f-84cea66d77db"},
        {"Shades_Wide", "139b0e44-0409-0ae1b73a-de2ed4269ba7"},
        {"Shades_Mono", "49f5fe79-c7ef-6432c94f-14f56c30bcaf"},
    };
    return items;
}

std::vector<std::string> CatalogueNames(const std::vector<CatalogueItem>& items, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < std::min(count, items.size()); ++i) names.emplace_back(items[i].name);
    return names;
}

std::string CatalogueIdOf(const std::vector<CatalogueItem>& items, std::string_view name) {
    for (const CatalogueItem& item : items) {
        if (name == item.name) return item.id;
    }
    return {};
}

const std::vector<std::string>& ClothMotives() {
    static const std::vector<std::string> names{"Motive_Leaf", "Motive_Wave", "Motive_Dots"};
    return names;
}

const std::vector<std::string>& MakeUpTextures() {
    static const std::vector<std::string> names{"MakeUp_Soft", "MakeUp_Smoky", "MakeUp_Rosy", "MakeUp_Bronze",
                                                "MakeUp_Glow"};
    return names;
}

}  // namespace atrium::model
