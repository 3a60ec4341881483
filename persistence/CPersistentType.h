#pragma once
#include "persistence/CPersistentTypeBase.h"

#include <cstdint>
#include <memory>
#include <typeinfo>

// Registry entry of the persistent class T, which must be default-constructible.
template <class T>
class CPersistentType final : public CPersistentTypeBase {
public:
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> Create() const override { return std::make_unique<T>(); }

    // Registers T under the id and name (may be null) with its one static entry.
    static void Register(const char* name, std::uint16_t typeId) {
        static const CPersistentType<T> entry;
        RegisterPersistentType(name, typeId, typeid(T), entry);
    }
};
