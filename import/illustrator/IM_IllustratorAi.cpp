#include "import/illustrator/IM_IllustratorAi.h"

#include "import/IM_ColorPalette.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "geometry/GR_GradientAxis.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <numbers>

namespace {

constexpr std::string_view kBeginGradient = "%AI5_BeginGradient: ";
constexpr std::string_view kEndGradient = "%AI5_EndGradient";

// The low eight bits of v * 255 truncated toward zero (0 for what is not a finite number).
std::uint8_t StopByte(float value) noexcept { return IM_AiParser::ToByte(value); }

// The value rounded to a float; values beyond the float range are held at its ends.
float AsFloat(double value) noexcept {
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -kMax, kMax));
}

UT_String GradientKey(const std::string& name) {
    return UT_String(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())).toStdU16String());
}

}  // namespace

bool IM_FindNumbers(const std::string& line, int count, float* numbers, char open, char close) {
    constexpr std::string_view kNumberChars = "0123456789.eE+-";
    int read = 0;
    std::size_t index = 0;
    while (read < count) {
        while (index < line.size() && line[index] != open && (line[index] < '0' || line[index] > '9')) ++index;
        if (index >= line.size()) break;
        if (line[index] == open) {
            const std::size_t closeAt = line.find(close, index + 1);
            if (closeAt == std::string::npos) break;
            index = closeAt + 1;
            continue;
        }
        std::size_t start = index;
        if (start > 0 && line[start - 1] == '-') --start;
        std::size_t end = index;
        while (end < line.size() && kNumberChars.find(line[end]) != std::string_view::npos) ++end;
        std::size_t numberEnd = end;
        while (numberEnd > index && (line[numberEnd - 1] == '+' || line[numberEnd - 1] == '-')) --numberEnd;
        float value = 0.0F;
        const auto [ptr, error] = std::from_chars(line.data() + start, line.data() + numberEnd, value);
        if (error != std::errc() || ptr == line.data() + start) break;
        numbers[read++] = value;
        index = end;
    }
    return read == count;
}

IM_IllustratorAi::IM_IllustratorAi(const AS_CellIterator& /*cell*/, std::vector<PL_FileSpec> files,
                                   CAnimationSetObj* project)
    : m_project(project), m_files(std::move(files)),
      m_usable(project != nullptr && project->GetCurrentScene() != nullptr) {
    Reset();
}

IM_IllustratorAi::~IM_IllustratorAi() = default;

std::int32_t IM_IllustratorAi::Import(UT_Progress* progress) {
    if (!m_usable) return 0;
    for (const PL_FileSpec& file : m_files) {
        if (progress != nullptr && progress->WasCanceled()) break;
        (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_IM_ILLUSTRATOR_NOT_READ", "IM_Strings"),
                                              file.GetFileName(true)));
        if (progress != nullptr) progress->Step();
    }
    return 0;
}

void IM_IllustratorAi::Reset() {
    m_pathList.clear();
    m_path.Clear();
    m_file = PL_FileSpec();
    m_fileLines.reset();
    m_pen = GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(), 1.0F);
    m_fillColor.Reset(nullptr);
    m_compound = false;
}

std::int32_t IM_IllustratorAi::ReadBody(const PL_FileSpec& file, const std::string& body) {
    Reset();
    m_file = file;
    IM_AiScanner scanner;
    scanner.RestartOnText(body, body.find('\n') == std::string::npos);
    IM_AiParser parser(scanner, *this);
    return parser.Parse();
}

GR_Point2d IM_IllustratorAi::ToDrawingSpace(double x, double y) noexcept {
    return {AsFloat((x - kPageOriginX) * kScale), AsFloat((y - kPageOriginY) * kScale)};
}

void IM_IllustratorAi::BeginPath(float x, float y) {
    m_path.Clear();
    AddPoint(x, y, true);
}

void IM_IllustratorAi::AddPoint(float x, float y, bool isAnchor) { (void)m_path.AddPoint(ToDrawingSpace(x, y), isAnchor); }

void IM_IllustratorAi::AddCurrentPointAsControl() {
    const int count = m_path.GetPointCount();
    if (count > 0) (void)m_path.AddPoint(m_path.GetPoint(count - 1), false);
}

void IM_IllustratorAi::SetLineColor(const GR_Color* color) {
    m_pen.SetColorId(color != nullptr ? color->GetColorId() : UT_UniqueId());
}

void IM_IllustratorAi::ApplyColor(std::int32_t target, const UT_SharePtr<GR_Color>& color) {
    if (target == kTargetLine)
        SetLineColor(color.Get());
    else if (target == kTargetFill)
        SetFillColor(color.Get());
}

void IM_IllustratorAi::SetCmykColor(std::int32_t target, const IM_CMYK& cmyk, const CM_ColorRGBA* rgba) {
    if (m_palette == nullptr) return;
    if (!m_palette->HasCmykColor(cmyk)) (void)m_palette->AddColor(UT_String(), &cmyk, rgba);
    ApplyColor(target, m_palette->FindCmykColor(&cmyk));
}

void IM_IllustratorAi::SetRgbaColor(std::int32_t target, const CM_ColorRGBA& rgba) {
    if (m_palette == nullptr) return;
    if (!m_palette->HasRgbaColor(rgba)) (void)m_palette->AddColor(UT_String(), nullptr, &rgba);
    ApplyColor(target, m_palette->FindRgbaColor(&rgba));
}

void IM_IllustratorAi::SetLineWidth(float width) { m_pen.SetThickness(4.5F * width); }

void IM_IllustratorAi::EndPath(bool fill) {
    GR_Color* side = fill ? m_fillColor.Get() : nullptr;
    IM_AiPathItem item;
    item.main.path = std::make_unique<GR_ColoredBezierPath2d>(m_path);
    item.main.path->SetSideColor(0, side);
    item.main.path->SetLineStyle(m_pen);
    item.main.compound = m_compound;
    const int count = m_path.GetPointCount();
    if (count > 0) {
        const GR_Point2d first = m_path.GetPoint(0);
        const GR_Point2d last = m_path.GetPoint(count - 1);
        if (first.x != last.x || first.y != last.y) {
            GR_BezierPath2d segment;
            (void)segment.AddPoint(last, true);
            (void)segment.AddPoint(first, true);
            IM_AiPathEntry closing;
            closing.path = std::make_unique<GR_ColoredBezierPath2d>(segment);
            closing.path->SetSideColor(0, side);
            closing.path->SetLineStyle(GR_LineStyle());
            closing.compound = m_compound;
            item.closing = std::move(closing);
        }
    }
    m_pathList.push_back(std::move(item));
}

std::unique_ptr<GR_VectorDrawingObj> IM_IllustratorAi::BuildDrawing(const AS_CellIterator& cell) const {
    const CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr && m_project != nullptr) scene = m_project->GetCurrentScene();
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_GraphicOps graphicOps;
    (void)graphicOps.SetPaletteList(scene != nullptr ? scene->GetPaletteList() : nullptr,
                                    scene != nullptr ? scene->GetNumber() : 0);
    GR_DrawingAccess access(&graphicOps);
    access.SetColorLookup(&graphicOps);
    access.SetDrawing(drawing.get());
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = nullptr;
    for (const IM_AiPathItem& item : m_pathList) {
        if (!item.main.compound || layer == nullptr) layer = access.InsertLayerAfter(kImportLayerValue, nullptr);
        if (layer == nullptr) break;
        (void)access.CreateStroke(item.main.path.get(), layer);
        if (item.closing) (void)access.CreateStroke(item.closing->path.get(), layer);
    }
    access.EndChange();
    access.SetDrawing(nullptr);
    return drawing;
}

// --- gradients -----------------------------------------------------------------------------------

std::int32_t IM_IllustratorAi::GetStopStyle(const std::string& line) {
    int spaces = 0;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] != ' ') continue;
        if (++spaces < 4) continue;
        // Like the C library's decimal conversion: blanks, a sign, digits; 0 without digits.
        std::size_t at = i + 1;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        bool negative = false;
        if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
        std::int64_t value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && value < 0x7FFFFFFF)
            value = value * 10 + (line[at++] - '0');
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
        return static_cast<std::int32_t>(negative ? -value : value);
    }
    return -1;
}

bool IM_IllustratorAi::LoadFileLines() {
    if (m_fileLines) return true;
    if (m_file.GetString().empty() || !m_file.IsFile()) return false;
    std::ifstream stream(std::filesystem::path(std::u16string(m_file.GetString())), std::ios::binary);
    if (!stream) return false;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    m_fileLines = std::move(lines);
    return true;
}

bool IM_IllustratorAi::ReadGradientDefinition(const std::string& name) {
    if (m_palette == nullptr || name.empty() || !LoadFileLines()) return false;
    const std::vector<std::string>& lines = *m_fileLines;
    const std::string wanted = std::string(kBeginGradient) + name;
    std::size_t head = 0;
    while (head < lines.size() && lines[head].find(wanted) == std::string::npos) ++head;
    if (head >= lines.size()) return false;
    ++head;  // the head line, "(name) type count Bd"
    if (head >= lines.size()) return false;
    float headNumbers[2] = {};
    if (!IM_FindNumbers(lines[head], 2, headNumbers, '(', ')')) return false;
    IM_GradientDefinition definition;
    definition.kind = headNumbers[0] != 0.0F ? 2 : 1;
    const float declared = headNumbers[1];
    const std::int64_t count = std::isfinite(declared) && declared < 1.0e9F ? static_cast<std::int64_t>(declared) : 0;
    std::size_t next = head;
    for (std::int64_t stop = 0; stop < count; ++stop) {
        // The next stop line, or the end of the gradient; the end of the file leaves it undefined.
        while (next < lines.size() && lines[next].find("Bs") == std::string::npos &&
               lines[next].find(kEndGradient) == std::string::npos)
            ++next;
        if (next >= lines.size()) return false;
        const std::string& line = lines[next];
        ++next;
        if (line.find("Bs") == std::string::npos) break;  // the end marker: the remaining stops are absent
        float v[10] = {};
        CM_GradientData data;
        bool good = false;
        switch (GetStopStyle(line)) {
        case 0:
            if ((good = IM_FindNumbers(line, 4, v, '(', ')'))) {
                data.color = IM_CMYK(0, 0, 0, StopByte(1.0F - v[0])).ToRgba();
                data.position = v[3] / 100.0;
            }
            break;
        case 1:
            if ((good = IM_FindNumbers(line, 7, v, '(', ')'))) {
                data.color = IM_CMYK(StopByte(v[0]), StopByte(v[1]), StopByte(v[2]), StopByte(v[3])).ToRgba();
                data.position = v[6] / 100.0;
            }
            break;
        case 2:
            if ((good = IM_FindNumbers(line, 10, v, '(', ')'))) {
                data.color = CM_ColorRGBA(StopByte(v[4]), StopByte(v[5]), StopByte(v[6]), 255);
                data.position = v[9] / 100.0;
            }
            break;
        default:
            break;
        }
        if (!good) return false;
        definition.stops.push_back(data);
    }
    m_palette->AddGradientDefinition(GradientKey(name), std::move(definition));
    return true;
}

void IM_IllustratorAi::SetGradientFill(const std::string& name, float xOrigin, float yOrigin, float angle,
                                       float length, float a, float b, float c, float d, float tx, float ty) {
    if (m_palette == nullptr) return;
    const double radians = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const GR_Point2d origin(xOrigin, yOrigin);
    const GR_Point2d end(xOrigin + static_cast<double>(cosine) * length, yOrigin + static_cast<double>(sine) * length);
    const UT_String key = GradientKey(name);
    if (!m_palette->HasGradient(key) && !ReadGradientDefinition(name)) return;
    GR_Matrix2d matrix = GR_MakeGradientAxisMatrix(origin, end);
    matrix.Compose(GR_Matrix2d::Translation(GR_Point2d(-origin.x, -origin.y)));
    matrix.Compose(GR_Matrix2d(a, -static_cast<double>(b), -static_cast<double>(c), d, origin.x + tx, origin.y - ty));
    matrix.Compose(GR_Matrix2d::Scaling(kScale, kScale));
    matrix.Compose(GR_Matrix2d::Translation(GR_Point2d(-kPageOriginX * kScale, -kPageOriginY * kScale)));
    UT_SharePtr<GR_Color> color;
    if (!m_palette->AddGradientColor(matrix, key, color)) color.Reset(nullptr);
    SetFillColor(color.Get());
}
