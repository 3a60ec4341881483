#pragma once
#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Command.h"

#include <cstdint>
#include <memory>

class CM_PaletteList;

// Base of commands that keep an object's state as bytes: a snapshot written into the
// command's own memory stream through an archive in copy mode, whose context is the palette
// list and context value given to the constructor. The stream is rewound after every store
// and load, so the snapshot can be read back any number of times.
class UT_StreamCommand : public UT_Command {
public:
    // Bytes a command costs beyond its snapshot, for the history's byte limit.
    static constexpr std::uint32_t kOverheadSize = 24;

    // Commands that need no palette pass -1 and null.
    UT_StreamCommand(std::int32_t contextValue, CM_PaletteList* paletteList);
    ~UT_StreamCommand() override;

    // The snapshot's size plus kOverheadSize.
    [[nodiscard]] std::uint32_t GetSize() const override;

    // Appends the object (type id and fields) to the snapshot; false, with nothing written,
    // when its class is not registered.
    bool StoreObject(CPersistentObjBase& object);
    // A new object read from the snapshot, owned by the caller; the archive's errors pass.
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> LoadObject();
    // Reads the snapshot into an existing object of the same class; false when reading threw.
    [[nodiscard]] bool LoadObjectInto(CPersistentObjBase& object);
    [[nodiscard]] bool RestoreObject(CPersistentObjBase& object) { return LoadObjectInto(object); }

    [[nodiscard]] const DB_MemFile& GetStream() const noexcept { return m_stream; }
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] std::int32_t GetContextValue() const noexcept { return m_contextValue; }

protected:
    [[nodiscard]] DB_MemFile& GetSnapshotStream() noexcept { return m_stream; }

private:
    DB_MemFile m_stream;
    CM_PaletteList* m_paletteList = nullptr;  // not owned
    std::int32_t m_contextValue = -1;
};
