/*
 * Provides the two windows of lip-syncing: a progress bar that spreads several parts over one
 * range, and a dialog that collects the target element and a drawing name per mouth shape. For the
 * bar, Start resets the part counter, each StartPart moves to the next part, and Progress places a
 * step within it and reports whether to go on. The dialog keeps its edits in shape order, so that
 * GetMapping can pair each one with its default letter.
 */
#include "sound/MMX_LipSyncDialogs.h"

#include "commands/MMX_SoundService.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_QtString.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressDialog>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

constexpr char kLipSyncStrings[] = "MMX_Strings";
constexpr int kProgressSteps = 1000;
// Indexed by shape number, so it needs a letter for each of the kMouthShapeCount shapes, in the
// same order.
constexpr char16_t kMouthLetters[] = u"ABCDEFGX";

QString lipSyncText(const char* key) { return UT_QStringFromWString(UT_GetLocalizedString(key, kLipSyncStrings)); }

}  // namespace

CLipSyncProgress::CLipSyncProgress(QWidget* parent)
    : m_window(std::make_unique<QProgressDialog>(lipSyncText("IDS_LIPSYNC_PROGRESS"), lipSyncText("IDS_LIPSYNC_CANCEL"),
                                                 0, kProgressSteps, parent)) {
    m_window->setWindowTitle(lipSyncText("IDS_LIPSYNC_PROGRESS_TITLE"));
    // With a modal window, setValue also processes pending events, which is how a click on Cancel
    // is noticed during the analysis.
    m_window->setWindowModality(Qt::WindowModal);
    m_window->setMinimumDuration(0);
    // Without these two settings the window would reset and hide itself on reaching the maximum,
    // before Finish is called.
    m_window->setAutoClose(false);
    m_window->setAutoReset(false);
    m_window->hide();
}

CLipSyncProgress::~CLipSyncProgress() { Finish(); }

void CLipSyncProgress::Start() {
    m_part = -1;
    m_window->setValue(0);
    m_window->show();
}

void CLipSyncProgress::Finish() {
    if (m_window) m_window->hide();
}

// At least 1, because the count is a divisor in StartPart and Progress.
void CLipSyncProgress::SetPartCount(int count) { m_partCount = std::max(1, count); }

void CLipSyncProgress::StartPart(int stepCount) {
    // The first call after Start moves from -1 to 0. Calls beyond the announced count stay on the
    // last part, so the bar cannot run past its end.
    m_part = std::min(m_part + 1, m_partCount - 1);
    m_stepCount = std::max(1, stepCount);
    m_window->setValue(kProgressSteps * std::max(0, m_part) / m_partCount);
}

bool CLipSyncProgress::Progress(int step) {
    const int part = std::max(0, m_part);
    // With 4 parts, step 5 of 10 in the second part gives 5 * 250 / 10 = 125, added to the part's
    // start at 250: the bar stands at 375. Steps outside the range are clamped to it.
    const int within = std::clamp(step, 0, m_stepCount) * (kProgressSteps / m_partCount) / m_stepCount;
    m_window->setValue(std::min(kProgressSteps, kProgressSteps * part / m_partCount + within));
    return !m_window->wasCanceled();
}

LipSyncMappingDlg::LipSyncMappingDlg(const UT_String& soundName, const std::vector<UT_String>& elementNames,
                                     QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("LipSyncMappingDlg"));
    setWindowTitle(lipSyncText("IDS_LIPSYNC_MAPPING_TITLE"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(lipSyncText("IDS_LIPSYNC_MAPPING_SOUND").arg(UT_QStringFromWString(soundName)), this));
    auto* form = new QFormLayout();
    m_elements = new QComboBox(this);
    m_elements->setObjectName(QStringLiteral("elements"));
    for (const UT_String& name : elementNames) m_elements->addItem(UT_QStringFromWString(name));
    form->addRow(lipSyncText("IDS_LIPSYNC_MAPPING_ELEMENT"), m_elements);
    for (int shape = 0; shape < MMX_SoundService::kMouthShapeCount; ++shape) {
        const QString letter(QChar(kMouthLetters[shape]));
        auto* edit = new QLineEdit(letter, this);
        edit->setObjectName(QStringLiteral("mouth") + letter);
        // The dialog owns the edit as its parent; m_names only points to it.
        m_names.push_back(edit);
        form->addRow(letter, edit);
    }
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// Matches the position in the constructor's elementNames, as the items were added in that order;
// -1 when the list was empty.
std::int32_t LipSyncMappingDlg::GetChosenIndex() const { return m_elements->currentIndex(); }

std::vector<UT_String> LipSyncMappingDlg::GetMapping() const {
    std::vector<UT_String> mapping;
    for (std::size_t shape = 0; shape < m_names.size(); ++shape) {
        const QString text = m_names[shape]->text().trimmed();
        // Blanks around a name are dropped, so a field of spaces counts as empty: the third one
        // then yields "C".
        mapping.push_back(text.isEmpty() ? UT_String(1, kMouthLetters[shape]) : UT_WStringFromQString(text));
    }
    return mapping;
}
