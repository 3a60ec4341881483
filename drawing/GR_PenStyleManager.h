#pragma once
#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleChange.h"

#include "platform/OB_Observable.h"

#include <cstdint>

// The update record of pen-style notifications; its code is a GR_PenStyleChange. The edit
// phase is 1, 2, 3 for the first, following and last change of a slider drag, 0 otherwise.
struct OB_PenStyleUpdateData {
    std::int32_t code = 0;
    bool firstFlag = false;
    bool secondFlag = false;
    std::int32_t editPhase = 0;
    std::int32_t one = 1;
};

class GR_PenStyleObserverInterface {
public:
    GR_PenStyleObserverInterface() = default;
    GR_PenStyleObserverInterface(const GR_PenStyleObserverInterface&) = default;
    GR_PenStyleObserverInterface& operator=(const GR_PenStyleObserverInterface&) = default;
    virtual ~GR_PenStyleObserverInterface() = default;
    virtual void OnPenStyleChanged(const OB_PenStyleUpdateData& data) = 0;
};

// Where changes of the current pen are broadcast: every observer but the sender is called,
// synchronously. One process-wide instance.
class GR_PenStyleObservable
    : public OB_Observable<GR_PenStyleObserverInterface, OB_PenStyleUpdateData,
                           &GR_PenStyleObserverInterface::OnPenStyleChanged> {
public:
    [[nodiscard]] static GR_PenStyleObservable& Instance();
};

// The two pens the drawing tools switch between, one of them current, and a copy of the
// current one. A pen follows the current pen while it has the current pen's name: edits,
// recolourings and renamings of the current pen then carry over to it. One process-wide
// instance, initialised by the application; GUI thread only.
class GR_PenStyleManager : public GR_PenStyleObserverInterface {
public:
    GR_PenStyleManager();
    GR_PenStyleManager(const GR_PenStyleManager&) = delete;
    GR_PenStyleManager& operator=(const GR_PenStyleManager&) = delete;
    ~GR_PenStyleManager() override;

    [[nodiscard]] static GR_PenStyleManager& Instance();
    // The current pen: null before Initialize.
    [[nodiscard]] static CPenStyle* GetCurrentPenStyle() noexcept;

    void Initialize();
    // The current pen's name, sizes and smoothing kept in the user's preferences (group
    // "DrawingTools") at exit and given back when a project is opened in a later run: the pen
    // the user last drew with. Restoring changes nothing when nothing was stored; stored
    // values out of range are brought into it. Both pens take the values while they follow
    // each other.
    void StoreCurrentPen() const;
    void RestoreCurrentPen();
    void SelectFirstPen();
    void SelectSecondPen();
    // The first pen is the brush's, the second the eraser's. Each makes its pen current, with
    // a notification, only when the other one is current; otherwise nothing happens.
    void UseEraserStyle();
    void UseBrushStyle();
    [[nodiscard]] bool IsFirstPen(const CPenStyle& pen) const { return pen.GetName() == m_first.GetName(); }
    [[nodiscard]] bool IsSecondPen(const CPenStyle& pen) const { return pen.GetName() == m_second.GetName(); }
    // The pen was deleted from the list: a manager pen of that name takes the other's values.
    void ForgetPen(const CPenStyle& pen);

    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;

    [[nodiscard]] CPenStyle& GetFirstPen() noexcept { return m_first; }
    [[nodiscard]] CPenStyle& GetSecondPen() noexcept { return m_second; }
    [[nodiscard]] const CPenStyle& GetCurrentCopy() const noexcept { return m_currentCopy; }
    [[nodiscard]] bool IsFirstPenCurrent() const noexcept { return m_firstIsCurrent; }
    [[nodiscard]] bool DoesFirstFollow() const noexcept { return m_firstFollows; }
    [[nodiscard]] bool DoesSecondFollow() const noexcept { return m_secondFollows; }

private:
    void Notify(GR_PenStyleChange code, bool firstFlag, bool secondFlag);

    CPenStyle m_first;
    CPenStyle m_second;
    CPenStyle m_currentCopy;
    bool m_firstFollows = false;
    bool m_secondFollows = false;
    bool m_firstIsCurrent = false;
    bool m_registered = false;
};
