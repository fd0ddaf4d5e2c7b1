// What the browser process sends back over its pipe: after it has answered the app's commands, any bytes that it
// writes (messages that are JSON or not, each ended by a zero byte, with frames, navigations, requests and posted
// messages among them) leave the page working, without an exception logged, and the app goes on.
//
// The input is those bytes. The program stands in for the browser: started with the browser's options, it hands its
// end of the pipe to the fuzzer over a socket that it was given, and waits for the fuzzer to end. The fuzzer then
// plays the browser in its own process: it answers each command, and each time the page loads the fuzzer's address,
// writes the input, then a message that says the input has ended. One page serves every input, each a load of that
// address: the page's making and attaching, and a round through another process for each input, would cost several
// times as much as the input.
//
// Its world lives from input to input.

#include "platform/browser/Browser.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/base/Json.h"
#include "platform/graphics/Image.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

/// The socket, by number, over which the stand-in browser hands over its end of the pipe.
constexpr const char* kCourierVariable = "ATRIUM_FUZZ_BROWSER_COURIER";
/// What the page posts once the input has passed.
constexpr std::string_view kEnd = "atrium-fuzz-input-ended";
/// The address whose load brings the input.
constexpr std::string_view kAddress = "https://example.org/";

bool WriteAll(int socket, ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        bytes = bytes.subspan(size_t(sent));
    }
    return true;
}

std::string Message(const Value& parameters, const std::string& method) {
    std::string framed = WriteJson(Value::Map{{"method", method}, {"sessionId", "session"}, {"params", parameters}});
    framed.push_back('\0');
    return framed;
}

/// The stand-in browser's whole life: it sends the pipe's end, which the browser reads as 3, over the courier, and
/// ends with the fuzzer, when the courier closes.
[[noreturn]] void HandOverThePipe() {
    const char* courier = std::getenv(kCourierVariable);
    if (!courier) std::_Exit(1);
    const int socket = std::atoi(courier);
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{.msg_iov = &data, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    const int pipe = 3;
    std::memcpy(CMSG_DATA(header), &pipe, sizeof pipe);
    if (sendmsg(socket, &message, MSG_NOSIGNAL) != 1) std::_Exit(1);
    while (read(socket, &byte, 1) > 0) {
    }
    std::_Exit(0);
}

/// The end of the pipe that the stand-in browser handed over, or -1 when it did not within half a minute.
int TakeThePipe(int courier) {
    pollfd ready{courier, POLLIN, 0};
    if (poll(&ready, 1, 30'000) != 1) return -1;
    char byte = 0;
    iovec data{&byte, 1};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{.msg_iov = &data, .msg_iovlen = 1, .msg_control = control, .msg_controllen = sizeof control};
    if (recvmsg(courier, &message, 0) != 1) return -1;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS) return -1;
    int pipe = -1;
    std::memcpy(&pipe, CMSG_DATA(header), sizeof pipe);
    return pipe;
}

/// The app, the browser and its page, made once, and the browser's end of the pipe.
struct World {
    test::Stage stage;
    std::unique_ptr<browser::IWebPage> page;
    Object listener;
    int pipe = -1;
    /// What the app has sent and is not yet answered.
    std::string commands;
    int events = 0;
    bool ended = false;
};

/// The browser's side: every command gets an answer, the page's target and session the ones that the app waits for;
/// after a load of the fuzzer's address, the input follows, then the page's word that it has passed.
void Serve(World& world, ByteView input) {
    char buffer[65536];
    for (ssize_t got; (got = recv(world.pipe, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
        world.commands.append(buffer, size_t(got));
    for (size_t end; (end = world.commands.find('\0')) != std::string::npos; world.commands.erase(0, end + 1)) {
        Value command;
        try {
            command = ParseJson(world.commands.substr(0, end));
        } catch (const ValueError&) {
            continue;
        }
        const std::string method = command["method"].Is(Value::Kind::Text) ? command["method"].AsText() : "";
        Value::Map result;
        if (method == "Target.createTarget") result.Append("targetId", "target");
        if (method == "Target.attachToTarget") result.Append("sessionId", "session");
        if (method == "Page.getFrameTree")
            result.Append("frameTree", Value::Map{{"frame", Value::Map{{"id", "frame"}}}});
        Value::Map answer{{"id", command["id"]}, {"result", Value(std::move(result))}};
        if (command["sessionId"].Is(Value::Kind::Text)) answer.Append("sessionId", command["sessionId"]);
        std::string framed = WriteJson(Value(std::move(answer)));
        framed.push_back('\0');
        WriteAll(world.pipe, AsBytes(framed));
        if (method != "Page.navigate" || !command["params"].Is(Value::Kind::Map) ||
            command["params"]["url"] != Value(std::string(kAddress)))
            continue;
        // The input, ended by a zero byte whatever it held.
        WriteAll(world.pipe, input);
        WriteAll(world.pipe, AsBytes(std::string(1, '\0') +
                                     Message(Value::Map{{"name", "__atriumPost"}, {"payload", std::string(kEnd)}},
                                             "Runtime.bindingCalled")));
    }
}

void MakePage(World& world) {
    world.page = browser::Current().CreatePage(64, 48);
    world.page->OnAddressChanged.Add(&world.listener, [&world](const std::string&) { ++world.events; });
    world.page->OnMessage.Add(&world.listener, [&world](const std::string& message) {
        ++world.events;
        world.ended |= message == kEnd;
    });
    world.page->OnFrame.Add(&world.listener, [&world] { ++world.events; });
    world.page->SetRendering(true);
}

World& TheWorld() {
    // Never destroyed: at the program's exit the app would go after the thread's own storage, which its tasks use.
    static World* world = [] {
        auto* made = new World;
        Provide<browser::IBrowser>(
            browser::MakeSystemBrowser(std::filesystem::read_symlink("/proc/self/exe").string()));
        int courier[2];
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, courier) != 0) std::abort();
        // The browser's end is left open in the browser alone, above the numbers that the browser's pipe takes.
        const int given = fcntl(courier[1], F_DUPFD, 100);
        close(courier[1]);
        setenv(kCourierVariable, std::to_string(given).c_str(), 1);
        MakePage(*made);
        close(given);
        made->pipe = TakeThePipe(courier[0]);
        if (made->pipe < 0) {
            fmt::print(stderr, "The stand-in browser did not hand over its pipe\n");
            std::abort();
        }
        return made;
    }();
    if (!world->page) MakePage(*world);
    return *world;
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    using namespace atrium;
    for (int i = 1; i < *count; ++i) {
        if (std::string_view((*arguments)[i]) == "--remote-debugging-pipe") HandOverThePipe();
    }
    fuzz::WriteSeeds([](auto write) {
        const Bytes jpeg = graphics::Image::Filled(32, 16, kBlue).EncodeJpeg(60);
        std::string input =
            Message(Value::Map{{"frame", Value::Map{{"id", "frame"}, {"url", "https://example.org/"}}}},
                    "Page.frameNavigated") +
            Message(Value::Map{}, "Page.loadEventFired") +
            Message(Value::Map{{"sessionId", 1}, {"data", ToBase64(jpeg)}}, "Page.screencastFrame") +
            Message(Value::Map{{"name", "__atriumPost"}, {"payload", "clicked"}}, "Runtime.bindingCalled") +
            Message(Value::Map{{"url", "https://example.org/#below"}, {"frameId", "frame"}},
                    "Page.navigatedWithinDocument") +
            Message(Value::Map{{"requestId", "r1"},
                               {"request", Value::Map{{"url", "https://example.org/a"},
                                                      {"headers", Value::Map{{"Accept", "*/*"}}}}}},
                    "Fetch.requestPaused") +
            "{\"id\":999,\"result\":{}}" + std::string(1, '\0') + "not json" + std::string(1, '\0');
        write("page", AsBytes(input));
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    World& world = TheWorld();
    world.ended = false;
    world.page->Load(std::string(kAddress));
    // The app's side of the pipe reads on a thread of its own: for a few milliseconds, or until the page hears that
    // the input has passed. A page that never hears it has lost its session: the next input has a new one.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    while (!world.ended && std::chrono::steady_clock::now() < until) {
        Serve(world, {data, size});
        world.stage.Step();
        if (!world.ended) std::this_thread::yield();
    }
    if (!world.ended) world.page.reset();
    // A message that the app cannot take must be refused with a word in the log, not break the handler that took it.
    for (const LogEntry& entry : world.stage.log.entries) {
        if (entry.kind != LogKind::Exception) continue;
        fmt::print(stderr, "The app logged an exception: {}\n", entry.text);
        std::abort();
    }
    world.stage.log.entries.clear();
    return 0;
}
