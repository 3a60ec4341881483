#pragma once
#include "scene/CLipSyncProgressCallBack.h"

#include "platform/UT_String.h"

#include <QtWidgets/QDialog>

#include <cstdint>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QProgressDialog;

// The progress window of the lip-sync recogniser: one bar over all the parts the analysis
// announces, with a Cancel button that stops it. Shown from Start to Finish (or deletion).
class CLipSyncProgress : public CLipSyncProgressCallBack {
public:
    explicit CLipSyncProgress(QWidget* parent);
    ~CLipSyncProgress() override;
    CLipSyncProgress(const CLipSyncProgress&) = delete;
    CLipSyncProgress& operator=(const CLipSyncProgress&) = delete;

    void Start() override;
    void Finish() override;
    void SetPartCount(int count) override;
    void StartPart(int stepCount) override;
    // False once the user cancelled.
    [[nodiscard]] bool Progress(int step) override;

    [[nodiscard]] QProgressDialog* GetWindow() const noexcept { return m_window.get(); }

private:
    std::unique_ptr<QProgressDialog> m_window;
    int m_partCount = 1;
    int m_part = -1;
    int m_stepCount = 1;
};

// Asks which vector element gets the drawings of a sound's mouth shapes and the drawing name
// of each shape, A to G and X (by default the shape's own letter).
// Plain QDialog slots are all it needs: no meta-object of its own.
class LipSyncMappingDlg : public QDialog {
public:
    LipSyncMappingDlg(const UT_String& soundName, const std::vector<UT_String>& elementNames, QWidget* parent);

    [[nodiscard]] std::int32_t GetChosenIndex() const;
    // One name per mouth shape, A first; an empty field keeps the shape's letter.
    [[nodiscard]] std::vector<UT_String> GetMapping() const;
    [[nodiscard]] QComboBox* GetElementBox() const noexcept { return m_elements; }
    [[nodiscard]] QLineEdit* GetNameEdit(int shape) const { return m_names.at(static_cast<std::size_t>(shape)); }

private:
    QComboBox* m_elements = nullptr;
    std::vector<QLineEdit*> m_names;
};
