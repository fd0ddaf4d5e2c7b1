// The translation service, on the language pairs installed on this machine.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/base/Json.h"
#include "platform/base/Text.h"
#include "server/backend/Call.h"

// POSIX leaves this declaration to the program. It hands the server's own environment to the
// translator process.
extern char** environ;

namespace atrium::server {
namespace {

constexpr const char* kModes = "/usr/share/apertium/modes";
// Counted in bytes, so text with accented letters in UTF-8 reaches the limit with fewer
// characters.
constexpr size_t kLongestText = 50'000;

/// The translator's name of a language code: "es" is "spa".
std::string LongCode(std::string code) {
    // Lowered first, so "ES" finds its entry. A code outside the table is returned in lower case,
    // so "spa" stays "spa" and long codes work as well.
    code = ToLower(code);
    static const std::pair<const char*, const char*> kCodes[] = {{"en", "eng"}, {"es", "spa"}, {"ca", "cat"},
                                                                 {"de", "deu"}, {"fr", "fra"}, {"it", "ita"},
                                                                 {"pt", "por"}, {"nl", "nld"}};
    for (auto [shortCode, longCode] : kCodes) {
        if (code == shortCode) return longCode;
    }
    return code;
}

// The HTTP status and the finer code in the body are separate: a bad key gives status 401 with
// code 401000.
Reply Failed(int status, int code, const std::string& message) {
    Reply reply = Reply::Plain(WriteJson(Value::Map{{"error", Value::Map{{"code", code}, {"message", message}}}}),
                               "application/json");
    reply.status = status;
    return reply;
}

/// The translator's output for `text`, or none when it fails. The text goes in by a file, never on a command line.
std::optional<std::string> RunTranslator(const std::string& mode, const std::string& text) {
    const std::filesystem::path input =
        std::filesystem::temp_directory_path() /
        fmt::format("atrium-translate-{}-{}.txt", getpid(), std::hash<std::string>()(text));
    std::ofstream(input, std::ios::binary) << text;
    int output[2];
    if (pipe(output) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    // The child's standard output becomes the write end of the pipe, while its error messages are
    // discarded below so that they cannot mix with the translation.
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* arguments[] = {"apertium", "-u", mode.c_str(), nullptr};
    pid_t child = 0;
    // No shell is involved: the mode is passed as one argument. The function returns an error
    // number, with 0 for success, and only then is there a child to read from and wait for.
    const int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, const_cast<char**>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent has to close its copy of the write end before reading. While it stays open, the
    // read loop would never see the end of the output.
    close(output[1]);
    std::string translated;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t count; (count = read(output[0], buffer, sizeof buffer)) > 0;)
            translated.append(buffer, size_t(count));
    }
    close(output[0]);
    int status = 0;
    // Waiting comes after the pipe is drained. The other way round, a child with more output than
    // the pipe holds would block on writing while the parent waits for it.
    if (spawned == 0) waitpid(child, &status, 0);
    std::filesystem::remove(input);
    // A child that was killed or ended with an error yields nothing, even if it had already
    // written part of a translation.
    if (spawned != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    while (!translated.empty() && (translated.back() == '\n' || translated.back() == '\r')) translated.pop_back();
    return translated;
}

Reply Translate(Call& call) {
    // With no key configured the route refuses every request, whatever the header holds.
    if (call.site.speechKey.empty() || call.request.headers.Get("Ocp-Apim-Subscription-Key") != call.site.speechKey)
        return Failed(401, 401000, "The request is not authorized: the subscription key is wrong or missing.");
    const std::string to = call.Parameter("to"), from = call.Parameter("from");
    if (to.empty()) return Failed(400, 400036, "The target language is not valid.");
    if (from.empty()) return Failed(400, 400035, "The source language is needed here: it is not detected.");
    const Value body = call.Json();
    // Valid JSON of another shape, such as a single object, gets this answer too.
    if (!body.Is(Value::Kind::Array)) return Failed(400, 400074, "The body of the request is not valid JSON.");
    // Codes are letters only, so that a mode names a file of the folder and nothing else.
    auto isCode = [](const std::string& code) {
        // The cast matters: std::isalpha is undefined for negative values, which a plain char can
        // have for bytes above 127.
        return !code.empty() && code.size() <= 8 &&
               std::ranges::all_of(code, [](char c) { return std::isalpha(uint8_t(c)); });
    };
    const std::string mode = LongCode(from) + "-" + LongCode(to);
    // The codes are tested before the file system is touched. "en" and "es" look for eng-spa.mode,
    // while the message below names the codes as they were sent.
    if (!isCode(from) || !isCode(to) || !std::filesystem::exists(std::filesystem::path(kModes) / (mode + ".mode")))
        return Failed(400, 400023, "The language pair " + ToLower(from) + "-" + ToLower(to) + " is not available.");
    Value::Array answer;
    for (const Value& item : body.AsArray()) {
        // An item without "Text" counts as empty text and is not refused, so each answer stands at
        // the position of its item.
        const std::string text =
            item.Is(Value::Kind::Map) && item.AsMap().Contains("Text") ? item["Text"].AsText() : "";
        if (text.size() > kLongestText) return Failed(400, 400077, "The text is too long.");
        std::optional<std::string> translated = RunTranslator(mode, text);
        // One failing item ends the whole request, and translations already made for earlier items
        // are dropped.
        if (!translated) return Failed(500, 500000, "The translation failed.");
        answer.push_back(
            Value::Map{{"translations", Value::Array{Value::Map{{"text", *translated}, {"to", ToLower(to)}}}}});
    }
    return Reply::Plain(WriteJson(Value(std::move(answer))), "application/json");
}

}  // namespace

Routes TranslationRoutes() {
    using enum Route::Needs;
    // The route asks for neither token nor login because Translate checks the subscription key
    // itself.
    return {{"POST", "/translator/text/v3.0/translate", Nothing, Translate, true}};
}

}  // namespace atrium::server
