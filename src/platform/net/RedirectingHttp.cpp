/*
 * Sends a request and follows its redirects, one exchange at a time, until an answer is no
 * redirect. Each round parses the current address anew, so a redirect's target passes the same
 * check as the first address. A bad address and too many redirects leave the loop by the same way
 * and end as the same failure.
 */
#include "platform/net/RedirectingHttp.h"

namespace atrium::net {
namespace {

bool IsRedirect(const Response& response) {
    int status = response.status;
    // Without a Location there is nowhere to go, so such an answer is returned as it is.
    return ((status >= 301 && status <= 303) || status == 307 || status == 308) && response.headers.Has("Location");
}

void Redirect(Request& request, const Url& from, const Response& response) {
    request.url = from.Follow(response.headers.Get("Location"));
    // 301 to 303 turn into a GET without a body, while 307 and 308 repeat method and body.
    if (response.status <= 303 && request.method != "HEAD") {
        request.method = "GET";
        request.body.clear();
        request.headers.Remove("Content-Type");
    }
    if (std::optional<Url> to = Url::Parse(request.url); to && to->Origin() == from.Origin()) return;
    Headers harmless;
    for (const char* name : {"Content-Type", "User-Agent"}) {
        if (request.headers.Has(name)) harmless.Set(name, request.headers.Get(name));
    }
    request.headers = std::move(harmless);
}

}  // namespace

Task<Response> RedirectingHttp::Send(Request request) {
    // The first exchange isn't a redirect, hence "<=": a maximum of 0 still allows one exchange.
    for (int redirects = 0; redirects <= request.maxRedirects; ++redirects) {
        std::optional<Url> url = Url::Parse(request.url);
        if (!url || (url->scheme != "http" && url->scheme != "https")) break;
        Response response = co_await Exchange(*url, request);
        if (!IsRedirect(response)) co_return response;
        Redirect(request, *url, response);
    }
    co_await NextFrame();
    co_return Response{.failure = Failure::BadAddress};
}

}  // namespace atrium::net
