#pragma once
#include "gui/GUT_BasePanelDlg.h"

#include "platform/UT_String.h"

#include <QtGui/QPalette>

#include <cstdint>
#include <functional>
#include <vector>

class AS_CellIteratorObservable;
class CAnimationSetObj;
class GUT_Angle;
class GUT_Coordinate;
class GUT_NumericalData;
class QLineEdit;
class UT_Command;

// What the four scene property tabs (motion-path point, peg, camera, element) share: the
// project they edit, the numeric fields bound to the form's line edits, the display units
// from the preferences, the comparison that tells a real edit from a retyped value, and the
// submission of one undoable command per edit. The form loader makes a tab; its host calls
// InitPanel once, SetProject, and RefreshPanel whenever the current cell, the selection or
// the scene changes. A tab observes nothing itself. Owned by its parent widget; GUI thread only.
class SP_ScenePropertyTab : public GUT_BasePanelDlg {
    Q_OBJECT

public:
    // A difference at most this large between the value before and after reading an edit is
    // no edit: a value retyped in another unit comes back with rounding noise.
    static constexpr double kChangeTolerance = 0.001;
    // Axis of a coordinate field, for the letter units of preference "coordinateUnit" 3.
    enum class Axis { kEastWest, kNorthSouth, kFrontBack };

    SP_ScenePropertyTab(QWidget* parent, const char* name);

    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }

    // Refills the tab from the model; a tab whose kind of level is not current keeps its values.
    virtual void RefreshPanel() = 0;
    void UpdatePanel() override { RefreshPanel(); }
    // Applies the edit of that object name: nothing but a rewrite of the edits when its value
    // did not change, else one command.
    virtual void ApplyField(const QString& name) = 0;
    // The edit that finished is the sender.
    void ApplyEdits() override;

    // Reads every edit into its field (true) or writes every field into its edit (false).
    void TransferFields(bool read);
    // Whether reading the named edit changes its field by more than kChangeTolerance in the
    // field's comparison unit; false for a name that is no field.
    [[nodiscard]] bool FieldChanged(const QString& name);

    // The text a number field shows before any project (value 0).
    static constexpr const char* kInitialText = "0.00";

protected:
    // One numeric edit of the form and its field object; `compared` gives the value that
    // FieldChanged compares (world units, degrees, or what the tab chooses).
    struct Binding {
        QLineEdit* edit = nullptr;
        GUT_NumericalData* field = nullptr;
        std::function<double()> compared;
    };

    // Finds the edit of that name, connects its end of editing and binds it to the field.
    void Bind(const char* editName, GUT_NumericalData& field, std::function<double()> compared);
    [[nodiscard]] const Binding* FindBinding(const QString& name) const;
    // Gives every bound edit the initial text.
    void ShowInitialTexts();
    // Help tooltips, and the pictures of the axis labels present in the form ("NS", "EW",
    // "FB") tinted with the palette colour of that role.
    void InitCommon(QPalette::ColorRole axisTint);
    // The form's "m_btnEditVelocity" tool button bound to the application's action
    // "EditVelocityCurve"; disabled while the action table lacks it.
    void BindVelocityButton();

    // The display unit of a coordinate field from preference "coordinateUnit": 0 to 2 that
    // unit, 3 the axis letters; any other value leaves it.
    static void ApplyCoordinateUnit(GUT_Coordinate& field, Axis axis, std::int32_t preference);
    // Degrees for preference "angleUnit" 0, radians for any other value.
    static void ApplyAngleUnit(GUT_Angle& field, std::int32_t preference);

    // Runs the command through the project's history under the label; false without a
    // project or when the history refuses it.
    bool Submit(UT_Command& command, const UT_String& label);
    [[nodiscard]] std::int32_t GetSceneNumber() const;
    [[nodiscard]] static AS_CellIteratorObservable& Cell();

    template <class Widget>
    [[nodiscard]] Widget* Child(const char* name) const {
        return findChild<Widget*>(QString::fromLatin1(name));
    }
    // Enables the child of that name when there is one.
    void EnableChild(const char* name, bool on) const;
    void SetChildText(const char* name, const QString& text) const;

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::vector<Binding> m_bindings;
};
