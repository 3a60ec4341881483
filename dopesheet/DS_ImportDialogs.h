#pragma once
#include "dopesheet/DS_ImportImageOps.h"

#include "gui/UI_DialogController.h"

#include <cstdint>

class CAnimationSetObj;
class QButtonGroup;
class QLineEdit;
class QSpinBox;

// Asks how a bitmap is cleaned (a filter) and thresholded before it is vectorised.
class DS_ImportVectorizeDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_ImportVectorizeDlg.ui";
    // Filter codes of the vectoriser.
    static constexpr std::int32_t kFilterNone = 1;
    static constexpr std::int32_t kFilterMean5 = 2;
    static constexpr std::int32_t kFilterMean9 = 4;
    static constexpr std::int32_t kFilterHighPass = 32;
    static constexpr std::int32_t kFilterSharpening = 128;

    explicit DS_ImportVectorizeDlg(QWidget* parent);

    [[nodiscard]] std::int32_t GetFilter() const;
    // The threshold percentage as a byte (70 % gives 178, 100 % gives 254).
    [[nodiscard]] std::uint8_t GetThreshold() const;
    [[nodiscard]] static std::uint8_t ThresholdByte(std::int32_t percent);

public slots:
    // A threshold outside 0..100 is refused with "IDS_INVALID_THRESHOLD".
    void Accept() override;

private:
    QButtonGroup* m_filters = nullptr;  // ids 0..4: none, mean 5, mean 9, high-pass, sharpening
    QSpinBox* m_thresholdEdit = nullptr;
};

// Asks how an imported image is scaled: id 0 not at all, 1 to the camera field, 2 to the
// field keeping the image's proportions, 3 by a resolution in dots per inch, 4 to a given
// number of field units across (H) and down (V). As DS_ImportImageOps it scales the element.
class DS_ImportImageDlg : public UI_DialogController, public DS_ImportImageOps {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_ImportImageDlg.ui";

    DS_ImportImageDlg(CAnimationSetObj* project, QWidget* parent);

    [[nodiscard]] std::int32_t GetScaling() const;
    [[nodiscard]] double GetDpi() const;
    [[nodiscard]] double GetHScale() const;
    [[nodiscard]] double GetVScale() const;
    void SetScaling(std::int32_t id);

    // The two scale factors (x, y) the choice gives an image of that size; the start values
    // stand when the choice leaves them.
    void ComputeScales(std::int32_t width, std::int32_t height, double& x, double& y) const;
    [[nodiscard]] std::unique_ptr<UT_Command> CreateScalingCommand(const AS_CellIterator& cells) override;

public slots:
    void OnScalingClicked(int id);

private:
    CAnimationSetObj* m_project = nullptr;  // not owned
    QButtonGroup* m_scalings = nullptr;
    QLineEdit* m_dpiEdit = nullptr;
    QLineEdit* m_hScaleEdit = nullptr;
    QLineEdit* m_vScaleEdit = nullptr;
};
