/*
 * Builds presets for pasting, translates between combinations of pasteMode and subMode, and
 * streams the options through an archive. Both conversions copy the whole record first and then
 * rewrite the two modes, so other fields carry over. Write and Read depend on an identical field
 * order, and ReadMerged builds on Read to adopt part of a received record.
 */
#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"
#include "platform/UT_Config.h"

DS_PasteOptions DS_PasteOptions::InitForCellEdit() {
    DS_PasteOptions options;
    options.selectionFlags = {true, false, false};
    options.pasteMode = kOverwrite;
    return options;
}

DS_PasteOptions DS_PasteOptions::InitForTimeline() {
    constexpr std::int32_t kExtendOnPasteFlag = 4;
    DS_PasteOptions options;
    options.pasteMode = kOverwrite;
    options.autoExtendExposure = UT_Config::FlagOr(kExtendOnPasteFlag, false);
    // Both switches follow the one configuration flag, so they start out equal.
    options.keyframeMode = options.autoExtendExposure;
    return options;
}

void DS_PasteOptions::SetTemplateSource(const UT_UniqueId& templateId, const UT_UniqueId& uniqueId) {
    firstId = templateId;
    secondId = uniqueId;
    idMode = 1;
}

void DS_PasteOptions::ConvertModes(DS_PasteOptions& out) const {
    out = *this;
    // Swaps the two modes with a shift of one: pasteMode 3 with subMode 1 becomes pasteMode 2 with
    // subMode 2, and converting again restores the pair. A subMode outside 1 to 3 gives kInsert.
    // Here out must be another object, since the next line still reads the original pasteMode.
    out.pasteMode = subMode >= 1 && subMode <= 3 ? subMode + 1 : kInsert;
    out.subMode = pasteMode >= 2 && pasteMode <= 4 ? pasteMode - 1 : 0;
}

void DS_PasteOptions::ConvertDropModes(DS_PasteOptions& out) const {
    out = *this;
    switch (pasteMode) {
    case kInsert:
        // Plain insertion becomes an overwrite only when both switches are on; either one off
        // gives kDrawingsOnly.
        out.pasteMode = autoExtendExposure && keyframeMode ? kOverwrite : kDrawingsOnly;
        out.subMode = 0;
        break;
    case kOverwrite:
        out.subMode = 1;
        break;
    case kDrawingsOnly:
        out.pasteMode = kInsert;
        out.subMode = 2;
        break;
    case kMerge:
        out.subMode = 3;
        break;
    // An unknown mode passes through with its subMode unchanged.
    default:
        break;
    }
}

void DS_PasteOptions::Write(DB_Archive& archive) const {
    for (const bool flag : selectionFlags) archive.WriteBool(flag);
    archive.WriteInt32(pasteMode).WriteInt32(subMode).WriteInt32(drawingMode).WriteInt32(idMode);
    archive.WriteUniqueId(firstId).WriteUniqueId(secondId);
    // These flags carry no names or count in the archive, so their order is the format and has to
    // match the pointer list in Read.
    for (const bool flag : {velocity, motion, scaling, rotation, skew, pivotPath, createKeyframe, autoExtendExposure,
                            drawingTiming, keyframeMode, updateColors})
        archive.WriteBool(flag);
}

void DS_PasteOptions::Read(DB_Archive& archive) {
    // Reading goes into a copy, so an exception part way through leaves this object unchanged.
    DS_PasteOptions read = *this;
    for (bool& flag : read.selectionFlags) flag = archive.ReadBool();
    archive.ReadInt32(read.pasteMode).ReadInt32(read.subMode).ReadInt32(read.drawingMode).ReadInt32(read.idMode);
    archive.ReadUniqueId(read.firstId).ReadUniqueId(read.secondId);
    for (bool* flag : {&read.velocity, &read.motion, &read.scaling, &read.rotation, &read.skew, &read.pivotPath,
                       &read.createKeyframe, &read.autoExtendExposure, &read.drawingTiming, &read.keyframeMode,
                       &read.updateColors})
        *flag = archive.ReadBool();
    *this = read;
}

void DS_PasteOptions::ReadMerged(DB_Archive& archive, bool keepOwnFlags) {
    DS_PasteOptions received;
    // The whole record is read even if little of it is kept, so the archive ends up positioned
    // after it.
    received.Read(archive);
    if (keepOwnFlags) {
        // With own flags kept, only a drawingMode of 2 gives way to the received value; 0 or 1
        // stays.
        if (drawingMode == 2) drawingMode = received.drawingMode;
        return;
    }
    // The paste modes, ids, idMode and selection flags are not taken over: this object keeps its
    // own.
    drawingMode = received.drawingMode;
    velocity = received.velocity;
    motion = received.motion;
    scaling = received.scaling;
    rotation = received.rotation;
    skew = received.skew;
    pivotPath = received.pivotPath;
    createKeyframe = received.createKeyframe;
    autoExtendExposure = received.autoExtendExposure;
    drawingTiming = received.drawingTiming;
    keyframeMode = received.keyframeMode;
    updateColors = received.updateColors;
}
