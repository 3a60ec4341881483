#pragma once
#include "persistence/CPersistentObjBase.h"
#include "tests/support/ArchiveRoundTrip.h"

#include <cstdint>
#include <memory>
#include <vector>

class DB_MemFile;

// Small persistent classes for the tests, registered under ids no real class uses.
struct TestPoint : CPersistentObjBase {
    static constexpr std::uint16_t kTypeId = 65001;
    std::int32_t x = 0;
    std::int32_t y = 0;
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
};

// Holds shared references to other objects (owned), to test nesting and indexes.
struct TestNode : CPersistentObjBase {
    static constexpr std::uint16_t kTypeId = 65002;
    std::vector<CPersistentObjBase*> children;  // each distinct child is owned once
    ~TestNode() override;
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
};

// Derives from a registered class without being registered itself.
struct TestPoint3 : TestPoint {
    std::int32_t z = 0;
};

// Registers the persistence library's types and the test types.
void RegisterTestTypes();
