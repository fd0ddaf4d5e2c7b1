// A look's JSON, as another user publishes it and the avatar service hands it out: any text reads as a look or is
// refused with a `ValueError`; what reads writes out and reads back the same, and survives the rules that split and
// merge it. Then another user in the room wears it, and the host builds that avatar, or one of its own making for a
// look that it cannot read, and goes on.
//
// The input is the JSON.
//
// Its world lives from input to input.

#include "foundation/model/user/LookRules.h"
#include "foundation/model/wire/Vocabulary.h"
#include "people/avatar/config/AvatarConfigLoader.h"
#include "platform/base/Json.h"
#include "platform/base/Random.h"
#include "platform/relay/Client.h"
#include "tests/fuzz/support/Peers.h"

namespace atrium {
namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view first, std::string_view second) {
    fmt::print(stderr, "{}:\n  {}\n  {}\n", what, first, second);
    std::abort();
}

void CheckRules(const model::AvatarLook& look) {
    const std::string written = ToJson(look);
    const std::string again = ToJson(FromJson<model::AvatarLook>(written));
    if (again != written) Fail("A look does not read back what it wrote", written, again);
    const std::string cloned = ToJson(model::CloneLook(look));
    if (ToJson(model::CloneLook(FromJson<model::AvatarLook>(cloned))) != cloned)
        Fail("A look's copy does not read back what it wrote", written, cloned);
    model::AvatarLook identity = model::CloneLook(look), style = model::CloneLook(look);
    model::StripToIdentity(identity);
    model::StripToStyle(style);
    const std::optional<model::AvatarLook> merged = model::MergeIdentityAndStyle(&identity, &style);
    if (!merged) Fail("A look's identity and style do not merge", written, "");
    model::GetVersion(look);
    model::KeyColorOf(look);
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace atrium;
    fuzz::WriteSeeds([](auto write) {
        write("test-look", AsBytes(avatar::AvatarConfigLoader::testConfig()));
        write("older-look",
              AsBytes(R"({"head":{"accessoriesList":{"hat":{}}},"body":{"cloth":null},"keyColor":null})"));
    });
    fuzz::ThePeers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    const std::string json(AsText({data, size}));
    try {
        CheckRules(FromJson<model::AvatarLook>(json));
    } catch (const ValueError&) {
    }
    fuzz::Peers& peers = fuzz::ThePeers();
    // The look that the host makes up for one it cannot read is drawn at random: each input draws the same, so that
    // an input does what it did before.
    static std::pair<int, Random> drawn{0, Random(0)};
    peers.host.Ask([&] {
        if (drawn.first != fuzz::RoomNumber()) drawn = {fuzz::RoomNumber(), Random::Current()};
        Random::Current() = drawn.second;
    });
    peers.user.Ask([&] {
        relay::Client::Current().Me().SetProperty(model::player_key::kAvatarLook, json);
        return 0;
    });
    // The host reads the look as it arrives, and builds the avatar a moment later, in a frame of its own: that build
    // is this input's, not the next one's. The user, who only sent it, has nothing to do meanwhile.
    peers.Receive();
    peers.Pause(2);
    peers.user.frozen = true;
    peers.Deliver();
    peers.user.frozen = false;
    if (!peers.host.IsRunning() || !peers.user.IsRunning()) std::abort();
    peers.CheckLogs();
    return 0;
}
