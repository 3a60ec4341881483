// Reads arbitrary bytes as a stored pressure profile appended to a profile of one sample,
// then evaluates, smooths and normalises it. Whatever the bytes, the read either succeeds or
// throws DB_Exception with the profile unchanged (an abort marks a change).
#include "geometry/GR_PressureProfileArchive.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DB_MemFile file;
    file.Write(data, size);
    file.Rewind();
    GR_PressureProfile profile;
    profile.Append(0.5F, 0.0F);
    const GR_PressureProfile before = profile;
    try {
        DB_Archive reader(&file, true);
        profile.Read(reader);
    } catch (const DB_Exception&) {
        if (!(profile == before)) std::abort();
        return 0;
    }
    std::int32_t hint = -1;
    for (const GR_PressureSample& s : profile.GetSamples()) (void)profile.Evaluate(s.position * 0.5F + 1.0F, hint);
    profile.Smooth(1, 2);
    profile.Normalize();
    (void)profile.Evaluate(0.5F);
    return 0;
}
