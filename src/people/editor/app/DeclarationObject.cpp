/*
 * Lists the declaration's fields for each of its nested types, so that the whole tree is written
 * and read under these names.
 */
#include "people/editor/app/DeclarationObject.h"

namespace atrium::editor {

void Short::ListFields(Fields& fields) {
    ATRIUM_FIELDS(name, srt, random, reset);
}

void Category::ListFields(Fields& fields) {
    ATRIUM_FIELDS(categoryName, shorts);
}

void BodyPart::ListFields(Fields& fields) {
    ATRIUM_FIELDS(NameLabel, category);
}

void DeclarationObject::ListFields(Fields& fields) {
    ATRIUM_FIELDS(bodyParts);
}

}  // namespace atrium::editor
