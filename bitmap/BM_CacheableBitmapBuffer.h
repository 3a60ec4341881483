#pragma once
#include "platform/UT_MaybeOwnedPtr.h"
#include "platform/UT_CacheableObj.h"
#include "platform/UT_String.h"

#include <cstdint>

class BM_Bitmap;

// The pixel memory of one bitmap, held by the bitmap's UT_CacheablePtr so that the disk cache
// can write it to a file and read it back. Memory that the buffer owns (ownsData) was
// allocated with new[] and is freed with delete[]; memory it does not own is the caller's and
// is never stored out. A buffer whose data is null is unloaded (or empty).
class BM_CacheableBitmapBuffer : public UT_CacheableObj {
public:
    BM_CacheableBitmapBuffer() = default;  // empty: no data, storable, no owner
    // noStore is forced on when the buffer does not own data.
    BM_CacheableBitmapBuffer(BM_Bitmap* owner, std::uint8_t* data, std::uint32_t size, bool ownsData,
                             bool noStore) noexcept;
    ~BM_CacheableBitmapBuffer() override;
    BM_CacheableBitmapBuffer(const BM_CacheableBitmapBuffer&) = delete;
    BM_CacheableBitmapBuffer& operator=(const BM_CacheableBitmapBuffer&) = delete;

    // New memory in place: the old memory is freed when it was owned; the values are taken
    // as given.
    void Reset(BM_Bitmap* owner, std::uint8_t* data, std::uint32_t size, bool ownsData, bool noStore) noexcept;

    // A zero-filled block for a buffer to own; throws std::bad_alloc when it cannot be had.
    [[nodiscard]] static std::uint8_t* AllocateZeroed(std::uint32_t size);

    // UT_CacheableObj. Store writes the owner's pixels to the file (replacing it; the name's
    // extension becomes "tga") and returns the size; a buffer that cannot be stored (noStore,
    // no data, no owner) writes nothing. A failed write leaves no file and keeps the memory.
    int Store(UT_String& fileName) override;
    // Frees owned memory; memory that cannot be stored (noStore) stays. Returns the size left.
    int FreeMemory() override;
    // Reads the pixels back from the file named, or, when there is none, from the name with
    // the extension "tga" inside the disk cache's run folder; a file that gives no pixels
    // leaves the buffer unloaded.
    void Load(const UT_String& fileName, int storedSize) override;
    [[nodiscard]] int GetSize() const override { return static_cast<int>(m_size); }
    [[nodiscard]] bool IsUnloaded() const override { return !m_data; }
    void OnCacheEntryRemoved(const UT_String& /*fileName*/) override {}
    // The base name with its extension replaced by "tga": cache files are TGA images.
    [[nodiscard]] UT_String MakeFileName(const UT_String& base) const override;

    [[nodiscard]] std::uint8_t* GetData() noexcept { return m_data.Get(); }
    [[nodiscard]] const std::uint8_t* GetData() const noexcept { return m_data.Get(); }
    [[nodiscard]] std::uint32_t GetDataSize() const noexcept { return m_size; }
    [[nodiscard]] bool OwnsData() const noexcept { return m_data.Owns(); }
    [[nodiscard]] bool IsNoStore() const noexcept { return m_noStore; }
    [[nodiscard]] BM_Bitmap* GetOwner() const noexcept { return m_owner; }

private:
    void Release() noexcept;

    UT_MaybeOwnedPtr<std::uint8_t[]> m_data;
    std::uint32_t m_size = 0;
    bool m_noStore = false;
    BM_Bitmap* m_owner = nullptr;    // the bitmap whose pixels these are; not owned
    bool m_storeFailed = false;      // the last Store wrote nothing: the memory must stay
};
