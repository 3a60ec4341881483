#pragma once
#include "dopesheet/DS_StaticLightTableControl.h"

#include <QtCore/QRect>
#include <QtWidgets/QListWidgetItem>

class QPainter;
class QPixmap;

// One pinned drawing in the light-table strip: a visibility check box, the underlay/overlay
// switch, the drawing's picture and its name, in a fixed 70 x 112 layout (item coordinates).
// It names its entry by key; the strip's control owns the entry, the strip owns the item.
class DS_SLTListBoxItem : public QListWidgetItem {
public:
    static constexpr int kWidth = 70;
    static constexpr int kHeight = 112;
    static constexpr QRect kCheckArea{QPoint(0, 0), QPoint(34, 24)};
    static constexpr QRect kSwitchArea{QPoint(35, 0), QPoint(69, 24)};
    static constexpr QRect kPictureFrame{QPoint(1, 26), QPoint(68, 110)};
    static constexpr QRect kPictureArea{QPoint(1, 26), QPoint(68, 88)};
    static constexpr QRect kNameArea{QPoint(2, 92), QPoint(67, 109)};

    // Appended at the end of the list, which owns it.
    DS_SLTListBoxItem(QListWidget* list, const DS_LightTableKey& key);

    [[nodiscard]] const DS_LightTableKey& GetKey() const noexcept { return m_key; }
    // Paints the entry at the item's rectangle in the list's style and colours: frames around
    // the four areas, the check box on when the entry is visible, the overlay icon when it lies
    // over the current drawing (else the underlay icon), the picture centred and the name
    // centred, or left-aligned and cut with "..." when too wide.
    void Paint(QPainter& painter, const QRect& rect, const DS_LightTableEntry& entry, const QPixmap& overlayIcon,
               const QPixmap& underlayIcon) const;

private:
    DS_LightTableKey m_key;
};
