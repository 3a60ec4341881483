// The polyline's tool state, kept in undo steps so that undoing a commit brings back the
// polyline as it was at the press. Layout, in order:
//   key of the current cell: three int32 (scene, level, drawing)
//   accumulated command in the drawing-command stream form (DT_Util::WriteDrawingCommand)
//   int32 path count; per path: its points record, its line style (uint8 kind, float
//     thickness, colour id), uint8 start-on-stroke, uint8 end-on-stroke
//   P0, P1, P2, P3 of the current segment and the next handle: ten doubles, x then y
//   int32 state, int32 flags
// The state grows with the commits: each member command records only its own layer changes.
#include "tools/drawing/DT_PolylineTool.h"

#include "tools/framework/DT_ToolContext.h"
#include "tools/framework/DT_UtilUndo.h"

#include "geometry/GR_BezierPath2dArchive.h"
#include "persistence/DB_Archive.h"
#include "platform/UT_Command.h"

namespace {

// A path record takes two bytes at least, its style nine and its flags two.
constexpr std::size_t kSmallestPathRecord = 13;
constexpr std::int32_t kLastState = 4;

void writePolylinePoint(DB_Archive& archive, GR_Point2d p) { archive.WriteDouble(p.x).WriteDouble(p.y); }

GR_Point2d readPolylinePoint(DB_Archive& archive) {
    GR_Point2d p;
    p.x = archive.ReadDouble();
    p.y = archive.ReadDouble();
    return p;
}

}  // namespace

bool DT_PolylineTool::WriteSelection(DB_Archive& archive) {
    const DT_DrawingKey key = GetToolContext()->GetCurrentCellKey();
    archive.WriteInt32(key.scene).WriteInt32(key.level).WriteInt32(key.drawing);
    DT_Util::WriteDrawingCommand(archive, m_accumulated.get());
    archive.WriteInt32(static_cast<std::int32_t>(m_paths.size()));
    for (const PolylinePath& entry : m_paths) {
        entry.path.WritePoints(archive);
        entry.lineStyle.Store(archive);
        archive.WriteChar(static_cast<unsigned char>(entry.startOnStroke ? 1 : 0));
        archive.WriteChar(static_cast<unsigned char>(entry.endOnStroke ? 1 : 0));
    }
    for (unsigned i = 0; i < 4; ++i) writePolylinePoint(archive, m_curve.GetControlPoint(i));
    writePolylinePoint(archive, m_nextHandle);
    archive.WriteInt32(static_cast<std::int32_t>(m_state)).WriteInt32(m_flags);
    return true;
}

bool DT_PolylineTool::ReadSelection(DB_Archive& archive) {
    Reset();
    DT_DrawingKey key;
    key.scene = archive.ReadInt32();
    key.level = archive.ReadInt32();
    key.drawing = archive.ReadInt32();
    std::unique_ptr<UT_Command> accumulated = DT_Util::ReadDrawingCommand(archive);
    const std::size_t count = archive.ReadCount(kSmallestPathRecord);
    std::vector<PolylinePath> paths(count);
    for (PolylinePath& entry : paths) {
        entry.path.ReadPoints(archive);
        entry.lineStyle.Load(archive);
        entry.startOnStroke = archive.ReadUChar() != 0;
        entry.endOnStroke = archive.ReadUChar() != 0;
    }
    GR_Bezier2d curve(3, 1, 1);
    for (unsigned i = 0; i < 4; ++i) curve.SetControlPoint(i, readPolylinePoint(archive));
    const GR_Point2d nextHandle = readPolylinePoint(archive);
    const std::int32_t state = archive.ReadInt32();
    const std::int32_t flags = archive.ReadInt32();
    if (state < 0 || state > kLastState) archive.ThrowUnexpectedData();
    if (key != GetToolContext()->GetCurrentCellKey()) {
        Reset();
        return false;
    }
    m_accumulated = std::move(accumulated);
    m_paths = std::move(paths);
    m_curve = curve;
    m_nextHandle = nextHandle;
    m_state = static_cast<State>(state);
    m_flags = flags;
    return true;
}
