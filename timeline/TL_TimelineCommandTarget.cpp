/*
 * Keeps a command target listed in the process-wide target list from construction to destruction,
 * and gives derived targets the lookups and null checks their slots share.
 */
#include "timeline/TL_TimelineCommandTarget.h"

#include "timeline/TL_Selection.h"
#include "timeline/TL_StrivelLayerList.h"
#include "timeline/TL_StrivelTimeline.h"

#include "gui/command/GUT_ActionTargetList.h"
#include "platform/GUT_CmdUI.h"

TL_TimelineCommandTarget::TL_TimelineCommandTarget(const char* objectName, QObject* parent) : QObject(parent) {
    setObjectName(QString::fromLatin1(objectName));
    // The object name is set first, so the target already carries it when the list receives it.
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

TL_TimelineCommandTarget::~TL_TimelineCommandTarget() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }

TL_StrivelLayerList* TL_TimelineCommandTarget::List() const {
    return m_timeline != nullptr ? &m_timeline->GetLayerList() : nullptr;
}

TL_Layer* TL_TimelineCommandTarget::OneRow() const {
    const TL_StrivelLayerList* list = List();
    if (list == nullptr || list->GetRowSelection().GetCount() != 1) return nullptr;
    // The walk runs on a local copy, which leaves the list's own selection object as it was.
    TL_Selection walk = list->GetRowSelection();
    const std::int32_t row = walk.First();
    return row == TL_Selection::kNoRow ? nullptr : list->GetLayer(row);
}

int TL_TimelineCommandTarget::UserLevel() const {
    const TL_StrivelLayerList* list = List();
    // Without a timeline the level is 0.
    return list != nullptr ? list->GetHost().userLevel : 0;
}

void TL_TimelineCommandTarget::Enable(GUT_CmdUI* ui, bool enabled) {
    if (ui != nullptr) ui->Enable(enabled);
}
