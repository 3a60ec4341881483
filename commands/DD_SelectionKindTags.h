#pragma once
#include <string>

class AS_CellIterator;

// The kind tags (three letters each, as DD_GetLevelKindTag gives them) of every column of the
// iterator's selection view, in column order, read from a copy with everything selected; "UNK"
// for a view without columns. The iterator itself is left as it is.
[[nodiscard]] std::string DD_GetSelectionKindTags(const AS_CellIterator& cells);
