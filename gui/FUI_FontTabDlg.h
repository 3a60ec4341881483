#pragma once
#include "gui/GUT_BasePanelDlg.h"

#include "drawing/text/FM_FontRecords.h"
#include "drawing/text/FUI_FontPropObserverInterface.h"

#include <cstdint>
#include <memory>
#include <vector>

class QAbstractButton;
class QComboBox;
class QIntValidator;
class QLineEdit;

// The docked font panel: the family box, the size field with up and down buttons, and the
// bold and italic toggles. It edits the shared font properties (announcing each change to
// every other observer) and follows them when the text tool changes them. It registers with
// the font-property observable in its setup and leaves it when destroyed. Owned by its parent.
class FUI_FontTabDlg : public GUT_BasePanelDlg, public FUI_FontPropObserverInterface {
    Q_OBJECT

public:
    static constexpr int kStartSize = 36;
    static constexpr int kMinimumSize = 10;
    static constexpr int kMaximumSize = 200;
    // Style flags of a family, as the font manager's style masks give them.
    static constexpr std::int32_t kHasBold = 1;
    static constexpr std::int32_t kHasItalic = 2;
    static constexpr std::int32_t kHasPlain = 4;

    explicit FUI_FontTabDlg(QWidget* parent);
    ~FUI_FontTabDlg() override;

    // Builds the panel's widgets from the layout file into a new panel, puts the panel into the
    // frame's layout (one is made when the frame has none) and runs its setup. Null when the
    // layout cannot be loaded or lacks a widget the panel needs.
    [[nodiscard]] static FUI_FontTabDlg* CreateInFrame(QWidget* frame, const QString& layoutPath);

    // Looks up the widgets, fills the family box from the font manager, announces the first
    // family and the alignment, and registers with the observable. Without every widget the
    // panel is left unready and registers nothing.
    void InitPanel() override;
    // The panel follows the notifications instead.
    void UpdatePanel() override {}
    void Update(const OB_FontPropUpdateData& data) override;

    [[nodiscard]] int GetSize() const noexcept { return m_size; }
    [[nodiscard]] std::int32_t GetStyleFlags() const noexcept { return m_styleFlags; }
    [[nodiscard]] std::int32_t GetTextOption() const noexcept { return m_textOption; }
    [[nodiscard]] std::int32_t GetAlignment() const noexcept { return m_alignment; }
    [[nodiscard]] bool IsReady() const noexcept { return m_ready; }

public slots:
    void OnFontSelChanged(int index);
    void OnSizeChangedUp();
    void OnSizeChangedDown();
    void OnSizeUpdated();
    void OnBold();
    void OnItalic();
    void OnCenterAlign();

private:
    void SelectFamily(int index);
    // Applies the size when the validator accepts it.
    void StepSize(int size);
    void ApplySize(int size);
    void ShowSize();
    // Writes the panel's toggle into the record and announces it.
    void RecordStyle(bool bold);
    static void Announce(std::int32_t code, FUI_FontPropObserverInterface* sender);

    QComboBox* m_fontBox = nullptr;
    QAbstractButton* m_up = nullptr;
    QAbstractButton* m_down = nullptr;
    QLineEdit* m_sizeField = nullptr;
    QAbstractButton* m_bold = nullptr;
    QAbstractButton* m_italic = nullptr;
    QIntValidator* m_validator = nullptr;
    std::vector<FM_FamilyEntry> m_fonts;
    std::int32_t m_styleFlags = 0;
    int m_size = kStartSize;
    std::int32_t m_textOption = 0;
    std::int32_t m_alignment = 0;
    bool m_ready = false;
};
