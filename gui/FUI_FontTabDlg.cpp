#include "gui/FUI_FontTabDlg.h"

#include "gui/styled/ZUL_View.h"

#include "drawing/text/FUI_FontPropObservable.h"
#include "drawing/text/FontManagerWrap.h"
#include "platform/UT_QtString.h"

#include <QtGui/QIntValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int kAlignCentre = 1;

FUI_FontPropObservable::Properties& Record() { return FUI_FontPropObservable::instance().GetProperties(); }

template <class Widget>
Widget* Find(const QWidget& panel, const char* name) {
    return panel.findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

FUI_FontTabDlg::FUI_FontTabDlg(QWidget* parent) : GUT_BasePanelDlg(parent, "FUI_FontDlgForm") {
    m_validator = new QIntValidator(kMinimumSize, kMaximumSize, this);
}

FUI_FontTabDlg::~FUI_FontTabDlg() {
    if (m_ready) FUI_FontPropObservable::instance().RemoveObserver(this);
}

FUI_FontTabDlg* FUI_FontTabDlg::CreateInFrame(QWidget* frame, const QString& layoutPath) {
    if (frame == nullptr) return nullptr;
    auto panel = std::make_unique<FUI_FontTabDlg>(frame);
    if (!ZUL_View(panel.get(), panel.get()).Load(layoutPath)) return nullptr;
    panel->InitPanel();
    if (!panel->IsReady()) return nullptr;
    if (frame->layout() == nullptr) {
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    frame->layout()->addWidget(panel.get());
    return panel.release();
}

void FUI_FontTabDlg::InitPanel() {
    if (m_ready) return;
    m_fontBox = Find<QComboBox>(*this, "comboFont");
    m_up = Find<QAbstractButton>(*this, "spinUp");
    m_down = Find<QAbstractButton>(*this, "spinDown");
    m_sizeField = Find<QLineEdit>(*this, "sizeValue");
    m_bold = Find<QAbstractButton>(*this, "boldButton");
    m_italic = Find<QAbstractButton>(*this, "italicButton");
    if (m_fontBox == nullptr || m_up == nullptr || m_down == nullptr || m_sizeField == nullptr || m_bold == nullptr ||
        m_italic == nullptr)
        return;
    m_sizeField->setValidator(m_validator);
    m_bold->setCheckable(true);
    m_italic->setCheckable(true);
    connect(m_fontBox, &QComboBox::activated, this, &FUI_FontTabDlg::OnFontSelChanged);
    connect(m_up, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnSizeChangedUp);
    connect(m_down, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnSizeChangedDown);
    connect(m_sizeField, &QLineEdit::editingFinished, this, &FUI_FontTabDlg::OnSizeUpdated);
    connect(m_bold, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnBold);
    connect(m_italic, &QAbstractButton::clicked, this, &FUI_FontTabDlg::OnItalic);

    m_fonts = FontManagerWrap::instance().getFamilyList();
    m_fontBox->clear();
    for (const FM_FamilyEntry& family : m_fonts) m_fontBox->addItem(UT_QStringFromWString(family.name));
    if (!m_fonts.empty()) {
        SelectFamily(0);
        Record().format.font = 0;
        Announce(OB_FontPropUpdateData::kFont, this);
    }
    m_alignment = kAlignCentre;
    Record().alignment = kAlignCentre;
    Announce(OB_FontPropUpdateData::kAlignment, this);
    Record().format.kerning = true;
    Record().format.size = m_size;

    FUI_FontPropObservable::instance().AddObserver(this);
    m_ready = true;
    ShowSize();
}

void FUI_FontTabDlg::Announce(std::int32_t code, FUI_FontPropObserverInterface* sender) {
    FUI_FontPropObservable::instance().NotifyObservers(sender, OB_FontPropUpdateData{code, false});
}

void FUI_FontTabDlg::SelectFamily(int index) {
    m_styleFlags = m_fonts[static_cast<std::size_t>(index)].styleMask;
    m_fontBox->setCurrentIndex(index);

    // A face the family lacks cannot stay on.
    m_bold->setEnabled((m_styleFlags & kHasBold) != 0);
    if (m_bold->isChecked() && !m_bold->isEnabled()) {
        m_bold->setChecked(false);
        Record().format.bold = false;
        Announce(OB_FontPropUpdateData::kBold, this);
    }
    m_italic->setEnabled((m_styleFlags & kHasItalic) != 0);
    if (m_italic->isChecked() && !m_italic->isEnabled()) {
        m_italic->setChecked(false);
        Record().format.italic = false;
        Announce(OB_FontPropUpdateData::kItalic, this);
    }
    // Without a plain face one style must stay on.
    if ((m_styleFlags & kHasPlain) != 0) return;
    if (m_bold->isEnabled() && !m_bold->isChecked()) {
        m_bold->setChecked(true);
        OnBold();
    } else if (m_italic->isEnabled() && !m_italic->isChecked()) {
        m_italic->setChecked(true);
        OnItalic();
    }
}

void FUI_FontTabDlg::OnFontSelChanged(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_fonts.size()) return;
    SelectFamily(index);
    Record().format.font = index;
    Announce(OB_FontPropUpdateData::kFont, this);
}

void FUI_FontTabDlg::RecordStyle(bool bold) {
    if (bold) {
        Record().format.bold = m_bold->isChecked();
        Announce(OB_FontPropUpdateData::kBold, this);
    } else {
        Record().format.italic = m_italic->isChecked();
        Announce(OB_FontPropUpdateData::kItalic, this);
    }
}

void FUI_FontTabDlg::OnBold() {
    if ((m_styleFlags & kHasPlain) == 0 && !m_bold->isChecked() && !m_italic->isChecked()) {
        if ((m_styleFlags & kHasItalic) != 0) {
            m_italic->setChecked(true);
            RecordStyle(false);
        } else if ((m_styleFlags & kHasBold) != 0) {
            m_bold->setChecked(true);
        }
    }
    RecordStyle(true);
}

void FUI_FontTabDlg::OnItalic() {
    if ((m_styleFlags & kHasPlain) == 0 && !m_bold->isChecked() && !m_italic->isChecked()) {
        if ((m_styleFlags & kHasBold) != 0) {
            m_bold->setChecked(true);
            RecordStyle(true);
        } else if ((m_styleFlags & kHasItalic) != 0) {
            m_italic->setChecked(true);
        }
    }
    RecordStyle(false);
}

void FUI_FontTabDlg::StepSize(int size) {
    QString text = QString::number(size);
    int position = 0;
    if (m_validator->validate(text, position) != QValidator::Acceptable) return;
    ApplySize(size);
}

void FUI_FontTabDlg::OnSizeChangedUp() { StepSize(m_size + 1); }

void FUI_FontTabDlg::OnSizeChangedDown() { StepSize(m_size - 1); }

void FUI_FontTabDlg::OnSizeUpdated() {
    if (m_sizeField == nullptr) return;
    bool ok = false;
    const int size = m_sizeField->text().toInt(&ok);
    if (ok) StepSize(size);
}

void FUI_FontTabDlg::ApplySize(int size) {
    m_size = size;
    ShowSize();
    Record().format.size = size;
    Announce(OB_FontPropUpdateData::kSize, this);
}

void FUI_FontTabDlg::ShowSize() {
    if (m_sizeField != nullptr) m_sizeField->setText(QString::number(m_size));
}

void FUI_FontTabDlg::OnCenterAlign() {
    m_alignment = kAlignCentre;
    Record().alignment = kAlignCentre;
    Announce(OB_FontPropUpdateData::kAlignment, this);
}

void FUI_FontTabDlg::Update(const OB_FontPropUpdateData& data) {
    if (!m_ready) return;
    const std::int32_t code = data.property;
    const bool all = code == OB_FontPropUpdateData::kAll;
    const FUI_FontPropObservable::Properties& record = Record();
    if (all || code == OB_FontPropUpdateData::kFont) {
        const std::int32_t font = record.format.font;
        if (font >= 0 && static_cast<std::size_t>(font) < m_fonts.size()) SelectFamily(font);
    }
    if (all || code == OB_FontPropUpdateData::kSize) {
        m_size = record.format.size;
        ShowSize();
    }
    if (all || code == OB_FontPropUpdateData::kBold) m_bold->setChecked(record.format.bold);
    if (all || code == OB_FontPropUpdateData::kItalic) m_italic->setChecked(record.format.italic);
    if (all || code == OB_FontPropUpdateData::kTextOption) {
        const std::int32_t option = record.GetVariant();
        m_textOption = option == 1 || option == 2 ? option : 0;
    }
}
