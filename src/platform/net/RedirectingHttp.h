#pragma once

#include "platform/net/Http.h"
#include "platform/net/Url.h"

namespace atrium::net {

/// What all HTTP ports share: the check of the address, and the rules for redirects.
class RedirectingHttp : public IHttp, public Object {
public:
    Task<Response> Send(Request request) final;

private:
    /// One request and its answer, in a later frame.
    virtual Task<Response> Exchange(Url url, Request request) = 0;
};

}  // namespace atrium::net
