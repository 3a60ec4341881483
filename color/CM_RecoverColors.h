#pragma once
#include "color/CM_BaseCommand.h"
#include "color/CM_ColorReference.h"

#include "persistence/CPersistentObjBase.h"
#include "persistence/UT_StreamCommand.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class CM_Palette;
class CM_PaletteList;

// The undoable step of a colour recovery. In its removing mode it takes the recorded colours
// out of the palettes again, and removes the palettes that the recovery itself created once
// they are empty (a palette that existed before stays, empty); in its restoring mode it puts
// those palettes back (same ids) and re-appends the colours with their ids and values.
// Between executions only the snapshot is kept. Persistent type 123, "CM_RecoverColors".
// GUI thread only.
class CM_RecoverColors : public UT_StreamCommand, public CPersistentObjBase, public CM_BaseCommand {
public:
    static constexpr std::uint16_t kTypeId = 123;

    CM_RecoverColors();
    // Snapshots the references (their colours as they are now), the palettes (null: none) and
    // the ids of the palettes the recovery created; the caller keeps what it passed.
    CM_RecoverColors(const std::vector<CM_ColorReference>& references, const std::vector<CM_Palette*>* palettes,
                     std::int32_t mode, CM_PaletteList* paletteList, std::int32_t sceneNumber,
                     const std::vector<UT_UniqueId>& createdPalettes = {});
    ~CM_RecoverColors() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }

    // A count and the references; a count and the palettes as persistent objects; a count
    // and the ids of the palettes the recovery created.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    [[nodiscard]] std::int32_t GetMode() const noexcept { return m_mode; }

private:
    void ReleaseLoaded();

    std::int32_t m_mode = 0;
    // Only while the command is built or executed.
    const std::vector<CM_ColorReference>* m_references = nullptr;
    const std::vector<CM_Palette*>* m_palettes = nullptr;
    std::vector<UT_UniqueId> m_created;
    // What reading the snapshot made: fresh objects owned until handed on.
    std::vector<CM_ColorReference> m_loadedReferences;
    std::vector<std::unique_ptr<CM_Palette>> m_loadedPalettes;
};
