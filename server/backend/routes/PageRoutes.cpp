// Web pages for the browsers in the rooms: the search of the demo's small web, whose pages lie in the storage.

#include "platform/base/Text.h"
#include "platform/net/Url.h"
#include "server/backend/Call.h"

namespace atrium::server {
namespace {

struct Entry {
    const char* title;
    const char* address;
    /// What it is found by, besides its title.
    const char* words;
};

// Results appear in the order of this table. Titles and words may use any case, because Matches
// lowers both.
constexpr Entry kPages[] = {
    {"Atrium start page", "/startscreen.html", "atrium start home search"},
    {"Studio notes", "/pages/notes.html", "notes studio shelf window sketches reading garden"},
    {"Picture gallery", "/pages/gallery.html", "pictures gallery photos landscapes harbour hills"},
    {"A long read", "/pages/long.html", "long read article sections news"},
};

std::string Escape(std::string_view text) {
    // "&" has to be replaced first. Done last, it would hit the entities made by the other steps,
    // and "<" would end up as "&amp;lt;". Quotes are covered because the query is also put inside
    // a value attribute.
    return Replace(Replace(Replace(Replace(text, "&", "&amp;"), "<", "&lt;"), ">", "&gt;"), "\"", "&quot;");
}

/// Every word of the query is in the entry's title or words.
bool Matches(const Entry& entry, const std::vector<std::string>& words) {
    // Only this side is lowered here, so the words must come in lower case. They match as parts of
    // words too: "note" finds "Studio notes".
    std::string text = ToLower(std::string(entry.title) + " " + entry.words);
    for (const std::string& word : words) {
        if (!word.empty() && !Contains(text, word)) return false;
    }
    return true;
}

/// A field of a form sent in the address, where a space is "+".
std::string FormField(const Call& call, std::string_view name) {
    std::optional<net::Url> url = net::Url::Parse(call.request.url);
    // An address that cannot be parsed counts as one without a query, so the field comes back
    // empty.
    for (const std::string& pair : Split(url ? url->query : "", "&")) {
        size_t equals = pair.find('=');
        // The first pair of that name wins, and pairs without "=" are skipped. "+" is turned into
        // a space before the percent decoding, so an encoded plus survives: "a%2Bb+c" gives "a+b
        // c".
        if (equals != std::string::npos && std::string_view(pair).substr(0, equals) == name)
            return PercentDecode(Replace(pair.substr(equals + 1), "+", " "));
    }
    return {};
}

Reply Search(Call& call) {
    const std::string query = FormField(call, "q");
    std::vector<std::string> words = Split(ToLower(Trim(query)), " ");
    // Doubled spaces leave empty pieces. Matches skips those, so a list holding nothing else would
    // accept every page.
    std::erase(words, "");
    std::string results;
    int found = 0;
    for (const Entry& entry : kPages) {
        // Matches is true for an empty list, so a blank query is stopped here and finds nothing.
        if (words.empty() || !Matches(entry, words)) continue;
        // The counter also places the links: the first is at 260px, the second at 350px.
        results += fmt::format(
            R"(<a href="{}" style="position:absolute;left:6%;top:{}px;width:60%;height:70px;font-size:30px;)"
            R"(color:#0f7b7b">{}</a>)"
            "\n",
            entry.address, 260 + 90 * found++, Escape(entry.title));
    }
    if (found == 0) {
        results = R"(<p style="position:absolute;left:6%;top:260px;margin:0;font-size:28px">No page has all of )"
                  R"(these words.</p>)";
    }
    // The query is escaped once and used in the title, the input and the count line. The results
    // go in as they are, since their titles were escaped above. This is a format string, so a
    // literal brace added to the page has to be doubled.
    std::string page = fmt::format(R"(<!doctype html><html><head><meta charset="utf-8"><title>{0} - Search</title>
</head><body style="margin:0;font-family:Inter,sans-serif;background:#e8eef6;color:#20272d">
<form action="/search" style="margin:0">
<input id="search" name="q" value="{0}" style="position:absolute;left:6%;top:40px;width:62%;height:64px;
padding:0 20px;box-sizing:border-box;font:inherit;font-size:28px;border:2px solid #0f7b7b;border-radius:12px">
<button style="position:absolute;left:70%;top:40px;width:24%;height:64px;font:inherit;font-size:28px;color:#ffffff;
background:#0f7b7b;border:none;border-radius:12px">Search</button></form>
<p style="position:absolute;left:6%;top:150px;margin:0;font-size:26px;color:#5b646b">{1} for “{0}”</p>
{2}</body></html>
)",
                                   Escape(query), found == 1 ? "One page" : fmt::format("{} pages", found), results);
    return Reply::Plain(page, "text/html");
}

}  // namespace

Routes PageRoutes() {
    using enum Route::Needs;
    return {{"GET", "/search", Nothing, Search}};
}

}  // namespace atrium::server
