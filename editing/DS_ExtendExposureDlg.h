#pragma once
#include "commands/DS_ExtendExposureDlgInterface.h"
#include "gui/UI_DialogController.h"

#include <cstdint>

class QSpinBox;

// Asks for the frame (counted from 1, at most 16000) an exposure extends to; a frame before
// the first acceptable one (the frame given + 1) is refused with "IDS_EXTEND_EXPOSURE" and
// the dialog stays open.
class DS_ExtendExposureDlg : public UI_DialogController, public DS_ExtendExposureDlgInterface {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_ExtendExposureDlg.ui";
    static constexpr std::int32_t kMaximumFrame = 16000;

    DS_ExtendExposureDlg(std::int32_t frame, QWidget* parent);

    // Frame + 1 becomes the first acceptable frame.
    void SetStartFrame(std::int32_t frame);
    // The spin box's maximum, held to 1 .. 16000.
    void SetMaximum(std::int32_t maximum);
    void SetFrame(std::int32_t frame);  // also selects the text
    [[nodiscard]] std::int32_t GetFrame() const;
    [[nodiscard]] std::int32_t GetFirstAcceptableFrame() const noexcept { return m_firstAcceptable; }

    // As the timing commands see it: runs the dialog modally (UI_DialogController::Show shows
    // it modelessly).
    bool Show() override;
    [[nodiscard]] std::int32_t GetValue() const override { return GetFrame(); }
    void SetValue(std::int32_t value) override { SetFrame(value); }
    void SetMinimum(std::int32_t frame) override { SetStartFrame(frame); }

public slots:
    void Accept() override;

private:
    QSpinBox* m_frameEdit = nullptr;  // the form's
    std::int32_t m_firstAcceptable = 1;
};
