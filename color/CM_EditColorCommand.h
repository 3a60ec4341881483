#pragma once
#include "color/CM_BaseCommand.h"

#include "persistence/UT_StreamCommand.h"

#include <cstdint>
#include <memory>

class CM_BaseColorObj;
class CM_PaletteList;

// The undoable change of one palette entry's value. The command keeps a snapshot of the
// entry as it was when built; executing it writes that value (the scene's flavour of a
// colour, every version of a texture, and the name) back into the live entry of the same id
// and returns a command holding the value it replaced. GUI thread only.
class CM_EditColorCommand : public UT_StreamCommand, public CM_BaseCommand {
public:
    // Snapshots the entry; the entry itself is not kept.
    CM_EditColorCommand(CM_PaletteList* paletteList, CM_BaseColorObj& entry, std::int32_t sceneNumber);

    // Never null. When the snapshot's id no longer resolves to an entry of the list, or the
    // snapshot lacks the version the scene reads, nothing changes and the returned command
    // holds the same snapshot.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    void RestoreContext() override { ActivateScene(); }
};
