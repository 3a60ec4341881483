#pragma once
#include "lipsync/models/NameCell.h"

// The recogniser's process-wide name table: every model, variable, macro and label is named
// by the one NameCell of its text. 701 buckets of chains; the cells come from the run's memory.
inline constexpr int kNameTableSize = 701;
inline constexpr int kMaxStripText = 99;  // longest text StripContext works on

[[nodiscard]] unsigned HashName(const char* text);  // bucket 0 .. 700
// The cell of `text`; when there is none, a new one (at the front of its bucket) with `create`,
// else null. Exhausted memory is fatal 2.
[[nodiscard]] NameCell* LookupName(const char* text, bool create);
[[nodiscard]] NameCell* NewCell(const char* text);
void ResetNameTable();
// Reduces "left-centre+right" to "centre" in place. A text longer than kMaxStripText is cut to
// that length first, with a warning.
void StripContext(char* text);
