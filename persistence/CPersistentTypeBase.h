#pragma once
#include "persistence/CPersistentObjBase.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

// Registry entry of one persistent class: makes default instances for the reader.
// One entry per registered class, alive for the rest of the run.
class CPersistentTypeBase {
public:
    CPersistentTypeBase() = default;
    CPersistentTypeBase(const CPersistentTypeBase&) = delete;
    CPersistentTypeBase& operator=(const CPersistentTypeBase&) = delete;
    virtual ~CPersistentTypeBase() = default;

    [[nodiscard]] virtual std::unique_ptr<CPersistentObjBase> Create() const = 0;
};

// The registry of persistent classes. The type ids are part of the file format: every object
// in every file and memory stream starts with one. Registration happens in the explicit
// start-up registration functions (DB_RegisterPersistenceTypes and those of the higher
// libraries), before the first archive is read, on one thread.
//
// Registration never fails and never replaces: an id or class already present keeps its
// first entry. `name` may be null. The entry must outlive the registry (a static object).
void RegisterPersistentType(const char* name, std::uint16_t typeId, const std::type_info& cls,
                            const CPersistentTypeBase& entry);

// The id registered for the exact, most-derived class of the object; none when that class
// is not registered (a subclass of a registered class counts as unregistered).
[[nodiscard]] std::optional<std::uint16_t> FindPersistentTypeId(const std::type_info& cls);
[[nodiscard]] std::optional<std::uint16_t> FindPersistentTypeId(const CPersistentObjBase& object);
// The entry registered under an id; null for an unknown id.
[[nodiscard]] const CPersistentTypeBase* FindPersistentType(std::uint16_t typeId);
// The id of a registered name; none when no class was registered under it.
[[nodiscard]] std::optional<std::uint16_t> FindPersistentTypeIdByName(const char* name);
// Every registered id, in increasing order.
[[nodiscard]] std::vector<std::uint16_t> GetPersistentTypeIds();
