#pragma once
#include "dopesheet/DS_ImageVectorizer.h"

// The image vectoriser the exposure sheet's and timeline's commands reach: every call runs one
// IM_BmpVectorize, which is destroyed before the call returns (file runs) or with the listener
// handed out (scanner runs).
class IM_BmpVectorizeService : public DS_ImageVectorizer {
public:
    // The one instance, made on first use; the program installs it at start-up.
    static IM_BmpVectorizeService& Instance();

    void ImportFiles(CAnimationSetObj* project, const AS_CellIterator& cell, const std::vector<PL_FileSpec>& files,
                     std::uint8_t threshold, std::int32_t filter, std::int32_t mode, UT_Progress* progress) override;
    [[nodiscard]] std::unique_ptr<UT_TWAINListener> CreateScanListener(CAnimationSetObj* project,
                                                                       const AS_CellIterator& cell,
                                                                       std::uint8_t threshold,
                                                                       std::int32_t filter) override;
};
