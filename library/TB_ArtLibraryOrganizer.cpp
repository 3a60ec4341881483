/*
 * Builds a dialog whose single Close button rejects it.
 */
#include "library/TB_ArtLibraryOrganizer.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QVBoxLayout>

TB_ArtLibraryOrganizer::TB_ArtLibraryOrganizer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TB_ArtLibraryOrganizer"));
}

TB_ArtLibraryOrganizer::~TB_ArtLibraryOrganizer() = default;

void TB_ArtLibraryOrganizer::Initialize() {
    // A second call returns here; otherwise it would add another button box and try to install a
    // second layout on the dialog.
    if (m_initialized) return;
    m_initialized = true;
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}
