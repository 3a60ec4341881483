#pragma once
#include "lipsync/Vector.h"
#include <array>
#include <memory>

// One observation split into the streams of a model set: 1 to kMaxStreams float vectors, each of
// its stream's width. The vectors come from the run's memory manager.
struct ObservationStreams {
    static constexpr int kMaxStreams = 4;

    [[nodiscard]] Vector& Stream(int s) { return *streams[static_cast<std::size_t>(s - 1)]; }  // s from 1

    int count = 0;
    std::array<std::unique_ptr<Vector>, kMaxStreams> streams;
};
