/*
 * Makes version ids by splitting a growing 64-bit counter into two words.
 */
#include "drawing/GR_VersionId.h"

namespace {

std::uint64_t s_versionCounter = 0;

}  // namespace

GR_VersionId GR_VersionId::New() noexcept {
    const std::uint64_t value = ++s_versionCounter;
    // Counter value 0x100000002 gives serial 2 and epoch 1.
    return {static_cast<std::uint32_t>(value), static_cast<std::uint32_t>(value >> 32)};
}
