/*
 * Lets the user choose a range of drawings, the frames each is held and how the range loops, then
 * turns the choice into one undoable command. The sliders hold global indices that run through all
 * groups in order; PositionOf and GlobalIndexOf translate between these and a group with an item.
 * Handlers of the sliders, edits and loop buttons end in RecomputeCounts, which reads the widgets
 * into the members, derives the pass, loop and frame counts and writes them back. Accept commits
 * the focused edit, recomputes once more and passes the members to DC_AdvancedColumnate.
 */
#include "editing/DS_AdvancedColumnateDlg.h"

#include "editing/DS_CellThumbnails.h"

#include "commands/DC_AdvancedColumnate.h"
#include "gui/UI_OKCancelButtons.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_NamedCellLevelInterface.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QSignalBlocker>
#include <QtGui/QIntValidator>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr char kColumnateStrings[] = "DS_Strings";

// The validator is a child of the edit and is deleted with it.
void setupColumnateEdit(QLineEdit* edit, int minimum, int maximum, const char* text) {
    if (edit == nullptr) return;
    edit->setValidator(new QIntValidator(minimum, maximum, edit));
    edit->setText(QString::fromLatin1(text));
}

// Packs red into the lowest byte: red 255, green 128, blue 0 gives 0x0080FF. For a preview label
// the Window colour is the one the constructor set, so the thumbnail's background matches the
// label's own fill.
std::uint32_t columnateWindowColour(const QWidget* widget) {
    const QColor colour = widget != nullptr ? widget->palette().color(QPalette::Window) : QColor(Qt::white);
    return static_cast<std::uint32_t>(colour.red()) | (static_cast<std::uint32_t>(colour.green()) << 8) |
           (static_cast<std::uint32_t>(colour.blue()) << 16);
}

bool columnateNamesEqual(const UT_String& a, const UT_String& b) { return UT_CompareNoCase(a, b) == 0; }

}  // namespace

// The groups are listed once, before any widget is set up, because the slider ranges, names and
// enabled states all come from them. When the form does not load, the widget pointers stay null,
// which is why the methods test them before use.
DS_AdvancedColumnateDlg::DS_AdvancedColumnateDlg(const AS_CellIterator& cell, CAnimationSetObj* project,
                                                 QWidget* parent)
    : UI_DialogController(parent, "Advanced Columnate Dialog"), m_cell(cell), m_project(project) {
    if (AS_NamedCellLevelInterface* named = m_cell.GetCurrentNamedCellLevel()) named->ListDrawings(m_groups);
    if (!LoadForm(kFormPath, parent, true)) return;
    m_fromPreview = FindWidget<QLabel>("m_fromPreviewLabel");
    m_toPreview = FindWidget<QLabel>("m_toPreviewLabel");
    m_fromSlider = FindWidget<QSlider>("m_fromSlider");
    m_toSlider = FindWidget<QSlider>("m_toSlider");
    m_fromGroup = FindWidget<QLabel>("m_fromMediaLabel");
    m_toGroup = FindWidget<QLabel>("m_toMediaLabel");
    m_fromName = FindWidget<QLineEdit>("m_fromNameEdit");
    m_toName = FindWidget<QLineEdit>("m_toNameEdit");
    m_exposeEachEdit = FindWidget<QLineEdit>("m_exposeEachEdit");
    m_exposeLastEdit = FindWidget<QLineEdit>("m_exposeLastEdit");
    m_loopCountEdit = FindWidget<QLineEdit>("m_loopCountEdit");
    m_frameCountEdit = FindWidget<QLineEdit>("m_frameCountEdit");
    setupColumnateEdit(m_exposeEachEdit, 1, 999, "1");
    setupColumnateEdit(m_exposeLastEdit, 0, 999, "1");
    setupColumnateEdit(m_loopCountEdit, 0, 999, "0");
    setupColumnateEdit(m_frameCountEdit, 0, 99999, "0");
    // The button ids are the loop modes themselves: idClicked hands them to OnLoopModeChanged and
    // RecomputeCounts reads them back through checkedId. The button group is a child of the box
    // and is deleted with it.
    if (auto* box = FindWidget<QGroupBox>("m_loopsButtonGroup")) {
        m_loopGroup = new QButtonGroup(box);
        m_loopGroup->addButton(FindWidget<QRadioButton>("m_noneRadioButton"), kLoopNone);
        m_loopGroup->addButton(FindWidget<QRadioButton>("m_continuousRadioButton"), kLoopContinuous);
        m_loopGroup->addButton(FindWidget<QRadioButton>("m_forwardBackwardRadioButton"), kLoopForwardBackward);
        // A checked state set by code does not emit idClicked, so the two count edits that belong
        // to looping are disabled separately below.
        if (QAbstractButton* none = m_loopGroup->button(kLoopNone)) none->setChecked(true);
        connect(m_loopGroup, &QButtonGroup::idClicked, this, &DS_AdvancedColumnateDlg::OnLoopModeChanged);
    }
    if (auto* box = FindWidget<QGroupBox>("m_whereButtonGroup")) {
        m_whereGroup = new QButtonGroup(box);
        m_whereGroup->addButton(FindWidget<QRadioButton>("m_overwriteRadioButton"), 0);
        // Accept compares the checked id with 1 to choose insertion.
        m_whereGroup->addButton(FindWidget<QRadioButton>("m_insertRadioButton"), 1);
        if (QAbstractButton* overwrite = m_whereGroup->button(0)) overwrite->setChecked(true);
    }
    // editingFinished comes on Enter or loss of focus, so half-typed names and numbers are not
    // looked up or counted.
    const auto commit = [this](QLineEdit* edit, void (DS_AdvancedColumnateDlg::*slot)()) {
        if (edit != nullptr) connect(edit, &QLineEdit::editingFinished, this, slot);
    };
    commit(m_fromName, &DS_AdvancedColumnateDlg::OnFromNameChanged);
    commit(m_toName, &DS_AdvancedColumnateDlg::OnToNameChanged);
    commit(m_exposeEachEdit, &DS_AdvancedColumnateDlg::OnExposeEachChanged);
    commit(m_exposeLastEdit, &DS_AdvancedColumnateDlg::OnExposeLastChanged);
    commit(m_loopCountEdit, &DS_AdvancedColumnateDlg::OnLoopCountChanged);
    commit(m_frameCountEdit, &DS_AdvancedColumnateDlg::OnFrameCountChanged);
    if (m_fromSlider != nullptr)
        connect(m_fromSlider, &QSlider::valueChanged, this, &DS_AdvancedColumnateDlg::OnFromSliderValueChanged);
    if (m_toSlider != nullptr)
        connect(m_toSlider, &QSlider::valueChanged, this, &DS_AdvancedColumnateDlg::OnToSliderValueChanged);

    // Must come before the first ShowSide, since rendering takes its background from this palette.
    for (QLabel* preview : {m_fromPreview, m_toPreview}) {
        if (preview == nullptr || GetDialog() == nullptr) continue;
        QPalette palette = preview->palette();
        palette.setColor(QPalette::Window, GetDialog()->palette().color(QPalette::Base));
        preview->setPalette(palette);
        preview->setAutoFillBackground(true);
    }

    const std::int32_t total = GetTotalDrawings();
    if (total > 0) {
        if (m_loopCountEdit != nullptr) m_loopCountEdit->setEnabled(false);
        if (m_frameCountEdit != nullptr) m_frameCountEdit->setEnabled(false);
        // Both are needed before ShowSide below; without them UpdatePreview sets an empty picture.
        m_canvas = std::make_unique<SR_BitMapCanvasQImage>();
        m_renderer = std::make_unique<SR_BitMapRenderer>(false, false, false, false, true, true, false);
        for (QSlider* slider : {m_fromSlider, m_toSlider}) {
            if (slider == nullptr) continue;
            // Setting the range and value would otherwise run the slider's handler for a
            // half-prepared dialog; ShowSide is called by hand afterwards instead.
            const QSignalBlocker block(slider);
            slider->setRange(0, total - 1);
            slider->setValue(0);
        }
        ShowSide(m_fromSlider, m_fromName, m_fromGroup, m_fromPreview, 0);
        ShowSide(m_toSlider, m_toName, m_toGroup, m_toPreview, 0);
    } else {
        for (QLabel* label : {m_fromGroup, m_toGroup})
            if (label != nullptr) label->clear();
        // The element type is spelled out because the list mixes pointers to different widget
        // classes, from which no common type is deduced.
        for (QWidget* widget : std::initializer_list<QWidget*>{
                 m_fromSlider, m_toSlider, m_fromName, m_toName, m_exposeEachEdit, m_exposeLastEdit, m_loopCountEdit,
                 m_frameCountEdit, m_fromPreview, m_toPreview, FindWidget<QGroupBox>("m_loopsButtonGroup"),
                 FindWidget<QGroupBox>("m_whereButtonGroup")})
            if (widget != nullptr) widget->setEnabled(false);
    }
    (void)ConnectOKCancel(u"m_OKCancelButtons");
    // Replaces the starting zeros of the count edits and sets the OK button, which stays off when
    // there are no drawings.
    RecomputeCounts();
}

// Defined here, where the canvas and renderer are complete types, as their unique_ptr members need
// to delete them.
DS_AdvancedColumnateDlg::~DS_AdvancedColumnateDlg() = default;

std::int32_t DS_AdvancedColumnateDlg::GetTotalDrawings() const {
    std::int32_t total = 0;
    for (const AS_NamedCell& group : m_groups) total += static_cast<std::int32_t>(group.itemNames.size());
    return total;
}

// Takes each group's size off the index until it falls inside a group: with groups of 3 and 4
// drawings, index 5 becomes group 1, item 2. An empty group is passed over for indices from 0 up,
// and an index past the end gives a default Position.
DS_AdvancedColumnateDlg::Position DS_AdvancedColumnateDlg::PositionOf(std::int32_t global) const {
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        const auto size = static_cast<std::int32_t>(m_groups[g].itemNames.size());
        if (global < size) return {static_cast<std::int32_t>(g), std::max(global, 0)};
        global -= size;
    }
    return {};
}

// The inverse of PositionOf: group 1, item 2 after a group of 3 gives 5. The item index is added
// unchecked, so it must belong to its group.
std::int32_t DS_AdvancedColumnateDlg::GlobalIndexOf(Position position) const {
    std::int32_t global = 0;
    for (std::int32_t g = 0; g < position.group && g < static_cast<std::int32_t>(m_groups.size()); ++g)
        global += static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(g)].itemNames.size());
    return global + position.index;
}

// The fallback stands in for a missing edit, empty text or anything that is no int. A number is
// returned as typed, so callers handle zero and negative values themselves.
int DS_AdvancedColumnateDlg::ReadInt(const QLineEdit* edit, int fallback) {
    if (edit == nullptr) return fallback;
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Shows the drawing without moving the slider, so callers set the slider first or pass the value
// it just reported.
void DS_AdvancedColumnateDlg::ShowSide(QSlider* /*slider*/, QLineEdit* name, QLabel* group, QLabel* preview,
                                       int value) {
    // Without drawings PositionOf has no real group to give, and the indexing below would fail.
    if (GetTotalDrawings() <= 0) return;
    const Position position = PositionOf(value);
    const AS_NamedCell& cells = m_groups[static_cast<std::size_t>(position.group)];
    if (name != nullptr) {
        const QSignalBlocker block(name);
        name->setText(UT_QStringFromWString(cells.itemNames[static_cast<std::size_t>(position.index)]));
    }
    if (group != nullptr) group->setText(UT_QStringFromWString(cells.sourceName));
    UpdatePreview(preview, value);
}

void DS_AdvancedColumnateDlg::OnFromSliderValueChanged(int value) {
    ShowSide(m_fromSlider, m_fromName, m_fromGroup, m_fromPreview, value);
    RecomputeCounts();
}

void DS_AdvancedColumnateDlg::OnToSliderValueChanged(int value) {
    ShowSide(m_toSlider, m_toName, m_toGroup, m_toPreview, value);
    RecomputeCounts();
}

// Looks the typed name up, letter case aside, only in the group the slider now points into; the
// first match wins. An unknown name brings a warning and leaves the slider, and so the range, as
// it was.
void DS_AdvancedColumnateDlg::CommitName(QSlider* slider, QLineEdit* name, QLabel* group, QLabel* preview) {
    if (m_guard || slider == nullptr || name == nullptr || GetTotalDrawings() <= 0) return;
    const UT_String typed = UT_WStringFromQString(name->text());
    if (typed.empty()) return;
    // A warning that takes the focus from the edit can emit editingFinished again; the guard stops
    // that nested call from warning a second time.
    m_guard = true;
    const Position present = PositionOf(slider->value());
    const std::vector<UT_String>& names = m_groups[static_cast<std::size_t>(present.group)].itemNames;
    const auto found = std::find_if(names.begin(), names.end(),
                                    [&typed](const UT_String& item) { return columnateNamesEqual(item, typed); });
    if (found == names.end()) {
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_ELEMENT_INFO_NOT_FOUND", kColumnateStrings));
    } else {
        const std::int32_t global = GlobalIndexOf({present.group, static_cast<std::int32_t>(found - names.begin())});
        {
            // The slider's handler would repeat the two calls below. Calling them directly also
            // covers a slider already at this value, which emits nothing: the edit then still gets
            // the name in its stored letter case.
            const QSignalBlocker block(slider);
            slider->setValue(global);
        }
        ShowSide(slider, name, group, preview, global);
        RecomputeCounts();
    }
    m_guard = false;
}

void DS_AdvancedColumnateDlg::OnFromNameChanged() { CommitName(m_fromSlider, m_fromName, m_fromGroup, m_fromPreview); }

void DS_AdvancedColumnateDlg::OnToNameChanged() { CommitName(m_toSlider, m_toName, m_toGroup, m_toPreview); }

void DS_AdvancedColumnateDlg::OnExposeEachChanged() { RecomputeCounts(); }

void DS_AdvancedColumnateDlg::OnExposeLastChanged() { RecomputeCounts(); }

void DS_AdvancedColumnateDlg::OnLoopModeChanged(int mode) {
    const bool looping = mode != kLoopNone;
    if (m_loopCountEdit != nullptr) m_loopCountEdit->setEnabled(looping);
    if (m_frameCountEdit != nullptr) m_frameCountEdit->setEnabled(looping);
    RecomputeCounts();
}

// The loop count and the frame count drive each other, and the one typed last rules: fixing one
// releases the other. Zero or less fixes neither and blanks the other edit, until the next recount
// falls back to a single pass.
void DS_AdvancedColumnateDlg::OnLoopCountChanged() {
    m_frameCountFixed = false;
    const int value = ReadInt(m_loopCountEdit, 0);
    if (value <= 0) {
        m_loopCountFixed = false;
        if (m_frameCountEdit != nullptr) m_frameCountEdit->clear();
        return;
    }
    m_loops = value;
    m_loopCountFixed = true;
    RecomputeCounts();
}

// The mirror of OnLoopCountChanged: the typed frames are kept and the loops follow from them.
void DS_AdvancedColumnateDlg::OnFrameCountChanged() {
    m_loopCountFixed = false;
    const int value = ReadInt(m_frameCountEdit, 0);
    if (value <= 0) {
        m_frameCountFixed = false;
        if (m_loopCountEdit != nullptr) m_loopCountEdit->clear();
        return;
    }
    m_frameCount = value;
    m_frameCountFixed = true;
    RecomputeCounts();
}

// Derives all counts from the widgets. The order matters: drawings in the range, then exposures,
// then the length of one pass, and last loops against frames.
void DS_AdvancedColumnateDlg::RecomputeCounts() {
    const std::int32_t from = m_fromSlider != nullptr ? m_fromSlider->value() : 0;
    const std::int32_t to = m_toSlider != nullptr ? m_toSlider->value() : 0;
    // The count is the same whichever slider is ahead, so the ends are sorted here; Accept passes
    // them on unsorted.
    const Position a = PositionOf(std::min(from, to));
    const Position b = PositionOf(std::max(from, to));
    std::int32_t count = 0;
    // With no drawings both ends are the same default Position, so this branch is taken and
    // m_groups is not indexed.
    if (a.group == b.group) {
        count = b.index - a.index + 1;
    } else {
        // Rest of the first group, whole groups between, then the last group up to its item. With
        // groups of 3, 4 and 5, from item 1 of the first to item 1 of the third: 2 + 4 + 2 = 8.
        count = static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(a.group)].itemNames.size()) - a.index;
        for (std::int32_t g = a.group + 1; g < b.group; ++g)
            count += static_cast<std::int32_t>(m_groups[static_cast<std::size_t>(g)].itemNames.size());
        count += b.index + 1;
    }

    m_exposeEach = ReadInt(m_exposeEachEdit, 1);
    if (m_exposeEach <= 0) {
        m_exposeEach = 1;
        if (m_exposeEachEdit != nullptr) m_exposeEachEdit->setText(QStringLiteral("1"));
    }
    // Zero is allowed here, unlike for the other drawings: the last one then takes no frame. An
    // empty edit falls back to the common exposure.
    m_exposeLast = ReadInt(m_exposeLastEdit, m_exposeEach);
    if (m_exposeLast < 0) {
        m_exposeLast = m_exposeEach;
        if (m_exposeLastEdit != nullptr) m_exposeLastEdit->setText(QString::number(m_exposeLast));
    }

    const int mode = m_loopGroup != nullptr ? m_loopGroup->checkedId() : kLoopNone;
    const bool looping = mode == kLoopContinuous || mode == kLoopForwardBackward;
    m_forwardBackward = mode == kLoopForwardBackward;
    // The way back leaves out both end drawings, so that they are not doubled where passes meet: 4
    // drawings run 1 2 3 4 3 2, which is 6. A single drawing would give 0 and is raised to 1.
    if (m_forwardBackward) count = std::max(2 * count - 2, 1);
    m_drawingsPerPass = count;
    // All but the last drawing of the pass get the common exposure: 6 drawings at 2 frames with a
    // last exposure of 1 take 1 + 2 * 5 = 11 frames.
    m_pass = m_exposeLast + m_exposeEach * (count - 1);

    // Reached only by one drawing with a last exposure of 0, since the common exposure is at least
    // 1. It also keeps a zero divisor from the division below.
    if (m_pass <= 0) {
        // One drawing held for no frame: there is no pass to repeat.
        m_loops = 0;
        m_frameCount = 0;
    } else if (!looping) {
        m_frameCount = m_pass;
        m_loops = 1;
    } else if (m_loopCountFixed) {
        m_frameCount = m_pass * m_loops;
    } else if (m_frameCountFixed) {
        // At least one full pass is kept. The division drops a partial pass: 40 frames with a pass
        // of 11 show 3 loops, while the frame count stays 40.
        m_frameCount = std::max(m_frameCount, m_pass);
        m_loops = m_frameCount / m_pass;
    } else {
        m_loops = 1;
        m_frameCount = m_pass;
    }
    // Text set by code does not emit editingFinished, so these lines neither re-enter the handlers
    // nor change which count is fixed.
    if (m_frameCountEdit != nullptr) m_frameCountEdit->setText(QString::number(m_frameCount));
    if (m_loopCountEdit != nullptr) m_loopCountEdit->setText(QString::number(m_loops));
    if (auto* buttons = FindWidget<UI_OKCancelButtons>("m_OKCancelButtons"))
        buttons->EnableBtnOK(GetTotalDrawings() > 0 && m_pass > 0);
}

// Finds the drawing by its name in the current level. If the level holds no drawings of this kind,
// the name is not found or rendering yields nothing, the null pixmap clears the old picture.
void DS_AdvancedColumnateDlg::UpdatePreview(QLabel* label, std::int32_t global) {
    if (label == nullptr) return;
    const Position position = PositionOf(global);
    auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(m_cell.GetCurrentLevel());
    QPixmap picture;
    if (drawings != nullptr && m_canvas != nullptr && m_renderer != nullptr && GetTotalDrawings() > 0) {
        const UT_String& name =
            m_groups[static_cast<std::size_t>(position.group)].itemNames[static_cast<std::size_t>(position.index)];
        if (AS_DopeSheetDrawingObj* drawing = drawings->FindDrawingByName(name)) {
            // The sides are raised to 1 so that a label without a size yet still asks for a valid
            // image.
            const QImage image = DS_RenderDrawingThumbnailImage(
                *m_canvas, *m_renderer, drawing->GetDrawing(), columnateWindowColour(label),
                std::max(label->width(), 1), std::max(label->height(), 1), m_cell.GetScene());
            if (!image.isNull()) picture = QPixmap::fromImage(image);
        }
    }
    label->setPixmap(picture);
}

void DS_AdvancedColumnateDlg::Accept() {
    // A value still being typed has to reach the members before they are read, and the recount
    // then works from it.
    CommitFocusedLineEdit();
    RecomputeCounts();
    // The same condition that enables OK, tested again because this slot can be called without the
    // button. When it fails, the dialog still closes and no command is made.
    if (GetTotalDrawings() > 0 && m_pass > 0) {
        // The user's order is kept, so a from slider ahead of the to slider hands the command a
        // range whose first end lies after its last.
        const Position first = PositionOf(m_fromSlider != nullptr ? m_fromSlider->value() : 0);
        const Position last = PositionOf(m_toSlider != nullptr ? m_toSlider->value() : 0);
        const bool insert = m_whereGroup != nullptr && m_whereGroup->checkedId() == 1;
        const CDopeSheetObj* scene = m_cell.GetScene();
        // The loop count is not passed; the command gets the total frames, which already include
        // the repeats. Without a scene the number is -1.
        std::unique_ptr<UT_Command> undo =
            DC_AdvancedColumnate(m_project, m_cell, m_groups, first.group, first.index, last.group, last.index,
                                 m_exposeEach, m_exposeLast, m_frameCount, m_forwardBackward, insert,
                                 scene != nullptr ? scene->GetNumber() : -1);
        // Without a command or a history nothing is recorded, and the undo object is dropped at
        // the end of the block.
        if (undo != nullptr && m_project != nullptr && m_project->GetCommandHistory() != nullptr)
            m_project->GetCommandHistory()->Record(
                std::move(undo), UT_GetLocalizedString("IDS_AC_ADVANCED_COLUMNATE_UNDO_LABEL", kColumnateStrings));
    }
    UI_DialogController::Accept();
}
