#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The run-length form of one row of 8-bit grey bytes, as BM_RLECompressedGray8Bitmap keeps
// it: runs of zero bytes and runs of literal non-zero bytes alternate, starting with a zero
// run (of length 0 when the row starts with a non-zero byte). Each run is its length, and a
// literal run's length is followed by its bytes. No header, no terminator: a row ends when
// its runs add up to the row length.
//
// A length is written as bytes 241 ... 255, each adding (byte - 240) x 240, greedily from the
// largest, then one byte below 240 that adds its value and ends the length; so 1000 is F4 28,
// 3600 is FF 00. The byte F0 is never written (a reader takes it as adding 0).

// Appends the encoding of length to out.
void BM_EncodeRleLength(std::uint32_t length, std::vector<std::uint8_t>& out);

// Appends the encoding of row (all its bytes, padding included) to out; nothing for an
// empty row.
void BM_EncodeRleRow(std::span<const std::uint8_t> row, std::vector<std::uint8_t>& out);

// Decodes one row of row.size() bytes from the start of encoded. Returns the number of
// encoded bytes the row took, or nothing when the encoding is damaged: it ends before the row
// is complete, or its runs add up to more than the row (nothing is written past the row).
// row may then be partly written.
[[nodiscard]] std::optional<std::size_t> BM_DecodeRleRow(std::span<std::uint8_t> row,
                                                         std::span<const std::uint8_t> encoded);
