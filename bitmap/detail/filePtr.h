#pragma once
#include <cstdio>
#include <memory>

namespace bitmap_detail {

struct FileCloser {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
// A C stream closed when its holder goes.
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace bitmap_detail
