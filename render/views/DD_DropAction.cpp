/*
 * Turns the held keys into a drop action, settles it against what both sides allow and maps it to
 * Qt's value. The keys give a request, DD_NegotiateDropAction may replace it, and
 * DD_AgreeDropOptions builds the options the drop runs with. That last step does not check the
 * action against either side, so negotiation must have returned true first. Nothing is kept
 * between calls.
 */
#include "render/views/DD_DropAction.h"

#include <QtGui/QGuiApplication>

#include <array>
#include <utility>

namespace {

// Positions in selectionFlags, not action values: copy is at 0 but is action 1, link is at 2 but
// is action 4.
constexpr std::size_t kCopyFlag = 0;
constexpr std::size_t kMoveFlag = 1;
constexpr std::size_t kLinkFlag = 2;

bool bothAllow(const DS_PasteOptions& first, const DS_PasteOptions& second, std::size_t flag) noexcept {
    return first.selectionFlags[flag] && second.selectionFlags[flag];
}

}  // namespace

std::int32_t DD_RequestedDropAction(Qt::KeyboardModifiers keys) noexcept {
    // Alt is tested first, so Alt and Control together ask for a link.
    if (keys.testFlag(Qt::AltModifier)) return kDD_LinkAction;
    if (keys.testFlag(Qt::ControlModifier)) return kDD_CopyAction;
    return kDD_MoveAction;
}

std::int32_t DD_GetRequestedDropAction() {
    return DD_RequestedDropAction(QGuiApplication::queryKeyboardModifiers());
}

bool DD_NegotiateDropAction(std::int32_t& action, const DS_PasteOptions& first, const DS_PasteOptions& second) noexcept {
    if (action == kDD_CopyAction && bothAllow(first, second, kCopyFlag)) return true;
    if (action == kDD_LinkAction && bothAllow(first, second, kLinkFlag)) return true;
    if (action == kDD_MoveAction && bothAllow(first, second, kMoveFlag)) return true;
    // Move before copy before link: a plain drag moves where it can.
    constexpr std::array<std::pair<std::size_t, std::int32_t>, 3> kOrder{
        {{kMoveFlag, kDD_MoveAction}, {kCopyFlag, kDD_CopyAction}, {kLinkFlag, kDD_LinkAction}}};
    // Reached when the request is not shared. With a link (4) asked, a source allowing copy only
    // and a target allowing copy and move, move fails, copy passes and action becomes 1.
    for (const auto& [flag, value] : kOrder) {
        if (bothAllow(first, second, flag)) {
            action = value;
            return true;
        }
    }
    return false;
}

DS_PasteOptions DD_AgreeDropOptions(const DS_PasteOptions& source, const DS_PasteOptions& target,
                                    std::int32_t action) noexcept {
    // Starting from the target's answer means an option not set below stays as the target gave it.
    DS_PasteOptions agreed = target;
    agreed.selectionFlags = {action == kDD_CopyAction, action == kDD_MoveAction, action == kDD_LinkAction};
    agreed.drawingMode = source.drawingMode;
    agreed.velocity = target.velocity && source.velocity;
    agreed.motion = target.motion && source.motion;
    agreed.scaling = target.scaling && source.scaling;
    agreed.rotation = target.rotation && source.rotation;
    agreed.skew = target.skew && source.skew;
    agreed.pivotPath = target.pivotPath && source.pivotPath;
    return agreed;
}

Qt::DropAction DD_ToQtDropAction(std::int32_t action) noexcept {
    switch (action) {
        case kDD_CopyAction: return Qt::CopyAction;
        case kDD_MoveAction: return Qt::MoveAction;
        case kDD_LinkAction: return Qt::LinkAction;
        default: return Qt::IgnoreAction;
    }
}
