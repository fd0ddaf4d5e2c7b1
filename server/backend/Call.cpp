/*
 * Writes results and refusals as replies in one JSON envelope, and gives handlers checked access
 * to what a request carries. Handlers read their input through `Call`, where an unfit upload or a
 * closed workspace is thrown as a `Refusal`, which `Reply::Refused` can turn into an answer.
 */
#include "server/backend/Call.h"

#include "platform/base/Json.h"
#include "platform/graphics/Image.h"

namespace atrium::server {

// `status` is declared before `body` and so is already 200 here. Changing it afterwards leaves the
// `statusCode` in the written body as it was.
Reply::Reply(const Value& data) : body(WriteJson(Value::Map{{"statusCode", status}, {"data", data}})) {}

Reply Reply::Plain(std::string body, std::string contentType) {
    Reply reply;
    reply.body = std::move(body);
    reply.contentType = std::move(contentType);
    return reply;
}

Reply Reply::File(Path file) {
    Reply reply = Plain({}, MimeType(file));
    reply.file = std::move(file);
    return reply;
}

Reply Reply::Refused(const Refusal& refusal) {
    // The app's API reads "description", and the avatar API "message".
    Value::Map error{{"type", refusal.status < 500 ? "REFUSED" : "SERVER_ERROR"},
                     {"description", refusal.what()},
                     {"message", refusal.what()},
                     {"code", refusal.status}};
    Reply reply;
    reply.status = refusal.status;
    reply.body = WriteJson(Value::Map{{"statusCode", refusal.status}, {"error", error}});
    return reply;
}

std::string Call::Parameter(std::string_view name) const {
    const std::string* found = parameters.Find(name);
    return found ? *found : "";
}

Value Call::Json() const {
    return ParseJson(request.body);
}
std::string Call::Text(std::string_view key) const {
    return FromValue<std::string>(Json()[key]);
}

net::FormPart Call::UploadedPicture(std::string_view field) const {
    for (net::FormPart& part : net::ParseMultipartBody(request).value_or(std::vector<net::FormPart>())) {
        if (part.name != field) continue;
        // The content decides, not the name or type that the form states.
        graphics::ImageFormat format = graphics::Image::FormatOf(AsBytes(part.content));
        if (format != graphics::ImageFormat::Jpeg && format != graphics::ImageFormat::Png)
            throw Refusal(415, "The file is no picture.");
        return std::move(part);
    }
    throw Refusal::Malformed();
}

// An unknown workspace is refused just like a closed one, so the answer does not tell them apart.
// With a login only the user's standing counts, even where the workspace is public.
const Site::Workspace& Call::Workspace(std::string_view id) const {
    const Site::Workspace* workspace = site.FindWorkspace(id);
    if (workspace && (user ? GetRights().StandingOf(*user, *workspace).has_value() : site.IsPublic(*workspace)))
        return *workspace;
    throw user ? Refusal::NotAssigned() : Refusal::NotLoggedIn();
}

}  // namespace atrium::server
