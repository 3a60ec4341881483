/*
 * Fills the mapping form from the caller's names and, on OK, copies the choices back through the
 * two references taken at construction. The constructor finds the widgets by name and keeps their
 * pointers, which Accept reads later. A widget the form lacks leaves a null pointer and is
 * skipped, so both ends test for null. The caller's index and list must outlive the dialog.
 */
#include "sound/dialogs/LipSyncMappingDlg.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceImages.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtGui/QPixmap>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace {

// The order fixes the meaning of each index in m_pictures and m_edits, and so the order of the
// mapping Accept returns.
constexpr char16_t kShapeLetters[] = u"ABCDEFGX";

// The picture drawn over the button colour of the application's palette.
QPixmap pictureOverButtonColour(const QString& path) {
    const QImage image = UT_LoadResourceImage(UT_WStringFromQString(path));
    if (image.isNull()) return {};
    QPixmap pixmap(image.size());
    // Filled first so that the picture's transparent parts show the button colour; a new pixmap's
    // content is undefined.
    pixmap.fill(QGuiApplication::palette().color(QPalette::Button));
    QPainter painter(&pixmap);
    painter.drawImage(0, 0, image);
    return pixmap;
}

void showPicture(QLabel* label, const QString& path) {
    if (label != nullptr) label->setPixmap(pictureOverButtonColour(path));
}

}  // namespace

LipSyncMappingDlg::LipSyncMappingDlg(const UT_String& soundName, const std::vector<UT_String>& destinations,
                                     std::int32_t& selected, std::vector<UT_String>& mapping, QWidget* parent)
    : UI_DialogController(parent, "LipSync Mapping"), m_selected(selected), m_mapping(mapping) {
    if (!LoadForm(kFormPath, parent, true)) return;
    GetDialog()->setWindowTitle(QStringLiteral("LipSync Mapping"));
    showPicture(FindWidget<QLabel>("m_soundPixmapLabel"), QStringLiteral("icons/element/sound_element.png"));
    showPicture(FindWidget<QLabel>("m_destinationPixmapLabel"), QStringLiteral("icons/element/vector_element.png"));
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const QString letter{QChar(kShapeLetters[shape])};
        // Widget names use the lower-case letter and picture files the capital: shape 0 takes
        // m_aPixmapLabel, m_aEdit and MouthA_small.png.
        const QString lower = letter.toLower();
        const auto index = static_cast<std::size_t>(shape);
        m_pictures[index] = FindWidget<QLabel>(("m_" + lower + "PixmapLabel").toUtf8().constData());
        m_edits[index] = FindWidget<QLineEdit>(("m_" + lower + "Edit").toUtf8().constData());
        showPicture(m_pictures[index], QStringLiteral("icons/LipSyncLib/Mouth") + letter + QStringLiteral("_small.png"));
        if (m_edits[index] != nullptr) m_edits[index]->setText(letter);
    }
    if (auto* sound = FindWidget<QLineEdit>("m_soundEdit")) sound->setText(UT_QStringFromWString(soundName));
    m_destinations = FindWidget<QComboBox>("m_destinationComboBox");
    // Added in the list's order, so with a box that starts empty the index Accept stores is also
    // the index into destinations.
    if (m_destinations != nullptr)
        for (const UT_String& name : destinations) m_destinations->addItem(UT_QStringFromWString(name));
    (void)ConnectOKCancel(u"m_OKCancelButtons");
}

void LipSyncMappingDlg::Accept() {
    m_selected = m_destinations != nullptr ? m_destinations->currentIndex() : -1;
    // Whatever the caller had in the list is dropped. A missing edit still adds an empty string,
    // so the list has eight entries and later shapes keep their places.
    m_mapping.clear();
    for (const QLineEdit* edit : m_edits) m_mapping.push_back(edit != nullptr ? UT_WStringFromQString(edit->text()) : UT_String());
    UI_DialogController::Accept();
}
