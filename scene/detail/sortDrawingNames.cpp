/*
 * Pairs each name with its leading number once, inserts the pairs one by one into the front part
 * by binary search, then moves the names back. A tie sends the search to the right, so a name goes
 * behind an equal one it meets.
 */
#include "scene/detail/sortDrawingNames.h"

#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

struct SortKey {
    int number;  // leading number, 0 when there is none
    UT_String name;
};

bool comesBefore(const SortKey& a, const SortKey& b) {
    if (a.number >= 1 && b.number >= 1 && a.number != b.number) return a.number < b.number;
    return a.name < b.name;
}

}  // namespace

void sortDrawingNames(std::vector<UT_String>& names) {
    std::vector<SortKey> keys;
    keys.reserve(names.size());
    // Braces evaluate left to right, so the number is read before the name is moved out.
    for (UT_String& name : names) keys.push_back({UT_WStringToInt(name), std::move(name)});
    for (std::size_t i = 1; i < keys.size(); ++i) {
        std::size_t low = 0;
        std::size_t high = i;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (comesBefore(keys[i], keys[middle])) high = middle;
            else low = middle + 1;
        }
        // With low 1 and i 3, positions 1 to 3 turn from B C D into D B C.
        std::rotate(keys.begin() + static_cast<std::ptrdiff_t>(low), keys.begin() + static_cast<std::ptrdiff_t>(i),
                    keys.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
    names.clear();
    for (SortKey& key : keys) names.push_back(std::move(key.name));
}
