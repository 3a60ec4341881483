// Arbitrary bytes as the head of drag or snapshot data: the paste options' 46-byte stream,
// then a drawing reference list with its data stores. Damaged data gives DB_Exception and
// leaves the records as they were; a crash, a leak, another exception or undefined
// behaviour is a finding.
#include "commands/DC_DrawingRefList.h"

#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DB_MemFile file;
    file.Append(data, size);
    file.Rewind();
    DB_Archive archive(&file, true);
    DS_PasteOptions options;
    DC_DrawingRefList refs;
    refs.AddRef(1, 2, 3);
    bool listRead = false;  // once Read has replaced the content, only ReadData can fail
    try {
        options.Read(archive);
        refs.Read(archive);
        listRead = true;
        refs.ReadData(archive);
    } catch (const DB_Exception&) {
        // A refused list leaves the reference held before it.
        if (!listRead && (refs.GetCount() != 1 || !(refs[0] == DC_DrawingRef(1, 2, 3)))) __builtin_trap();
    }
    return 0;
}
