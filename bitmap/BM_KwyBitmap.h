#pragma once
#include "bitmap/BM_KwyBitmapHook.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class DB_Archive;

// The persistent form of a raster image, held by bitmap drawings, textures and imported
// images: one pixel map (owned, may be absent) and an optional change hook (owned). An
// archive record holds the names of the pixels' file in the disk cache and of the image file
// they came from, never the pixels; the project save copies the files. Records written
// before file-format version 58 carry the pixels inline. GUI thread only; a bitmap that is
// being saved must live until the save commits.
class BM_KwyBitmap : public CPersistentObjBase {
public:
    static constexpr std::uint16_t kTypeId = 401;
    static constexpr std::int32_t kFileNameVersion = 58;  // from here on a record starts with the inline flag

    BM_KwyBitmap();
    explicit BM_KwyBitmap(std::unique_ptr<BM_UncompressedBitmap> pixelMap);
    ~BM_KwyBitmap() override;
    BM_KwyBitmap(const BM_KwyBitmap&) = delete;
    BM_KwyBitmap& operator=(const BM_KwyBitmap&) = delete;

    // The record. Reading an inline record checks its sizes first (damaged data throws
    // DB_Exception and changes nothing). Reading file names tries the recorded cache file
    // (only inside this run's cache folder), then a file of the same name in this run's cache
    // folder, then the source image (only inside the folder of the file being read, when the
    // archive reads one); when none can be read the loss is added to the current error
    // collector and the names are kept, so that the next Store writes them again.
    void Load(DB_Archive& archive) override;
    // Writes the form the archive's version reads: from version 58 on the file names, first
    // writing the pixels to their cache file when no file holds them as they are; before 58
    // the pixels inline (StoreEmbeddedPixelMap), a bitmap whose image was missing as an empty
    // record.
    // Throws DB_Exception (also added to the current error collector) when the pixels cannot
    // be written.
    void Store(DB_Archive& archive) override;
    // Tells the hook, if any, that the pixels changed.
    virtual void NotifyChanged();

    [[nodiscard]] std::int32_t GetWidth() const noexcept;     // 0 without a pixel map
    [[nodiscard]] std::int32_t GetHeight() const noexcept;
    [[nodiscard]] std::int32_t GetDataSize() const noexcept;
    [[nodiscard]] BM_UncompressedBitmap* GetPixelMap() const noexcept { return m_pixelMap.get(); }
    // Takes the map over (the current one is deleted unless it is the same) and notifies.
    void SetPixelMap(std::unique_ptr<BM_UncompressedBitmap> pixelMap);
    void SetHook(std::unique_ptr<BM_KwyBitmapHook> hook);  // the old hook is deleted
    [[nodiscard]] BM_KwyBitmapHook* GetHook() const noexcept { return m_hook.get(); }

    // Reads the image file into a new pixel map (RGB 24, or RGBA 32 with alpha). A cacheName
    // becomes the map's cache file. With registerFile the path becomes the map's cache file
    // (isCacheFile) or source file; without it the map is written to its cache file at once.
    // False, with nothing changed, when the file gives no image; QT_Exception passes through.
    [[nodiscard]] bool LoadFromFile(const PL_FileSpec& path, bool registerFile, bool isCacheFile,
                                    const UT_String& cacheName);
    // Makes sure a file holds the pixels as they are and has the current save copy it to path
    // at commit (unless it is that file): the picture they were read from while unchanged, a
    // cache file when path is of its format, else a picture written in path's format (by its
    // extension) into the cache folder. False without a pixel map or when the pixels cannot
    // be written.
    [[nodiscard]] bool SaveToFile(const PL_FileSpec& path);
    // Records path for the pixel map in the disk cache; false without a pixel map.
    bool SetFileName(const UT_String& path, bool isCacheFile);

    // The names of the last record read whose files could not be read; empty otherwise.
    [[nodiscard]] const UT_String& GetMissingCacheFile() const noexcept { return m_missingCacheFile; }
    [[nodiscard]] const UT_String& GetMissingSourceFile() const noexcept { return m_missingSourceFile; }

    // An inline record after its flag: the byte count N, then (N > 0) width, height, bits per
    // pixel (24: RGB 24, else RGBA 32), N bytes of rows and a trailing flag. Null for N = 0.
    // Throws DB_Exception for sizes that are not positive, fewer bytes than the rows need, an
    // image beyond the image byte limit or data that ends early.
    [[nodiscard]] static std::unique_ptr<BM_UncompressedBitmap> ReadEmbeddedPixelMap(DB_Archive& archive);
    // Writes map as an inline record that ReadEmbeddedPixelMap reads back, with the inline flag
    // first from version 58 on: RGB 24 and RGBA 32 maps as they are, other formats as RGBA 32,
    // a missing or empty map as N = 0. Throws DB_Exception (also added to the current error
    // collector) when the pixels cannot be had or are beyond what the reader accepts.
    static void StoreEmbeddedPixelMap(DB_Archive& archive, const BM_UncompressedBitmap* map);

private:
    class FileReference;

    [[nodiscard]] bool LoadFromRecordedFiles(DB_Archive& archive, const UT_String& cacheFile,
                                             const UT_String& sourceFile);
    [[nodiscard]] bool TryLoadFromFile(const PL_FileSpec& path, bool registerFile, bool isCacheFile,
                                       const UT_String& cacheName);
    void TakePixelMap(std::unique_ptr<BM_UncompressedBitmap> pixelMap);

    std::unique_ptr<BM_KwyBitmapHook> m_hook;             // destroyed after the pixel map
    std::unique_ptr<BM_UncompressedBitmap> m_pixelMap;
    std::unique_ptr<FileReference> m_fileReference;       // learns where the save copied the pixels
    UT_String m_missingCacheFile;
    UT_String m_missingSourceFile;
};
