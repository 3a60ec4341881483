#pragma once
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// The bytes written to a memory file.
inline std::vector<std::uint8_t> BytesOf(const DB_MemFile& file) {
    const std::uint8_t* data = file.GetData();
    return data == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(data, data + file.GetSize());
}

// Writes the object to a memory file (copy mode, as drag data, or file mode) at the version
// and reads it back as a new object; null when the read gives none.
template <class T>
std::unique_ptr<T> RoundTrip(T& object, bool copyMode = false, std::int32_t version = DB_Archive::kCurrentVersion) {
    DB_MemFile file;
    DB_Archive out(&file, copyMode);
    out.SetVersion(version);
    EXPECT_TRUE(out.WriteObject(object));
    file.Rewind();
    DB_Archive in(&file, copyMode);
    in.SetVersion(version);
    return in.ReadNewObjectOf<T>();
}
