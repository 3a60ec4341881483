#pragma once
#include "bitmap/BM_ImageFiles.h"

#include "platform/UT_String.h"

// Filter of file lists: with wantImages, keeps the paths of importable images; without it,
// every other path.
struct BM_ImageFileTest {
    bool wantImages = true;

    [[nodiscard]] bool operator()(const UT_String& path) const { return BM_IsImportableImageFile(path) == wantImages; }
};
