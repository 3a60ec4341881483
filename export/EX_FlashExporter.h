#pragma once
#include "export/EX_ExporterBase.h"
#include "scene/AS_RenderRange.h"

#include "swf/export/FL_MovieBuilder.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class FL_SizeReporter;

// Writes a render range as a Flash (SWF) movie with fixed options: JPEG quality 80, movie
// protection, clip, palette and compression off; Setup records them in the preferences
// (group "Export"). The movie builder does the drawing: the exporter walks the range twice
// through it (a scan pass, then the export pass), has it write the file and turns its size
// report into text for the caller.
class EX_FlashExporter : public EX_ExporterBase {
public:
    static constexpr std::int32_t kFormatId = 0;
    static constexpr std::int32_t kJpegQuality = 80;
    // Report names longer than this (indentation included) are cut and marked with "...".
    static constexpr std::size_t kReportNameWidth = 32;
    // Sizes are right-aligned in a column this many characters wide (each missing one is two blanks).
    static constexpr std::size_t kReportSizeWidth = 10;

    EX_FlashExporter() = default;
    ~EX_FlashExporter() override = default;

    void GetFormats(std::vector<EX_FormatInfo>& formats) const override;
    [[nodiscard]] std::int32_t GetShareCapabilities() const override { return 0; }
    // The format id is ignored; always true.
    [[nodiscard]] bool Setup(std::int32_t formatId, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) override;
    // Builds and writes the movie; with messages given, appends the size report to them. False
    // when the progress reports cancel (no file is written), and after one warning listing the
    // builder's problems when the movie could not be built or written whole. Flags are ignored.
    [[nodiscard]] bool Export(UT_Progress* progress, UT_String* messages, std::int32_t* flags) override;
    // Writes the five option values of group "Export".
    void SaveOptions() const;

    // The size report of a copy of the reporter: its header lines (or the "no header" text),
    // the report's heading, then one line per category in tree order, indented four blanks per
    // level, with its size in bytes in a column.
    [[nodiscard]] static UT_String FormatSizeReport(const FL_SizeReporter& reporter);

    [[nodiscard]] const UT_String& GetOutputPath() const noexcept { return m_outputPath; }
    [[nodiscard]] const AS_RenderRange& GetRange() const noexcept { return m_range; }
    [[nodiscard]] VL_View* GetView() const noexcept { return m_view; }

protected:
    // The builder for one export; tests look at the settings here.
    [[nodiscard]] virtual std::unique_ptr<FL_MovieBuilder> MakeBuilder(const FL_MovieBuilder::Settings& settings);

private:
    [[nodiscard]] FL_MovieBuilder::Settings MakeSettings(UT_Progress* progress) const;

    std::int32_t m_jpegQuality = kJpegQuality;
    bool m_protectMovie = false;
    bool m_exportClip = false;
    bool m_exportPalette = false;
    bool m_compression = false;
    UT_String m_outputPath;
    AS_RenderRange m_range;
    VL_View* m_view = nullptr;  // the caller's; outlives the export
};
