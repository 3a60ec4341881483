#pragma once
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <cstdint>

class TB_Node;

// The item list of the library browser as the catalogue strip drives it: which catalogue it
// shows, emptying it, and the thumbnail it draws for a template. This least form keeps the
// shown handle and draws no thumbnail; the full list builds on it.
class TB_RightListCtrl : public QWidget {
public:
    explicit TB_RightListCtrl(QWidget* parent = nullptr) : QWidget(parent) {}

    // Shows the items of the catalogue of the item handle (0: none).
    virtual void ShowCatalog(std::uint32_t handle) { m_shownHandle = handle; }
    // Shows nothing.
    virtual void ClearItems() { m_shownHandle = 0; }
    // The template's thumbnail; null when it has none.
    [[nodiscard]] virtual QPixmap GetTemplateThumbnail(TB_Node* node) {
        (void)node;
        return {};
    }
    [[nodiscard]] std::uint32_t GetShownHandle() const noexcept { return m_shownHandle; }

private:
    std::uint32_t m_shownHandle = 0;
};
