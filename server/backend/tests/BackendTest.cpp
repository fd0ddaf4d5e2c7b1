// The real program with the demo site, over real HTTP.

#include <gmock/gmock.h>

#include <thread>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "platform/graphics/Image.h"
#include "platform/net/Network.h"
#include "server/backend/Backend.h"
#include "tests/stage/Process.h"
#include "tests/stage/Stage.h"

namespace atrium::server {
namespace {

using namespace test;
using testing::HasSubstr;

// Runs the built server as a child process on a fresh copy of the demo site and talks to it as a
// client would. Tests call Start first, and LogIn where a route wants a user. Edits made before
// Start are what the server finds at its start.
class BackendProgram : public testing::Test {
protected:
    BackendProgram() {
        net::ProvideSystemNetwork();
        InstallDemoSite(data.Get());
        // Parsed once, before a test edits anything, so `site` keeps the PINs and keys of the
        // untouched file.
        site = Site::Parse(*ReadTextFile(data / "site.json"));
    }

    // Port 0 makes the program take free ports, so the address is known only from its ready line.
    // A second call replaces the process and `base`, so requests built earlier still carry the
    // former address.
    void Start(std::vector<std::string> options = {}) {
        options.insert(options.begin(), {BuiltProgram("atrium-server"), "--data", data.Get(), "--port", "0"});
        server.emplace(options);
        base = server->AwaitLine("ready ");
    }

    // Builds without sending, so that a test can alter headers first. The login is the one held at
    // this moment.
    net::Request Request(const std::string& method, const std::string& path, const std::string& body = {}) const {
        net::Request request{method, base + path, {{"AppAuthorization", site.appToken}}, body};
        if (!token.empty()) request.headers.Set("Authorization", "Bearer " + token);
        return request;
    }

    // Steps the app on the test's own thread until the answer is there. There is no time limit
    // here, so an answer that never ends keeps the test waiting.
    net::Response Await(Task<net::Response> answer) {
        for (; answer.IsRunning(); std::this_thread::sleep_for(1ms)) app.Step();
        return answer.Result();
    }
    net::Response Send(net::Request request) { return Await(net::Send(std::move(request))); }
    net::Response Get(const std::string& path) { return Send(Request("GET", path)); }
    net::Response Post(const std::string& path, const Value& body) {
        return Send(Request("POST", path, WriteJson(body)));
    }
    static Value Data(const net::Response& response) { return ParseJson(response.body)["data"]; }

    // Forgets the present login first, so the PIN is tried as a stranger, and a failed try leaves
    // the test logged out.
    net::Response TryPin(const std::string& pin, const std::string& device = "device") {
        token.clear();
        return Post("/app/auth", Value::Map{{"devicecookie", device}, {"pin", Encipher(site, pin)}});
    }
    // Takes the PIN from `site`, not from the file, so it suits only users whose PIN the test has
    // not edited.
    void LogIn(const std::string& user) { token = Data(TryPin(site.FindUser(user)->pin))["token"].AsText(); }

    // Rewrites the file as plain text, so `from` must match its spelling and spacing exactly.
    // `site` does not follow.
    void EditSite(std::string_view from, std::string_view to) {
        WriteFile(data / "site.json", AsBytes(Replace(*ReadTextFile(data / "site.json"), from, to)));
    }

    App app{{}};
    TemporaryFolder data;
    Site site;
    // Declared after `data`, so the process object is destroyed before the folder that the server
    // works in.
    std::optional<Process> server;
    std::string base, token;
};

TEST_F(BackendProgram, LogsInByTheEncipheredPinAndThrottlesGuesses) {
    // A letter outside ASCII, to see how it travels in the claims.
    EditSite("Hana", "Häna");
    Start();
    Value grant = Data(TryPin("1234"));
    std::string claims = *Decipher(site, grant["tokenData"].AsText());
    // In a raw string the escape is six plain characters, so the claims must hold the escaped form
    // and not the letter itself.
    EXPECT_THAT(claims, HasSubstr(R"("uuuid":"host","unick":"H\u00e4na")"));
    // Compared with the server's own time, so this machine's clock plays no part in the test.
    EXPECT_GT(ParseJson(claims)["exp"].ToInt64(), Data(Get("/datetime"))["time"].ToInt64());
    // SQLite's write-ahead log can hold rows that have not reached the main file yet, so both are
    // searched for the token in plain form.
    for (const char* file : {"atrium.sqlite", "atrium.sqlite-wal"})
        EXPECT_FALSE(Contains(*ReadTextFile(data / file), grant["token"].AsText()));

    // Five wrong guesses use up what one device may try. After them even the right PIN gets 429
    // from that device, while another device still gets in.
    for (int guess = 0; guess < 5; ++guess) EXPECT_EQ(TryPin("").status, 401);
    EXPECT_EQ(TryPin("1234").status, 429);
    EXPECT_EQ(TryPin("1234", "another device").status, 200);
    // Each of these devices guesses once, far below the limit for one device. With the five
    // before, that makes 20 wrong guesses in all, and now a device that never guessed is held back
    // too.
    for (int device = 0; device < 15; ++device) TryPin("9999", std::to_string(device));
    EXPECT_EQ(TryPin("1234", "yet another device").status, 429);
    EXPECT_THAT(server->Output(), Not(HasSubstr("1234\n")));
}

TEST_F(BackendProgram, RefusesWhatItShouldAndSaysSoInTheBody) {
    Start();
    LogIn("host");
    // Takes the request by value, so `studio` can serve several cases unchanged. A null value
    // removes the header.
    auto with = [](net::Request request, const char* header, const char* value) {
        value ? request.headers.Set(header, value) : request.headers.Remove(header);
        return request;
    };
    const net::Request studio = Request("GET", "/app/workspace/studio/data");
    const std::string save = "/savestate/tools/session/1/1";
    // Each case gives the request, the expected status, and the one signal word that the error's
    // description must contain. An empty word means that none of the signals may appear.
    const std::tuple<net::Request, int, const char*> cases[] = {
        {with(studio, "Authorization", nullptr), 401, ""},
        {with(studio, "Authorization", "Bearer forged"), 401, ""},
        {with(studio, "AppAuthorization", nullptr), 403, ""},
        {with(Request("GET", "/Workspaces/studio/tile.jpg"), "AppAuthorization", "forged"), 403, ""},
        {Request("GET", "/app/workspace/lab-edit/data"), 403, "assigned"},
        {Request("GET", "/app/workspace/studio/access/check/guest"), 403, "assigned"},
        {Request("POST", "/app/workspace/lab-edit" + save, "[]"), 403, "assigned"},
        {Request("GET", "/app/workspace/x'%20OR%20''='/savestate/tools"), 403, "assigned"},
        {Request("GET", "/app/wormholes/portal/get/lab-passage"), 403, ""},
        {Request("POST", "/app/workspace/studio" + save, "[{"), 400, ""},
        {Request("GET", "/app/workspace/studio/savestate/lines"), 404, "not found"},
        {Request("POST", "/app/workspace/studio" + save, std::string(Backend::kMaxBodyBytes + 1, ' ')), 413, ""},
        {Request("GET", "/Workspaces/%2e%2e%2f%2e%2e/site.json"), 400, ""},
        {Request("GET", "/app/storage/image?path=/../site.json"), 400, ""},
        {Request("GET", "/storage/?action=get/json&path=../site.json"), 404, "not found"},
        {Request("GET", "/GlobalResources/Tools/config/blox.json"), 404, "not found"},
        {Request("GET", "/app/storage/image?width=9&path=/GlobalResources/Tools/music/Morning.wav"), 415, ""},
        {with(Request("GET", "/Workspaces/studio/tile.jpg"), "Range", "bytes=99999999-"), 416, ""},
        {with(Request("GET", "/Workspaces/studio/tile.jpg"), "Range", "bytes=20-10"), 416, ""},
        {with(Request("GET", "/Workspaces/studio/tile.jpg"), "Range", "bytes=ten-"), 416, ""},
        {Request("GET", "/app/localhost"), 404, ""},
    };
    for (const auto& [request, status, word] : cases) {
        SCOPED_TRACE(request.url);
        net::Response response = Send(request);
        // A wrong status ends the whole test here, since the checks of the body would mean little
        // after it.
        ASSERT_EQ(response.status, status) << response.Error();
        Value body = ParseJson(response.body);
        EXPECT_EQ(body["statusCode"].ToInt32(), status);
        // Each description is searched for all six signals, not just the expected one. For a case
        // with "assigned", that word must be there and the other five must not.
        for (std::string_view signal : {"not found", "404", "host", "legals", " terms", "assigned"}) {
            EXPECT_EQ(ContainsIgnoringCase(body["error"]["description"].AsText(), signal), signal == word) << signal;
        }
    }
}

TEST_F(BackendProgram, EveryAnsweredSaveSurvivesAKill) {
    Start();
    LogIn("host");
    std::vector<int> answered;
    for (int round = 0, next = 0; round < 3; ++round) {
        std::vector<std::pair<int, Task<net::Response>>> stream;
        // `next` runs on over the rounds, so the 120 saves have the numbers 0 to 119, and each
        // body repeats its own number.
        for (int i = 0; i < 40; ++i, ++next) {
            stream.emplace_back(
                next, net::Send(Request("POST", fmt::format("/app/workspace/studio/savestate/tools/session/s/{}", next),
                                        fmt::format("[{}]", next))));
        }
        // Waits for save 5, 15 or 25 of the round's 40 and then kills, so that the kill lands at
        // different depths of the stream with other saves possibly still under way.
        Await(stream[5 + 10 * round].second);
        server->Kill();
        for (auto& [number, answer] : stream) {
            // Saves cut off by the kill may be lost. Only those answered with success were
            // promised to last, so only they are looked up later.
            if (Await(answer).IsSuccess()) answered.push_back(number);
        }
        Start();
    }

    // The save awaited before each kill should be among the answered ones, which makes at least
    // one for each of the three rounds.
    EXPECT_GE(answered.size(), 3u);
    // All saves share the path up to `s` and differ only in the history number, so the list shows
    // one entry.
    EXPECT_EQ(Data(Get("/app/workspace/studio/savestate/tools")).Size(), 1u);
    // Reads the rows directly and not through the server's routes. A lost save has no row, and
    // `at(0)` then throws and fails the test.
    Database database(data / "atrium.sqlite", Durability::Cached);
    for (int number : answered) {
        auto rows = database.Run("SELECT body FROM saves WHERE history = ?", {std::to_string(number)});
        EXPECT_EQ(rows.at(0).at(0).AsText(), fmt::format("[{}]", number));
    }
}

TEST_F(BackendProgram, ServesFilesRangesScaledPicturesAndUploads) {
    Start();
    LogIn("host");
    std::string tile = *ReadTextFile(data / "storage/Workspaces/studio/tile.jpg");
    // HEAD must report the length of the full file, and the doubled slashes must lead to the same
    // file.
    EXPECT_EQ(Send(Request("HEAD", "//Workspaces//studio/tile.jpg")).headers.Get("Content-Length"),
              std::to_string(tile.size()));
    // Players ask for a file in pieces.
    const auto size = int64_t(tile.size());
    // Each row holds the asked range, the status, and the first and last byte expected, both
    // inclusive. An end past the file is cut to its last byte, "-100" means the last 100 bytes,
    // and a request for two ranges gets the whole file with 200.
    const std::tuple<const char*, int, int64_t, int64_t> ranges[] = {
        {"bytes=10-99999999", 206, 10, size - 1},
        {"bytes=0-1023", 206, 0, 1023},
        {"bytes=3-3", 206, 3, 3},
        {"bytes=-100", 206, size - 100, size - 1},
        {"bytes=500-", 206, 500, size - 1},
        {"bytes=0-1,5-6", 200, 0, size - 1},
    };
    for (const auto& [asked, status, first, last] : ranges) {
        SCOPED_TRACE(asked);
        net::Request range = Request("GET", "/Workspaces/studio/tile.jpg");
        range.headers.Set("Range", asked);
        net::Response part = Send(range);
        ASSERT_EQ(part.status, status);
        // Both ends count, hence the one: 0 to 1023 is 1024 bytes. Comparing inside EXPECT_TRUE
        // keeps the picture's bytes out of the failure message.
        EXPECT_TRUE(part.body == tile.substr(size_t(first), size_t(last - first + 1)));
        EXPECT_EQ(part.headers.Get("Content-Range"),
                  status == 206 ? fmt::format("bytes {}-{}/{}", first, last, size) : "");
    }

    net::Request upload = Request("POST", "/app/workspace/workshop/screenshot/upload");
    // The name steps out of its folder, yet the upload is accepted and must then be listed as the
    // one photo of the workspace.
    net::SetMultipartBody(upload, {{"ufile", "../image.jpg", "image/jpeg", tile}});
    ASSERT_EQ(Send(upload).status, 200);
    Value photos = Data(Get("/app/workspace/workshop/screenshots/get/user"))["ImageNodes"];
    ASSERT_EQ(photos.Size(), 1u);

    // A streamed page's frame is kept under its own name, where the viewers fetch it; other names are refused.
    for (const auto& [name, status] : {std::pair("12_webstream.jpg", 200), {"../12_webstream.jpg", 400}}) {
        net::Request frame = Request("POST", "/app/workspace/workshop/browser/stream");
        net::SetMultipartBody(frame, {{"ufile", name, "image/jpeg", tile}});
        EXPECT_EQ(Send(frame).status, status) << name;
    }
    EXPECT_TRUE(Get("/Workspaces/workshop/streams/12_webstream.jpg").body == tile);

    std::string astc = Get("/app/storage/image?compression=astc&width=240&path=" + photos.At(0)["path"].AsText()).body;
    ASSERT_EQ(graphics::Image::FormatOf(AsBytes(astc)), graphics::ImageFormat::Astc);
    auto small = graphics::Image::Decode(AsBytes(astc));
    // Only the width was asked for. The height follows from the 16:9 shape: 240 × 9 / 16 = 135.
    EXPECT_EQ(std::pair(small.width, small.height), std::pair(240, 135));
    // JPEG, scaling and ASTC all lose a little, so the corner's blue need only be close.
    EXPECT_NEAR(small.At(0, 0).b, graphics::Image::Decode(AsBytes(tile)).At(0, 0).b, 0.05f);
}

TEST_F(BackendProgram, FollowsTheSiteFileUnlessItIsFaulty) {
    Start();
    LogIn("host");
    // Asks the server anew at each call, so it shows the site as the server has it by then.
    auto title = [&] { return Data(Get("/app/workspace/studio/data/config"))["title"]; };
    EditSite(R"("name": "Studio")", R"("name": "Atelier")");
    EXPECT_EQ(title(), Value("Atelier"));

    // A slot that names a missing workspace makes the file faulty. The server must keep the last
    // good site, with the title "Atelier", and tell where the fault is.
    EditSite(R"("workspace": "workshop")", R"("workspace": "nowhere")");
    EXPECT_EQ(title(), Value("Atelier"));
    EXPECT_THAT(server->Output(), HasSubstr("teams: 0: slots: 1: there is no workspace 'nowhere'"));

    // The file must be valid again before the PIN changes, or that edit would be turned down along
    // with the fault.
    EditSite("nowhere", "workshop");
    EditSite(R"("pin": "1234")", R"("pin": "43215")");
    // The token was granted under the host's former PIN and must end with it.
    EXPECT_EQ(Get("/app/workspace/studio/data").status, 401);
}

TEST_F(BackendProgram, KeepsTheDemoOnLoopbackAndSpeaksTls) {
    // The folder holds the demo's secrets, so listening beyond loopback must end the program with
    // an error instead of a ready line.
    Process open({BuiltProgram("atrium-server"), "--data", data.Get(), "--port", "0", "--address", "0.0.0.0"});
    EXPECT_THAT(open.AwaitLine("atrium-server:"), HasSubstr("secrets of the demo"));

    ASSERT_EQ(Process({"openssl", "req", "-x509", "-newkey", "ed25519", "-nodes", "-subj", "/CN=atrium", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", data / "key", "-out", data / "certificate"})
                  .Wait(),
              0);
    Start({"--certificate", data / "certificate", "--key", data / "key"});
    // This client has no reason to trust a self-signed certificate, so the request fails before
    // there is any HTTP status.
    EXPECT_EQ(Get("/datetime").failure, net::Failure::Certificate);
    // curl is told to trust the certificate, which shows that the server's side of TLS works. The
    // option `-w` adds a line end, so that AwaitLine gets a finished line.
    Process trusting({"curl", "-sS", "--noproxy", "*", "--cacert", data / "certificate", "-w", "\n", base + "/json/"});
    EXPECT_THAT(trusting.AwaitLine("status"), HasSubstr("success"));
}

TEST_F(BackendProgram, ServesTheBrowsersPages) {
    Start();
    net::Response start = Get("/startscreen.html");
    EXPECT_EQ(start.headers.Get("Content-Type"), "text/html");
    for (const char* part :
         {"<title>Atrium</title>", "action=\"/search\"", "name=\"q\"", "href=\"/pages/notes.html\"", "href=\"#news\""})
        EXPECT_THAT(start.body, HasSubstr(part));
    for (const char* page : {"notes", "gallery", "long"})
        EXPECT_TRUE(Get(fmt::format("/pages/{}.html", page)).IsSuccess());

    // The plus is a space in a query, and the page must repeat the words in the case they were
    // typed.
    net::Response found = Get("/search?q=Studio+NOTES");
    EXPECT_THAT(found.body, HasSubstr("href=\"/pages/notes.html\""));
    EXPECT_THAT(found.body, HasSubstr("One page for “Studio NOTES”"));
    // The query decodes to a script tag and a quote, which must come back as text and not as
    // markup.
    net::Response odd = Get("/search?q=%3Cscript%3E%22");
    EXPECT_THAT(odd.body, HasSubstr("No page has all of these words"));
    EXPECT_THAT(odd.body, HasSubstr("&lt;script&gt;&quot;"));
    EXPECT_THAT(odd.body, Not(HasSubstr("<script>")));

    // The slideshows' pages want the login, which the browser is lent.
    EXPECT_EQ(Get("/app/workspace/studio/view/slideshows/1").status, 401);
    LogIn("host");
    net::Response all = Get("/app/workspace/studio/view/slideshows/1");
    ASSERT_TRUE(all.IsSuccess());
    // Derived here in the same way as in the server's links, from the slideshow's folder.
    const std::string uid = UidOf("/Workspaces/studio/slideshows/A Day");
    const std::string first = "/app/workspace/studio/view/slideshow/" + uid + "/1";
    EXPECT_THAT(all.body, HasSubstr("href=\"" + first + "\""));
    EXPECT_THAT(all.body, HasSubstr("/Workspaces/studio/slideshows/A%20Day/1.jpg"));
    net::Response page = Get("/app/workspace/studio/view/slideshow/" + uid + "/2?allowMedia=0");
    // The middle one of three pages links to both neighbours and to the list. The closing quotes
    // in the checks show that `allowMedia` is not carried into these links.
    EXPECT_THAT(page.body, HasSubstr("A Day · 2 of 3"));
    EXPECT_THAT(page.body, HasSubstr("/slideshow/" + uid + "/1\""));
    EXPECT_THAT(page.body, HasSubstr("/slideshow/" + uid + "/3\""));
    EXPECT_THAT(page.body, HasSubstr("/app/workspace/studio/view/slideshows/1\""));
    // Pages count from 1 to 3, so 0 and 4 lie just outside, and a word is no page number.
    for (const char* wrong : {"/0", "/4", "/two"})
        EXPECT_EQ(Get("/app/workspace/studio/view/slideshow/" + uid + wrong).status, 404) << wrong;
    EXPECT_EQ(Get("/app/workspace/lab-edit/view/slideshows/1").status, 403);
}

TEST_F(BackendProgram, TranslatesThePairsItHasForTheSitesKey) {
    Start();
    auto translate = [&](const std::string& query, const std::string& key) {
        net::Request request =
            Request("POST", "/translator/text/v3.0/translate?" + query, R"([{"Text": "Buenos días"}])");
        request.headers.Set("Ocp-Apim-Subscription-Key", key);
        return Send(request);
    };
    net::Response translated = translate("to=en&from=es", site.speechKey);
    ASSERT_EQ(translated.status, 200) << translated.body;
    // The answer has one entry per text and in it one per target language, here one of each. It is
    // copied into a Value because the parsed answer lasts only for this statement.
    const Value first = ParseJson(translated.body).AsArray()[0]["translations"].AsArray()[0];
    EXPECT_EQ(first["text"].AsText(), "Good morning");
    EXPECT_EQ(first["to"].AsText(), "en");
    EXPECT_EQ(translate("to=en&from=es", "0000").status, 401);
    // The key is right but the pair is not on hand, so the answer is 400 with the pair named as
    // source and target, and not 401.
    net::Response missing = translate("to=en&from=de", site.speechKey);
    EXPECT_EQ(missing.status, 400);
    EXPECT_THAT(ParseJson(missing.body)["error"]["message"].AsText(), HasSubstr("de-en is not available"));
    // Decodes to "../x", which must not pass as a language.
    EXPECT_EQ(translate("to=en&from=..%2Fx", site.speechKey).status, 400);
}

}  // namespace
}  // namespace atrium::server
