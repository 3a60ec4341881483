/*
 * Resolves a key to display text through two caches of parsed tables, one for overrides and one
 * for the normal resources. The overloads all end in the first UT_GetLocalizedString, which loads
 * the macros, asks the override table and then the main one. The macros must be loaded before
 * findTable runs, because expand dereferences them while a table is being read. Cached values are
 * already expanded, so a changed language or configuration reaches tables read earlier only after
 * UT_ResetStringTableCaches.
 */
#include "platform/UT_LocalizedString.h"

#include "platform/UT_Config.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringTable.h"
#include "platform/UT_StringUtils.h"
#include "platform/UT_StringsFileReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kDefaultTable = "Localizable";
constexpr const char* kMacroTable = "StrMacro";

// The run's string tables: created on the first lookup, never reread.
struct StringTableCaches {
    std::map<std::string, UT_StringTable> overrides;
    std::map<std::string, UT_StringTable> main;
    // "StrMacro" as (reference "%key%", value), in key order; read once, on the first lookup.
    std::optional<std::vector<std::pair<UT_String, UT_String>>> macros;
};

StringTableCaches& caches() {
    static StringTableCaches c;
    return c;
}

UT_String fileNameOf(const std::string& table) { return UT_WStringFromCString(table + ".strings"); }

void loadMacros() {
    auto& macros = caches().macros;
    // The optional tells "not read yet" from "read and empty", so a missing macro file is looked
    // for only once.
    if (macros) return;
    macros.emplace();
    UT_StringTable table;
    const UT_String path = UT_GetResourcePath(fileNameOf(kMacroTable));
    if (!path.empty()) UT_ReadStringsFile(path, table);
    for (auto& [key, value] : table) macros->emplace_back(u'%' + key + u'%', value);
    std::sort(macros->begin(), macros->end());
}

UT_String expand(const UT_String& value) {
    UT_String result = value;
    if (const UT_Config* config = UT_Config::Instance()) result = config->ExpandApplicationMacros(result);
    // Macros apply one after another in key order, so a value may contain the reference of a later
    // key but not of an earlier one: with A = "%B%" and B = "x", "%A%" becomes "x"; with A = "x"
    // and B = "%A%", "%B%" stops at "%A%".
    for (const auto& [reference, replacement] : *caches().macros) {
        std::size_t at = 0;
        while ((at = result.find(reference, at)) != UT_String::npos) {
            result.replace(at, reference.size(), replacement);
            // Stepping over the inserted text keeps a macro whose value contains its own reference
            // from looping forever.
            at += replacement.size();
        }
    }
    return result;
}

// The cached table, reading it on first use; null when no file is found (not cached, so the
// next lookup searches again). A file that cannot be read gives an empty cached table.
const UT_StringTable* findTable(std::map<std::string, UT_StringTable>& cache, const std::string& name,
                                UT_String (*resolve)(const UT_String&)) {
    const auto found = cache.find(name);
    if (found != cache.end()) return &found->second;
    const UT_String path = resolve(fileNameOf(name));
    if (path.empty()) return nullptr;
    UT_StringTable table;
    UT_ReadStringsFile(path, table);
    for (auto& entry : table) entry.second = expand(entry.second);
    // Map nodes do not move, so the returned pointer stays valid while further tables are added,
    // until the caches are reset.
    return &cache.emplace(name, std::move(table)).first->second;
}

}  // namespace

UT_String UT_GetLocalizedString(const UT_String& key, const char* table) {
    loadMacros();
    const std::string name = table && *table ? table : kDefaultTable;
    if (const UT_StringTable* overrides = findTable(caches().overrides, name, &UT_GetOverwrittenResourcePath)) {
        const auto hit = overrides->find(key);
        if (hit != overrides->end()) return hit->second;
    }
    const UT_StringTable* main = findTable(caches().main, name, &UT_GetResourcePath);
    // Also reached when an override table exists but lacks the key.
    if (!main) return {};
    const auto hit = main->find(key);
    return hit != main->end() ? hit->second : key;
}

UT_String UT_GetLocalizedString(const char* key, const char* table) {
    return UT_GetLocalizedString(UT_WStringFromCString(key), table);
}

UT_String UT_GetLocalizedString(const UT_String& key, const UT_String& table) {
    const std::string name = UT_CStringFromWString(table);
    return UT_GetLocalizedString(key, name.c_str());
}

UT_String UT_GetLocalizedStringPacked(const char* packed) {
    if (!packed) return {};
    // The table name starts just after the first NUL: in "IDS_OK\0Main" the key takes 6 characters
    // and the table begins at offset 7. The second part must be present, even if empty, which
    // selects the default table.
    const char* table = packed + std::strlen(packed) + 1;
    return UT_GetLocalizedString(UT_WStringFromCString(packed), table);
}

void UT_ResetStringTableCaches() {
    caches().overrides.clear();
    caches().main.clear();
    caches().macros.reset();
}
