#pragma once
#include <vector>

// Turns the depth values recorded for one frame into small ordered values: after Compact the
// smallest holds 0, the next 1/256, then 2/256 and so on, whatever the values were. Holds
// references to values that must outlive it.
class FL_ValueCompactor {
public:
    static constexpr double kStep = 1.0 / 256.0;

    virtual ~FL_ValueCompactor() = default;

    void Add(double& value) { m_values.push_back(&value); }
    // Sorts by value (equal values in any order) and rewrites them 0, kStep, 2 kStep, ...
    void Compact();

private:
    std::vector<double*> m_values;
};
