/*
 * Keeps one cell per distinct text, so equal names can be compared by pointer. HashName picks a
 * bucket and LookupName searches its chain, adding a cell from NewCell on request. ResetNameTable
 * only empties the buckets and frees no cell.
 */
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"
#include <array>
#include <cstdint>
#include <cstring>

namespace lipsync_names {

std::array<NameCell*, kNameTableSize> g_buckets{};

}  // namespace lipsync_names

unsigned HashName(const char* text) {
    std::uint32_t h = 0;
    // Going through signed char gives bytes above 127 the same bucket whether plain char is signed
    // or not. "ab" gives 31 * 97 + 98 = 3105, bucket 301.
    for (const char* c = text; *c != '\0'; ++c)
        h = 31u * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*c)));
    return h % kNameTableSize;
}

NameCell* NewCell(const char* text) {
    const std::size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(LipsyncAlloc(length + 1));
    if (copy == nullptr) ReportFatalError(2, "NewCell: Cannot allocate space for Label Name");
    std::memcpy(copy, text, length + 1);
    auto* cell = static_cast<NameCell*>(LipsyncAlloc(sizeof(NameCell)));
    if (cell == nullptr) ReportFatalError(2, "NewCell: Cannot allocate space for NameCell");
    *cell = NameCell{};
    cell->name = copy;
    return cell;
}

NameCell* LookupName(const char* text, bool create) {
    // A reference, so that assigning `head` below changes the table itself.
    NameCell*& head = lipsync_names::g_buckets[HashName(text)];
    for (NameCell* cell = head; cell != nullptr; cell = cell->next)
        if (std::strcmp(cell->name, text) == 0) return cell;
    if (!create) return nullptr;
    NameCell* cell = NewCell(text);
    cell->next = head;
    head = cell;
    return cell;
}

void ResetNameTable() { lipsync_names::g_buckets.fill(nullptr); }

void StripContext(char* text) {
    if (std::strlen(text) > kMaxStripText) {
        text[kMaxStripText] = '\0';
        ReportError(-1, "StripContext: Label cut to %d characters: %s", kMaxStripText, text);
    }
    char buffer[kMaxStripText + 1];
    std::strcpy(buffer, text);
    char* centre = buffer;
    // The plus is sought only after the first dash, and the last one counts: "x+y-a" gives "a" and
    // "a-b+c+d" gives "b+c".
    if (char* dash = std::strchr(buffer, '-'); dash != nullptr) centre = dash + 1;
    if (char* plus = std::strrchr(centre, '+'); plus != nullptr) *plus = '\0';
    std::memmove(text, centre, std::strlen(centre) + 1);
}
