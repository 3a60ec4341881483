// Reads arbitrary bytes as model data: the first byte gives the order (1 to 8) of a symmetric
// matrix whose upper triangle follows, then inverts it and takes its log-determinant. Whatever
// the bytes, each step either succeeds or throws LipsyncError, and the end of the run leaves
// no recogniser memory behind (an abort marks a block that outlived it).
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/Matrix.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncLinearAlgebra.h"
#include "lipsync/models/LipsyncVectorIO.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace {

constexpr int kMaxOrder = 8;  // the widest full covariance the models use is far smaller

void RunSymMatrix(const std::uint8_t* data, std::size_t size) {
    const int order = 1 + data[0] % kMaxOrder;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    const auto m = std::make_unique<Matrix>(order, order);
    const auto inverse = std::make_unique<Matrix>(order, order);
    ReadSymMatrix(*m, in);
    (void)MatInvert(*m, *inverse);
    (void)MatLogDet(*inverse);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    {
        LipsyncMemoryManager manager;
        try {
            RunSymMatrix(data, size);
        } catch (const LipsyncError&) {
        }
        if (manager.GetBlockCount() != 0) std::abort();
    }
    if (LipsyncMemoryManager::Current() != nullptr) std::abort();
    return 0;
}
