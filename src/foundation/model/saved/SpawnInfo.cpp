/*
 * Carries a spawn request between the record, its JSON fields and the positional array sent as an
 * event. GetData and FromData must agree on the index of each element, and both take the pose
 * through Mended, so an event's pose is finite whichever way it goes.
 */
#include "foundation/model/saved/SpawnInfo.h"

#include <cmath>

#include "foundation/model/TextOrNull.h"
#include "platform/base/Fields.h"

namespace atrium::model {
namespace {

constexpr size_t kRequiredElements = 4, kShortElements = 7;

Value TextOrNullValue(const std::string& text) {
    return TextOrNull::Write(text, {});
}

// Mends each coordinate by itself, so (NaN, 2, 3) becomes (0, 2, 3), while a rotation is replaced
// as a whole.
Pose Mended(Pose pose) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!std::isfinite(pose.position[axis])) pose.position[axis] = 0;
    }
    if (!IsFinite(pose.rotation)) pose.rotation = {};
    return pose;
}

}  // namespace

Pose SpawnInfo::GetPose() const {
    // Quat takes w first but the array stores it last, hence index 3 leads.
    return Mended({{position[0], position[1], position[2]}, Quat(rotation[3], rotation[0], rotation[1], rotation[2])});
}

void SpawnInfo::SetPose(const Pose& pose) {
    const auto [at, turn] = Mended(pose);
    position = {at.x, at.y, at.z};
    rotation = {turn.x, turn.y, turn.z, turn.w};
}

Value::Array SpawnInfo::GetData() const {
    const Pose pose = GetPose();
    return {tool,          pose.position,
            pose.rotation, senderId,
            autoGrab,      isLeft,
            config,        TextOrNullValue(instanceConfig),
            sourceViewId,  TextOrNullValue(saveItemsData)};
}

Value::Array SpawnInfo::GetShortData() const {
    Value::Array data = GetData();
    // Cuts behind index 6, so `instanceConfig`, `sourceViewId` and `saveItemsData` go.
    data.resize(kShortElements);
    return data;
}

SpawnInfo SpawnInfo::FromData(const Value::Array& data) {
    // The first four elements are read below without a further check of the size.
    if (data.size() < kRequiredElements) throw ValueError("A spawn request needs a tool, a pose and a sender");
    // A null counts as missing, so the member keeps its default, such as -1 for `sourceViewId`.
    const auto has = [&](size_t index) { return index < data.size() && !data[index].IsNull(); };

    SpawnInfo info{.tool = data[0].AsText(), .senderId = data[3].AsByte()};
    info.SetPose({data[1].AsVector3(), data[2].AsQuaternion()});
    if (has(4)) info.autoGrab = data[4].AsBool();
    if (has(5)) info.isLeft = data[5].AsBool();
    if (has(6)) info.config = data[6].AsArray();
    if (has(7)) info.instanceConfig = data[7].AsText();
    if (has(8)) info.sourceViewId = data[8].AsInt32();
    if (has(9)) info.saveItemsData = data[9].AsText();
    return info;
}

void ParentInfo::ListFields(Fields& fields) {
    fields("pid", parentId);
    fields.Add("pn", &parentName, kTextOrNull);
    fields("lp", localPosition);
    fields("ler", localEulerRotation);
    fields("ls", localScale);
}

void SpawnInfo::ListFields(Fields& fields) {
    // Texts that may be null are added singly between the macro lists, which keeps the stored
    // order of keys.
    fields.Add("tool", &tool, kTextOrNull);
    ATRIUM_FIELDS(position, rotation, senderId, autoGrab, isLeft, config);
    fields.Add("instanceConfig", &instanceConfig, kTextOrNull);
    ATRIUM_FIELDS(sourceView, sourceViewId);
    fields.Add("parentInfo", &parentInfo, kTextOrNull);
    fields.Add("saveItemsData", &saveItemsData, kTextOrNull);
}

}  // namespace atrium::model
