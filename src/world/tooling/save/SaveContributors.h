#pragma once

#include "foundation/core/json/JsonConverters.h"
#include "foundation/model/saved/LineInformation.h"
#include "foundation/model/saved/ToolConfig.h"
#include "platform/base/Event.h"
#include "platform/base/Slot.h"
#include "platform/base/Task.h"

namespace atrium::tooling {

/// Whoever keeps the room's drawn lines.
class ILineStore {
public:
    virtual ~ILineStore() = default;
    virtual int LineCount() const = 0;
    /// What a save keeps of them, copied as they are now.
    virtual model::LineInformationList GetLines() const = 0;
    /// Rebuilds them on this client, over as many frames as it takes.
    virtual void ReadLines(const model::LineInformationList& lines) = 0;
    /// Until the rebuild has ended, however many of the lines it could take.
    virtual bool IsReadingLines() const = 0;
};

/// Where the modules above add their share to a save of the room.
struct SaveContributors {
    static SaveContributors& Current() { return Slot<SaveContributors>(); }

    /// Before the tool configuration is written: for each slot with a tool, and then for the whole.
    Event<model::ToolConfigItem&, scene::Node&> OnSlot;
    Event<model::ToolConfig&> OnToolConfig;
    /// In each save pass, for whoever uploads a document of its own.
    Event<> OnSave;
    /// Without one, the saved lines are neither read nor written.
    Ref<ILineStore> lines;
};

/// Marks a tool whose model arrives some time after the tool itself.
class IThreeDItem {
public:
    virtual ~IThreeDItem() = default;
};

/// How vectors are written in a saved room.
inline constexpr core::Vector3Converter kSavedVectors{5};

enum class SavedDocument { ToolConfig, Tools, Lines, Bookmarks };

/// Whether the joined workspace keeps its room.
bool IsSavingEnabled();
/// Does nothing unless it does. The upload outlives the room, and a failure is only logged.
Task<> UploadDocument(SavedDocument document, std::string json);
/// The same for a document whose text `write` makes on a worker, for the room as it is at the call. Of two such
/// uploads of one document, the later one alone is sent if it was asked for before the earlier one was written.
Task<> UploadDocument(SavedDocument document, std::function<std::string()> write);

}  // namespace atrium::tooling
