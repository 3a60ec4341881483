#pragma once
#include "drawing/text/FUI_FontPropObserverInterface.h"
#include "gui/GUT_BasePanelDlg.h"

#include <cstdint>

class QAbstractButton;
class QComboBox;
class QIntValidator;
class QLineEdit;

// The docked font panel: a family box, a size field with up and down buttons, and bold and
// italic toggles, over the shared text properties of the font-property observable. Its widgets
// come from the layout "Styles/fontDialog.xml" ("comboFont", "spinUp", "spinDown",
// "sizeValue", "boldButton", "italicButton"); InitPanel finds them and registers the panel with
// the observable, which it leaves when destroyed. Every change it makes is written into the
// shared record and announced to the other observers; their announcements update the panel.
// A family without a plain face always keeps bold or italic on. GUI thread only.
class FUI_FontTabDlg : public GUT_BasePanelDlg, public FUI_FontPropObserverInterface {
    Q_OBJECT
public:
    static constexpr int kMinimumSize = 10;
    static constexpr int kMaximumSize = 200;
    static constexpr int kInitialSize = 36;

    explicit FUI_FontTabDlg(QWidget* parent, const char* name = "FUI_FontDlgForm");
    ~FUI_FontTabDlg() override;

    // When the window holds a frame named "fontFrame": a panel built from the resource
    // "Styles/fontDialog.xml", added to the frame's layout (a vertical one is made when it has
    // none) and set up. Null when there is no such frame or the layout cannot be loaded.
    static FUI_FontTabDlg* CreateInFrame(QWidget* window);

    void InitPanel() override;
    // The panel follows the announcements instead.
    void UpdatePanel() override;
    void Update(const OB_FontPropUpdateData& data) override;

    [[nodiscard]] int GetSize() const noexcept { return m_size; }
    [[nodiscard]] std::int32_t GetTextOption() const noexcept { return m_textOption; }
    [[nodiscard]] std::int32_t GetAlignment() const noexcept { return m_alignment; }
    [[nodiscard]] bool IsRegistered() const noexcept { return m_registered; }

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
    // Shows, records and announces a size that lies within the limits.
    void ApplySize(int size);
    void TryStepSize(int size);
    void Announce(std::int32_t code);

    std::int32_t m_styleFlags = 0;  // bit 0 bold face, bit 1 italic face, bit 2 plain face
    int m_size = kInitialSize;
    QIntValidator* m_sizeValidator;
    std::int32_t m_textOption = 0;
    std::int32_t m_alignment = 0;
    bool m_registered = false;

    QComboBox* m_fontBox = nullptr;
    QAbstractButton* m_upButton = nullptr;
    QAbstractButton* m_downButton = nullptr;
    QLineEdit* m_sizeField = nullptr;
    QAbstractButton* m_boldButton = nullptr;
    QAbstractButton* m_italicButton = nullptr;
};
