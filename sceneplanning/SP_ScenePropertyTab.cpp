/*
 * Keeps a list that pairs line edits of a form with numeric fields, and reads, writes and compares
 * values by running over that list. Bind fills the list and has to run first, because a name that
 * was not bound is treated as no field. When an edit ends, ApplyEdits passes its object name to
 * the derived tab's ApplyField; FieldChanged and Submit are there to tell whether the value moved
 * and to run the resulting command through the project's history. Children of the form are looked
 * up by object name, and a missing one is skipped.
 */
#include "sceneplanning/SP_ScenePropertyTab.h"

#include "commands/DC_InteractiveCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/CAnimationSetObj.h"

#include "gui/GUT_Angle.h"
#include "gui/GUT_Coordinate.h"
#include "gui/GUT_NumericalData.h"
#include "gui/RUX_ViewParser.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_DialogController.h"
#include "gui/command/GUT_Action.h"

#include "platform/UT_Command.h"
#include "platform/UT_CommandHistory.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceImages.h"

#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

// Tint mode of the axis pictures: recoloured towards the panel's colour.
constexpr std::int32_t kAxisTintMode = 1;

// The label is the object name that InitCommon looks up in the form, so it must match the form's
// naming exactly.
struct AxisPicture {
    const char* label;
    const char16_t* path;
};
constexpr AxisPicture kAxisPictures[] = {
    {"NS", u"icons/SceneUILib/NS_on.png"},
    {"EW", u"icons/SceneUILib/EW_on.png"},
    {"FB", u"icons/SceneUILib/FB_on.png"},
};

// Preference "coordinateUnit" that gives every coordinate field the letters of its axis.
constexpr std::int32_t kAxisLetterPreference = 3;

}  // namespace

SP_ScenePropertyTab::SP_ScenePropertyTab(QWidget* parent, const char* name) : GUT_BasePanelDlg(parent, name) {}

void SP_ScenePropertyTab::ApplyEdits() {
    // Qt's sender() is null unless a signal invoked this slot, so a direct call does nothing.
    const QObject* edit = sender();
    if (edit != nullptr) ApplyField(edit->objectName());
}

// Covers every bound edit, not just the one that was changed, so reading also takes over whatever
// text the other edits hold at that moment.
void SP_ScenePropertyTab::TransferFields(bool read) {
    for (const Binding& binding : m_bindings) {
        if (read) {
            binding.field->SetFromString(UT_WStringFromQString(binding.edit->text()));
        } else {
            // Keeps setText from emitting textChanged, so a refill from the fields does not look
            // like a change to listeners on the edit.
            const QSignalBlocker blocker(binding.edit);  // restores the previous state
            binding.edit->setText(UT_QStringFromWString(binding.field->ToString()));
        }
    }
}

// Reading is part of the test: afterwards the fields hold the texts of the form, whatever the
// result.
bool SP_ScenePropertyTab::FieldChanged(const QString& name) {
    const Binding* binding = FindBinding(name);
    if (binding == nullptr) {
        TransferFields(true);
        return false;
    }
    // Must be taken before the transfer, which overwrites the field. With 1.0 before, a reading of
    // 1.0004 is no change and 1.002 is one. The binding pointer stays valid because the transfer
    // does not alter the list.
    const double before = binding->compared();
    TransferFields(true);
    return std::fabs(binding->compared() - before) > kChangeTolerance;
}

// The list stores the field's address, so the field must live as long as the binding is used. If
// the form has no such edit, the field stays unbound and transfers pass it by. Adding a binding
// can move the list's storage, so do not hold a pointer from FindBinding across this call.
void SP_ScenePropertyTab::Bind(const char* editName, GUT_NumericalData& field, std::function<double()> compared) {
    auto* edit = Child<QLineEdit>(editName);
    if (edit == nullptr) return;
    WatchLineEdit(edit);
    m_bindings.push_back({edit, &field, std::move(compared)});
}

const SP_ScenePropertyTab::Binding* SP_ScenePropertyTab::FindBinding(const QString& name) const {
    for (const Binding& binding : m_bindings)
        if (binding.edit->objectName() == name) return &binding;
    return nullptr;
}

// Changes only the texts; the field objects keep their values until the next read.
void SP_ScenePropertyTab::ShowInitialTexts() {
    for (const Binding& binding : m_bindings) {
        const QSignalBlocker blocker(binding.edit);
        binding.edit->setText(QString::fromLatin1(kInitialText));
    }
}

void SP_ScenePropertyTab::InitCommon(QPalette::ColorRole axisTint) {
    UI_DialogController::ApplyHelpTooltips(this);
    // The colour is taken from the palette once, at this call; a later palette change does not
    // recolour the pictures by itself.
    const QRgb tint = palette().color(palette().currentColorGroup(), axisTint).rgba();
    for (const AxisPicture& picture : kAxisPictures) {
        auto* label = Child<QLabel>(picture.label);
        if (label == nullptr) continue;
        const QImage image = UT_LoadResourceImageTinted(UT_String(picture.path), kAxisTintMode, tint);
        // If the picture could not be loaded, the label keeps what the form gave it.
        if (!image.isNull()) label->setPixmap(QPixmap::fromImage(image));
    }
}

void SP_ScenePropertyTab::BindVelocityButton() {
    auto* button = Child<QToolButton>("m_btnEditVelocity");
    if (button == nullptr) return;
    button->setAutoRaise(true);
    const int size = button->style()->pixelMetric(QStyle::PM_LargeIconSize);
    button->setIconSize(QSize(size, size));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Both the table and the action can be absent. In either case the button is disabled rather
    // than left clickable with nothing behind it.
    const UI_ActionTable* table = RUX_ViewParser::GetActionTable();
    GUT_Action* action = table != nullptr ? table->FindAction(QStringLiteral("EditVelocityCurve")) : nullptr;
    if (action != nullptr)
        action->AddTo(button);
    else
        button->setEnabled(false);
}

void SP_ScenePropertyTab::ApplyCoordinateUnit(GUT_Coordinate& field, Axis axis, std::int32_t preference) {
    // The preference number is passed straight on as the display unit, so its values must stay
    // equal to the UT_Coordinate constants in this range. The letter setting needs the axis
    // instead: preference 3 on a kNorthSouth field selects kNorthSouthField.
    if (preference >= UT_Coordinate::kCentimetre && preference <= UT_Coordinate::kWorldUnit) {
        field.SetDisplayUnit(preference);
    } else if (preference == kAxisLetterPreference) {
        switch (axis) {
        case Axis::kEastWest: field.SetDisplayUnit(UT_Coordinate::kEastWestField); break;
        case Axis::kNorthSouth: field.SetDisplayUnit(UT_Coordinate::kNorthSouthField); break;
        case Axis::kFrontBack: field.SetDisplayUnit(UT_Coordinate::kFrontBackField); break;
        }
    }
}

void SP_ScenePropertyTab::ApplyAngleUnit(GUT_Angle& field, std::int32_t preference) {
    field.SetDisplayUnit(preference == 0 ? UT_Angle::kDegree : UT_Angle::kRadian);
}

bool SP_ScenePropertyTab::Submit(UT_Command& command, const UT_String& label) {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    return history != nullptr && history->Execute(command, label);
}

std::int32_t SP_ScenePropertyTab::GetSceneNumber() const { return DC_InteractiveCommand::CurrentSceneNumber(m_project); }

AS_CellIteratorObservable& SP_ScenePropertyTab::Cell() { return AS_CellIteratorObservable::GetGlobal(); }

void SP_ScenePropertyTab::EnableChild(const char* name, bool on) const {
    if (auto* child = Child<QWidget>(name)) child->setEnabled(on);
}

void SP_ScenePropertyTab::SetChildText(const char* name, const QString& text) const {
    // Only a QLabel is matched; a child of that name of another widget type is left untouched.
    if (auto* label = Child<QLabel>(name)) label->setText(text);
}
