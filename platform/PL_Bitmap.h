#pragma once
#include "platform/UT_MaybeOwnedPtr.h"
#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"

class QPixmap;

// A platform bitmap: a counted reference to a pixmap, shared by copies; the last copy frees
// the pixmap when it owns it. Empty (no pixmap) by default. Pixmaps need the GUI application
// and its thread.
class PL_Bitmap {
public:
    // What the copies share: the pixmap, whether it goes with this object, and its depth.
    class Shared : public UT_ShareBase {
    public:
        Shared(QPixmap* pixmap, bool owns) noexcept;
        ~Shared() override;
        Shared(const Shared&) = delete;
        Shared& operator=(const Shared&) = delete;

        [[nodiscard]] QPixmap* GetPixmap() const noexcept { return m_pixmap.Get(); }
        [[nodiscard]] int GetDepth() const noexcept { return m_depth; }

    private:
        UT_MaybeOwnedPtr<QPixmap> m_pixmap;
        int m_depth = 1;              // the pixmap's depth; 1 without one
    };

    PL_Bitmap() = default;
    // A new pixmap of that size in pixels, owned; the empty bitmap unless both are positive.
    PL_Bitmap(int width, int height);
    // Wraps the pixmap; with owns, the last copy deletes it. A null pixmap gives the empty bitmap.
    PL_Bitmap(QPixmap* pixmap, bool owns);

    [[nodiscard]] bool IsValid() const noexcept { return m_shared && m_shared->GetPixmap() != nullptr; }
    [[nodiscard]] QPixmap* GetPixmap() const noexcept { return m_shared ? m_shared->GetPixmap() : nullptr; }
    // 1 for the empty bitmap.
    [[nodiscard]] int GetDepth() const noexcept { return m_shared ? m_shared->GetDepth() : 1; }

    bool operator==(const PL_Bitmap&) const = default;

private:
    UT_SharePtr<Shared> m_shared;
};
