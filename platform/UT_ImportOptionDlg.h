#pragma once
#include <cstdint>

// The import options as importers read them, without knowing the dialog that asked for them.
// The option mask and the flags share one bit layout (the k… bits below): the mask says which
// options apply to the media being imported, the flags which were chosen. Whoever makes the
// dialog owns it; the answers hold after it has run.
class UT_ImportOptionDlg {
public:
    static constexpr std::int32_t kAlphaOverride = 1;
    static constexpr std::int32_t kIllustratorLayers = 2;
    static constexpr std::int32_t kPsdLayers = 4;
    static constexpr std::int32_t kScaleToProjectResolution = 8;

    UT_ImportOptionDlg() = default;
    UT_ImportOptionDlg(const UT_ImportOptionDlg&) = delete;
    UT_ImportOptionDlg& operator=(const UT_ImportOptionDlg&) = delete;
    virtual ~UT_ImportOptionDlg() = default;

    // Shows the options of the mask only.
    virtual void Setup(std::int32_t optionMask) = 0;
    [[nodiscard]] virtual std::int32_t GetOptionMask() const = 0;
    [[nodiscard]] virtual std::int32_t GetFlags() const = 0;
    // Percent, 0..100.
    [[nodiscard]] virtual std::int32_t GetAlphaScale() const = 0;
    [[nodiscard]] virtual bool PreserveIllustratorLayers() const = 0;
    [[nodiscard]] virtual bool PreservePSDLayers() const = 0;
    [[nodiscard]] virtual bool ScaleImageToProjectResolution() const = 0;
    // The scale every imported picture gets besides the options: always 1.
    [[nodiscard]] virtual double GetImageScale() const = 0;
};
