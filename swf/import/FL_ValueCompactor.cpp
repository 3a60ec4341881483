/*
 * Sorts the stored pointers, then writes ranks through them.
 */
#include "swf/import/FL_ValueCompactor.h"

#include <algorithm>

void FL_ValueCompactor::Compact() {
    std::sort(m_values.begin(), m_values.end(), [](const double* a, const double* b) { return *a < *b; });
    // Equal values still get distinct steps: 5, 5, 9 become 0, 1/256, 2/256.
    for (std::size_t i = 0; i < m_values.size(); ++i) *m_values[i] = static_cast<double>(i) * kStep;
}
