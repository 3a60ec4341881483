#include "persistence/UT_StreamCommand.h"

#include "persistence/DB_Archive.h"

namespace {

// Rewinds the snapshot stream when a store or load ends, whichever way it ends.
class RewindOnExit {
public:
    explicit RewindOnExit(DB_MemFile& stream) : m_stream(stream) {}
    ~RewindOnExit() { m_stream.Rewind(); }
    RewindOnExit(const RewindOnExit&) = delete;
    RewindOnExit& operator=(const RewindOnExit&) = delete;

private:
    DB_MemFile& m_stream;
};

}  // namespace

UT_StreamCommand::UT_StreamCommand(std::int32_t contextValue, CM_PaletteList* paletteList)
    : m_paletteList(paletteList), m_contextValue(contextValue) {}

UT_StreamCommand::~UT_StreamCommand() = default;

std::uint32_t UT_StreamCommand::GetSize() const {
    return static_cast<std::uint32_t>(m_stream.GetSize()) + kOverheadSize;
}

bool UT_StreamCommand::StoreObject(CPersistentObjBase& object) {
    const RewindOnExit rewind(m_stream);
    DB_Archive archive(&m_stream, true);
    archive.SetContext(m_paletteList, m_contextValue);
    return archive.WriteObject(object);
}

std::unique_ptr<CPersistentObjBase> UT_StreamCommand::LoadObject() {
    const RewindOnExit rewind(m_stream);
    DB_Archive archive(&m_stream, true);
    archive.SetContext(m_paletteList, m_contextValue);
    return archive.ReadNewObject();
}

bool UT_StreamCommand::LoadObjectInto(CPersistentObjBase& object) {
    const RewindOnExit rewind(m_stream);
    try {
        DB_Archive archive(&m_stream, true);
        archive.SetContext(m_paletteList, m_contextValue);
        archive.ReadObjectInto(object);
        return true;
    } catch (...) {
        return false;
    }
}
