#pragma once
#include <cstdint>

class AS_CompositionOrder;

// Walks the subtree of one entry of a composition order (the whole order from the root,
// -1), one AS_CompositionOrder::ScanNext at a time. Subclasses choose which entries to
// return (Accept) and below which entries to go on (Descend). The order must outlive the
// scanner and stay unchanged while it walks.
class ChildScannerBase {
public:
    // A start index from -1 to the last entry; any other gives a walk that ends at once.
    ChildScannerBase(const AS_CompositionOrder& order, std::int32_t start);
    ChildScannerBase(const ChildScannerBase&) = default;
    ChildScannerBase& operator=(const ChildScannerBase&) = default;
    virtual ~ChildScannerBase();

    // Whether the walk goes below the entry at index (a child of the start or deeper).
    [[nodiscard]] virtual bool Descend(std::int32_t index) const = 0;
    // Whether the walk returns the entry at index.
    [[nodiscard]] virtual bool Accept(std::int32_t index) const = 0;

    [[nodiscard]] bool IsDone() const noexcept { return m_done; }
    void Stop() noexcept {
        m_current = -1;
        m_done = true;
    }
    [[nodiscard]] std::int32_t GetStart() const noexcept { return m_start; }
    [[nodiscard]] std::int32_t GetCurrent() const noexcept { return m_current; }

protected:
    [[nodiscard]] const AS_CompositionOrder& GetOrder() const noexcept { return *m_order; }

private:
    friend class AS_CompositionOrder;
    // The child depth of a walk that must end at its first step.
    static constexpr std::int32_t kEndedDepth = 9999;

    const AS_CompositionOrder* m_order;
    bool m_done = false;
    std::int32_t m_start = -1;
    std::int32_t m_current = -1;
    std::int32_t m_childDepth = kEndedDepth;  // the depth of the start entry's children
};
