/*
 * Keeps one process-wide registry that links type ids, C++ classes and names. Registration fills
 * three maps, and the lookups only read them. Nothing here locks, so registration must not overlap
 * with lookups on other threads.
 */
#include "persistence/CPersistentType.h"

#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace {

// The three maps of the registry, created on first use and destroyed at exit.
struct Registry {
    std::map<std::uint16_t, const CPersistentTypeBase*> byId;
    std::unordered_map<std::type_index, std::uint16_t> byClass;
    std::map<std::string, std::uint16_t> byName;
};

// Built on the first call, so static initialisers in other source files can register whatever
// order they run in.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// Stores the address of entry, which must therefore outlive all lookups. emplace keeps the first
// value for a key: a second entry under id 7 is ignored in byId, though its class is still mapped
// to 7.
void RegisterPersistentType(const char* name, std::uint16_t typeId, const std::type_info& cls,
                            const CPersistentTypeBase& entry) {
    Registry& registry = GetRegistry();
    registry.byId.emplace(typeId, &entry);
    registry.byClass.emplace(std::type_index(cls), typeId);
    if (name != nullptr) registry.byName.emplace(name, typeId);
}

std::optional<std::uint16_t> FindPersistentTypeId(const std::type_info& cls) {
    const Registry& registry = GetRegistry();
    const auto found = registry.byClass.find(std::type_index(cls));
    if (found == registry.byClass.end()) return std::nullopt;
    return found->second;
}

std::optional<std::uint16_t> FindPersistentTypeId(const CPersistentObjBase& object) {
    // typeid on a polymorphic reference gives the object's real class. Only that exact class is
    // looked up, not its bases.
    return FindPersistentTypeId(typeid(object));
}

const CPersistentTypeBase* FindPersistentType(std::uint16_t typeId) {
    const Registry& registry = GetRegistry();
    const auto found = registry.byId.find(typeId);
    return found == registry.byId.end() ? nullptr : found->second;
}

std::optional<std::uint16_t> FindPersistentTypeIdByName(const char* name) {
    // A std::string key cannot be made from a null pointer.
    if (name == nullptr) return std::nullopt;
    const Registry& registry = GetRegistry();
    const auto found = registry.byName.find(name);
    if (found == registry.byName.end()) return std::nullopt;
    return found->second;
}

std::vector<std::uint16_t> GetPersistentTypeIds() {
    std::vector<std::uint16_t> ids;
    // The map is ordered, so the ids come out ascending.
    for (const auto& [id, entry] : GetRegistry().byId) ids.push_back(id);
    return ids;
}
