/*
 * Names the timeline's command target and registers it with the target list.
 */
#include "timeline/TL_CommandHandlerQT.h"

#include "gui/command/GUT_ActionTargetList.h"

TL_CommandHandlerQT::TL_CommandHandlerQT() {
    setObjectName(QStringLiteral("TimeLine"));
    GUT_ActionTargetList::Instance()->AddTarget(this);
}
