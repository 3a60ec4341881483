#pragma once
#include "swf/flaDump.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class FL_MovieBuilder;

// How many bytes each part of an exported movie takes: the size callback of the movie writer.
// Every run of bits the writer reports is added to its category and to the category's
// ancestors up to the first top-level one (a category whose parent is 0), and to the total.
// Category 0 ("other") always exists; ids are indices into the list and are never removed.
// Counts are 64-bit, so a movie beyond 512 MiB still adds up. One reporter per export, owned
// by the movie builder; the exporter sorts and prints a copy.
class FL_SizeReporter : public flaDump::SizeCallback {
public:
    struct Category {
        UT_String name;
        std::uint32_t parent = 0;
        std::uint64_t bits = 0;
    };
    using Categories = std::vector<Category>;

    explicit FL_SizeReporter(FL_MovieBuilder* owner = nullptr);
    FL_SizeReporter(const FL_SizeReporter& other) = default;
    FL_SizeReporter& operator=(const FL_SizeReporter& other) = default;
    ~FL_SizeReporter() override = default;

    // The override when one is set (nothing added); otherwise a new category under the parent.
    std::int32_t AddCategory(const UT_String& name, std::int32_t parent);
    // While set, every category asked for is this one (a sprite's content is charged to it).
    void SetOverride(std::int32_t id) noexcept { m_override = id; }
    void ClearOverride() noexcept { m_override = 0; }
    [[nodiscard]] std::int32_t GetOverride() const noexcept { return m_override; }

    // The size callback: bits to the category and its ancestors up to its top-level one.
    void Report(std::int32_t category, std::int32_t bits) override;
    void AddBits(std::int32_t category, std::uint64_t bits);
    [[nodiscard]] std::uint64_t GetTotalBits() const noexcept { return m_totalBits; }

    void AddHeaderLine(const UT_String& text) { m_header.push_back(text); }
    // Every header line followed by "\r\n"; without any, the "no header" text.
    [[nodiscard]] UT_String GetHeader() const;

    // Tree order: every category right after its parent, siblings in the order they were
    // added, category 0 first; parents renumbered.
    void Sort();
    [[nodiscard]] bool IsSorted() const noexcept { return m_sorted; }
    // Categories on the chain from the category up to its top-level one (1 for category 0
    // and for top-level categories).
    [[nodiscard]] std::int32_t GetDepth(std::int32_t category) const;

    [[nodiscard]] const Categories& GetCategories() const noexcept { return m_categories; }
    [[nodiscard]] Categories::const_iterator begin() const noexcept { return m_categories.begin(); }
    [[nodiscard]] Categories::const_iterator end() const noexcept { return m_categories.end(); }
    [[nodiscard]] FL_MovieBuilder* GetOwner() const noexcept { return m_owner; }

private:
    FL_MovieBuilder* m_owner = nullptr;  // not owned
    std::vector<UT_String> m_header;
    Categories m_categories;
    std::int32_t m_override = 0;
    bool m_sorted = false;
    std::uint64_t m_totalBits = 0;
};
