/*
 * Keeps two pens, a pointer to the current one and a copy of its values. Selecting, restoring or
 * initialising changes this state first and then broadcasts through Notify, which leaves out the
 * manager itself as sender. Changes announced by others arrive in OnPenStyleChanged, which carries
 * them to the pen that follows and refreshes the copy. Initialize makes the first pen current;
 * while no pen is current, storing and restoring do nothing.
 */
#include "drawing/GR_PenStyleManager.h"

#include "platform/PR_Preferences.h"

#include <algorithm>

namespace {
// The current pen style: the first or the second pen of the manager; only it changes it.
CPenStyle* g_currentPenStyle = nullptr;
}  // namespace

GR_PenStyleObservable& GR_PenStyleObservable::Instance() {
    static GR_PenStyleObservable observable;
    return observable;
}

GR_PenStyleManager::GR_PenStyleManager() = default;

// The current-pen pointer outlives this object, so it is cleared when it points into it; otherwise
// GetCurrentPenStyle would hand out a destroyed pen.
GR_PenStyleManager::~GR_PenStyleManager() {
    GR_PenStyleObservable::Instance().RemoveObserver(this);
    if (g_currentPenStyle == &m_first || g_currentPenStyle == &m_second) g_currentPenStyle = nullptr;
}

namespace gr_pen_prefs {

// Where the current pen is remembered between runs.
constexpr char16_t kGroup[] = u"DrawingTools";
constexpr char16_t kName[] = u"PenName";
constexpr char16_t kMinimum[] = u"PenMinimumSize";
constexpr char16_t kMaximum[] = u"PenMaximumSize";
constexpr char16_t kSmoothing[] = u"PenSmoothing";
// The pen-style editor's own bounds: sizes up to 1000, smoothing 0 to 10; a name is cut to
// what a pen list row shows.
constexpr std::int32_t kLargestSize = 1000;
constexpr std::int32_t kMostSmoothing = 10;
constexpr std::size_t kLongestName = 64;

}  // namespace gr_pen_prefs

GR_PenStyleManager& GR_PenStyleManager::Instance() {
    // The observable comes first so that it outlives the manager, whose destructor leaves it.
    static_cast<void>(GR_PenStyleObservable::Instance());
    static GR_PenStyleManager manager;
    return manager;
}

CPenStyle* GR_PenStyleManager::GetCurrentPenStyle() noexcept { return g_currentPenStyle; }

void GR_PenStyleManager::Initialize() {
    // A repeated call resets both pens but must not register the manager a second time.
    if (!m_registered) {
        GR_PenStyleObservable::Instance().AddObserver(this);
        m_registered = true;
    }
    m_first.SetSizes(3, 12);
    m_first.SetSmoothing(2);
    m_second.SetSizes(3, 12);
    // The shared name is what makes each pen follow the other from the start.
    m_second.SetName(m_first.GetName());
    m_second.SetModeValue(m_first.GetModeValue());
    m_second.SetLineColorId(m_first.GetLineColorId());
    m_second.SetPressureApplies(m_first.GetPressureApplies());
    m_second.SetSmoothing(m_first.GetSmoothing());
    m_firstIsCurrent = true;
    g_currentPenStyle = &m_first;
    m_currentCopy = m_first;
    // Set by hand, since the notification below does not come back to OnPenStyleChanged, where
    // names are otherwise compared.
    m_firstFollows = true;
    m_secondFollows = true;
    Notify(GR_PenStyleChange::kEdited, true, true);
}

// Only name, sizes and smoothing are written, and the results of the writes are dropped.
// RestoreCurrentPen takes a positive maximum as the sign that a pen was stored.
void GR_PenStyleManager::StoreCurrentPen() const {
    const CPenStyle* current = g_currentPenStyle;
    if (current == nullptr) return;
    (void)PR_Preferences::WriteString(gr_pen_prefs::kGroup, gr_pen_prefs::kName, current->GetName());
    (void)PR_Preferences::WriteInt(gr_pen_prefs::kGroup, gr_pen_prefs::kMinimum, current->GetMinimumSize());
    (void)PR_Preferences::WriteInt(gr_pen_prefs::kGroup, gr_pen_prefs::kMaximum, current->GetMaximumSize());
    (void)PR_Preferences::WriteInt(gr_pen_prefs::kGroup, gr_pen_prefs::kSmoothing, current->GetSmoothing());
}

void GR_PenStyleManager::RestoreCurrentPen() {
    CPenStyle* current = g_currentPenStyle;
    if (current == nullptr) return;
    const std::int32_t maximum = PR_Preferences::ReadInt(gr_pen_prefs::kGroup, gr_pen_prefs::kMaximum, -1);
    if (maximum <= 0) return;  // nothing stored, or a store that cannot be read
    // Work on a copy, so that each value missing from the store falls back to the current pen's
    // own.
    CPenStyle pen = *current;
    const std::int32_t largest = std::clamp(maximum, 0, gr_pen_prefs::kLargestSize);
    // The fallback is capped by the restored maximum: with a current pen of 3 to 12 and a stored
    // maximum of 2, a missing minimum becomes 2, not 3.
    const std::int32_t minimum =
        PR_Preferences::ReadInt(gr_pen_prefs::kGroup, gr_pen_prefs::kMinimum, std::min(pen.GetMinimumSize(), largest));
    pen.SetSizes(std::clamp(minimum, 0, gr_pen_prefs::kLargestSize), largest);
    pen.SetSmoothing(std::clamp(
        PR_Preferences::ReadInt(gr_pen_prefs::kGroup, gr_pen_prefs::kSmoothing, pen.GetSmoothing()), 0,
        gr_pen_prefs::kMostSmoothing));
    UT_String name = PR_Preferences::ReadString(gr_pen_prefs::kGroup, gr_pen_prefs::kName, pen.GetName());
    if (name.empty()) name = pen.GetName();
    pen.SetName(name.substr(0, gr_pen_prefs::kLongestName));
    // Copies just the restored values; mode, line colour and pressure stay each pen's own.
    const auto take = [&pen](CPenStyle& into) {
        into.SetName(pen.GetName());
        into.SetSizes(pen.GetMinimumSize(), pen.GetMaximumSize());
        into.SetSmoothing(pen.GetSmoothing());
    };
    take(*current);
    if (m_firstFollows && current != &m_first) take(m_first);
    if (m_secondFollows && current != &m_second) take(m_second);
    m_currentCopy = m_firstIsCurrent ? m_first : m_second;
    Notify(GR_PenStyleChange::kEdited, true, true);
}

// Both the flag and the pointer are tested, so the first selection goes through even when no pen
// was current. The follow flags keep their values.
void GR_PenStyleManager::SelectFirstPen() {
    if (m_firstIsCurrent && g_currentPenStyle == &m_first) return;
    m_firstIsCurrent = true;
    g_currentPenStyle = &m_first;
    m_currentCopy = m_first;
    Notify(GR_PenStyleChange::kCurrentPen, false, true);
}

void GR_PenStyleManager::SelectSecondPen() {
    if (!m_firstIsCurrent && g_currentPenStyle == &m_second) return;
    m_firstIsCurrent = false;
    g_currentPenStyle = &m_second;
    m_currentCopy = m_second;
    Notify(GR_PenStyleChange::kCurrentPen, false, true);
}

void GR_PenStyleManager::UseEraserStyle() {
    if (m_firstIsCurrent && g_currentPenStyle == &m_first) SelectSecondPen();
}

void GR_PenStyleManager::UseBrushStyle() {
    if (!m_firstIsCurrent && g_currentPenStyle == &m_second) SelectFirstPen();
}

// The values are assigned into the pen object itself, so a current-pen pointer to it stays valid.
// When both pens bear the name, only the first is assigned.
void GR_PenStyleManager::ForgetPen(const CPenStyle& pen) {
    if (pen.GetName() == m_first.GetName())
        m_first = m_second;
    else if (pen.GetName() == m_second.GetName())
        m_second = m_first;
}

void GR_PenStyleManager::OnPenStyleChanged(const OB_PenStyleUpdateData& data) {
    const CPenStyle* current = g_currentPenStyle;
    if (current != nullptr) {
        switch (static_cast<GR_PenStyleChange>(data.code)) {
        case GR_PenStyleChange::kEdited:
        case GR_PenStyleChange::kEditedToo:
        case GR_PenStyleChange::kCurrentPen:
        case GR_PenStyleChange::kPressureToggled: {
            // Following is decided anew by name here; the current pen matches itself.
            m_firstFollows = current->GetName() == m_first.GetName();
            m_secondFollows = current->GetName() == m_second.GetName();
            // Copy first: the current pen may be one of the two.
            const CPenStyle values = *current;
            if (m_firstFollows && current != &m_first) m_first = values;
            if (m_secondFollows && current != &m_second) m_second = values;
            break;
        }
        // The colour goes to both pens, whether they follow or not.
        case GR_PenStyleChange::kLineColor:
            m_first.SetLineColorId(current->GetLineColorId());
            m_second.SetLineColorId(current->GetLineColorId());
            break;
        // Uses the flags from before the renaming, because the names already differ by now: with
        // both pens "A" and the first renamed "B", the second still says "A" but follows, and
        // becomes "B".
        case GR_PenStyleChange::kRenamed: {
            const UT_String name = current->GetName();
            if (m_firstFollows && current != &m_first) m_first.SetName(name);
            if (m_secondFollows && current != &m_second) m_second.SetName(name);
            break;
        }
        default:
            break;
        }
    }
    m_currentCopy = m_firstIsCurrent ? m_first : m_second;
}

// Observers run before this returns, so callers finish updating the pens, the pointer and the copy
// first. The edit phase stays 0, as no slider drag is involved.
void GR_PenStyleManager::Notify(GR_PenStyleChange code, bool firstFlag, bool secondFlag) {
    OB_PenStyleUpdateData data;
    data.code = ToInt(code);
    data.firstFlag = firstFlag;
    data.secondFlag = secondFlag;
    GR_PenStyleObservable::Instance().NotifyObservers(this, data);
}
