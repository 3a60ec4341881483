/*
 * Connects the font panel's widgets to the text properties shared through the observable. A user
 * action enters through a slot, which writes the shared record and then announces a property code;
 * announcements from elsewhere enter through Update, which copies the record back into the
 * widgets. The slots hang on signals that Qt emits for user actions only, so setting a widget from
 * code does not run them. InitPanel has to run before the panel takes part, because it finds the
 * widgets, fills the family box and registers the observer.
 */
#include "gui/FUI_FontTabDlg.h"

#include "drawing/text/FM_Style.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/FontManagerWrap.h"
#include "gui/RUX_ViewParser.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>

#include <memory>

namespace {

constexpr std::int32_t kBoldFace = 1;    // bit 0
constexpr std::int32_t kItalicFace = 2;  // bit 1
constexpr std::int32_t kPlainFace = 4;   // bit 2
// The property code on which Update reads the text option again.
constexpr std::int32_t kTextOptionCode = 5;

FUI_FontPropObservable& observable() { return FUI_FontPropObservable::instance(); }
FUI_FontPropObservable::Properties& record() { return observable().GetProperties(); }

// A family is named by its index in this list: the entries of the family box and the font number
// in the shared record both follow its order.
const std::vector<FM_FamilyEntry>& families() { return FontManagerWrap::instance().getFamilyList(); }

}  // namespace

// The validator is a child of the panel and goes with it. It serves both the size field and
// TryStepSize, so typed and stepped sizes obey the same limits.
FUI_FontTabDlg::FUI_FontTabDlg(QWidget* parent, const char* name)
    : GUT_BasePanelDlg(parent, name), m_sizeValidator(new QIntValidator(kMinimumSize, kMaximumSize, this)) {}

FUI_FontTabDlg::~FUI_FontTabDlg() {
    // A panel whose layout failed to load is destroyed before InitPanel, so it was never
    // registered. A registered one must leave, or the observable would keep a pointer to a
    // destroyed panel.
    if (m_registered) observable().RemoveObserver(this);
}

FUI_FontTabDlg* FUI_FontTabDlg::CreateInFrame(QWidget* window) {
    QWidget* frame = window != nullptr ? window->findChild<QWidget*>(QStringLiteral("fontFrame")) : nullptr;
    if (frame == nullptr) return nullptr;
    const UT_String layoutFile = UT_GetResourcePath(u"Styles/fontDialog.xml");
    if (layoutFile.empty()) return nullptr;
    // Until release the pointer owns the panel, so a failed load deletes it and takes it out of
    // the frame again. Afterwards the frame owns it as its parent, and the caller must not delete
    // the returned pointer.
    auto panel = std::make_unique<FUI_FontTabDlg>(frame);
    RUX_ViewParser parser(panel.get(), panel.get());
    if (!parser.Load(UT_QStringFromWString(layoutFile))) return nullptr;
    QLayout* layout = frame->layout();
    if (layout == nullptr) layout = new QVBoxLayout(frame);
    layout->addWidget(panel.get());
    panel->InitPanel();
    return panel.release();
}

void FUI_FontTabDlg::InitPanel() {
    // A widget missing from the layout leaves its pointer null. The uses below and in the slots
    // test for that, so the panel still works with the rest.
    m_fontBox = findChild<QComboBox*>(QStringLiteral("comboFont"));
    m_upButton = findChild<QAbstractButton*>(QStringLiteral("spinUp"));
    m_downButton = findChild<QAbstractButton*>(QStringLiteral("spinDown"));
    m_sizeField = findChild<QLineEdit*>(QStringLiteral("sizeValue"));
    m_boldButton = findChild<QAbstractButton*>(QStringLiteral("boldButton"));
    m_italicButton = findChild<QAbstractButton*>(QStringLiteral("italicButton"));
    if (m_sizeField != nullptr) {
        m_sizeField->setValidator(m_sizeValidator);
        connect(m_sizeField, &QLineEdit::editingFinished, this, &FUI_FontTabDlg::OnSizeUpdated);
    }
    if (m_fontBox != nullptr)
        connect(m_fontBox, QOverload<int>::of(&QComboBox::activated), this, &FUI_FontTabDlg::OnFontSelChanged);
    if (m_upButton != nullptr) connect(m_upButton, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnSizeChangedUp);
    if (m_downButton != nullptr)
        connect(m_downButton, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnSizeChangedDown);
    if (m_boldButton != nullptr) connect(m_boldButton, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnBold);
    if (m_italicButton != nullptr) connect(m_italicButton, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnItalic);

    if (m_fontBox != nullptr) {
        m_fontBox->clear();
        for (const FM_FamilyEntry& family : families()) m_fontBox->addItem(UT_QStringFromWString(family.name));
    }
    // With no families the font number in the record stays as it was and no font is announced.
    if (!families().empty()) {
        SelectFamily(0);
        record().format.font = 0;
        Announce(OB_FontPropUpdateData::kFont);
    }
    m_alignment = 1;
    record().alignment = 1;
    Announce(OB_FontPropUpdateData::kAlignment);
    // Kerning and size are written without an announcement of their own.
    record().format.kerning = true;
    record().format.size = m_size;
    // Registering comes after the announcements above, so at first set-up they go out before the
    // panel is an observer itself. The flag keeps a repeated InitPanel from registering twice.
    if (!m_registered) {
        observable().AddObserver(this);
        m_registered = true;
    }
    if (m_sizeField != nullptr) m_sizeField->setText(QString::number(m_size));
}

void FUI_FontTabDlg::UpdatePanel() {}

// The notice carries a code and no value, so the record must be written before this call:
// observers such as this panel read the new value from there.
void FUI_FontTabDlg::Announce(std::int32_t code) {
    observable().NotifyObservers(this, OB_FontPropUpdateData{code, false});
}

void FUI_FontTabDlg::SelectFamily(int index) {
    // Update passes the font number from the shared record, which may not fit the list; the panel
    // then keeps its present family.
    if (index < 0 || static_cast<std::size_t>(index) >= families().size()) return;
    m_styleFlags = families()[static_cast<std::size_t>(index)].styleMask;
    if (m_fontBox != nullptr) m_fontBox->setCurrentIndex(index);
    // Enables a toggle only when the family has its face. A toggle that was on and lost its face
    // is switched off, cleared in the record through the reference, and announced. For mask 5
    // (bold and plain) bold stays available, while italic is disabled and, if it was on, dropped.
    const auto fitToggle = [this](QAbstractButton* toggle, std::int32_t face, bool& flag, std::int32_t code) {
        if (toggle == nullptr) return;
        toggle->setEnabled((m_styleFlags & face) != 0);
        if (toggle->isChecked() && !toggle->isEnabled()) {
            toggle->setChecked(false);
            flag = false;
            Announce(code);
        }
    };
    fitToggle(m_boldButton, kBoldFace, record().format.bold, OB_FontPropUpdateData::kBold);
    fitToggle(m_italicButton, kItalicFace, record().format.italic, OB_FontPropUpdateData::kItalic);
    if ((m_styleFlags & kPlainFace) != 0) return;
    // Without a plain face one of the styles must stay on.
    if (m_boldButton != nullptr && m_boldButton->isEnabled() && !m_boldButton->isChecked()) {
        m_boldButton->setChecked(true);
        // setChecked does not emit clicked, so the slot is called by hand to record and announce
        // the change.
        OnBold();
    } else if (m_italicButton != nullptr && m_italicButton->isEnabled() && !m_italicButton->isChecked()) {
        m_italicButton->setChecked(true);
        OnItalic();
    }
}

void FUI_FontTabDlg::OnFontSelChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= families().size()) return;
    // Style changes forced by the new family are announced here, ahead of the font itself.
    SelectFamily(index);
    record().format.font = index;
    Announce(OB_FontPropUpdateData::kFont);
}

// Runs after the click has changed the button, so isChecked is the new state. If that would leave
// a family without a plain face with no style, another is forced on. With mask 3 (bold and
// italic), switching off bold alone turns italic on, announced before bold. With mask 1 (bold
// only), bold is checked again and stays true in the record.
void FUI_FontTabDlg::OnBold() {
    if (m_boldButton == nullptr) return;
    const bool italicOn = m_italicButton != nullptr && m_italicButton->isChecked();
    if ((m_styleFlags & kPlainFace) == 0 && !m_boldButton->isChecked() && !italicOn) {
        if ((m_styleFlags & kItalicFace) != 0 && m_italicButton != nullptr) {
            m_italicButton->setChecked(true);
            record().format.italic = true;
            Announce(OB_FontPropUpdateData::kItalic);
        } else if ((m_styleFlags & kBoldFace) != 0) {
            m_boldButton->setChecked(true);
        }
    }
    record().format.bold = m_boldButton->isChecked();
    Announce(OB_FontPropUpdateData::kBold);
}

// The mirror of OnBold: bold steps in when the family has it, otherwise italic is checked again.
void FUI_FontTabDlg::OnItalic() {
    if (m_italicButton == nullptr) return;
    const bool boldOn = m_boldButton != nullptr && m_boldButton->isChecked();
    if ((m_styleFlags & kPlainFace) == 0 && !m_italicButton->isChecked() && !boldOn) {
        if ((m_styleFlags & kBoldFace) != 0 && m_boldButton != nullptr) {
            m_boldButton->setChecked(true);
            record().format.bold = true;
            Announce(OB_FontPropUpdateData::kBold);
        } else if ((m_styleFlags & kItalicFace) != 0) {
            m_italicButton->setChecked(true);
        }
    }
    record().format.italic = m_italicButton->isChecked();
    Announce(OB_FontPropUpdateData::kItalic);
}

// Takes stepped and typed sizes alike and ignores those outside the limits. From 200 a step up
// gives 201, which is not acceptable, so size, field and record stay unchanged. The locals are
// there because validate takes both arguments by non-const reference.
void FUI_FontTabDlg::TryStepSize(int size) {
    QString text = QString::number(size);
    int position = 0;
    if (m_sizeValidator->validate(text, position) == QValidator::Acceptable) ApplySize(size);
}

void FUI_FontTabDlg::OnSizeChangedUp() { TryStepSize(m_size + 1); }

void FUI_FontTabDlg::OnSizeChangedDown() { TryStepSize(m_size - 1); }

void FUI_FontTabDlg::OnSizeUpdated() {
    if (m_sizeField == nullptr) return;
    bool isNumber = false;
    const int size = m_sizeField->text().toInt(&isNumber);
    if (isNumber) TryStepSize(size);
}

void FUI_FontTabDlg::ApplySize(int size) {
    m_size = size;
    if (m_sizeField != nullptr) m_sizeField->setText(QString::number(size));
    record().format.size = size;
    Announce(OB_FontPropUpdateData::kSize);
}

void FUI_FontTabDlg::OnCenterAlign() {
    m_alignment = 1;
    record().alignment = 1;
    Announce(OB_FontPropUpdateData::kAlignment);
}

void FUI_FontTabDlg::Update(const OB_FontPropUpdateData& data) {
    const std::int32_t code = data.property;
    const FUI_FontPropObservable::Properties& shared = record();
    const bool all = code == OB_FontPropUpdateData::kAll;
    // The family comes first because fitting the toggles may change bold and italic in the shared
    // record. The reference sees those changes, so the lines below show the corrected values.
    if (all || code == OB_FontPropUpdateData::kFont) SelectFamily(shared.format.font);
    if (all || code == OB_FontPropUpdateData::kSize) {
        m_size = shared.format.size;
        if (m_sizeField != nullptr) m_sizeField->setText(QString::number(m_size));
    }
    if ((all || code == OB_FontPropUpdateData::kBold) && m_boldButton != nullptr)
        m_boldButton->setChecked(shared.format.bold);
    if ((all || code == OB_FontPropUpdateData::kItalic) && m_italicButton != nullptr)
        m_italicButton->setChecked(shared.format.italic);
    if (all || code == kTextOptionCode) {
        const std::int32_t option = shared.GetVariant();
        // Options 1 and 2 are kept; any other value counts as 0.
        m_textOption = option == 1 || option == 2 ? option : 0;
    }
}
