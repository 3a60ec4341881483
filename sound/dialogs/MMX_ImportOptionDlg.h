#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_ImportOptionDlg.h"

#include <cstdint>

class QCheckBox;
class QLineEdit;
class QWidget;

// The "Import Options" dialog asked before images, Photoshop and Illustrator files and movies
// are imported, drawn in the form "forms/MMX_ImportOptionDlg.ui". Only the groups of the
// option mask show; the choices and the alpha percentage are remembered in the preferences
// group "Import" ("checkedItems", "alphaScale") when the dialog is accepted, and options that
// did not apply keep their last choice. Made and run modally by the importing code.
class MMX_ImportOptionDlg : public UI_DialogController, public UT_ImportOptionDlg {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/MMX_ImportOptionDlg.ui";
    static constexpr char16_t kGroup[] = u"Import";
    static constexpr char16_t kCheckedItemsKey[] = u"checkedItems";
    static constexpr char16_t kAlphaScaleKey[] = u"alphaScale";
    static constexpr std::int32_t kDefaultFlags = 0;
    static constexpr std::int32_t kDefaultAlphaScale = 50;
    static constexpr std::int32_t kMaxAlphaScale = 100;

    MMX_ImportOptionDlg(std::int32_t optionMask, QWidget* parent);

    void Setup(std::int32_t optionMask) override;
    [[nodiscard]] std::int32_t GetOptionMask() const override { return m_optionMask; }
    [[nodiscard]] std::int32_t GetFlags() const override { return m_flags; }
    [[nodiscard]] std::int32_t GetAlphaScale() const override;
    [[nodiscard]] bool PreserveIllustratorLayers() const override;
    [[nodiscard]] bool PreservePSDLayers() const override;
    [[nodiscard]] bool ScaleImageToProjectResolution() const override;
    [[nodiscard]] double GetImageScale() const override { return 1.0; }

    [[nodiscard]] QCheckBox* GetAlphaBox() const noexcept { return m_alphaBox; }
    [[nodiscard]] QLineEdit* GetAlphaEdit() const noexcept { return m_alphaEdit; }
    [[nodiscard]] QCheckBox* GetIllustratorBox() const noexcept { return m_illustratorBox; }
    [[nodiscard]] QCheckBox* GetPsdBox() const noexcept { return m_psdBox; }
    [[nodiscard]] QCheckBox* GetScaleBox() const noexcept { return m_scaleBox; }

public slots:
    void Accept() override;
    // On true, a box whose saved flag is set is checked again; false does nothing.
    void setAlphaEnabled(bool on);
    void setIllustrLayersEnabled(bool on);
    void setPsdLayersEnabled(bool on);
    void setScaleImageToPrgResEnabled(bool on);

private:
    void Recheck(QCheckBox* box, std::int32_t bit, bool on);

    std::int32_t m_optionMask = 0;
    std::int32_t m_flags = 0;  // as saved in the preferences
    QCheckBox* m_alphaBox = nullptr;
    QLineEdit* m_alphaEdit = nullptr;
    QCheckBox* m_illustratorBox = nullptr;
    QCheckBox* m_psdBox = nullptr;
    QCheckBox* m_scaleBox = nullptr;
};
