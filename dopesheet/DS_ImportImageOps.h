#pragma once
#include <memory>

class AS_CellIterator;
class UT_Command;

// Turns the user's scaling choice for an imported image into the scaling of its element.
class DS_ImportImageOps {
public:
    DS_ImportImageOps() = default;
    DS_ImportImageOps(const DS_ImportImageOps&) = delete;
    DS_ImportImageOps& operator=(const DS_ImportImageOps&) = delete;
    virtual ~DS_ImportImageOps();

    // Scales the bitmap element at the iterator's current cell; the result undoes it. The
    // base makes no command.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> CreateScalingCommand(const AS_CellIterator& cells);
};
