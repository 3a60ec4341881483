#pragma once
#include <cstddef>
#include <vector>

// Empties the slot at `hole` of an open-addressing table probed linearly (its size a power of
// two) by backward shift: each later slot of the probe run whose home is not between the hole
// and itself moves into the hole, so that no run is broken and no tombstone is left.
// `isUsed(slot)` tells a taken slot; `homeOf(slot)` gives the slot its key hashes to.
template <class Slot, class IsUsed, class HomeOf>
void GR_CloseProbeHole(std::vector<Slot>& table, std::size_t hole, IsUsed isUsed, HomeOf homeOf) {
    const std::size_t mask = table.size() - 1;
    for (std::size_t j = (hole + 1) & mask; isUsed(table[j]); j = (j + 1) & mask) {
        const std::size_t home = homeOf(table[j]) & mask;
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (stays) continue;
        table[hole] = table[j];
        hole = j;
    }
    table[hole] = Slot();
}
