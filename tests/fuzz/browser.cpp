// What the browser process sends back over its pipe: after it has answered the app's opening commands, any bytes
// that it writes (messages that are JSON or not, each ended by a zero byte, with frames, navigations, requests and
// posted messages among them) leave the page working, and the app goes on.
//
// The input is those bytes. The program itself stands in for the browser: started with the browser's options, it
// answers each command, and writes to each page that attaches the input that the file in ATRIUM_FUZZ_BROWSER names,
// then a message that says the input has ended. One such browser serves every input, each on a page of its own.
//
// Its world lives from input to input.

#include "platform/browser/Browser.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/base/Json.h"
#include "platform/graphics/Image.h"
#include "tests/fuzz/support/Fuzz.h"
#include "tests/stage/Stage.h"

namespace atrium {
namespace {

constexpr const char* kInputVariable = "ATRIUM_FUZZ_BROWSER";
/// What the page posts once the input has passed.
constexpr std::string_view kEnd = "atrium-fuzz-input-ended";

bool WriteAll(ByteView bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(4, bytes.data(), bytes.size(), MSG_NOSIGNAL);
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

/// The input, ended by a zero byte whatever it held, and the page's word that it has passed.
std::string InputAndEnd() {
    std::ifstream file(std::getenv(kInputVariable), std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(file), {}} + '\0' +
           Message(Value::Map{{"name", "__atriumPost"}, {"payload", std::string(kEnd)}}, "Runtime.bindingCalled");
}

/// The browser's side: every command gets an answer, the page's target and session the ones that the app waits for;
/// once a page is attached, the input follows.
[[noreturn]] void ServeAsBrowser() {
    std::string pending;
    char buffer[65536];
    while (true) {
        const ssize_t got = recv(3, buffer, sizeof buffer, 0);
        if (got <= 0) std::_Exit(0);
        pending.append(buffer, size_t(got));
        for (size_t end; (end = pending.find('\0')) != std::string::npos; pending.erase(0, end + 1)) {
            Value command;
            try {
                command = ParseJson(pending.substr(0, end));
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
            if (!WriteAll(AsBytes(framed))) std::_Exit(0);
            if (method == "Page.getFrameTree" && !WriteAll(AsBytes(InputAndEnd()))) std::_Exit(0);
        }
    }
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    using namespace atrium;
    for (int i = 1; i < *count; ++i) {
        if (std::string_view((*arguments)[i]) == "--remote-debugging-pipe") ServeAsBrowser();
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
    static test::Stage stage;
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    static const bool provided = [] {
        Provide<browser::IBrowser>(browser::MakeSystemBrowser(self));
        return true;
    }();
    (void)provided;
    const std::filesystem::path input = stage.folder / "browser-input";
    std::ofstream(input, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    setenv(kInputVariable, input.c_str(), 1);

    Object listener;
    int events = 0;
    bool ended = false;
    {
        std::unique_ptr<browser::IWebPage> page = browser::Current().CreatePage(64, 48);
        page->OnAddressChanged.Add(&listener, [&](const std::string&) { ++events; });
        page->OnMessage.Add(&listener, [&](const std::string& message) {
            ++events;
            ended |= message == kEnd;
        });
        page->OnFrame.Add(&listener, [&] { ++events; });
        page->SetRendering(true);
        page->Load("https://example.org/");
        // The browser answers in real time: for a few milliseconds, or until the page hears that the input has
        // passed. An input that closes the page's session never gets there.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
        while (!ended && std::chrono::steady_clock::now() < until) {
            stage.Step();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        page->Load("about:blank");
        stage.Step();
    }
    return 0;
}
