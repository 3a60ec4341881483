#pragma once
#include "gui/UI_DialogController.h"

#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;

// Asks which drawing element receives the mouth shapes of a sound and which drawing stands for
// each shape, A to G and X (by default the shape's own letter). Drawn in the form
// "forms/LS_MappingDlg.ui". Refers to the caller's selected index and mapping list, which only
// OK writes: the index of the chosen destination (-1 when there is none) and the eight edit
// texts in the order A .. G, X. Made and run modally by its caller.
class LipSyncMappingDlg : public UI_DialogController {
public:
    static constexpr int kShapeCount = 8;
    static constexpr char kFormPath[] = "forms/LS_MappingDlg.ui";

    LipSyncMappingDlg(const UT_String& soundName, const std::vector<UT_String>& destinations, std::int32_t& selected,
                      std::vector<UT_String>& mapping, QWidget* parent);

    void Accept() override;

    [[nodiscard]] QComboBox* GetDestinationBox() const noexcept { return m_destinations; }
    [[nodiscard]] QLineEdit* GetShapeEdit(int shape) const { return m_edits.at(static_cast<std::size_t>(shape)); }
    [[nodiscard]] QLabel* GetShapeLabel(int shape) const { return m_pictures.at(static_cast<std::size_t>(shape)); }

private:
    std::int32_t& m_selected;
    std::vector<UT_String>& m_mapping;
    QComboBox* m_destinations = nullptr;
    std::array<QLineEdit*, kShapeCount> m_edits{};
    std::array<QLabel*, kShapeCount> m_pictures{};
};
