// JSON from the back end and from saved rooms: any text parses or is refused with a `ValueError`; what parses writes
// out and parses back to the same value; and each record reads it or refuses it, and writes out what it read so that
// it reads back the same.

#include "platform/base/Json.h"

#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/SpawnInfo.h"
#include "foundation/model/saved/ToolConfig.h"
#include "foundation/model/user/UserObject.h"
#include "foundation/model/workspace/Listing.h"
#include "foundation/model/workspace/QualityConfigObject.h"
#include "foundation/model/workspace/Workspace.h"
#include "foundation/model/workspace/WorkspaceConfigObject.h"
#include "foundation/model/workspace/WorkspaceResponseObject.h"

namespace atrium {
namespace {

[[noreturn]] void Fail(std::string_view what, std::string_view first, std::string_view second) {
    fmt::print(stderr, "{}:\n  {}\n  {}\n", what, first, second);
    std::abort();
}

template <class Record>
void ReadAs(const Value& value) {
    Record record;
    try {
        ReadValue(value, record);
    } catch (const ValueError&) {
        return;
    }
    const std::string written = WriteJson(ToValue(record));
    const std::string again = WriteJson(ToValue(FromJson<Record>(written)));
    if (again != written) Fail("A record does not read back what it wrote", written, again);
}

}  // namespace
}  // namespace atrium

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace atrium;
    Value value;
    try {
        value = ParseJson({reinterpret_cast<const char*>(data), size});
    } catch (const ValueError&) {
        return 0;
    }
    const std::string written = WriteJson(value);
    if (ParseJson(written) != value)
        Fail("A value does not parse back from its JSON", written, WriteJson(ParseJson(written)));
    WriteJson(value, JsonLayout::Indented);
    WriteJson(value, JsonLayout::Ascii);

    ReadAs<model::Workspace>(value);
    ReadAs<model::WorkspaceConfigObject>(value);
    ReadAs<model::WorkspaceResponseObject>(value);
    ReadAs<model::ApiWorkspaceDataResponseData>(value);
    ReadAs<model::QualityConfigObject>(value);
    ReadAs<model::UserObject>(value);
    ReadAs<model::SpawnInfo>(value);
    ReadAs<model::ToolConfig>(value);
    ReadAs<model::LineInformationList>(value);
    return 0;
}
