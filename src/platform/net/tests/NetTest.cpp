/*
 * Tests addresses, HTTP, WebSockets and datagrams against real sockets on loopback. `Site` runs a
 * web server on its own thread, with paths that echo, redirect, stall or take a form. The `Net`
 * fixture installs the system's ports and drives frames until a task or condition is done, as
 * results arrive through the frame loop. WebSocket tests use a `WebSocketEngine` as the server
 * side. Tests that replace the ports put the plain ones back at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <future>
#include <thread>

#include "platform/net/Network.h"
#include "platform/net/Url.h"
#include "platform/net/system/SystemPorts.h"
#include "platform/net/system/WebSocketEngine.h"
#include "platform/net/tests/SelfSigned.h"
#include "tests/stage/Stage.h"

namespace atrium::net {
namespace {

using namespace test;

/// A web server on loopback that shows what it was asked.
template <class Server = httplib::Server>
class Site {
public:
    // Takes no arguments for plain HTTP, or the certificate and key files for an SSL server.
    explicit Site(auto... tlsFiles) : server(tlsFiles...) {
        server.Get("/who", [](const auto& in, auto& out) {
            // The client's port identifies its connection: two answers with the same port came
            // over the same one.
            out.set_header("X-Port", std::to_string(in.remote_port));
            out.set_content(in.get_header_value("Authorization") + in.get_header_value("X-Token"), "text/plain");
        });
        server.Get("/go", [](const auto& in, auto& out) { out.set_redirect(in.get_param_value("to")); });
        server.Get("/hops", [](const auto& in, auto& out) {
            const int left = std::stoi(in.get_param_value("left"));
            if (left == 0) return out.set_content("arrived", "text/plain");
            // `left` is the number of redirects still to follow: 2 leads to 1, then 0, which
            // answers.
            out.set_redirect("/hops?left=" + std::to_string(left - 1));
        });
        server.Get("/big file",
                   [](const auto&, auto& out) { out.set_content(std::string(3'000'000, 'x'), "text/plain"); });
        server.Get("/stall", [this](const auto&, auto& out) {
            // Announces 2000 bytes and sends 1000, then holds on until the site is destroyed, so a
            // client stays at exactly half.
            out.set_content_provider(2000, "text/plain", [this](size_t, size_t, httplib::DataSink& sink) {
                sink.write(std::string(1000, 'x').data(), 1000);
                _ended.wait();
                return false;
            });
        });
        server.Post("/form", [](const auto& in, auto& out) {
            auto file = in.get_file_value("ufile");
            out.set_content(file.filename + " " + file.content_type + " " + file.content, "text/plain");
        });
        // Binding before the thread starts makes `port` known at once. The loop below then waits
        // for the server to run, so that neither a request nor `stop` comes too early.
        port = server.bind_to_any_port("127.0.0.1");
        _thread = std::jthread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::yield();
    }
    ~Site() {
        // Releases handlers held in "/stall" first; otherwise the server's thread couldn't finish
        // and be joined.
        _end.set_value();
        server.stop();
    }

    std::string At(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port, path); }

    Server server;
    int port;

private:
    std::promise<void> _end;
    std::shared_future<void> _ended = _end.get_future();
    // Last, so that it is joined before the server and the future it uses are destroyed.
    std::jthread _thread;
};

class Net : public testing::Test {
protected:
    Net() {
        ProvideSystemNetwork();
        stage.frameSeconds = 0.001;
    }

    /// The sockets run in real time.
    bool RunUntil(const std::function<bool()>& condition) {
        // The comma sleeps a millisecond after a failed check and yields false, which gives the
        // other threads time between frames.
        return stage.RunUntil([&] { return condition() || (std::this_thread::sleep_for(1ms), false); }, 60s);
    }
    template <class T>
    T Await(Task<T> task) {
        RunUntil([&] { return task.IsDone(); });
        return task.Result();
    }

    // Declared before `stage`, so the server is still there while the stage is taken down.
    Site<> site;
    Stage stage;
};

TEST(Url, ParsesAndFollows) {
    std::optional<Url> url = Url::Parse("HTTPS://user@Example.org/a/b?x=/1#top");
    ASSERT_TRUE(url);
    // Scheme and host become lower case, the default port is filled in, and user and fragment are
    // dropped.
    EXPECT_EQ(url->Origin() + url->Target(), "https://example.org:443/a/b?x=/1");
    // The slash in "x=/1" belongs to the query, so "c" replaces "b" and not a part of the query.
    EXPECT_EQ(url->Follow("c"), "https://example.org:443/a/c");
    EXPECT_EQ(url->Follow("//other/c"), "https://other/c");
    EXPECT_EQ(Url::Parse("ws://[::1]:81")->Origin(), "ws://[::1]:81");
    // Among these, "a:b" has no numeric port, and 70000 lies beyond the highest port, 65535.
    for (const char* bad : {"", "example.org", "http://", "http://a:b", "http://a:70000", "http://a b/"})
        EXPECT_FALSE(Url::Parse(bad)) << bad;
    for (const char* web : {"https://a/b.mp4", "HTTP://a:8080"}) EXPECT_TRUE(IsWebAddress(web)) << web;
    // Apart from other schemes and a bare path, this has an address with a line break, which would
    // add a header line to a request.
    for (const char* other : {"file:///etc/passwd", "javascript:alert(1)", "ftp://a/b", "https://a/\r\nX: y", "/a/b"})
        EXPECT_FALSE(IsWebAddress(other)) << other;
}

TEST_F(Net, DefaultHeadersFollowRedirectsOnlyWithinTheirOrigin) {
    Site<> other;
    HttpClient client{{{"Authorization", "Bearer t"}, {"X-Token", "!"}}};
    Response first = Await(client.Send({.url = site.At("/who")}));
    Response second = Await(client.Send({.url = site.At("/go?to=/who")}));
    EXPECT_EQ(second.body, "Bearer t!");
    EXPECT_EQ(first.headers.Get("x-port"), second.headers.Get("x-port")) << "the connection is kept alive";

    // The other site differs by port alone, and that makes it another origin. Its "/who" succeeds
    // with an empty body because neither default header came along.
    Response elsewhere = Await(client.Send({.url = site.At("/go?to=" + other.At("/who"))}));
    EXPECT_TRUE(elsewhere.IsSuccess());
    EXPECT_EQ(elsewhere.body, "");
    EXPECT_EQ(Await(Send({.url = site.At("/go?to=file:///etc/passwd")})).failure, Failure::BadAddress);
    // With 10 redirects allowed, "left=10" uses up all ten and arrives; "left=11" needs one more
    // and fails.
    for (auto [hops, arrives] : {std::pair(10, true), std::pair(11, false)}) {
        const Response response = Await(Send({.url = site.At(fmt::format("/hops?left={}", hops)), .maxRedirects = 10}));
        EXPECT_EQ(response.body == "arrived", arrives) << hops;
        EXPECT_EQ(response.failure, arrives ? Failure::None : Failure::BadAddress) << hops;
    }
    ProvideSystemNetwork();  // closes the connections, which the other site would wait for
}

TEST_F(Net, AnErrorStatusDiffersFromNoResponse) {
    EXPECT_EQ(Await(Send({"HEAD", site.At("/nothing")})).Error(), "HTTP/1.1 404 Not Found");
    // Expects nothing to listen on port 1, so the connection is refused. The "/404" in the path
    // mustn't be mistaken for a status.
    Response refused = Await(Send({.url = "http://127.0.0.1:1/404"}));
    EXPECT_FALSE(refused.WasAnswered());
    EXPECT_EQ(refused.Error(), "Cannot connect to destination host");
    // The answer never completes, so the timeout is what ends this request.
    EXPECT_EQ(Await(Send({.url = site.At("/stall"), .timeoutSeconds = 0.1})).failure, Failure::TimedOut);
}

TEST_F(Net, FormsAreReadAlikeByOthersAndByOurselves) {
    Request request{.url = site.At("/form")};
    // The length is given because the text starts with a null byte, where a C string would end.
    // The line break, dashes and 0xff resemble a boundary or aren't text, and have to come through
    // unchanged.
    std::string content("\0\r\n--\xff", 6);
    SetMultipartBody(request, {{"ufile", "a; b.jpg", "image/jpeg", content}});
    EXPECT_EQ(Await(Send(request)).body, "a; b.jpg image/jpeg " + content);

    FormPart part = ParseMultipartBody(request).value().at(0);
    EXPECT_EQ(part.name + "|" + part.fileName + "|" + part.content, "ufile|a; b.jpg|" + content);
    // Cutting 10 bytes damages the closing boundary, so the body no longer counts as complete.
    request.body.resize(request.body.size() - 10);
    EXPECT_FALSE(ParseMultipartBody(request));
}

TEST_F(Net, ADownloadAppearsWholeOrNotAtAll) {
    Path folder = stage.folder / "downloads";
    auto progress = std::make_shared<Progress>();
    CancelSource abort;
    Task<Response> stalled =
        Send({.url = site.At("/stall"), .downloadTo = folder / "a", .progress = progress, .token = abort.Token()});
    // 1000 of 2000 bytes are in, so the abort hits a download that is truly under way.
    ASSERT_TRUE(RunUntil([&] { return progress->Fraction() == 0.5f; }));
    abort.Cancel();
    EXPECT_EQ(Await(stalled).failure, Failure::Aborted);
    EXPECT_EQ(Await(Send({.url = site.At("/nothing"), .downloadTo = folder / "a"})).status, 404);
    // Neither the aborted half nor the body of the 404 may leave a file, under the final name or a
    // temporary one.
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    EXPECT_TRUE(Await(Send({.url = site.At("/big file"), .downloadTo = folder / "a"})).IsSuccess());
    EXPECT_EQ(std::filesystem::file_size(folder / "a"), 3'000'000u);
}

TEST_F(Net, CertificatesAreChecked) {
    SelfSigned tls;
    Site<httplib::SSLServer> secure(tls.certificate.c_str(), tls.key.c_str());
    WebSocketEngine sockets({.certificate = tls.certificate, .privateKey = tls.key});
    uint16_t socketPort = sockets.Listen("127.0.0.1", 0);
    // Tries a host over both WebSocket and HTTPS and expects the same verdict, so that the two
    // can't come to differ in what they trust. The port is looked up in each call and so follows
    // `ProvideSystemNetwork`.
    auto accepts = [&](const char* host) {
        auto socket = Port<IWebSockets>().Open(fmt::format("wss://{}:{}", host, socketPort));
        RunUntil([&] { return socket->GetState() != WebSocket::State::Connecting; });
        Failure failure = Await(Send({.url = fmt::format("https://{}:{}/who", host, secure.port)})).failure;
        EXPECT_EQ(failure, socket->GetState() == WebSocket::State::Open ? Failure::None : Failure::Certificate);
        return failure == Failure::None;
    };

    EXPECT_FALSE(accepts("localhost"));
    ProvideSystemNetwork(tls.certificate);
    EXPECT_TRUE(accepts("localhost"));
    EXPECT_FALSE(accepts("127.0.0.1"));
    ProvideSystemNetwork();
}

TEST_F(Net, AWebSocketTalksAndCloses) {
    WebSocketEngine server({});
    auto socket = Port<IWebSockets>().Open(fmt::format("ws://127.0.0.1:{}/agent", server.Listen("127.0.0.1", 0)));
    std::string heard;
    // The handlers run inside `RunUntil` on this thread, so `heard` needs no lock.
    socket->OnOpened.Add([&] { heard += "opened "; });
    socket->OnMessage.Add([&](const WebSocket::Message& message) { heard += message.data; });
    socket->OnClosed.Add([&](const std::string& error) { heard += " closed" + error; });
    // Sent while still connecting: the session queues it and writes it once the handshake is done.
    socket->Send({"early"});

    std::vector<std::shared_ptr<WebSocketChannel>> accepted;
    ASSERT_TRUE(RunUntil([&] { return !(accepted = server.TakeAccepted()).empty(); }));
    std::optional<Inbox::Item> item;
    // The first item is the opening, which the condition takes and passes over before it stops at
    // the text.
    ASSERT_TRUE(RunUntil([&] { return (item = accepted[0]->inbox.Take()) && item->kind == WebSocketChannel::kText; }));
    accepted[0]->Send(item->data, WebSocketChannel::kText);
    // Follows the echo directly, which must still arrive, since closing waits for the queue.
    accepted[0]->Close();
    RunUntil([&] { return socket->GetState() == WebSocket::State::Closed; });
    // Nothing follows "closed", as a regular close carries an empty error.
    EXPECT_EQ(heard, "opened early closed");
}

TEST_F(Net, DatagramsNamesAndPingsWorkOnLoopback) {
    auto a = Port<IUdp>().Open(), b = Port<IUdp>().Open();
    // The port is already bound by `a`, so opening it again has to throw.
    EXPECT_THROW(Port<IUdp>().Open({a->LocalPort()}), SocketError);
    // `Send` takes numeric addresses and doesn't resolve names.
    EXPECT_THROW(a->Send({"localhost", 1}, {}), SocketError);
    a->Send({"127.0.0.1", b->LocalPort()}, AsBytes("hello"));
    Datagram datagram = Await(Receive(b, 30)).value();
    EXPECT_EQ(AsText(datagram.data), "hello");
    EXPECT_EQ(datagram.sender, (Endpoint{"127.0.0.1", a->LocalPort()}));
    EXPECT_FALSE(Await(Receive(b, 0.01)));

    INetwork& network = Port<INetwork>();
    EXPECT_TRUE(network.IsReachable());
    EXPECT_EQ(Await(network.Resolve("localhost")).at(0), "127.0.0.1");
    // Needs no server: if an echo isn't permitted, a refused TCP connection counts as an answer
    // too.
    EXPECT_TRUE(Await(network.Ping("127.0.0.1", 30)));
    EXPECT_EQ(network.LocalAddressTowards("127.0.0.1"), "127.0.0.1");
}

}  // namespace
}  // namespace atrium::net
