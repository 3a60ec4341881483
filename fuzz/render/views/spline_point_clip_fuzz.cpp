// Arbitrary bytes as the record of a copied motion-path point read from the clipboard. Any
// length must be refused or read without touching memory past the bytes; a record that is
// read must write back to the very same bytes. A crash, undefined behaviour or a read record
// that does not round-trip is a finding.
#include "render/views/SP_SplinePointClip.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    const std::optional<SP_SplinePointClip> clip = SP_SplinePointClip::FromBytes(bytes);
    if (!clip) return 0;
    const auto written = clip->ToBytes();
    if (!std::equal(written.begin(), written.end(), bytes.begin(), bytes.end())) std::abort();
    return 0;
}
