/*
 * Keeps a tree of categories in one vector, each entry naming its parent by index, and adds up
 * bits on the way from a category to its top-level ancestor. The constructor puts in category 0,
 * which then serves as the root and as the fallback for ids out of range. Sort rewrites the
 * indices, so ids handed out by AddCategory before it no longer name the same entries afterwards.
 */
#include "swf/export/FL_SizeReporter.h"

#include "platform/UT_LocalizedString.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr const char* kFlStrings = "FL_Strings";

}  // namespace

FL_SizeReporter::FL_SizeReporter(FL_MovieBuilder* owner) : m_owner(owner) {
    m_categories.push_back(Category{UT_GetLocalizedString("IDS_FL_OTHER_FIELD", kFlStrings), 0, 0});
}

std::int32_t FL_SizeReporter::AddCategory(const UT_String& name, std::int32_t parent) {
    if (m_override != 0) return m_override;
    const auto count = static_cast<std::int32_t>(m_categories.size());
    // A parent outside the list becomes 0. A parent has to exist already, so the links lead to
    // lower indices and the walks towards the root end.
    const std::uint32_t under = parent >= 0 && parent < count ? static_cast<std::uint32_t>(parent) : 0;
    m_categories.push_back(Category{name, under, 0});
    return count;
}

void FL_SizeReporter::Report(std::int32_t category, std::int32_t bits) {
    // Zero and negative counts are dropped; a negative one would become a huge value in the
    // unsigned cast.
    if (bits > 0) AddBits(category, static_cast<std::uint64_t>(bits));
}

void FL_SizeReporter::AddBits(std::int32_t category, std::uint64_t bits) {
    const auto count = static_cast<std::int32_t>(m_categories.size());
    std::uint32_t at = category >= 0 && category < count ? static_cast<std::uint32_t>(category) : 0;
    for (;;) {
        Category& c = m_categories[at];
        c.bits += bits;
        // The walk stops before category 0, which so holds just the bits charged to it directly.
        if (c.parent == 0) break;
        at = c.parent;
    }
    m_totalBits += bits;
}

UT_String FL_SizeReporter::GetHeader() const {
    if (m_header.empty()) return UT_GetLocalizedString("IDS_FL_NO_HEADER", kFlStrings);
    UT_String text;
    for (const UT_String& line : m_header) {
        text += line;
        text += u"\r\n";
    }
    return text;
}

std::int32_t FL_SizeReporter::GetDepth(std::int32_t category) const {
    const auto count = static_cast<std::int32_t>(m_categories.size());
    if (category <= 0 || category >= count) return 1;
    std::int32_t depth = 1;
    for (std::uint32_t at = static_cast<std::uint32_t>(category); m_categories[at].parent != 0;
         at = m_categories[at].parent)
        ++depth;
    return depth;
}

void FL_SizeReporter::Sort() {
    const std::size_t count = m_categories.size();
    // Each key is the path from the category up to category 0; compared from the root end.
    std::vector<std::vector<std::uint32_t>> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::uint32_t>& key = keys[i];
        std::uint32_t at = static_cast<std::uint32_t>(i);
        key.push_back(at);
        while (at != 0) {
            at = m_categories[at].parent;
            key.push_back(at);
        }
    }
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0U);
    // A parent's path is a prefix of its child's and so sorts first. With 1 and 2 under 0, and 3
    // under 1, the order becomes 0, 1, 3, 2.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return std::lexicographical_compare(keys[a].rbegin(), keys[a].rend(), keys[b].rbegin(), keys[b].rend());
    });
    std::vector<std::uint32_t> newIndex(count);
    for (std::size_t i = 0; i < count; ++i) newIndex[order[i]] = static_cast<std::uint32_t>(i);
    Categories sorted;
    sorted.reserve(count);
    for (const std::uint32_t old : order) {
        Category c = m_categories[old];
        c.parent = c.parent == 0 ? 0 : newIndex[c.parent];
        sorted.push_back(std::move(c));
    }
    m_categories = std::move(sorted);
    m_sorted = true;
}
