/*
 * Turns a render range into a Flash movie by feeding it to a builder twice, a scan pass and then
 * an export pass, before the file is written. Setup has to run first, because Export works from
 * the path, range, view and options stored there. Each pass walks its own copy of the range, which
 * leaves the stored one ready for another export. The outcome reaches the user as one warning on
 * failure, or the caller as a size report on success.
 */
#include "export/EX_FlashExporter.h"

#include "swf/export/FL_SizeReporter.h"

#include "render/views/VL_Views.h"
#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/PL_FileSpec.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"
#include "platform/UT_QtString.h"

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr std::size_t kReportIndent = 4;  // blanks per level below the top
constexpr std::int32_t kBitsPerByte = 8;

bool flashCancelled(UT_Progress* progress) { return progress != nullptr && progress->WasCanceled(); }

// One report line: the indented name (cut when too long), a tab, the size in a column.
UT_String flashReportLine(const UT_String& name, std::int32_t depth, std::uint64_t bits) {
    // Depths 0 and 1 both start at the margin and depth 3 gets 8 blanks. The clamp comes before
    // the cast because a negative depth would turn into a huge unsigned length.
    UT_String line(kReportIndent * static_cast<std::size_t>(std::max(depth - 1, 0)), u' ');
    line += name;
    // The indentation counts towards the limit, so a deep category loses more of its name; a cut
    // line is 32 characters plus the three dots.
    if (line.size() > EX_FlashExporter::kReportNameWidth) {
        line.resize(EX_FlashExporter::kReportNameWidth);
        line += u"...";
    }
    line += u'\t';
    // Bits are rounded down to whole bytes, so 17 bits show as 2. The line break is part of this
    // string and counts in the column width below.
    const std::string size = std::to_string(static_cast<long long>(bits / kBitsPerByte)) + "\n";
    // For 1234 bytes the string has 5 characters with its line break, so 2 * (10 - 5) = 10 blanks
    // are added. The test also keeps the unsigned subtraction from wrapping on longer sizes.
    if (size.size() < EX_FlashExporter::kReportSizeWidth)
        line.append(2 * (EX_FlashExporter::kReportSizeWidth - size.size()), u' ');
    line.append(size.begin(), size.end());
    return line;
}

}  // namespace

void EX_FlashExporter::GetFormats(std::vector<EX_FormatInfo>& formats) const {
    // The values go by position: the two flags say that the format has a settings dialog and
    // writes a movie.
    formats.push_back(EX_FormatInfo{kFormatId, UT_GetLocalizedString("Flash Movie"), u"swf", true, true});
}

bool EX_FlashExporter::Setup(std::int32_t /*formatId*/, const UT_String& outputPath, const AS_RenderRange& range,
                             VL_View* view) {
    // The options are put back to their fixed values on every call and then saved; nothing is read
    // from the preferences here.
    m_jpegQuality = kJpegQuality;
    m_protectMovie = false;
    m_exportClip = false;
    m_exportPalette = false;
    m_compression = false;
    m_outputPath = outputPath;
    m_range = range;
    m_view = view;
    SaveOptions();
    return true;
}

// The write results are dropped on purpose, so a preference that cannot be stored does not stop
// Setup.
void EX_FlashExporter::SaveOptions() const {
    (void)PR_Preferences::WriteInt(u"Export", u"FlashJpegQuality", m_jpegQuality);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashProtectMovie", m_protectMovie ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashClip", m_exportClip ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashPalette", m_exportPalette ? 1 : 0);
    (void)PR_Preferences::WriteInt(u"Export", u"FlashCompression", m_compression ? 1 : 0);
}

std::unique_ptr<FL_MovieBuilder> EX_FlashExporter::MakeBuilder(const FL_MovieBuilder::Settings& settings) {
    return std::make_unique<FL_MovieBuilder>(settings);
}

FL_MovieBuilder::Settings EX_FlashExporter::MakeSettings(UT_Progress* progress) const {
    const CAnimationSetObj* project = m_range.GetAnimationSet();
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    FL_MovieBuilder::Settings settings;
    settings.wholeScene = m_range.IsSingleScene();
    settings.framesPerSecond = project != nullptr ? project->GetFrameRate() : CAnimationSetObj::kDefaultFrameRate;
    // Negative sizes are raised to 0 before the cast; -1 would otherwise become 4294967295.
    settings.width = static_cast<std::uint32_t>(
        std::max(project != nullptr ? project->GetCameraWidth() : CAnimationSetObj::kDefaultCameraWidth, 0));
    settings.height = static_cast<std::uint32_t>(
        std::max(project != nullptr ? project->GetCameraHeight() : CAnimationSetObj::kDefaultCameraHeight, 0));
    settings.protect = m_protectMovie;
    settings.sprites = m_exportClip;
    settings.palette = m_exportPalette;
    settings.jpegQuality = m_jpegQuality;
    settings.compress = m_compression;
    // The scene's own palette list is used only when the range has a scene and the project has a
    // current one; otherwise the project's list serves, or null without a project.
    if (m_range.HasNoScene() || scene == nullptr)
        settings.paletteList = project != nullptr ? project->GetPaletteList() : nullptr;
    else
        settings.paletteList = scene->GetPaletteList();
    settings.paletteContext = scene != nullptr ? scene->GetNumber() : -1;
    // This gives null when the view is null or is not a drawing view.
    settings.view = dynamic_cast<const VL_DrawingView*>(m_view);
    settings.progress = progress;
    return settings;
}

bool EX_FlashExporter::Export(UT_Progress* progress, UT_String* messages, std::int32_t* /*flags*/) {
    std::unique_ptr<FL_MovieBuilder> builder = MakeBuilder(MakeSettings(progress));
    // MakeBuilder can be overridden, so a null builder is handled as a failed export.
    if (!builder) return false;

    // The scan pass over a copy of the range, span by span; the range itself is kept for the
    // export pass (and a later export).
    AS_RenderRange scan(m_range);
    AS_CellIterator cells;
    while (scan.NextPart(cells)) {
        if (flashCancelled(progress) || !builder->ScanRange(cells)) return false;
    }
    // The test inside the loop runs before each span, so a cancel during the last one is only
    // caught here.
    if (flashCancelled(progress)) return false;
    // The count comes from the stored range, since the scan copy has already been walked to its
    // end.
    builder->FinishScan(m_range.CountFrames());

    AS_RenderRange pass(m_range);
    while (pass.NextPart(cells)) {
        if (flashCancelled(progress) || !builder->ExportRange(cells)) return false;
    }
    // Last cancel test of this function, made before it asks for any file to be written.
    if (flashCancelled(progress)) return false;

    // The movie is written beside its name and put in place only when whole, so a failed
    // export leaves a file it was to replace as it was.
    const UT_String partPath = m_outputPath + u".part";
    bool written = builder->Write(PL_FileSpec(partPath));
    if (written) {
        std::error_code error;
        // Both names share a folder, so the file is renamed in place rather than moved across
        // volumes. The overload with an error code reports failure through the flag instead of
        // throwing.
        std::filesystem::rename(UT_QStringFromWString(partPath).toStdString(),
                                UT_QStringFromWString(m_outputPath).toStdString(), error);
        written = !error;
    }
    if (!written) {
        std::error_code ignored;
        // Cleans up after a failed write or rename; there may be no such file, so the result does
        // not matter.
        std::filesystem::remove(UT_QStringFromWString(partPath).toStdString(), ignored);
    }
    const std::vector<UT_String>& errors = builder->GetMessages();
    if (!errors.empty() || !written) {
        // The builder's problems, each on a line of its own; a movie written with problems is
        // not a finished export.
        UT_String text;
        for (const UT_String& error : errors) {
            text += error;
            // Messages with and without a final line break end up alike, with no blank line
            // between them.
            if (text.empty() || text.back() != u'\n') text += u'\n';
        }
        // Covers a failed write or rename for which the builder left no message, so the warning is
        // never empty.
        if (text.empty()) text = UT_FormatWString(u"Cannot open file for write: %S\n", m_outputPath);
        // the file is named by its final name
        for (std::size_t at = text.find(partPath); at != UT_String::npos;
             at = text.find(partPath, at + m_outputPath.size()))
            text.replace(at, partPath.size(), m_outputPath);
        (void)UT_ShowWarning(text);
        return false;
    }
    // The report is formatted only when the caller wants it, and is added after any text already
    // there.
    if (messages != nullptr) {
        // the report names the file by its final name
        UT_String report = FormatSizeReport(builder->GetSizeReporter());
        if (const std::size_t at = report.find(partPath); at != UT_String::npos)
            report.replace(at, partPath.size(), m_outputPath);
        *messages += report;
    }
    return true;
}

UT_String EX_FlashExporter::FormatSizeReport(const FL_SizeReporter& reporter) {
    // Sorting works on a copy because the builder's reporter is const here. Names and depths below
    // are looked up by the same index, so both must come from the sorted copy.
    FL_SizeReporter sorted(reporter);
    sorted.Sort();
    UT_String text = sorted.GetHeader();
    text += UT_GetLocalizedString("IDS_JYX_FLASH_REPORT_HEADER", "Localizable");
    const FL_SizeReporter::Categories& categories = sorted.GetCategories();
    for (std::size_t i = 0; i < categories.size(); ++i)
        text += flashReportLine(categories[i].name, sorted.GetDepth(static_cast<std::int32_t>(i)), categories[i].bits);
    return text;
}
