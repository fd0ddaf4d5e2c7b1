// Pictures, videos, photos, slideshows and the ready-made content of tools: all read from the storage folder.

#include <algorithm>

#include "platform/base/Crypto.h"
#include "platform/base/Fields.h"
#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "server/backend/routes/Owners.h"

namespace atrium::server {
namespace {

// Serves a workspace's media straight from folders, with owners as the common thread: each list is
// the same subfolder read from several owners in turn. Filtered picks the owners for pictures and
// videos, and MediaRecords turns their files into records for the lists and the search. Slideshows
// builds complete records that the JSON handlers and the two HTML pages share, so both show the
// same uids and page order. ToolContent joins JSON lists from the owners' "config" folders.
// Uploads write into folders below the workspace's, and a photo lands where the screenshot list
// finds it. Lists are read anew on each request.
std::string OwnFolder(const Call& call, const Site::Workspace& workspace) {
    return OwnerOf(workspace).folder + "/users/" + call.user->id;
}

/// The owners whose files a list shows. Each user has a folder of their own within the workspace's.
std::vector<Owner> Filtered(const Call& call, const Site::Workspace& workspace, const std::string& filter) {
    std::vector<Owner> owners = OwnersFor(call, &workspace);
    // The users' folders get the source "workspace" like the workspace's own folder, so from here
    // on only the folder tells them apart.
    for (const std::string& folder : call.storage.Folders(OwnerOf(workspace).folder + "/users"))
        owners.push_back({"workspace", workspace.id, folder});
    // Decides what to remove, so each line returns the opposite of what its filter shows.
    // "all-user" keeps the workspace's shared folder and those of all its users; "all-except-user"
    // keeps everything but the caller's own folder. An unknown filter is refused instead of giving
    // an empty list.
    std::erase_if(owners, [&](const Owner& owner) {
        bool isOwn = owner.folder == OwnFolder(call, workspace);
        if (filter == "all") return false;
        if (filter == "user") return !isOwn;
        if (filter == "all-user") return owner.source != "workspace";
        if (filter == "all-except-user") return isOwn;
        if (filter == "public") return owner.source != "globalResources";
        if (filter == "team") return owner.source != "team";
        throw Refusal::Malformed();
    });
    return owners;
}

/// `shelf` is "images", "videos" or "screenshots". A picture beside a video, of the same name, is its poster.
Value::Array MediaRecords(const Call& call, const Site::Workspace& workspace, const std::string& shelf,
                          const std::string& filter) {
    bool videos = shelf == "videos";
    Value::Array records;
    for (const Owner& owner : Filtered(call, workspace, filter)) {
        for (const std::string& path : call.storage.Files(owner.folder + "/" + shelf)) {
            // The type check also keeps posters out of the video list, since they lie on the same
            // shelf.
            if (!MimeType(path).starts_with(videos ? "video/" : "image/")) continue;
            // The index runs on across owners: if the first owner has three files, the second
            // owner's first file gets 3.
            Value::Map extra{{"source", owner.source}, {"index", int(records.size())}};
            // For "tour.mp4" the poster is "tour.jpg"; a picture is its own thumbnail.
            std::string picture = videos ? Path(path).replace_extension(".jpg").string() : path;
            if (call.storage.Has(picture)) extra["thumbUri"] = picture;
            if (videos && call.storage.Has(picture)) {
                extra["posterPath"] = picture;
                extra["fullPosterPath"] = picture;
            }
            records.push_back(Overlaid(call.storage.FileRecord(path), extra));
        }
    }
    return records;
}

// `key` is the name under which the app expects the list. Screenshots use "ImageNodes" as pictures
// do, so only the shelf tells the two answers apart.
Reply ListMedia(const Call& call, const char* shelf, const char* key) {
    const Site::Workspace& workspace = call.Workspace();
    return Value::Map{{"option", call.Parameter("filter")},
                      {"workspace", workspace.id},
                      {"user", call.user->id},
                      {key, MediaRecords(call, workspace, shelf, call.Parameter("filter"))}};
}

/// The search for several answers in the app's own record, not the server's.
Value AsMediaNode(const Value& file) {
    constexpr int kImage = 1, kVideo = 3;
    return Value::Map{{"Uid", file["uid"]},
                      {"FileName", file["name"]},
                      {"FilePath", file["path"]},
                      {"FullFilePath", file["fullPath"]},
                      {"ThumbPath", file["thumbUri"]},
                      {"FullThumbPath", file["thumbUri"]},
                      {"MediaType", file["mime"].AsText().starts_with("video/") ? kVideo : kImage},
                      {"FileSize", file["filesize"]},
                      {"LastModified", file["lastModified"]}};
}

Reply SearchMedia(Call& call) {
    const Site::Workspace& workspace = call.Workspace(call.Text("id"));
    // Gathers all three shelves of all owners before looking anything up, so even a search for one
    // uid reads everything. Should a uid occur twice, the later record replaces the earlier.
    std::map<std::string, Value> byUid;
    for (const char* shelf : {"images", "videos", "screenshots"}) {
        for (const Value& record : MediaRecords(call, workspace, shelf, "all")) byUid[record["uid"].AsText()] = record;
    }
    Value uids = call.Json()["uids"];
    // Without "uids" the request is for a single "uid": it gets the server's own record, and an
    // unknown one is an error. With "uids" the answer is a list of media nodes.
    if (uids.IsNull()) {
        if (!byUid.contains(call.Text("uid"))) throw Refusal::NotFound();
        return byUid[call.Text("uid")];
    }
    Value::Array nodes;
    for (const Value& uid : uids.AsArray()) {
        // The nodes follow the order of the request and unknown uids are left out. Testing first
        // matters, because operator[] on the map would add an empty record for a missing key.
        if (byUid.contains(uid.AsText())) nodes.push_back(AsMediaNode(byUid[uid.AsText()]));
    }
    return nodes;
}

Reply UploadPhoto(Call& call) {
    // The time makes the names sort by age, and the random part, 8 bytes written as 16 hex digits,
    // keeps photos taken in the same second apart.
    std::string path = fmt::format("{}/screenshots/{}-{}.jpg", OwnFolder(call, call.Workspace()),
                                   call.clock.UtcNow().Format("yyyyMMdd-HHmmss"), ToHex(SecureRandomBytes(8)));
    call.storage.Write(path, AsBytes(call.UploadedPicture("ufile").content));
    return call.storage.FileRecord(path);
}

Reply UploadStreamFrame(Call& call) {
    std::string folder = OwnerOf(call.Workspace()).folder + "/streams/";
    net::FormPart frame = call.UploadedPicture("ufile");
    // The client's file name becomes the last part of the path. Requiring that encoding leaves it
    // unchanged refuses "a/b.jpg" and "frame 1.jpg" alike, the leading dot is ruled out
    // separately, and the ending must be that of a picture.
    if (frame.fileName.starts_with('.') || PercentEncode(frame.fileName) != frame.fileName ||
        !MimeType(frame.fileName).starts_with("image/"))
        throw Refusal::Malformed();
    // The name is kept as sent, so frames sent under one name share one path, unlike photos, whose
    // names are made here.
    call.storage.Write(folder + frame.fileName, AsBytes(frame.content));
    return call.storage.FileItem(folder + frame.fileName);
}

/// A slideshow is a folder of pictures in "slideshows".
Value::Array Slideshows(const Call& call) {
    Value::Array slideshows;
    for (const Owner& owner : OwnersFor(call, &call.Workspace())) {
        for (const std::string& folder : call.storage.Folders(owner.folder + "/slideshows")) {
            Value::Array pages;
            for (const std::string& path : call.storage.Files(folder)) {
                // Other files in the folder are passed over and do not count as pages. The order
                // of the files is the order of the pages.
                if (MimeType(path).starts_with("image/")) pages.push_back(call.storage.FileRecord(path));
            }
            // Needed before the first page is used for the date and the poster below: a folder
            // without pictures is no slideshow.
            if (pages.empty()) continue;
            // The folder's name is the title, and its date is that of the first page only, so a
            // change to a later page does not show in it.
            Value title = Path(folder).filename().string(), modified = pages[0]["lastModified"];
            // One record serves as the listing's line and as the slideshow itself.
            slideshows.push_back(Value::Map{{"id", UidOf(folder)},
                                            {"uid", UidOf(folder)},
                                            {"type", "slideshow"},
                                            {"name", title},
                                            {"title", title},
                                            {"info", Value::Map{{"title", title}}},
                                            {"path", folder},
                                            {"created", modified},
                                            {"modified", modified},
                                            {"lastModified", modified},
                                            {"count", int(pages.size())},
                                            {"numPages", int(pages.size())},
                                            {"poster", pages[0]},
                                            {"pages", pages},
                                            {"source", owner.source},
                                            {"sourceId", owner.id},
                                            {"source_id", owner.id}});
        }
    }
    return slideshows;
}

// Finds the slideshow by building them all, so it returns exactly the record that the list holds.
Reply GetSlideshow(Call& call) {
    for (const Value& slideshow : Slideshows(call)) {
        if (slideshow["uid"] == Value(call.Parameter("slideshow"))) return slideshow;
    }
    throw Refusal::NotFound();
}

Reply ListSlideshows(Call& call) {
    Value::Array slideshows = Slideshows(call);
    return Value::Map{{"id", call.Workspace().id}, {"slideshows", slideshows}, {"count", int(slideshows.size())}};
}

std::string EscapeHtml(std::string_view text) {
    // The ampersand must go first: replaced last, it would turn "&lt;" into "&amp;lt;". Double
    // quotes are replaced because the attributes in these pages are written in them.
    return Replace(Replace(Replace(Replace(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
}

/// The slideshows' own pages lie under this, the part of the address before "/app/workspace/".
std::string ViewsOf(const Call& call) {
    std::optional<net::Url> url = net::Url::Parse(call.request.url);
    std::string path = url ? url->path : "";
    // Keeps whatever precedes the app's path, so links still work below a prefix:
    // "/x/app/workspace/w1/view/slideshows" gives "/x/app/workspace/w1/view". An address that
    // cannot be parsed gives no prefix.
    return path.substr(0, path.find("/app/workspace/")) + "/app/workspace/" + call.Workspace().id + "/view";
}

// Escapes the title but inserts the body as it is, so callers must escape any text they put there.
// The template is a format string: a style sheet added to it would need its braces doubled.
std::string SlideshowPage(std::string_view title, std::string_view body) {
    return fmt::format(R"(<!doctype html><html><head><meta charset="utf-8"><title>{}</title></head>
<body style="margin:0;font-family:Inter,sans-serif;background:#1d2629;color:#f4f1ea">
{}</body></html>
)",
                       EscapeHtml(title), body);
}

/// Every slideshow of the workspace, each a row of its pages; a page's picture leads to the page.
Reply ViewSlideshows(Call& call) {
    const std::string views = ViewsOf(call);
    std::string body = R"(<h1 style="position:absolute;left:6%;top:30px;margin:0;font-size:48px">Slideshows</h1>)";
    Value::Array slideshows = Slideshows(call);
    for (size_t row = 0; row < slideshows.size(); ++row) {
        const Value& slideshow = slideshows[row];
        // Rows are 330 pixels apart: headings at 120 and 450. The pictures start 60 below the
        // heading and are 210 high, so the first row ends at 390 and leaves 60 before the next
        // heading.
        const int top = 120 + int(row) * 330;
        body += fmt::format(R"(<h2 style="position:absolute;left:6%;top:{}px;margin:0;font-size:32px">{}</h2>)", top,
                            EscapeHtml(slideshow["title"].AsText()));
        const Value::Array& pages = slideshow["pages"].AsArray();
        for (size_t page = 0; page < pages.size(); ++page) {
            // Columns start at 6, 29, 52 and 75 percent, each 21 wide. Four fit; the fifth starts
            // at 98 percent and later ones run on to the right. Page numbers in links start at 1,
            // and encoding spares the slashes so that the picture's path keeps its parts.
            body += fmt::format(
                R"(<a href="{}/slideshow/{}/{}" style="position:absolute;left:{}%;top:{}px;width:21%;height:210px">)"
                R"(<img src="{}{}" alt="{}" style="position:absolute;left:0;top:0;width:100%;height:100%"></a>)"
                "\n",
                views, slideshow["uid"].AsText(), page + 1, 6 + int(page) * 23, top + 60, call.baseUrl,
                PercentEncode(pages[page]["path"].AsText(), "/"), page + 1);
        }
    }
    if (slideshows.empty()) {
        body += R"(<p style="position:absolute;left:6%;top:120px;margin:0;font-size:28px">This workspace has no )"
                R"(slideshows yet.</p>)";
    }
    return Reply::Plain(SlideshowPage("Slideshows", body), "text/html");
}

/// One page of a slideshow, with the way to the pages beside it and back to all slideshows.
Reply ViewSlideshowPage(Call& call) {
    const std::string views = ViewsOf(call);
    std::optional<int> number = ParseInt(call.Parameter("page"));
    for (const Value& slideshow : Slideshows(call)) {
        if (slideshow["uid"] != Value(call.Parameter("slideshow"))) continue;
        const Value::Array& pages = slideshow["pages"].AsArray();
        // Covers text that is no number, zero, negative numbers and numbers past the end.
        // Everything below dereferences the number and uses it less one as an index, so this must
        // come first.
        if (!number || *number < 1 || size_t(*number) > pages.size()) throw Refusal::NotFound();
        const std::string title = slideshow["title"].AsText();
        const std::string here = fmt::format("{}/slideshow/{}/", views, slideshow["uid"].AsText());
        // Puts address and text into the page unescaped; it is meant for the fixed labels and the
        // addresses built here, not for titles.
        auto button = [](std::string_view address, int left, std::string_view text) {
            return fmt::format(R"(<a href="{}" style="position:absolute;left:{}%;top:24px;width:18%;height:56px;)"
                               R"(background:#36424d;border-radius:12px;color:#f4f1ea;text-decoration:none;)"
                               R"(font-size:26px;text-align:center">{}</a>)",
                               address, left, text);
        };
        std::string body = button(views + "/slideshows/1", 6, "All slideshows");
        // The ends have no button beyond them: of three pages, the first has only "Next", the
        // second both and the third only "Previous".
        if (*number > 1) body += button(here + std::to_string(*number - 1), 54, "Previous");
        if (size_t(*number) < pages.size()) body += button(here + std::to_string(*number + 1), 76, "Next");
        // The title is escaped here for the body and once more, from the raw text, inside
        // SlideshowPage; passing it the escaped form would show "&amp;" in the window's title.
        body +=
            fmt::format(R"(<p style="position:absolute;left:27%;top:34px;margin:0;font-size:26px">{} · {} of {}</p>)"
                        R"(<img src="{}{}" alt="{}" style="position:absolute;left:6%;top:110px;width:88%;height:80%">)",
                        EscapeHtml(title), *number, pages.size(), call.baseUrl,
                        PercentEncode(pages[size_t(*number - 1)]["path"].AsText(), "/"), *number);
        return Reply::Plain(SlideshowPage(title, body), "text/html");
    }
    throw Refusal::NotFound();
}

/// The entries of "config/<name>.json" of the workspace, its team and the site, in one list.
Value::Array ToolContent(const Call& call, const char* name, const std::string& workspaceId) {
    Value::Array entries;
    // Without a workspace OwnersFor gets a null pointer, which is how the routes with an optional
    // ":workspace" ask for content that belongs to none.
    for (const Owner& owner : OwnersFor(call, workspaceId.empty() ? nullptr : &call.Workspace(workspaceId))) {
        Value list = call.storage.ReadJson(fmt::format("{}/config/{}.json", owner.folder, name));
        // Anything that is not a list is passed over, so one owner's file cannot spoil the others'
        // entries. Lists are joined in owner order, and entries that occur twice stay twice.
        if (list.Is(Value::Kind::Array)) entries.insert(entries.end(), list.AsArray().begin(), list.AsArray().end());
    }
    return entries;
}

// For routes that carry the workspace in the address. GetCubeShelves has it in the request's body
// and so calls the longer form.
Reply ToolContent(const Call& call, const char* name) {
    return ToolContent(call, name, call.Parameter("workspace"));
}

/// The music of the site's own storage names the site as "{site}".
Reply GetPlaylist(Call& call) {
    Value::Array entries = ToolContent(call, "playlist", call.Parameter("workspace"));
    for (Value& entry : entries) {
        // Entries of another kind have no keys to edit and go out unchanged.
        if (!entry.Is(Value::Kind::Map)) continue;
        for (const char* key : {"File", "StreamUrl"}) {
            const Value& address = entry[key];
            // The test includes the slash but only the six characters of "{site}" are cut, so
            // "{site}/a.mp3" becomes the base address followed by "/a.mp3". `address` refers into
            // the entry being edited; that works because the right side of an assignment is
            // evaluated before the left.
            if (address.Is(Value::Kind::Text) && address.AsText().starts_with("{site}/"))
                entry.EditMap()[key] = call.baseUrl + address.AsText().substr(6);
        }
    }
    return entries;
}

Reply GetCubeShelves(Call& call) {
    Value::Array shelves = ToolContent(call, "blox", call.Workspace(call.Text("id")).id);
    // No "groups" means all shelves, while an empty list removes every one. The shelves keep their
    // own order, not that of the request.
    if (Value wanted = call.Json()["groups"]; !wanted.IsNull()) {
        std::erase_if(shelves,
                      [&](const Value& shelf) { return std::ranges::count(wanted.AsArray(), shelf["uid"]) == 0; });
    }
    return Value::Map{{"groups", shelves}};
}

}  // namespace

Routes MediaRoutes() {
    using enum Route::Needs;
    // The handlers read the parts marked with a colon by name through call.Parameter, so renaming
    // one here means renaming it there. The two HTML views ask for a login without the app token,
    // and the tool routes for the token alone, so what the tool routes call must not count on
    // call.user.
    const std::string workspace = "/app/workspace/:workspace";
    return {
        {"GET", workspace + "/images/get/:filter", AppTokenAndLogin,
         [](Call& call) { return ListMedia(call, "images", "ImageNodes"); }},
        {"GET", workspace + "/videos/get/:filter", AppTokenAndLogin,
         [](Call& call) { return ListMedia(call, "videos", "VideoNodes"); }},
        {"GET", workspace + "/screenshots/get/:filter", AppTokenAndLogin,
         [](Call& call) { return ListMedia(call, "screenshots", "ImageNodes"); }},
        {"POST", workspace + "/screenshot/upload", AppTokenAndLogin, UploadPhoto},
        {"POST", workspace + "/browser/stream", AppTokenAndLogin, UploadStreamFrame},
        {"GET", workspace + "/slideshow/get/:slideshow/:pages?", AppTokenAndLogin, GetSlideshow},
        {"GET", workspace + "/slideshows/get", AppTokenAndLogin, ListSlideshows},
        {"GET", workspace + "/view/slideshows/:option?", Login, ViewSlideshows},
        {"GET", workspace + "/view/slideshow/:slideshow/:page", Login, ViewSlideshowPage},
        {"POST", "/app/media/search", AppTokenAndLogin, SearchMedia},
        {"POST", "/app/blox/groups", AppTokenAndLogin, GetCubeShelves},
        {"GET", "/app/tools/musicstation/playlist/:workspace?", AppToken, GetPlaylist},
        {"GET", "/app/tools/display/presets/:workspace?", AppToken,
         [](Call& call) { return ToolContent(call, "display-presets"); }},
        {"GET", "/app/tools/billboards/:workspace?", AppToken,
         [](Call& call) { return ToolContent(call, "billboards"); }},
    };
}

}  // namespace atrium::server
