/*
 * Lays out a grid of colour cells and turns a click on one of them into ColorChanged carrying that
 * cell's colour; the cells are children of the widget, so Qt deletes them.
 */
#include "panels/CUI_ColorMemory.h"

#include "panels/CUI_ColorShadeRect.h"

#include <QtWidgets/QGridLayout>

CUI_ColorMemory::CUI_ColorMemory(CUI_ColorPickerQt* /*picker*/, int columns, int rows, QWidget* parent)
    : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            auto* cell = new CUI_ColorShadeRect(this);
            grid->addWidget(cell, 2 * row + 1, column);  // the even rows stay empty as gaps
            m_cells.push_back(cell);
            connect(cell, &CUI_ColorShadeRect::clicked, this, &CUI_ColorMemory::OnColorClicked);
        }
    }
}

void CUI_ColorMemory::OnColorClicked() {
    // sender() is null outside a signal delivery, so a direct call emits nothing.
    const auto* cell = qobject_cast<const CUI_ColorShadeRect*>(sender());
    if (cell != nullptr) emit ColorChanged(cell->GetColor());
}
