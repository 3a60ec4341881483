/*
 * Starts the program's services with WqStartup and checks what can be reached afterwards:
 * persistent types, shared singletons, caches and importers. The state is process-wide, so the
 * tests that need it call WqStartup themselves and do not rely on an earlier test having done so.
 * The constants test needs no start at all. The last test records the release order during
 * WqShutdown, checks that the services are gone, and starts the program again so that later tests
 * in the same process find it running.
 */
#include "app/WqGlobals.h"
#include "app/WqStartup.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_PixelMap.h"
#include "commands/DC_FileImporter.h"
#include "import/IM_BmpVectorizeService.h"
#include "import/IM_GeneralFileImporter.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "persistence/CPersistentType.h"
#include "persistence/DB_MemFile.h"
#include "canvas/VS_Shader.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/DD_DragObjectType.h"
#include "scene/MMX_SoundFormatReader.h"

#include "platform/PL_Mutex.h"
#include "platform/PL_Timer.h"
#include "platform/QT_Initialize.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_CacheablePtrRef.h"
#include "platform/UT_SimpleCacheMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// One expected registration: the numeric id and the name that must both lead to the same class.
struct TypeRow {
    std::uint16_t id;
    const char* name;  // null: registered without a name
};

// Every persistent type of the program, in its registration order.
constexpr TypeRow kTypes[] = {
    {1, "AnimationSet"},
    {2, "DopeSheet"},
    {12, nullptr},
    {11, "AS_SoundLevel"},
    {17, "AS_MediaObj"},
    {18, "AS_EffectLevel"},
    {4, "AS_SPCompositionOrder"},
    {5, "AS_DSCompositionOrder"},
    {3, "AS_VectorGraphicLevelObj"},
    {13, "AS_BitmapLevelObj"},
    {15, "AS_CommonSoundLevel"},
    {19, "AS_CommonEffect"},
    {6, "AS_CommonVectorDrawingLevel"},
    {16, "AS_CommonBitmapDrawingLevel"},
    {401, "BM_KwyBitmap"},
    {120, "CM_PaletteList"},
    {122, "CM_Palette"},
    {121, "CM_Color"},
    {125, "CM_ShareTextureData"},
    {123, "CM_RecoverColors"},
    {124, "CM_Texture"},
    {600, "DB_MemFile"},
    {70, "DragObjectDataList"},
    {54, "DragBitmapLevelDescriptor"},
    {59, "DragImageFileDescriptor"},
    {56, "DragLevelDescriptorList"},
    {65, "DragMediaLinkLevelDescriptor"},
    {60, "DragMovieFileDescriptor"},
    {58, "DragSoundFileDescriptor"},
    {55, "DragSoundLevelDescriptor"},
    {57, "DragTemplateFileDescriptor"},
    {53, "DragVectorLevelDescriptor"},
    {68, "DragObjectDescriptorList"},
    {67, "DragObjectDescriptor"},
    {76, "DD_DragExternalFileDescriptor"},
    {64, "DragCameraLevelDescriptor"},
    {72, "DragEffectLevelDescriptor"},
    {69, "DragFileDescriptor"},
    {73, "DragParamGroupLevelDescriptor"},
    {63, "DragPegLevelDescriptor"},
    {50, "DragDataStore"},
    {51, "DragFrame"},
    {62, "DragLevel"},
    {61, "DragLevelDescriptor"},
    {74, "DD_DragCatalogFileDescriptor"},
    {71, "DragFile"},
    {75, "DragOffset"},
    {77, "DragBmpList"},
    {52, "DragSequence"},
    {66, "DragLevelList"},
    {500, "FX_ColorTransform"},
    {502, "FX_DropShadow"},
    {501, "FX_ClipEffect"},
    {202, "VectorDrawingObj"},
    {200, "CPenStyle"},
    {201, "CPenStyleList"},
    {203, "BitmapDrawingObj"},
    {205, "GR_Color"},
    {400, "TL_UISettings"},
    {301, "CatmullCurve"},
    {7, "AS_CameraLevelObj"},
    {10, "AS_CommonPegLevel"},
    {8, "AS_PegLevelObj"},
    {304, "InterpolationFunction"},
    {300, "SplineFunction"},
    {9, "AS_CommonCameraLevel"},
    {303, "VelocityBasedFunction"},
    {302, "3DInterpolation"},
    {100, "TB_CatalogRootNode"},
    {105, "TB_PlumvaleTemplate"},
    {101, "TB_CatalogNode"},
    {103, "TB_MovieFileNode"},
    {104, "TB_SoundFileNode"},
    {106, "TB_ImageFileNode"},
    {20, "AS_ParamGroupLevel"},
    {21, "AS_CommonParamGroupLevel"},
};

// A class that tries to take a key already taken.
class Intruder : public DB_MemFile {};

}  // namespace

TEST(WqStartup, EveryTypeOfTheProgramResolvesToItsNameAndClass) {
    WqStartup();
    // Pins the number of rows, so a row added or dropped by accident is noticed; a new type needs
    // its row and this count changed together.
    ASSERT_EQ(std::size(kTypes), 76u);
    const CPersistentTypeBase* memFile = FindPersistentType(600);
    ASSERT_NE(memFile, nullptr);
    // The temporary that owns the new object lives to the end of the full expression, so the raw
    // pointer is still valid while it is cast.
    EXPECT_NE(dynamic_cast<DB_MemFile*>(memFile->Create().get()), nullptr);
    for (const TypeRow& row : kTypes) {
        // Adds the id to failure messages, since the checks in the loop are the same for each row.
        SCOPED_TRACE(row.id);
        const CPersistentTypeBase* entry = FindPersistentType(row.id);
        // A missing id ends the test here, because the entry is dereferenced next.
        ASSERT_NE(entry, nullptr);
        // The entry makes an object of the class registered under the id (and the name).
        const std::unique_ptr<CPersistentObjBase> made = entry->Create();
        ASSERT_NE(made, nullptr);
        // Closes the circle from id to entry to object and back to id. Two ids sharing one class
        // would fail here, as the object can report only one of them.
        EXPECT_EQ(FindPersistentTypeId(*made), row.id);
        // Id 12 has no name to look up, so only the check through its object covers it.
        if (row.name != nullptr) {
            EXPECT_EQ(FindPersistentTypeIdByName(row.name), row.id);
        }
    }

    // A second registration of a key keeps the first.
    CPersistentType<Intruder>::Register("DB_MemFile", 600);
    // Intruder derives from DB_MemFile, so a plain DB_MemFile does not cast to it; null shows that
    // the first entry still serves 600.
    EXPECT_EQ(dynamic_cast<Intruder*>(FindPersistentType(600)->Create().get()), nullptr);
    EXPECT_EQ(FindPersistentTypeIdByName("DB_MemFile"), 600);
}

TEST(WqStartup, TheTablesHoldTheProgramsKindsTextsAndNumbers) {
    // Must hold before the indexed reads below, which assume entries 0 to 18.
    ASSERT_EQ(kDD_DragObjectTypes.size(), 19u);
    EXPECT_EQ(kDD_DragObjectTypes.front().className, "DD_DragBitmapLevelDescriptor");
    // Index 9 is the middle of the nineteen entries; together with the first and last it pins the
    // order of the table at three points.
    EXPECT_EQ(kDD_DragObjectTypes[9].className, "DD_DragObjectDescriptorList");
    EXPECT_EQ(kDD_DragObjectTypes.back().className, "DD_DragCatalogFileDescriptor");
    for (const DD_DragObjectType& kind : kDD_DragObjectTypes) EXPECT_EQ(kind.value, 0);

    EXPECT_EQ(std::u16string(WqGlobals::kDragListBoxMimeType), u"application/jyx.ui.draglistbox");
    // Three constants are checked in one go; the leading std::u16string turns both plus signs into
    // string concatenation.
    EXPECT_EQ(std::u16string(WqGlobals::kThemesFolder) + WqGlobals::kStyleSheetExtension + WqGlobals::kStyleKey,
              u"Themes.qssqstyle");
    EXPECT_EQ(std::u16string(WqGlobals::kFavoritesGroup), u"Favorite Prj List");
    EXPECT_EQ(std::u16string(WqGlobals::kFavoritesKey), u"File%d");
    EXPECT_EQ(std::u16string(WqGlobals::kArtLibraryFolder), u"ArtLibrary");
    EXPECT_EQ(std::u16string(WqGlobals::kThumbnailFileKey), u"thumbnailFile");
    EXPECT_EQ(std::u16string(WqGlobals::kTemplateFileKey), u"templateFile");

    // Checked at compile time; 5000 is exactly representable as a float, so plain equality is
    // sound.
    static_assert(WqGlobals::kCoordinateSize == 5000.0f);
    // About 5.787. The comparison allows a few units in the last place, so the constant may be
    // computed in a slightly different order.
    EXPECT_DOUBLE_EQ(WqGlobals::kVectorUnitFactor, 5000.0 / 864.0);
    // The factor above divided by 4608, about 0.0012559.
    EXPECT_DOUBLE_EQ(WqGlobals::kFlashUnitFactor, 5000.0 / 864.0 / 4608.0);
    // The natural logarithm of 1e-10, about -23.026, a finite number where the logarithm of zero
    // would be minus infinity.
    EXPECT_DOUBLE_EQ(WqGlobals::kLogZero, -std::log(1e10));
}

TEST(WqStartup, TheSingletonsExistWithTheirFirstState) {
    const int mediaOpened = QT_GetOpenCount();  // an application run earlier in this process opens it
    WqStartup();
    // Equal addresses from two calls show one shared object, not a new one per call.
    EXPECT_EQ(&AS_CellIteratorObservable::GetGlobal(), &AS_CellIteratorObservable::GetGlobal());
    EXPECT_NE(GR_PenStyleManager::GetCurrentPenStyle(), nullptr);
    EXPECT_TRUE(GR_GraphicNormalColorTransform::GetIdentity().IsNormal());
    EXPECT_TRUE(FUI_FontPropObservable::instance().GetProperties().format.kerning);
    EXPECT_EQ(PL_Timer::GetLiveCount(), 0u);
    PL_Mutex& mutex = PL_GetSoundPlayerMutex();
    // TryLock does not wait, so a mutex still held by another thread fails the test instead of
    // hanging it. The unlock is needed because the mutex is shared with the rest of the process.
    EXPECT_TRUE(mutex.TryLock());
    mutex.Unlock();
    // The manager is dereferenced further down, so the test stops here when there is none.
    ASSERT_NE(UT_SimpleCacheMgr::FindInstance(), nullptr);
    EXPECT_EQ(VS_ShaderPtr::GetTypeCategory(), UT_SimpleCacheMgr::kShaderCategory);
    EXPECT_EQ(UT_CacheablePtr<BM_CacheableBitmapBuffer>::GetTypeCategory(), UT_SimpleCacheMgr::kBitmapCategory);
    {
        // A bitmap whose last pin goes stays in memory under the budget rather than
        // being written out and freed at once.
        BM_PixelMap<BM_PixelRgba32> map(64, 64);
        {
            // The pin has a block of its own so that it is released before the checks below, which
            // are about an unpinned bitmap.
            UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
            ASSERT_TRUE(map.LockPixels(pin));
            map.GetPixelAddress(0, 0)[0] = 7;
        }
        // Looks the buffer up by category and id together, the pair under which the cache knows
        // it.
        EXPECT_TRUE(UT_SimpleCacheMgr::Instance()->Contains(UT_SimpleCacheMgr::kBitmapCategory,
                                                             map.GetBuffer().GetId()));
        EXPECT_TRUE(map.HasPixelsInMemory());
        EXPECT_FALSE(map.GetBuffer().IsOnDisk());
    }
    // The insert-file and import commands find the general importer.
    EXPECT_EQ(DC_GetFileImporter(), &IM_GeneralFileImporter::Instance());
    // The vectorising imports find the image vectoriser.
    EXPECT_EQ(DS_GetImageVectorizer(), &IM_BmpVectorizeService::Instance());
    // Sounds learn their format by decoding.
    EXPECT_TRUE(MMX_GetSoundFormatReader());
    // Nothing opened the media framework.
    EXPECT_EQ(QT_GetOpenCount(), mediaOpened);
    // The canvas views' paste special finds the timeline's dialog.
    const std::vector<std::string> steps = WqGetStartupSteps();
    // Only the presence of the step is checked, not its place in the list; the dialog itself is
    // not opened.
    EXPECT_NE(std::find(steps.begin(), steps.end(), "paste-special dialog"), steps.end());
}

TEST(WqStartup, ShutdownReleasesInTheReverseOrderOfConstruction) {
    WqStartup();
    // A copy is taken now because shutting down empties the list of steps.
    const std::vector<std::string> built = WqGetStartupSteps();
    // With fewer than two steps, a reversed order could not be told from the original one.
    ASSERT_GE(built.size(), 2u);
    EXPECT_EQ(built.front(), "persistent types");
    std::vector<std::string> released;
    // The lambda holds a reference to the local vector, so the log has to be removed before this
    // test returns. Otherwise the release at process exit would write to a vector that no longer
    // exists.
    WqSetReleaseLog([&released](const std::string& name) { released.push_back(name); });
    WqShutdown();
    WqSetReleaseLog(nullptr);
    // Steps built as A, B, C must be released as C, B, A, which leaves the persistent types, built
    // first, to go last.
    EXPECT_EQ(released, std::vector<std::string>(built.rbegin(), built.rend()));
    EXPECT_EQ(UT_SimpleCacheMgr::FindInstance(), nullptr);
    // Zero is the category of a type that is not attached to a cache; startup sets it and shutdown
    // must take it back.
    EXPECT_EQ(VS_ShaderPtr::GetTypeCategory(), 0);
    EXPECT_EQ(UT_CacheablePtr<BM_CacheableBitmapBuffer>::GetTypeCategory(), 0);
    EXPECT_EQ(DC_GetFileImporter(), nullptr);
    EXPECT_EQ(DS_GetImageVectorizer(), nullptr);
    EXPECT_FALSE(MMX_GetSoundFormatReader());
    EXPECT_TRUE(WqGetStartupSteps().empty());
    WqShutdown();  // a second one has nothing left to release
    // Starting again builds everything again; the process's exit releases it.
    WqStartup();
    // The same steps in the same order. When the tests share a process, this also shows that the
    // repeated WqStartup calls before the shutdown added no steps of their own.
    EXPECT_EQ(WqGetStartupSteps(), built);
}
