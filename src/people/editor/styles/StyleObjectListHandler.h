#pragma once

#include "foundation/model/avatar/StyleObject.h"
#include "platform/scene/Component.h"

namespace atrium::editor {

/// The eight catalogue lists, one for each category, set in the scene or loaded from "StyleObjectList_" + category.
class StyleObjectListHandler : public scene::Component {
public:
    using List = std::shared_ptr<model::StyleObjectList>;

    static Ref<StyleObjectListHandler>& Instance();

    List clothList, eyeWearList, hairColorList, haircutList, headWearList, lipstickList, makeUpList, nailpaintList;

    /// "StyleObjectList_Haircut".
    static std::string ResourceName(model::StyleObjectCategory category);

    List GetListFromCategory(model::StyleObjectCategory category) const;
    /// By the exact name of a category; none for another.
    List GetListFromCategory(std::string_view name) const;
    void AddStyleObjectToList(const std::shared_ptr<model::StyleObject>& style);
    void AddModelPackageToList(const std::shared_ptr<model::ModelPackage>& package);

    void ListFields(Fields& fields) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    List& _list(model::StyleObjectCategory category);
};

}  // namespace atrium::editor
