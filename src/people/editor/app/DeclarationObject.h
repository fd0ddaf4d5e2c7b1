#pragma once

#include <string>
#include <vector>

#include "platform/base/Fields.h"

// The declaration that groups the avatar's blend shapes into the panels' controls. The keys are the field names.
namespace atrium::editor {

struct Short {
    /// What the control is called.
    std::string name;
    /// The short name that finds its blend shape.
    std::string srt;
    bool random = false, reset = false;
    void ListFields(Fields& fields);
};

struct Category {
    std::string categoryName;
    std::vector<Short> shorts;
    void ListFields(Fields& fields);
};

struct BodyPart {
    std::string NameLabel;
    std::vector<Category> category;
    void ListFields(Fields& fields);
};

struct DeclarationObject {
    std::vector<BodyPart> bodyParts;
    void ListFields(Fields& fields);
};

}  // namespace atrium::editor
