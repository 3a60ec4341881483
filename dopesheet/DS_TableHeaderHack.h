#pragma once
#include <QtWidgets/QHeaderView>

// The grid's column header (hidden in the dope sheet): a plain header that can mark an
// insertion line between two sections, drawn as a 2-pixel line, or cross out a refused one
// with a red box. Owned by its grid.
class DS_TableHeaderHack final : public QHeaderView {
public:
    explicit DS_TableHeaderHack(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    // Marks the line before the section (the count marks the end); -1 clears the mark.
    void MarkLine(int section, bool allowed);
    [[nodiscard]] int GetMarkedLine() const noexcept { return m_markedLine; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_markedLine = -1;
    bool m_allowed = true;
};
