#pragma once
#include "swf/flaActionRecord.h"

#include <memory>
#include <vector>

class flaDump;

// The actions of one frame, written as one DoAction tag (nothing when empty). Owns its records.
class flaActionList {
public:
    void Add(std::unique_ptr<flaActionRecord> action) { m_actions.push_back(std::move(action)); }
    // SetTarget to the object at depth (its name is the depth), GotoFrame frame, Play.
    void AddJump(std::int32_t depth, std::int32_t frame);
    void Write(flaDump& dump) const;
    void Clear() { m_actions.clear(); }
    [[nodiscard]] bool IsEmpty() const noexcept { return m_actions.empty(); }

private:
    std::vector<std::unique_ptr<flaActionRecord>> m_actions;
};
