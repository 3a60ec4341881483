#pragma once
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class GR_VectorStroke;

// The strokes of one stored path, each once, in address order (as an ordered set would hold
// them). Almost every path has one stroke: that one is held in place, and only a path shared
// by several strokes allocates a sorted array for them. Not owned.
class GR_PathStrokeSet {
public:
    using const_iterator = GR_VectorStroke* const*;

    // False when the stroke is already in.
    bool insert(GR_VectorStroke* stroke) {
        if (m_many.empty()) {
            if (m_one == nullptr || m_one == stroke) {
                const bool added = m_one == nullptr;
                m_one = stroke;
                return added;
            }
            m_many = {m_one, stroke};
            if (std::less<GR_VectorStroke*>()(stroke, m_one)) std::swap(m_many[0], m_many[1]);
            m_one = nullptr;
            return true;
        }
        const auto at = std::lower_bound(m_many.begin(), m_many.end(), stroke, std::less<GR_VectorStroke*>());
        if (at != m_many.end() && *at == stroke) return false;
        m_many.insert(at, stroke);
        return true;
    }
    // The number of strokes taken out (0 or 1).
    std::size_t erase(GR_VectorStroke* stroke) {
        if (m_many.empty()) {
            if (m_one != stroke || stroke == nullptr) return 0;
            m_one = nullptr;
            return 1;
        }
        const auto at = std::lower_bound(m_many.begin(), m_many.end(), stroke, std::less<GR_VectorStroke*>());
        if (at == m_many.end() || *at != stroke) return 0;
        m_many.erase(at);
        if (m_many.size() == 1) {
            m_one = m_many.front();
            std::vector<GR_VectorStroke*>().swap(m_many);
        }
        return 1;
    }
    [[nodiscard]] std::size_t size() const noexcept { return m_many.empty() ? (m_one != nullptr ? 1 : 0) : m_many.size(); }
    [[nodiscard]] bool empty() const noexcept { return size() == 0; }
    [[nodiscard]] const_iterator begin() const noexcept { return m_many.empty() ? &m_one : m_many.data(); }
    [[nodiscard]] const_iterator end() const noexcept { return begin() + size(); }

private:
    GR_VectorStroke* m_one = nullptr;         // the only stroke, while there are fewer than two
    std::vector<GR_VectorStroke*> m_many;     // two or more, ascending; empty otherwise
};
