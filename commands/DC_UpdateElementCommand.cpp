/*
 * Edits the static properties of an element level and, in a second, smaller command, sets both of
 * its scales at once. Each Execute finds the element by scene number and level id, reads the old
 * values for the inverse, applies its own values and then broadcasts. The old values must be read
 * first, since the setters overwrite them. The inverse of a scale change carries both scales,
 * because with proportions kept one change alters both.
 */
#include "commands/DC_UpdateElementCommand.h"

#include "commands/DC_Command.h"
#include "commands/DC_UpdateCameraCommand.h"

#include "scene/AS_BaseLevelElement.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_LocalizedString.h"

#include <array>
#include <cmath>

namespace {

using K = DC_ElementChange;

constexpr std::int32_t kCodeElementChanged = 28;
constexpr std::int32_t kCodeScalesChanged = 30;

void broadcastElementChange(CAnimationSetObj& project, std::int32_t code, AS_DopeSheetLevelObj* level) {
    DC_BroadcastTransformChange(&project, code, level);
}

// Null for a missing project or scene, and also for a level that exists but is no element, since a
// failed pointer cast gives null. Both commands look the element up on each run and so keep no
// pointer to a level between undo and redo.
AS_BaseLevelElement* findElement(const CAnimationSetObj* project, std::int32_t sceneNumber, std::int32_t levelId) {
    const CDopeSheetObj* scene = project != nullptr ? project->GetScene(sceneNumber) : nullptr;
    return scene != nullptr ? dynamic_cast<AS_BaseLevelElement*>(scene->GetLevel(levelId)) : nullptr;
}

// Zero counts as positive, so there is a usable sign for a scale of 0: signOf(0.0) is 1,
// signOf(-2.0) is -1.
double signOf(double x) { return x >= 0.0 ? 1.0 : -1.0; }

// Pivot coordinates by the kinds' order: east-west, north-south, front-back.
constexpr std::size_t kEastWest = 0;
constexpr std::size_t kNorthSouth = 1;
constexpr std::size_t kFrontBack = 2;

}  // namespace

DC_UpdateElementCommand::DC_UpdateElementCommand(CAnimationSetObj* project, std::int32_t levelId, std::int32_t kind,
                                                 const ElementUpdateData& data, UT_String name,
                                                 std::int32_t sceneNumber)
    : m_kind(kind), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {
    if (kind == ToInt(K::kName))
        m_name = std::move(name);
    else
        m_data = data;
}

void DC_UpdateElementCommand::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

const char* DC_UpdateElementCommand::LabelKey(std::int32_t kind) noexcept {
    switch (static_cast<K>(kind)) {
    case K::kOffsets: return "IDS_SC_MOVE_DRAWING";
    case K::kRotation: return "IDS_SC_ROTATE_DRAWING";
    case K::kRotationPivotNS:
    case K::kRotationPivotEW:
    case K::kRotationPivotFB:
    case K::kRotationPivot: return "IDS_SC_MOVE_ROTATION_PIVOT";
    case K::kScalingPivotNS:
    case K::kScalingPivotEW:
    case K::kScalingPivotFB:
    case K::kScalingPivot: return "IDS_SC_MOVE_SCALING_PIVOT";
    case K::kPegGhost: return "IDS_SC_MOVE_PEG_GHOST";
    case K::kFlipVertical: return "IDS_SC_FLIP_VERTICAL";
    case K::kFlipHorizontal: return "IDS_SC_FLIP_HORIZONTAL";
    case K::kScaleNS: case K::kScaleEW: return "IDS_SC_SCALE_DRAWING";
    case K::kElementType: return "IDS_SC_CHANGE_ELEMENT_TYPE";
    case K::kKeepProportions: return "IDS_SC_KEEP_PROPORTIONS";
    case K::kSkew: return "IDS_SC_SHEAR_PEG";
    default: return "";
    }
}

// An empty key gives an empty label without a lookup; a rename and an unknown kind end here.
UT_String DC_UpdateElementCommand::GetLabel(std::int32_t kind) {
    const char* key = LabelKey(kind);
    if (key[0] == '\0') return {};
    return UT_GetLocalizedString(key, "SceneCmd_Strings");
}

bool DC_UpdateElementCommand::IsNameInUse(const CAnimationSetObj* project, std::int32_t sceneNumber,
                                          std::int32_t levelId, const UT_String& name) {
    return DC_UpdateCameraCommand::IsNameInUse(project, sceneNumber, levelId, name);
}

std::unique_ptr<UT_Command> DC_UpdateElementCommand::Execute() {
    // The kind may have come in as a plain number, so its range is checked before the cast and the
    // switches below.
    if (m_kind < 0 || m_kind >= kKindCount) return nullptr;
    const auto change = static_cast<K>(m_kind);
    // A refused rename leaves before anything is read or changed.
    if (change == K::kName && m_checkName && IsNameInUse(m_project, m_sceneNumber, m_levelId, m_name)) return nullptr;
    AS_BaseLevelElement* element = findElement(m_project, m_sceneNumber, m_levelId);
    if (element == nullptr) return nullptr;

    using Point3 = AS_BaseLevelElement::Point3;
    const Point3 rotationPivot = element->GetRotationPivot();
    const Point3 scalePivot = element->GetScalePivot();
    const Point3 ghost = element->GetThirdPivot();
    ElementUpdateData r;
    UT_String oldName;
    auto takePoint = [&r](const Point3& point) {
        r.eastWest = point[kEastWest];
        r.northSouth = point[kNorthSouth];
        r.frontBack = point[kFrontBack];
    };
    switch (change) {
    case K::kOffsets:
        r.eastWest = element->GetOffsetX();
        r.northSouth = element->GetOffsetY();
        r.frontBack = element->GetOffsetZ();
        break;
    case K::kRotation: r.value = element->GetRotationOffset(); break;
    case K::kRotationPivotNS: r.value = rotationPivot[kNorthSouth]; break;
    case K::kRotationPivotEW: r.value = rotationPivot[kEastWest]; break;
    case K::kRotationPivotFB: r.value = rotationPivot[kFrontBack]; break;
    case K::kRotationPivot: takePoint(rotationPivot); break;
    case K::kScalingPivotNS: r.value = scalePivot[kNorthSouth]; break;
    case K::kScalingPivotEW: r.value = scalePivot[kEastWest]; break;
    case K::kScalingPivotFB: r.value = scalePivot[kFrontBack]; break;
    case K::kScalingPivot: takePoint(scalePivot); break;
    case K::kPegGhost: takePoint(ghost); break;
    case K::kScaleNS: r.value = element->GetScaleFactorY(); break;
    case K::kScaleEW: r.value = element->GetScaleFactorX(); break;
    case K::kElementType: r.elementType = element->GetCompositingMode(); break;
    // The inverse of this kind takes the exact path further down, which puts back both scales and
    // the flag and does not read value.
    case K::kKeepProportions:
        r.keepProportions = element->GetProportionalScaling();
        r.value = r.keepProportions ? 1.0 : element->GetScaleFactorX();
        break;
    case K::kName: oldName = element->GetName(); break;
    case K::kSkew: r.value = element->GetSkewOffset(); break;
    default: break;  // the flips undo themselves
    }
    const bool scaling = change == K::kScaleNS || change == K::kScaleEW || change == K::kKeepProportions;
    // One value is not enough to undo a proportional change. With proportions on and scales of 2
    // east-west and 3 north-south, a north-south scale of 5 makes both 5; undoing with value 3
    // alone would make both 3, while the exact pair brings back 2 and 3.
    if (scaling) {
        r.exactScales = true;
        r.scaleEastWest = element->GetScaleFactorX();
        r.scaleNorthSouth = element->GetScaleFactorY();
        r.keepProportions = element->GetProportionalScaling();
    }
    auto inverse = std::make_unique<DC_UpdateElementCommand>(m_project, m_levelId, m_kind, r, std::move(oldName),
                                                             m_sceneNumber);

    const auto narrow = [](double value) { return static_cast<float>(value); };
    // Pivot coordinates are cut to float here, while offsets, scales and angles reach their
    // setters as doubles.
    const Point3 point{narrow(m_data.eastWest), narrow(m_data.northSouth), narrow(m_data.frontBack)};
    // The pivot setters take a whole point, so a change of one coordinate starts from the pivot
    // read above and leaves the other two coordinates as they were.
    auto withCoordinate = [&](Point3 pivot, std::size_t coordinate) {
        pivot[coordinate] = narrow(m_data.value);
        return pivot;
    };
    const bool exact = m_data.exactScales && scaling;
    if (exact) {
        // Only keep proportions changes the flag, so only its undo and redo put it back; for the
        // two scale kinds the flag in the record goes unread.
        if (change == K::kKeepProportions) element->SetProportionalScaling(m_data.keepProportions);
        element->SetScaleFactorX(m_data.scaleEastWest);
        element->SetScaleFactorY(m_data.scaleNorthSouth);
    }
    // Exact scales are already back: nothing more to do.
    switch (exact ? K{-1} : change) {
    case K::kOffsets:
        element->SetOffsetX(m_data.eastWest);
        element->SetOffsetY(m_data.northSouth);
        element->SetOffsetZ(m_data.frontBack);
        break;
    case K::kRotation: element->SetRotationOffset(m_data.value); break;
    case K::kRotationPivotNS: element->SetRotationPivot(withCoordinate(rotationPivot, kNorthSouth)); break;
    case K::kRotationPivotEW: element->SetRotationPivot(withCoordinate(rotationPivot, kEastWest)); break;
    case K::kRotationPivotFB: element->SetRotationPivot(withCoordinate(rotationPivot, kFrontBack)); break;
    case K::kRotationPivot: element->SetRotationPivot(point); break;
    case K::kScalingPivotNS: element->SetScalePivot(withCoordinate(scalePivot, kNorthSouth)); break;
    case K::kScalingPivotEW: element->SetScalePivot(withCoordinate(scalePivot, kEastWest)); break;
    case K::kScalingPivotFB: element->SetScalePivot(withCoordinate(scalePivot, kFrontBack)); break;
    case K::kScalingPivot: element->SetScalePivot(point); break;
    case K::kPegGhost: element->SetThirdPivot(point); break;
    // A flip negates the scale, so it needs no values and the same kind undoes it: -2 becomes 2,
    // and a second flip gives -2 again.
    case K::kFlipVertical: element->SetScaleFactorY(-element->GetScaleFactorY()); break;
    case K::kFlipHorizontal: element->SetScaleFactorX(-element->GetScaleFactorX()); break;
    case K::kScaleNS:
        element->SetScaleFactorY(m_data.value);
        // The other scale follows in size but keeps its own sign, so a mirrored drawing stays
        // mirrored: with east-west at -2, a north-south scale of 3 makes east-west -3.
        if (element->GetProportionalScaling())
            element->SetScaleFactorX(signOf(element->GetScaleFactorX()) * std::abs(m_data.value));
        break;
    case K::kScaleEW:
        element->SetScaleFactorX(m_data.value);
        if (element->GetProportionalScaling())
            element->SetScaleFactorY(signOf(element->GetScaleFactorY()) * std::abs(m_data.value));
        break;
    case K::kElementType: element->SetCompositingMode(m_data.elementType); break;
    case K::kKeepProportions: {
        element->SetProportionalScaling(m_data.keepProportions);
        // Turned on, east-west takes the size of north-south; turned off, it takes the size
        // carried in value. Its sign stays either way: scales of -2 east-west and 3 north-south
        // become -3 and 3 when proportions are turned on.
        const double magnitude = m_data.keepProportions ? std::abs(element->GetScaleFactorY()) : std::abs(m_data.value);
        element->SetScaleFactorX(signOf(element->GetScaleFactorX()) * magnitude);
        break;
    }
    case K::kName: element->SetName(m_name); break;
    case K::kSkew: element->SetSkewOffset(m_data.value); break;
    default: break;
    }
    // Set for every kind but read only for a rename. The inverse of an inverse passes here too, so
    // a redo skips the name check as the undo did.
    inverse->m_checkName = false;
    broadcastElementChange(*m_project, kCodeElementChanged, element);
    return inverse;
}

DC_UpdateElementProportionalScaling::DC_UpdateElementProportionalScaling(CAnimationSetObj* project,
                                                                         std::int32_t levelId, double scaleEW,
                                                                         double scaleNS, std::int32_t sceneNumber)
    : m_scaleEW(scaleEW), m_scaleNS(scaleNS), m_levelId(levelId), m_project(project), m_sceneNumber(sceneNumber) {}

void DC_UpdateElementProportionalScaling::RestoreContext() { ActivateCommandScene(m_sceneNumber); }

// Sets the two scales exactly as given, without looking at the proportions flag or at signs, so
// the two old numbers are all the inverse needs. East-west is the X factor and north-south the Y
// factor.
std::unique_ptr<UT_Command> DC_UpdateElementProportionalScaling::Execute() {
    AS_BaseLevelElement* element = findElement(m_project, m_sceneNumber, m_levelId);
    if (element == nullptr) return nullptr;
    auto inverse = std::make_unique<DC_UpdateElementProportionalScaling>(
        m_project, m_levelId, element->GetScaleFactorX(), element->GetScaleFactorY(), m_sceneNumber);
    element->SetScaleFactorX(m_scaleEW);
    element->SetScaleFactorY(m_scaleNS);
    broadcastElementChange(*m_project, kCodeScalesChanged, element);
    return inverse;
}

UT_String DC_GetScaleDrawingLabel() { return UT_GetLocalizedString("IDS_SC_SCALE_DRAWING", "SceneCmd_Strings"); }
