/*
 * Builds ids by packing the UTC time and a process-wide counter into one 64-bit value, which
 * Generate then splits into the two stored words. ToString and GetValue join the words again, high
 * word first.
 */
#include "platform/UT_UniqueId.h"

#include <atomic>
#include <cstdio>
#include <ctime>

namespace {

// Field positions of a generated id (the year is not kept).
constexpr int kMonthShift = 52;
constexpr int kDayShift = 47;
constexpr int kHourShift = 42;
constexpr int kMinuteShift = 36;
constexpr int kSecondShift = 30;  // 6 bits: a leap second (60) still fits
constexpr int kMillisecondShift = 20;
constexpr std::uint64_t kCounterMask = (std::uint64_t{1} << 20) - 1;
constexpr long kNanosecondsPerMillisecond = 1000000;

std::atomic<std::uint32_t> g_counter{0};  // ids are made on render threads too

}  // namespace

UT_UniqueId::UT_UniqueId(std::int32_t value) noexcept
    : m_low(static_cast<std::uint32_t>(value)), m_high(value < 0 ? 0xFFFFFFFFu : 0u) {}

void UT_UniqueId::Generate() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm utc{};
    const std::time_t seconds = now.tv_sec;
    gmtime_r(&seconds, &utc);

    // fetch_add returns the old value, hence the + 1. Relaxed order is enough: the threads need
    // distinct numbers, and no other data is handed over through the counter.
    const std::uint32_t counter = g_counter.fetch_add(1, std::memory_order_relaxed) + 1;
    // Each time field is widened to 64 bits before its shift, because shifting a 32-bit int by 32
    // or more is undefined. March gives 3 << 52, so the text of its ids starts with "003".
    const std::uint64_t value =
        (static_cast<std::uint64_t>(utc.tm_mon + 1) << kMonthShift) |
        (static_cast<std::uint64_t>(utc.tm_mday) << kDayShift) |
        (static_cast<std::uint64_t>(utc.tm_hour) << kHourShift) |
        (static_cast<std::uint64_t>(utc.tm_min) << kMinuteShift) |
        (static_cast<std::uint64_t>(utc.tm_sec) << kSecondShift) |
        (static_cast<std::uint64_t>(now.tv_nsec / kNanosecondsPerMillisecond) << kMillisecondShift) |
        (counter & kCounterMask);
    m_low = static_cast<std::uint32_t>(value);
    m_high = static_cast<std::uint32_t>(value >> 32);
}

UT_UniqueId UT_UniqueId::New() {
    UT_UniqueId id;
    id.Generate();
    return id;
}

UT_String UT_UniqueId::ToString() const {
    // 16 digits and the terminator, which is not copied.
    char text[17];
    std::snprintf(text, sizeof text, "%08x%08x", static_cast<unsigned>(m_high), static_cast<unsigned>(m_low));
    return UT_String(text, text + 16);
}

std::int64_t UT_UniqueId::GetValue() const noexcept {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(m_high) << 32) | m_low);
}
