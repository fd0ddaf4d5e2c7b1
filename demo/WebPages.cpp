// The browsers' own small web: a start page with links and a search field, and the pages it leads to. Each page has a
// colour of its own, and what can be pressed stands where its style puts it, so that every browser shows it alike.

#include <fmt/core.h>

#include "demo/Demo.h"

namespace atrium::demo {
namespace {

// One card of the start page. `address` has to be a path that `MakeWebPages` puts on the shelf.
// The texts go into the markup as they are, so they must already be valid HTML.
struct Link {
    const char* text;
    const char* address;
    const char* note;
};

// `Page` fills the two names in braces by a plain search, so both must stay here, spelled the same
// way. The dark text colour holds for the whole body, and a page with a dark background has to set
// lighter colours itself.
constexpr const char* kHead = R"(<!doctype html><html><head><meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1"><title>{title}</title></head>
<body style="margin:0;font-family:Inter,sans-serif;background:{background};color:#20272d">
)";

// The counts are the lengths of the names with their braces, 7 and 12. If `kHead` lacked one of
// them, `find` would give `npos` and `replace` would throw `std::out_of_range`. The body is added
// only after the filling, so braces in it stay untouched.
std::string Page(std::string_view title, std::string_view background, std::string_view body) {
    std::string page = kHead;
    page.replace(page.find("{title}"), 7, title);
    page.replace(page.find("{background}"), 12, background);
    return page + std::string(body) + "</body></html>\n";
}

/// Cards in a row, each a link: from `left` percent, `width` percent wide, `gap` percent apart.
std::string Cards(const std::vector<Link>& links, int top, float left, float width, float gap) {
    std::string cards;
    for (size_t index = 0; index < links.size(); ++index) {
        const Link& link = links[index];
        // Cards do not wrap into a second row. With `left` 6, `width` 28 and `gap` 2 they start at
        // 6, 36 and 66 percent, and the third ends at 94, which leaves the same margin on both
        // sides; a fourth would start at 96.
        cards += fmt::format(
            R"(<a href="{}" style="position:absolute;left:{}%;top:{}px;width:{}%;height:150px;background:#ffffff;)"
            R"(border-radius:14px;color:#0f7b7b;text-decoration:none;font-size:30px;font-weight:600">)"
            R"(<div style="position:absolute;left:24px;top:24px;right:24px">{}</div>)"
            R"(<div style="position:absolute;left:24px;top:76px;right:24px;font-size:20px;font-weight:400;)"
            R"(color:#5b646b">{}</div></a>)"
            "\n",
            link.address, left + float(index) * (width + gap), top, width, link.text, link.note);
    }
    return cards;
}

/// Tall blocks of colour, each with an anchor, for scrolling and for addresses within the page.
std::string Sections(int top, const std::vector<std::pair<const char*, const char*>>& sections) {
    std::string blocks;
    for (size_t index = 0; index < sections.size(); ++index) {
        auto [name, color] = sections[index];
        // `{0}` serves as both the anchor and the heading, so a name may stand only once in a
        // page. The 700 in the style and the 700 in the sum belong together: from 560 the blocks
        // start at 560, 1260 and 1960 and touch without overlapping.
        blocks += fmt::format(
            R"(<div id="{0}" style="position:absolute;left:0;top:{1}px;width:100%;height:700px;background:{2}">)"
            R"(<h2 style="position:absolute;left:6%;top:40px;margin:0;font-size:44px">{0}</h2></div>)"
            "\n",
            name, top + int(index) * 700, color);
    }
    return blocks;
}

}  // namespace

void MakeWebPages(const Shelf& shelf) {
    const std::vector<Link> links{{"Studio notes", "/pages/notes.html", "What the team wrote this week"},
                                  {"Picture gallery", "/pages/gallery.html", "Landscapes of the demo site"},
                                  {"A long read", "/pages/long.html", "Sections to scroll through"}};
    // The parts are placed by hand and must keep clear of each other: the field ends at 214
    // pixels, the cards take 260 to 410, the link 440 to 490, and the sections begin at 560. The
    // form names no method, so the browser sends a GET with the text in `q`.
    shelf.Put("/startscreen.html", AsBytes(Page("Atrium", "#f3eee6", R"(
<h1 style="position:absolute;left:6%;top:40px;margin:0;font-size:56px;font-weight:700">Good to see you</h1>
<form action="/search" style="margin:0">
<input id="search" name="q" placeholder="Search the studio" style="position:absolute;left:6%;top:150px;width:62%;
height:64px;padding:0 20px;box-sizing:border-box;font:inherit;font-size:28px;border:2px solid #0f7b7b;
border-radius:12px;background:#ffffff">
<button style="position:absolute;left:70%;top:150px;width:24%;height:64px;font:inherit;font-size:28px;
font-weight:600;color:#ffffff;background:#0f7b7b;border:none;border-radius:12px">Search</button>
</form>
)" + Cards(links, 260, 6, 28, 2) + R"(<a id="more" href="#news" style="position:absolute;left:6%;top:440px;width:30%;
height:50px;font-size:26px;color:#0f7b7b">What's new below</a>
)" + Sections(560, {{"news", "#e6dccb"}, {"events", "#d9e6e4"}, {"people", "#f2dfc0"}}))));

    // A line of text is 28 times 1.4, about 39 pixels high, so the first paragraph has room for
    // four lines before the second starts at 380.
    shelf.Put("/pages/notes.html", AsBytes(Page("Studio notes", "#dff1ee", R"(
<a href="/startscreen.html" style="position:absolute;left:6%;top:30px;width:20%;height:50px;font-size:26px;
color:#0f7b7b">Back to the start</a>
<h1 style="position:absolute;left:6%;top:100px;margin:0;font-size:48px">Studio notes</h1>
<p style="position:absolute;left:6%;top:190px;width:88%;margin:0;font-size:28px;line-height:1.4">The wall by the
window gets the new shelf on Thursday. Bring your sketches of the reading corner to Friday's round; we choose between
the two layouts there.</p>
<p style="position:absolute;left:6%;top:380px;width:88%;margin:0;font-size:28px;line-height:1.4">Ideas for the
garden room stay on the board until the end of the month.</p>
)")));

    std::string gallery = R"(
<a href="/startscreen.html" style="position:absolute;left:6%;top:30px;width:20%;height:50px;font-size:26px;
color:#f2a93b">Back to the start</a>
<h1 style="position:absolute;left:6%;top:100px;margin:0;font-size:48px;color:#f5f3ee">Picture gallery</h1>
)";
    const char* pictures[] = {"Harbour", "Hills", "Pond", "Dunes", "Cloister", "Tower"};
    for (int index = 0; index < 6; ++index) {
        // Three pictures to a row: the remainder gives the column and the whole division the row.
        // Index 4 is column 1 of row 1, at 36 percent and 480 pixels. The steps of 30 and 290 are
        // the picture's size plus a gap.
        gallery += fmt::format(
            R"(<img src="/Workspaces/studio/images/{}.jpg" alt="{}" style="position:absolute;left:{}%;top:{}px;)"
            R"(width:28%;height:260px">)"
            "\n",
            pictures[index], pictures[index], 6 + (index % 3) * 30, 190 + (index / 3) * 290);
    }
    shelf.Put("/pages/gallery.html", AsBytes(Page("Picture gallery", "#1d242b", gallery)));

    // The second block starts at 100 + 700 = 800 pixels, which is where the link to `#second`
    // scrolls.
    shelf.Put("/pages/long.html", AsBytes(Page("A long read", "#fcfbf7", R"(
<a href="/startscreen.html" style="position:absolute;left:6%;top:30px;width:20%;height:50px;font-size:26px;
color:#0f7b7b">Back to the start</a>
<a href="#second" style="position:absolute;left:30%;top:30px;width:20%;height:50px;font-size:26px;
color:#0f7b7b">To the second part</a>
)" + Sections(100, {{"first", "#f3eee6"}, {"second", "#d9e6e4"}, {"third", "#e6dccb"}, {"fourth", "#f2dfc0"}}))));
}

}  // namespace atrium::demo
