/*
 * Copies one export setting from the component's atom container into the caller's memory. A table
 * keyed by track type and code tells CopySetting whether to hand over a new handle or to copy a
 * block of fixed size and turn the values listed for it. Nothing is cached: each accepted request
 * fetches the settings anew, so it sees the component's current ones.
 */
#include "sound/MMX_TrackSource.h"

#include "platform/QT_AtomContainer.h"
#include "platform/QT_Exception.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace {

// One big-endian value inside a setting: its byte offset and width (2 or 4).
struct Swap {
    std::size_t offset;
    std::size_t width;
};

// How a setting is copied: its size and the values to turn, or a handle of its bytes.
struct SettingKind {
    std::uint32_t trackType;
    std::uint32_t code;
    std::size_t size;         // 0: handed over as a new handle
    // Only the first swapCount entries count; the others are zero filler.
    std::array<Swap, 4> swaps;
    std::size_t swapCount;
};

constexpr std::uint32_t kVideo = MMX_FourCC("vide");
constexpr std::uint32_t kSound = MMX_FourCC("soun");

// Both track type and code are needed to find a row, since "cdec" stands under video and sound. A
// new row's size must not exceed the 44-byte buffer in CopySetting, and each offset plus width
// must stay within that size. Bytes not covered by a swap are copied as stored.
constexpr SettingKind kSettingKinds[] = {
    {kVideo, MMX_FourCC("sequ"), 4, {{{0, 4}}}, 1},
    {kVideo, MMX_FourCC("pref"), 4, {{{0, 4}}}, 1},
    {kVideo, MMX_FourCC("ksim"), 4, {{{0, 4}}}, 1},
    {kVideo, MMX_FourCC("cmfr"), 4, {{{0, 4}}}, 1},
    // spatial settings: codec type, (codec id, left as it is), depth, quality
    {kVideo, MMX_FourCC("sptl"), 14, {{{0, 4}, {8, 2}, {10, 4}}}, 3},
    {kVideo, MMX_FourCC("tprl"), 12, {{{0, 4}, {4, 4}, {8, 4}}}, 3},
    {kVideo, MMX_FourCC("drat"), 16, {{{0, 4}, {4, 4}, {8, 4}, {12, 4}}}, 4},
    {kVideo, MMX_FourCC("wndw"), 4, {{{0, 2}, {2, 2}}}, 2},
    {kVideo, MMX_FourCC("xprc"), 44, {{{8, 4}}}, 1},
    {kVideo, MMX_FourCC("cflg"), 2, {{{0, 2}}}, 1},
    {kVideo, MMX_FourCC("cdec"), 0, {}, 0},
    {kVideo, MMX_FourCC("clut"), 0, {}, 0},
    {kVideo, MMX_FourCC("ctyl"), 0, {}, 0},
    {kVideo, MMX_FourCC("ssta"), 0, {}, 0},
    {kVideo, MMX_FourCC("iflt"), 0, {}, 0},
    {kSound, MMX_FourCC("ssrt"), 4, {{{0, 4}}}, 1},
    {kSound, MMX_FourCC("ssct"), 4, {{{0, 4}}}, 1},
    {kSound, MMX_FourCC("sscc"), 2, {{{0, 2}}}, 1},
    {kSound, MMX_FourCC("ssss"), 2, {{{0, 2}}}, 1},
    {kSound, MMX_FourCC("cdec"), 0, {}, 0},
};

const SettingKind* findKind(std::uint32_t trackType, std::uint32_t code) {
    for (const SettingKind& kind : kSettingKinds)
        if (kind.trackType == trackType && kind.code == code) return &kind;
    return nullptr;
}

// Turns the value in place: 12 34 56 78 becomes 78 56 34 12. It does so unconditionally, which
// gives machine order on a little-endian machine.
void reverseBytes(std::uint8_t* bytes, std::size_t width) noexcept {
    for (std::size_t i = 0; i < width / 2; ++i) std::swap(bytes[i], bytes[width - 1 - i]);
}

}  // namespace

std::int32_t MMX_TrackSource::CopySetting(std::uint32_t trackType, std::uint32_t code, void* value) const {
    const SettingKind* kind = findKind(trackType, code);
    if (kind == nullptr || m_component == nullptr || value == nullptr) return kParamError;
    QT_AtomContainer settings;
    if (const std::int32_t error = m_component->GetSettingsAsAtomContainer(settings); error != kNoError) return error;
    if (kind->size == 0) {
        QT_Handle handle;
        if (!QT_GetAtomDataHandle(settings, trackType, code, handle)) return kParamError;
        // Release gives up ownership, so the handle outlives this block. What is copied is the
        // handle itself, not its bytes, so value must have room for one QT_RawHandle.
        const QT_RawHandle raw = handle.Release();
        std::memcpy(value, &raw, sizeof raw);
        return kNoError;
    }
    // The setting is read and turned in a local buffer, so the caller's memory stays untouched
    // when the atom cannot be read.
    std::array<std::uint8_t, 44> bytes{};
    if (!QT_GetAtomData(settings, trackType, code, kind->size, bytes.data())) return kParamError;
    for (std::size_t i = 0; i < kind->swapCount; ++i) reverseBytes(bytes.data() + kind->swaps[i].offset, kind->swaps[i].width);
    std::memcpy(value, bytes.data(), kind->size);
    return kNoError;
}
