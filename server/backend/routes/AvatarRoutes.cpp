// The avatar back end: the stand-alone editor's login, each user's current look, identities with their styles, the
// presets, motives, the product catalogue and the users' lists. Ready-made content comes from the storage folder's
// "/Avatars"; what users save goes to the database. A user's first visit copies the demo's seed for them, if any.

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "server/backend/Call.h"

namespace atrium::server {
namespace {

// The kinds of database document, each stored per user. The current look and the seed mark have an
// empty name, as there is one of each; identities and lists are named by their uid, styles by
// "identity/style".
constexpr const char *kCurrent = "avatar-current", *kIdentity = "avatar-identity", *kStyle = "avatar-style",
                     *kList = "avatar-list", *kSeeded = "avatar-seeded";

int64_t Now(const Call& call) {
    return call.clock.UtcNow().UnixSeconds();
}

std::string NewId() {
    // 16 random bytes give an id of 32 hex digits.
    return ToHex(SecureRandomBytes(16));
}

std::string UserFolder(const Call& call) {
    return "/Users/" + call.user->id + "/avatar";
}

/// A look as the editor sent it, under an id of the server's choosing.
Value::Map Look(const Call& call, const std::string& uid) {
    Value look = call.Json();
    // A body that is valid JSON but no object, such as a list, is refused before its entries are
    // touched.
    if (!look.Is(Value::Kind::Map)) throw Refusal::Malformed();
    Value::Map map = look.AsMap();
    // Set after the body was taken over, so the stored uid agrees with the name in the database
    // whatever the editor sent.
    map["uid"] = uid;
    map["lastModified"] = int32_t(Now(call));
    return map;
}

/// Copies the seed of the demo user once, before anything of theirs is read or written. The mark goes last: a request
/// that comes alongside the first must not find it before the seed is in place, or it reads a user without a look. Two
/// that come together both copy the same seed.
void Seed(Call& call) {
    if (!call.database.Get(kSeeded, call.user->id).IsNull()) return;
    const Value seed = call.storage.ReadJson("/Avatars/Users/" + call.user->id + "/seed.json");
    if (seed.IsNull()) {
        // A user without a seed is marked too, so the storage folder is not searched again at each
        // request.
        call.database.Put(kSeeded, call.user->id, {}, Value::Map{{"at", Now(call)}});
        return;
    }
    if (!seed["current"].IsNull()) call.database.Put(kCurrent, call.user->id, {}, seed["current"]);
    // Each part of a seed may be left out and then counts as empty.
    for (const Value& identity : seed["identities"].IsNull() ? Value::Array() : seed["identities"].AsArray()) {
        const std::string uid = identity["look"]["uid"].AsText();
        call.database.Put(kIdentity, call.user->id, uid, identity["look"]);
        // Styles are copied as they stand, so each must already carry its `identity`: `ListStyles`
        // and `DeleteIdentity` select by that field, not by the name built here.
        for (const Value& style : identity["styles"].IsNull() ? Value::Array() : identity["styles"].AsArray())
            call.database.Put(kStyle, call.user->id, uid + "/" + style["uid"].AsText(), style);
    }
    // Lists must carry their `type` as well, since `OwnList` compares it with the one in the
    // route.
    for (const Value& list : seed["lists"].IsNull() ? Value::Array() : seed["lists"].AsArray())
        call.database.Put(kList, call.user->id, list["uid"].AsText(), list);
    call.database.Put(kSeeded, call.user->id, {}, Value::Map{{"at", Now(call)}});
}

Value Found(Value document) {
    // Many callers drop the result and use this only as a check that the document exists.
    if (document.IsNull()) throw Refusal::NotFound();
    return document;
}

/// What a list of saved looks shows of each.
Value::Map Summary(const Value& look) {
    return Value::Map{{"uid", look["uid"]}, {"lastModified", look["lastModified"]}, {"previewUrl", look["previewUrl"]}};
}

/// Stores an uploaded preview and notes it on the look that the document holds.
Reply StorePreview(Call& call, const char* kind, const std::string& name, const std::string& file) {
    // Comes first, so that a preview for an unknown look is refused before any file is written.
    Value look = Found(call.database.Get(kind, call.user->id, name));
    const net::FormPart picture = call.UploadedPicture("img");
    // The name depends on the look alone, so a new preview takes the place of the old one:
    // identity "a1" of user "u7" has "/Users/u7/avatar/identities/a1.png".
    const std::string path = UserFolder(call) + "/" + file + ".png";
    call.storage.Write(path, AsBytes(picture.content));
    look.EditMap()["previewUrl"] = path;
    // The look goes back whole under the same name. Its `lastModified` is left alone, because the
    // look itself has not changed.
    call.database.Put(kind, call.user->id, name, look);
    return Value::Map{{"fileName", picture.fileName}, {"url", path}};
}

// The stand-alone editor's login.

Reply LogIn(Call& call) {
    std::string email, password;
    // A body that is not multipart counts as having no parts. The address and password then stay
    // empty and the login is refused below.
    for (const net::FormPart& part : net::ParseMultipartBody(call.request).value_or(std::vector<net::FormPart>())) {
        if (part.name == "email") email = part.content;
        if (part.name == "pass") password = part.content;
    }
    const Site::User* user = nullptr;
    call.logins.Throttled(email, call.address, [&] {
        for (const Site::User& each : call.site.users) {
            // Accounts without an address or password in the site file can never match, not even
            // with an empty form.
            if (!each.email.empty() && each.email == email && !each.password.empty() &&
                SecretsEqual(AsBytes(each.password), AsBytes(password)))
                user = &each;
        }
        if (!user) throw Refusal(401, "The e-mail address or the password is wrong.");
    });
    const Logins::Grant grant = call.logins.Issue(call.site, *user);
    // The editor reads other names than the app does: the token is in `tokenKey`, and the user's
    // id is given twice.
    return Value::Map{{"tokenKey", grant.token}, {"iss", "atrium"}, {"iat", grant.issued},
                      {"exp", grant.expires},    {"usr", user->id}, {"uuid", user->id}};
}

// Looks.

Reply GetCurrent(Call& call) {
    Seed(call);
    // Not found for a user who has neither a seed nor a saved look.
    return Found(call.database.Get(kCurrent, call.user->id));
}

Reply SetCurrent(Call& call) {
    // Seeding must come before the write. Otherwise the next request would still find no mark, and
    // the seed would replace the look saved here.
    Seed(call);
    const Value::Map look = Look(call, "current");
    // The new look replaces the stored one whole; nothing is merged, so a `previewUrl` survives
    // only if the editor sends it along.
    call.database.Put(kCurrent, call.user->id, {}, look);
    return look;
}

Reply UploadCurrentPreview(Call& call) {
    Seed(call);
    return StorePreview(call, kCurrent, {}, "current");
}

Reply ListIdentities(Call& call) {
    Seed(call);
    Value::Array all;
    // The list holds summaries only; the full look comes from `GetIdentity`.
    for (const Value& look : call.database.List(kIdentity, call.user->id)) all.push_back(Summary(look));
    return all;
}

Reply GetIdentity(Call& call) {
    Seed(call);
    return Found(call.database.Get(kIdentity, call.user->id, call.Parameter("identity")));
}

// Serves the routes with and without an id. Without one it creates an identity; with one it
// replaces an identity that must exist, so callers cannot introduce ids of their own.
Reply PutIdentity(Call& call) {
    Seed(call);
    std::string uid = call.Parameter("identity");
    if (uid.empty()) {
        uid = NewId();
    } else {
        Found(call.database.Get(kIdentity, call.user->id, uid));
    }
    const Value::Map look = Look(call, uid);
    call.database.Put(kIdentity, call.user->id, uid, look);
    // The reply is the look as stored, from which the editor learns the id of a new identity.
    return look;
}

Reply DeleteIdentity(Call& call) {
    Seed(call);
    const std::string uid = call.Parameter("identity");
    // `Remove` tells whether there was anything to delete, which saves a separate lookup.
    if (!call.database.Remove(kIdentity, call.user->id, uid)) throw Refusal::NotFound();
    // An identity owns its styles. The database lists all styles of the user, so those of other
    // identities must be passed over here.
    for (const Value& style : call.database.List(kStyle, call.user->id)) {
        if (style["identity"].AsText() == uid)
            call.database.Remove(kStyle, call.user->id, uid + "/" + style["uid"].AsText());
    }
    return Value("deleted");
}

Reply UploadIdentityPreview(Call& call) {
    Seed(call);
    const std::string uid = call.Parameter("identity");
    return StorePreview(call, kIdentity, uid, "identities/" + uid);
}

std::string StyleKey(const Call& call) {
    // The name under which a style is stored: identity "a1" and style "b2" give "a1/b2".
    // `PutStyle`, `DeleteIdentity` and `Seed` build the same form by hand, so a change here must
    // be made there too.
    return call.Parameter("identity") + "/" + call.Parameter("style");
}

Reply ListStyles(Call& call) {
    Seed(call);
    // Tells an unknown identity, which is not found, from one without styles, which gives an empty
    // list.
    Found(call.database.Get(kIdentity, call.user->id, call.Parameter("identity")));
    Value::Array all;
    for (const Value& style : call.database.List(kStyle, call.user->id)) {
        if (style["identity"].AsText() == call.Parameter("identity")) all.push_back(Summary(style));
    }
    return all;
}

Reply GetStyle(Call& call) {
    Seed(call);
    return Found(call.database.Get(kStyle, call.user->id, StyleKey(call)));
}

Reply PutStyle(Call& call) {
    Seed(call);
    const std::string identity = call.Parameter("identity");
    // The identity must exist even for a new style, or the style would belong to nothing and
    // appear in no list.
    Found(call.database.Get(kIdentity, call.user->id, identity));
    std::string uid = call.Parameter("style");
    // As in `PutIdentity`, an empty id creates and any other must already be stored under this
    // identity.
    if (uid.empty()) {
        uid = NewId();
    } else {
        Found(call.database.Get(kStyle, call.user->id, identity + "/" + uid));
    }
    Value::Map look = Look(call, uid);
    // Set after the body was read, so the style belongs to the identity in the route, whatever the
    // body says.
    look["identity"] = identity;
    call.database.Put(kStyle, call.user->id, identity + "/" + uid, look);
    return look;
}

Reply DeleteStyle(Call& call) {
    Seed(call);
    if (!call.database.Remove(kStyle, call.user->id, StyleKey(call))) throw Refusal::NotFound();
    return Value("deleted");
}

Reply UploadStylePreview(Call& call) {
    Seed(call);
    // The look is found by identity and style, but the picture is filed under the style's id
    // alone.
    return StorePreview(call, kStyle, StyleKey(call), "styles/" + call.Parameter("style"));
}

// Ready-made content.

Value Shipped(const Call& call, std::string_view name) {
    // `ReadJson` gives null for a missing file and for a faulty one, so both end as not found
    // here.
    return Found(call.storage.ReadJson(fmt::format("/Avatars/{}.json", name)));
}

Reply GetPresets(Call& call) {
    return Shipped(call, "presets");
}

Reply GetPreset(Call& call) {
    const Value presets = Shipped(call, "presets");
    for (const Value& preset : presets["presets"].AsArray()) {
        if (preset["uid"].AsText() == call.Parameter("id")) return preset;
    }
    throw Refusal::NotFound();
}

Reply GetSetup(Call& call) {
    Seed(call);
    const Value presets = Shipped(call, "presets");
    // Motives are optional, unlike the presets: without the file the user simply gets an empty
    // list below.
    const Value motives = call.storage.ReadJson("/Avatars/Users/" + call.user->id + "/motives.json");
    Value::Array summaries;
    for (const Value& preset : presets["presets"].AsArray())
        summaries.push_back(
            Value::Map{{"name", preset["name"]}, {"gender", preset["gender"]}, {"previewUrl", preset["previewUrl"]}});
    // The first preset in the file is the default, so the order there matters. With no presets the
    // default is null.
    return Value::Map{{"user", Value::Map{{"clothImages", motives.IsNull() ? Value(Value::Array()) : motives}}},
                      {"_default", summaries.empty() ? Value() : summaries.front()},
                      {"presets", summaries}};
}

Reply GetMedia(Call& call) {
    // Without a user, the motive is the caller's own.
    const std::string asset = call.Parameter("asset");
    // Both media routes end here; the shorter one has no `user` parameter, which reads as empty.
    const std::string user = call.Parameter("user").empty() && call.user ? call.user->id : call.Parameter("user");
    // A JPEG goes before a PNG of the same name, as the first file found is the answer.
    for (const char* extension : {".jpg", ".png"}) {
        const std::string path = "/Users/" + user + "/avatar/upload/cloth/" + asset + extension;
        // Tests for empty ids first, so that no path with a gap in it is looked up.
        if (user.empty() || asset.empty() || !call.storage.Has(path)) continue;
        return Value::Map{{"user", user},     {"cloth", asset},
                          {"hasImage", true}, {"hasCompressedImage", false},
                          {"imageUrl", path}, {"compressedImageUrl", Value()}};
    }
    throw Refusal::NotFound();
}

// The catalogue.

Value::Array Products(const Call& call) {
    // The catalogue is read and parsed anew for each call, and each handler works on its own copy.
    return Shipped(call, "products").AsArray();
}

Reply ListProducts(Call& call) {
    return Products(call);
}

Reply ListProductsOfCategory(Call& call) {
    Value::Array found;
    for (const Value& product : Products(call)) {
        // Compared in lower case on both sides, so the route may spell the category in any way. An
        // unknown category gives an empty list, not an error.
        if (ToLower(product["virtualGood"]["category"].AsText()) == ToLower(call.Parameter("category")))
            found.push_back(product);
    }
    return found;
}

Reply SearchProducts(Call& call) {
    Value::Array found;
    const std::string key = call.Parameter("key"), value = call.Parameter("value");
    for (const Value& product : Products(call)) {
        // A field of the product itself goes before one of the same name in its `virtualGood`. The
        // key `category`, say, is looked up in `virtualGood` when the product has none at the top.
        const Value& field = product[key].IsNull() ? product["virtualGood"][key] : product[key];
        // Only text can match; numbers, lists and missing fields are passed over. Part of the text
        // is enough.
        if (field.Is(Value::Kind::Text) && ContainsIgnoringCase(field.AsText(), value)) found.push_back(product);
    }
    return found;
}

Reply GetProduct(Call& call) {
    for (const Value& product : Products(call)) {
        if (product["uid"].AsText() == call.Parameter("uid")) return product;
    }
    // A single product that is missing is an error, where the searches above answer with an empty
    // list.
    throw Refusal::NotFound();
}

// The user's lists, whose entries are ids.

Value::Array ListsOf(Call& call, const std::string& type) {
    // Seeds for its callers, the two listing routes, which do not do so themselves.
    Seed(call);
    Value::Array lists;
    for (const Value& list : call.database.List(kList, call.user->id)) {
        // An empty type stands for all lists.
        if (type.empty() || list["type"].AsText() == type) lists.push_back(list);
    }
    return lists;
}

// Loads the list named in the route and treats one of another type as not found. It does not seed,
// so callers must do that first, or a list from the seed is missed on the first visit.
Value OwnList(Call& call) {
    Value list = Found(call.database.Get(kList, call.user->id, call.Parameter("list")));
    if (list["type"].AsText() != call.Parameter("type")) throw Refusal::NotFound();
    return list;
}

Value Entry(const Call& call) {
    const std::string uid = call.Text("uid");
    // An entry without an id could not be named in the route that removes it.
    if (uid.empty()) throw Refusal::Malformed();
    return Value::Map{{"uid", uid}};
}

// The one place where lists are written. The database name comes from the list's own `uid`, which
// must therefore be set and must not change.
Reply SaveList(Call& call, Value list) {
    list.EditMap()["lastModified"] = int32_t(Now(call));
    call.database.Put(kList, call.user->id, list["uid"].AsText(), list);
    return list;
}

Reply NewList(Call& call) {
    Seed(call);
    const int32_t now = int32_t(Now(call));
    // A list starts with one entry, taken from the request. `Entry` throws before `SaveList` runs,
    // so a request without an id leaves no empty list behind.
    return SaveList(call, Value::Map{{"uid", NewId()},
                                     {"type", call.Parameter("type")},
                                     {"created", now},
                                     {"lastModified", now},
                                     {"entries", Value::Array{Entry(call)}}});
}

Reply AddToList(Call& call) {
    Seed(call);
    Value list = OwnList(call);
    // Entries keep the order in which they were added, and an id that is already there is added
    // again.
    list.EditMap()["entries"].EditArray().push_back(Entry(call));
    return SaveList(call, std::move(list));
}

Reply RemoveFromList(Call& call) {
    Seed(call);
    Value list = OwnList(call);
    // A reference into `list`, so erasing from it changes the document that is saved below.
    Value::Array& entries = list.EditMap()["entries"].EditArray();
    const auto found = std::ranges::find_if(
        entries, [&](const Value& entry) { return entry["uid"].AsText() == call.Parameter("entry"); });
    if (found == entries.end()) throw Refusal::NotFound();
    // Takes out the first match only; an id that was added twice is still there once. A list may
    // become empty and stays stored.
    entries.erase(found);
    return SaveList(call, std::move(list));
}

Reply DeleteList(Call& call) {
    Seed(call);
    // Called for its checks alone: a list that is missing or of another type is refused before
    // anything is removed.
    OwnList(call);
    call.database.Remove(kList, call.user->id, call.Parameter("list"));
    return Value::Map{{"message", "deleted"}};
}

}  // namespace

// Only the login and the two preset routes work without a user; every other route needs `Login`,
// and nearly all of those handlers use `call.user` unchecked. Several handlers serve two routes
// and tell them apart by an empty parameter, as `PutIdentity` and `PutStyle` do to create or
// replace.
Routes AvatarRoutes() {
    using enum Route::Needs;
    return {
        {"POST", "/auth/login", Nothing, LogIn},
        {"GET", "/avatar/current", Login, GetCurrent},
        {"PUT", "/avatar/current", Login, SetCurrent},
        {"POST", "/avatar/current", Login, UploadCurrentPreview},
        {"GET", "/avatar/setup", Login, GetSetup},
        {"GET", "/avatar/config/ui-settings", Login, [](Call& call) -> Reply { return Shipped(call, "ui-settings"); }},
        // Whoever is not logged in wears a preset too.
        {"GET", "/avatar/presets", Nothing, GetPresets},
        {"GET", "/avatar/presets/:id", Nothing, GetPreset},
        {"GET", "/avatar/media/user/:user/cloth/:asset", Login, GetMedia},
        // An empty user, whose path has lost that segment.
        {"GET", "/avatar/media/user/cloth/:asset", Login, GetMedia},
        {"GET", "/avatar/identities", Login, ListIdentities},
        {"PUT", "/avatar/identities", Login, PutIdentity},
        {"GET", "/avatar/identities/styles/:identity", Login, ListStyles},
        {"PUT", "/avatar/identities/styles/:identity", Login, PutStyle},
        {"GET", "/avatar/identities/styles/:identity/:style", Login, GetStyle},
        {"PUT", "/avatar/identities/styles/:identity/:style", Login, PutStyle},
        {"DELETE", "/avatar/identities/styles/:identity/:style", Login, DeleteStyle},
        {"POST", "/avatar/identities/styles/:identity/:style", Login, UploadStylePreview},
        // The latest look of an identity is the identity as it was last saved.
        {"GET", "/avatar/identities/latest/:identity", Login, GetIdentity},
        {"PUT", "/avatar/identities/latest/:identity", Login, PutIdentity},
        {"POST", "/avatar/identities/latest/:identity", Login, UploadIdentityPreview},
        {"GET", "/avatar/identities/:identity", Login, GetIdentity},
        {"PUT", "/avatar/identities/:identity", Login, PutIdentity},
        {"DELETE", "/avatar/identities/:identity", Login, DeleteIdentity},
        {"POST", "/avatar/identities/:identity", Login, UploadIdentityPreview},
        {"GET", "/lists/products", Login, ListProducts},
        {"GET", "/lists/products/id/:uid", Login, GetProduct},
        {"GET", "/lists/products/search/:key/:value", Login, SearchProducts},
        {"GET", "/lists/products/:category", Login, ListProductsOfCategory},
        {"GET", "/lists/user", Login, [](Call& call) -> Reply { return ListsOf(call, ""); }},
        {"GET", "/lists/user/:type", Login, [](Call& call) -> Reply { return ListsOf(call, call.Parameter("type")); }},
        {"GET", "/lists/user/:type/:list", Login,
         [](Call& call) -> Reply {
             // Needed because `OwnList` leaves seeding to its caller.
             Seed(call);
             return OwnList(call);
         }},
        {"PUT", "/lists/user/:type", Login, NewList},
        {"PUT", "/lists/user/:type/:list", Login, AddToList},
        {"DELETE", "/lists/user/:type/:list", Login, DeleteList},
        {"DELETE", "/lists/user/:type/:list/:entry", Login, RemoveFromList},
    };
}

}  // namespace atrium::server
