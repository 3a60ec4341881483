#pragma once
#include <cstdint>
#include <memory>
#include <vector>

class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class C3DFunction;
class CFunctionBase;

// Walks the keys of one animation function (or the key points of a motion path) frame by
// frame and answers, per frame, kNoMark (before the first key, after the last, or in a held
// segment), kBetweenKeys (inside an interpolated segment) or kOnKey.
class TL_KeyWalker {
public:
    // The key states of a frame, as the peg symbols number them.
    static constexpr std::int32_t kNoMark = 0;
    static constexpr std::int32_t kBetweenKeys = 1;
    static constexpr std::int32_t kOnKey = 2;

    struct Key {
        std::int32_t frame = 0;
        bool constant = false;  // the segment after the key holds its value
    };

    // Keys sorted by frame; the walk starts at the start frame.
    void Init(std::vector<Key> keys, std::int32_t startFrame);
    void Init(const CFunctionBase& function, std::int32_t startFrame);
    // Only the path's points that are key frames count.
    void Init(const C3DFunction& path, std::int32_t startFrame);
    // The state of the current frame; then moves to the next frame.
    std::int32_t Step();
    // Without keys every step answers 0.
    [[nodiscard]] bool HasKeys() const noexcept { return !m_keys.empty(); }

private:
    std::vector<Key> m_keys;
    std::size_t m_next = 0;    // the next key not yet passed
    std::int32_t m_last = -1;  // the index of the last key passed, -1 for none
    std::int32_t m_frame = 0;
};

// The key walkers of every descendant of a row's level, at every depth, pegs included: per
// frame, kOnKey where any of them is on a key, else kNoMark. The walkers are offset by the difference of
// the row's and the descendant's start frames; functions without keys get no walker.
class TL_DescendantKeyCollector {
public:
    void Build(const AS_CompositionOrder& order, const AS_DopeSheetLevelObj& level);
    std::int32_t Step();
    [[nodiscard]] std::size_t GetWalkerCount() const noexcept { return m_pathWalkers.size() + m_scalarWalkers.size(); }

private:
    std::vector<TL_KeyWalker> m_pathWalkers;
    std::vector<TL_KeyWalker> m_scalarWalkers;
};
