/*
 * Lets a test watch a real colour picker: the wheel, editor and mode overrides run the base method
 * first and record the call once it has returned.
 */
#pragma once
#include "panels/CUI_ColorPickerQt.h"

#include <vector>

// A colour picker that counts what its sub-widgets hand it.
class PickerRecorder : public CUI_ColorPickerQt {
public:
    struct EditorCall {
        Hsv hsv;
        CM_ColorRGBA rgba;
    };

    void SetColorFromWheel(const Hsv& hsv, const std::array<std::uint8_t, 3>& rgb) override {
        CUI_ColorPickerQt::SetColorFromWheel(hsv, rgb);
        ++wheelCalls;
    }
    void SetColorFromEditor(const Hsv& hsv, CM_ColorRGBA rgba) override {
        CUI_ColorPickerQt::SetColorFromEditor(hsv, rgba);
        editorCalls.push_back({hsv, rgba});
    }
    void SetWheelMode(int id) override {
        CUI_ColorPickerQt::SetWheelMode(id);
        modes.push_back(id);
    }
    // Unlike the overrides above, this does not call the base, so a commit shows just in the
    // counter.
    void CommitColor() override { ++commits; }

    int wheelCalls = 0;
    int commits = 0;
    std::vector<EditorCall> editorCalls;
    std::vector<int> modes;
};
