/*
 * Maps cursor ids to Qt cursors and puts them on widgets. A constant table describes the ids; the
 * first lookup copies it into the manager's map, and FindCursor loads a picture when its id is
 * first asked for and keeps the result there. SetCursor and SetCursorForView both go through that
 * lookup, while the static SetWidgetCursor first finds a manager to use. Wait cursors are
 * separate: they share one counted state, whose depth decides when the application's wait cursor
 * appears and goes.
 */
#include "editing/RM_CursorManager.h"

#include "gui/GUT_IconLoaders.h"
#include "gui/GUT_WaitCursor.h"
#include "render/views/CCanvasView.h"

#include "platform/UT_String.h"

#include <QDebug>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <array>
#include <cmath>

namespace {

// Not owned: installing another manager replaces the pointer and destroys nothing.
RM_CursorManagerInterface* g_cursorManager = nullptr;

// One row of the cursor table: a picture with its hot spot, or a Qt shape (no picture).
struct Row {
    std::int32_t id;
    const char16_t* picture;
    std::int32_t hotX;
    std::int32_t hotY;
    Qt::CursorShape shape;
};

constexpr Qt::CursorShape kPicture = Qt::BitmapCursor;

// The null picture is what marks a row as a shape; the hot spot of -1 is not used for it.
Row shape(std::int32_t id, Qt::CursorShape shape) { return {id, nullptr, -1, -1, shape}; }
Row picture(std::int32_t id, const char16_t* name, std::int32_t x, std::int32_t y) { return {id, name, x, y, kPicture}; }

// Id 10 has no cursor; 0 means none.
const std::array<Row, 67> kTable = {
    shape(1, Qt::ArrowCursor), picture(2, u"select.png", 8, 3), shape(3, Qt::SizeAllCursor),
    picture(4, u"drag_copy.png", 15, 13), picture(5, u"rotate_c.png", 18, 14), shape(6, Qt::SizeFDiagCursor),
    shape(7, Qt::SizeHorCursor), shape(8, Qt::SizeBDiagCursor), shape(9, Qt::SizeVerCursor),
    picture(11, u"handclose.png", 15, 12), picture(12, u"handopen.png", 15, 12), picture(13, u"rectangl.png", 13, 12),
    picture(14, u"line.png", 13, 12), shape(15, Qt::CrossCursor), picture(16, u"ellipse.png", 13, 12),
    picture(17, u"cutter.png", 6, 17), picture(18, u"stroke.png", 13, 12), picture(19, u"poly_drag.png", 10, 3),
    picture(20, u"poly_end.png", 11, 3), picture(21, u"poly_snap.png", 10, 2), picture(22, u"poly_del.png", 11, 3),
    picture(23, u"poly_add.png", 10, 2), picture(24, u"poly.png", 11, 3), picture(25, u"pick_col.png", 6, 22),
    picture(26, u"paint_un.png", 11, 18), picture(27, u"persp.png", 4, 2), picture(28, u"pers_rst.png", 10, 3),
    picture(29, u"pers_act.png", 10, 3), picture(30, u"persp_on.png", 4, 2), picture(31, u"paint_cu.png", 11, 18),
    picture(32, u"auto_paint.png", 11, 18), picture(33, u"auto_unpaint.png", 11, 18),
    picture(34, u"unpaint.png", 11, 18), picture(35, u"contour.png", 10, 3), picture(36, u"contour_action.png", 10, 3),
    picture(37, u"contour_reset.png", 10, 3), picture(38, u"handle_close.png", 10, 3),
    picture(39, u"contour_break.png", 10, 3), picture(40, u"handle_open.png", 10, 3),
    picture(41, u"contour_plus.png", 10, 3), picture(42, u"contour_on.png", 10, 3), picture(43, u"zoomout.png", 12, 12),
    picture(44, u"zoomin.png", 12, 12), picture(45, u"rotate.png", 14, 12), picture(46, u"eraser.png", 8, 17),
    picture(47, u"ink_curs.png", 9, 20), picture(48, u"select_lasso.png", 8, 19),
    picture(49, u"AddKeyPoint.png", 15, 14), picture(50, u"add_control_point.png", 15, 14),
    picture(51, u"resize0.png", 12, 14), picture(52, u"resize15.png", 14, 12), picture(53, u"resize30.png", 16, 15),
    picture(54, u"resize45.png", 14, 13), picture(55, u"resize60.png", 15, 13), picture(56, u"resize75.png", 14, 14),
    picture(57, u"resize90.png", 15, 13), picture(58, u"resizem15.png", 12, 15), picture(59, u"resizem30.png", 15, 13),
    picture(60, u"resizem45.png", 16, 14), picture(61, u"resizem60.png", 15, 13), picture(62, u"resizem75.png", 16, 14),
    picture(63, u"tl_left_right.png", 15, 14), picture(64, u"fe_add_control_point.png", 2, 0),
    picture(65, u"fe_delete_control_point.png", 2, 0), picture(66, u"text_add.png", 10, 10),
    picture(67, u"text_edit.png", 15, 15), shape(68, Qt::PointingHandCursor),
};

// The resize cursors by the handle's angle, in steps of 15 degrees from 0 to 165.
constexpr std::array<std::int32_t, 12> kResizeCursors = {51, 52, 53, 54, 55, 56, 57, 62, 61, 60, 59, 58};

// One of the nested wait cursors: the first to live shows the shared wait cursor, the last to
// go takes it away.
class NestedWaitCursor : public GUT_WaitCursorInterface {
public:
    explicit NestedWaitCursor(std::shared_ptr<RM_CursorManager::WaitState> state) : m_state(std::move(state)) {
        // The depth is tested before it grows: the first holder sees 0 and makes the cursor, a
        // second sees 1 and only counts itself.
        if (m_state->depth++ == 0) m_state->cursor = std::make_unique<GUT_WaitCursor>();
    }
    ~NestedWaitCursor() override {
        if (--m_state->depth == 0) m_state->cursor.reset();
    }
    void Restore() override {
        // Restore and Resume act on the one shared cursor, so a call through one holder affects
        // the others too.
        if (m_state->cursor != nullptr) m_state->cursor->Restore();
    }
    void Resume() override {
        if (m_state->cursor != nullptr) m_state->cursor->Resume();
    }

private:
    // Sharing the state keeps it alive for a wait cursor that outlives the manager it came from.
    std::shared_ptr<RM_CursorManager::WaitState> m_state;
};

}  // namespace

RM_CursorManagerInterface* RM_CursorManagerInterface::Get() noexcept { return g_cursorManager; }

void RM_CursorManagerInterface::Install(RM_CursorManagerInterface* manager) noexcept { g_cursorManager = manager; }

RM_CursorManager::RM_CursorManager() : m_wait(std::make_shared<WaitState>()) { Install(this); }

RM_CursorManager::~RM_CursorManager() {
    // Another manager may have been installed since; it must stay, so the pointer is cleared only
    // when it is still this one.
    if (Get() == this) Install(nullptr);
}

void RM_CursorManager::FillTable() {
    m_filled = true;
    m_entries.clear();
    for (const Row& row : kTable) {
        Entry entry{row.picture, row.hotX, row.hotY, row.shape, std::nullopt};
        // Shapes are complete at once. A picture's cursor stays empty, which FindCursor takes as
        // the sign to load it.
        if (row.picture == nullptr) entry.cursor = QCursor(row.shape);
        m_entries.emplace(row.id, std::move(entry));
    }
}

std::optional<QCursor> RM_CursorManager::FindCursor(std::int32_t id) {
    if (!m_filled) FillTable();
    if (id == kNoCursor) return std::nullopt;
    const auto found = m_entries.find(id);
    if (found == m_entries.end()) return std::nullopt;
    Entry& entry = found->second;
    if (!entry.cursor.has_value()) {
        // Counts the attempt, so a picture that turns out to be missing is counted as well.
        ++m_pictureLoads;
        QCursor cursor = GUT_LoadCursor(UT_String(std::u16string(entry.picture)), entry.hotX, entry.hotY);
        if (cursor.pixmap().isNull()) {
            qWarning().noquote() << "cursor picture not found:" << QString::fromUtf16(entry.picture);
            // The arrow is kept like a loaded cursor, so a missing picture is neither tried nor
            // logged a second time.
            cursor = QCursor(Qt::ArrowCursor);
        }
        entry.cursor = std::move(cursor);
    }
    return entry.cursor;
}

void RM_CursorManager::SetCursor(std::int32_t id, QWidget* widget) {
    // The lookup comes before the widget test, so a call with a null widget still loads the
    // picture.
    const std::optional<QCursor> cursor = FindCursor(id);
    if (cursor.has_value() && widget != nullptr) widget->setCursor(*cursor);
}

void RM_CursorManager::SetWidgetCursor(std::int32_t id, QWidget* widget) {
    if (id == kNoCursor) return;
    if (RM_CursorManagerInterface* installed = Get()) {
        installed->SetCursor(id, widget);
        return;
    }
    // The table of its own stays out of the process's installed manager.
    static RM_CursorManager& own = *[] {
        static RM_CursorManager table;
        // The constructor has just installed this table; taking it out again loses nothing, since
        // this point is reached only when no manager was installed. Its destructor then finds that
        // it is not the installed one and leaves the pointer alone.
        Install(nullptr);
        return &table;
    }();
    own.SetCursor(id, widget);
}

void RM_CursorManager::SetCursorForView(std::int32_t id, CCanvasViewInterface* view) {
    // The table is filled even for id 0, before the early return.
    if (!m_filled) FillTable();
    if (id == kNoCursor) return;
    SetCursor(id, view != nullptr ? view->GetWindowRef().GetWidget() : nullptr);
}

void RM_CursorManager::CreateWaitCursor(std::unique_ptr<GUT_WaitCursorInterface>& holder) {
    // The new wait cursor is made before the holder drops its old one. Replacing a single wait
    // cursor takes the depth from 1 to 2 and back to 1, so the shared cursor is not taken away in
    // between.
    holder = std::make_unique<NestedWaitCursor>(m_wait);
}

std::int32_t RM_ResizeCursorForAngle(double degrees) {
    // Counts in units of 7.5 degrees, two to a cursor. For 90 degrees, 12.5 is floored to 12 and
    // halved to 6, which picks cursor 57.
    auto step = static_cast<std::int64_t>(std::floor(degrees / 7.5 + 0.5));
    step /= 2;  // truncates toward zero
    std::int64_t index = step % static_cast<std::int64_t>(kResizeCursors.size());
    // The remainder keeps the sign of a negative step. For -15 degrees the step is -1, and adding
    // 12 gives index 11, cursor 58, the same as for 165 degrees.
    if (index < 0) index += static_cast<std::int64_t>(kResizeCursors.size());
    return kResizeCursors[static_cast<std::size_t>(index)];
}
