#pragma once
#include "timeline/TL_PictureId.h"

#include <QtGui/QPixmap>

#include <cstdint>
#include <memory>

// A picture of the timeline as a window made it: only its size is platform-neutral.
class TL_BitmapImplementation {
public:
    TL_BitmapImplementation() = default;
    TL_BitmapImplementation(const TL_BitmapImplementation&) = delete;
    TL_BitmapImplementation& operator=(const TL_BitmapImplementation&) = delete;
    virtual ~TL_BitmapImplementation() = default;

    [[nodiscard]] virtual std::int32_t GetWidth() const = 0;
    [[nodiscard]] virtual std::int32_t GetHeight() const = 0;
};

// A picture the drawing code keeps, filled on first use from the window it draws in.
class TL_Bitmap {
public:
    TL_Bitmap() = default;
    TL_Bitmap(const TL_Bitmap&) = delete;
    TL_Bitmap& operator=(const TL_Bitmap&) = delete;
    virtual ~TL_Bitmap() = default;

    [[nodiscard]] virtual TL_BitmapImplementation* GetImplementation() const { return m_implementation.get(); }
    // Deletes the current implementation unless it is the same one.
    virtual void SetImplementation(std::unique_ptr<TL_BitmapImplementation> implementation);
    // 0 without implementation.
    [[nodiscard]] std::int32_t GetWidth() const;
    [[nodiscard]] std::int32_t GetHeight() const;

private:
    std::unique_ptr<TL_BitmapImplementation> m_implementation;
};

// The picture of a timeline picture id: the picture file of the id is read once per run into
// a cache shared by every window. Ids without a picture (and files that cannot be read) give an
// empty picture of size 0 that draws nothing.
class TL_BitmapQT : public TL_BitmapImplementation {
public:
    static constexpr std::int32_t kIdCount = 58;

    explicit TL_BitmapQT(TL_PictureId id);

    [[nodiscard]] TL_PictureId GetId() const noexcept { return m_id; }
    [[nodiscard]] std::int32_t GetWidth() const override;
    [[nodiscard]] std::int32_t GetHeight() const override;
    [[nodiscard]] QPixmap GetPixmap() const;

    // How an id is loaded, from the picture table.
    enum class Loading { None, Plain, Tinted, Masked };
    struct Source {
        const char* file = nullptr;
        Loading loading = Loading::None;
        std::int32_t tint = 0;        // the tint mode of a tinted picture
        const char* mask = nullptr;  // the mask file of a masked picture
    };
    [[nodiscard]] static Source GetSource(TL_PictureId id) noexcept;
    // How many picture files were loaded since the cache was last emptied.
    [[nodiscard]] static int GetLoadCount() noexcept;
    // Empties the cache as a new run would (tests only: pictures in use keep their pixmaps).
    static void ResetCache();

private:
    TL_PictureId m_id;
    QPixmap m_pixmap;  // shares the cached pixmap's data
};
