#pragma once
#include "platform/PL_FileSpec.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class UT_Progress;
class UT_TWAINListener;

// What the exposure sheet's and timeline's "Import and vectorize" commands need of the image
// vectoriser, which lives above them: a run over image files and a listener for one scanner
// acquisition, each placing one new vector drawing per image at the cell, one frame after the
// other, as one undo step. The vectoriser installs itself here (DS_InstallImageVectorizer);
// the commands find it through DS_GetImageVectorizer and stay disabled without one.
class DS_ImageVectorizer {
public:
    // Modes: black shapes through the threshold and filter, or shapes filled with the image.
    static constexpr std::int32_t kModeSolid = 0;
    static constexpr std::int32_t kModeTexture = 1;

    virtual ~DS_ImageVectorizer() = default;

    // Vectorises the files into new cells at the cell (the progress may be null). The run's
    // importer is gone on return, so that its undo step can be undone safely.
    virtual void ImportFiles(CAnimationSetObj* project, const AS_CellIterator& cell,
                             const std::vector<PL_FileSpec>& files, std::uint8_t threshold, std::int32_t filter,
                             std::int32_t mode, UT_Progress* progress) = 0;
    // A listener that vectorises every scanned page into new cells at the cell, with black
    // shapes; it serves one acquisition and is to be destroyed right after it, before its step
    // can be undone.
    [[nodiscard]] virtual std::unique_ptr<UT_TWAINListener> CreateScanListener(CAnimationSetObj* project,
                                                                               const AS_CellIterator& cell,
                                                                               std::uint8_t threshold,
                                                                               std::int32_t filter) = 0;

protected:
    DS_ImageVectorizer() = default;
    DS_ImageVectorizer(const DS_ImageVectorizer&) = default;
    DS_ImageVectorizer& operator=(const DS_ImageVectorizer&) = default;
};

// The installed vectoriser; null when none is. Not owned.
[[nodiscard]] DS_ImageVectorizer* DS_GetImageVectorizer() noexcept;
// Puts a vectoriser in place (null removes it); the caller keeps it alive while installed.
void DS_InstallImageVectorizer(DS_ImageVectorizer* vectorizer) noexcept;
