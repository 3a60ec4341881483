#include "drawing/GR_PenStyleManager.h"

namespace {
// The current pen style: the first or the second pen of the manager; only it changes it.
CPenStyle* g_currentPenStyle = nullptr;
}  // namespace

GR_PenStyleObservable& GR_PenStyleObservable::Instance() {
    static GR_PenStyleObservable observable;
    return observable;
}

GR_PenStyleManager::GR_PenStyleManager() = default;

GR_PenStyleManager::~GR_PenStyleManager() {
    GR_PenStyleObservable::Instance().RemoveObserver(this);
    if (g_currentPenStyle == &m_first || g_currentPenStyle == &m_second) g_currentPenStyle = nullptr;
}

GR_PenStyleManager& GR_PenStyleManager::Instance() {
    // The observable comes first so that it outlives the manager, whose destructor leaves it.
    static_cast<void>(GR_PenStyleObservable::Instance());
    static GR_PenStyleManager manager;
    return manager;
}

CPenStyle* GR_PenStyleManager::GetCurrentPenStyle() noexcept { return g_currentPenStyle; }

void GR_PenStyleManager::Initialize() {
    if (!m_registered) {
        GR_PenStyleObservable::Instance().AddObserver(this);
        m_registered = true;
    }
    m_first.SetSizes(3, 12);
    m_first.SetSmoothing(2);
    m_second.SetSizes(3, 12);
    m_second.SetName(m_first.GetName());
    m_second.SetModeValue(m_first.GetModeValue());
    m_second.SetLineColorId(m_first.GetLineColorId());
    m_second.SetPressureApplies(m_first.GetPressureApplies());
    m_second.SetSmoothing(m_first.GetSmoothing());
    m_firstIsCurrent = true;
    g_currentPenStyle = &m_first;
    m_currentCopy = m_first;
    m_firstFollows = true;
    m_secondFollows = true;
    Notify(GR_PenStyleChange::kEdited, true, true);
}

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
            m_firstFollows = current->GetName() == m_first.GetName();
            m_secondFollows = current->GetName() == m_second.GetName();
            // Copy first: the current pen may be one of the two.
            const CPenStyle values = *current;
            if (m_firstFollows && current != &m_first) m_first = values;
            if (m_secondFollows && current != &m_second) m_second = values;
            break;
        }
        case GR_PenStyleChange::kLineColor:
            m_first.SetLineColorId(current->GetLineColorId());
            m_second.SetLineColorId(current->GetLineColorId());
            break;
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

void GR_PenStyleManager::Notify(GR_PenStyleChange code, bool firstFlag, bool secondFlag) {
    OB_PenStyleUpdateData data;
    data.code = ToInt(code);
    data.firstFlag = firstFlag;
    data.secondFlag = secondFlag;
    GR_PenStyleObservable::Instance().NotifyObservers(this, data);
}
