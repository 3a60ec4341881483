#pragma once
#include "platform/UT_Command.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DB_Archive;
class DB_MemFile;
class GR_VectorDrawingObj;
class UT_Node;
struct GR_NodeChange;

// What the tool framework needs of the undo step of a vector drawing edit: it records the
// structural changes a drawing access reports, knows how many it holds and has a stream form.
// The drawing tools implement it and install the maker; until then none is made and edits
// are recorded nowhere.
class DT_VectorDrawingCommandInterface : public UT_Command {
public:
    // Makes a command carrying the tool state (may be null) for the scene; a scene number of
    // -1 takes the current scene's.
    using Maker = std::unique_ptr<DT_VectorDrawingCommandInterface> (*)(std::unique_ptr<DB_MemFile> toolState,
                                                                       std::int32_t sceneNumber, bool withToolState);

    virtual void RecordChange(GR_VectorDrawingObj* drawing, UT_Node* node, const GR_NodeChange& change) = 0;
    [[nodiscard]] virtual std::size_t GetRecordCount() const = 0;
    virtual void Store(DB_Archive& archive) const = 0;
    // Replaces the records and the tool state; damaged data throws the archive's errors.
    virtual void Load(DB_Archive& archive) = 0;

    // Null removes the maker.
    static void InstallMaker(Maker maker) noexcept;
    [[nodiscard]] static bool HasMaker() noexcept;
    // Null without a maker.
    [[nodiscard]] static std::unique_ptr<DT_VectorDrawingCommandInterface> Make(std::unique_ptr<DB_MemFile> toolState,
                                                                               std::int32_t sceneNumber,
                                                                               bool withToolState);
};
