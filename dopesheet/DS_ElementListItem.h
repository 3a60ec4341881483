#pragma once
#include <QtCore/QRect>
#include <QtCore/QString>
#include <QtWidgets/QListWidgetItem>

#include <cstdint>

// One element of the element list: its composition index, its name and whether it is shown.
// Owned by its list.
class DS_ElementListItem : public QListWidgetItem {
public:
    static constexpr int kCheckBoxLeft = 3;  // the check box's left edge within the item
    static constexpr int kNameGap = 7;       // between the check box and the name

    DS_ElementListItem(std::int32_t index, const QString& name, bool shown);

    [[nodiscard]] std::int32_t GetIndex() const noexcept { return m_index; }
    [[nodiscard]] const QString& GetName() const noexcept { return m_name; }
    [[nodiscard]] bool IsShown() const noexcept { return m_shown; }
    void SetShown(bool shown) noexcept { m_shown = shown; }

    // The check box's rectangle in an item of the given height, in item coordinates; the
    // same for every item (a plain check box's size, measured once).
    [[nodiscard]] static QRect CheckBoxRect(int itemHeight);

private:
    std::int32_t m_index = -1;
    QString m_name;
    bool m_shown = false;
};
