#pragma once
#include "export/EX_ExporterBase.h"
#include "scene/AS_RenderRange.h"

#include <cstdint>

// Writes a render range as a Flash (SWF) movie with fixed options: JPEG quality 80, movie
// protection, clip, palette and compression off; Setup records them in the preferences
// (group "Export"). Until the scene-to-Flash builder joins, the movie holds the range's
// frames at the project's frame rate and camera size without their drawings.
class EX_FlashExporter : public EX_ExporterBase {
public:
    static constexpr std::int32_t kFormatId = 0;
    static constexpr std::int32_t kJpegQuality = 80;

    EX_FlashExporter() = default;
    ~EX_FlashExporter() override = default;

    void GetFormats(std::vector<EX_FormatInfo>& formats) const override;
    [[nodiscard]] std::int32_t GetShareCapabilities() const override { return 0; }
    // The format id is ignored; always true.
    [[nodiscard]] bool Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) override;
    // False when the progress reports cancel (nothing is written) or the file cannot be written.
    [[nodiscard]] bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) override;
    // Writes the five option values of group "Export".
    void SaveOptions() const;

    [[nodiscard]] const UT_String& GetOutputPath() const noexcept { return m_outputPath; }
    [[nodiscard]] const AS_RenderRange& GetRange() const noexcept { return m_range; }
    [[nodiscard]] VL_View* GetView() const noexcept { return m_view; }

private:
    std::int32_t m_jpegQuality = kJpegQuality;
    bool m_protectMovie = false;
    bool m_exportClip = false;
    bool m_exportPalette = false;
    bool m_compression = false;
    UT_String m_outputPath;
    AS_RenderRange m_range;
    VL_View* m_view = nullptr;  // the caller's; outlives the export
};
