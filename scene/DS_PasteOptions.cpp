#include "scene/DS_PasteOptions.h"

#include "persistence/DB_Archive.h"

DS_PasteOptions DS_PasteOptions::InitForCellEdit() {
    DS_PasteOptions options;
    options.selectionFlags = {true, false, false};
    options.pasteMode = kOverwrite;
    return options;
}

void DS_PasteOptions::SetCellRange(const UT_UniqueId& first, const UT_UniqueId& last) {
    firstId = first;
    secondId = last;
    idMode = 1;
}

void DS_PasteOptions::ConvertModes(DS_PasteOptions& out) const {
    out = *this;
    out.pasteMode = subMode >= 1 && subMode <= 3 ? subMode + 1 : kInsert;
    out.subMode = pasteMode >= 2 && pasteMode <= 4 ? pasteMode - 1 : 0;
}

void DS_PasteOptions::Write(DB_Archive& archive) const {
    for (const bool flag : selectionFlags) archive.WriteBool(flag);
    archive.WriteInt32(pasteMode).WriteInt32(subMode).WriteInt32(drawingMode).WriteInt32(idMode);
    archive.WriteUniqueId(firstId).WriteUniqueId(secondId);
    for (const bool flag : {velocity, motion, scaling, rotation, skew, pivotPath, createKeyframe, autoExtendExposure,
                            drawingTiming, keyframeMode, updateColors})
        archive.WriteBool(flag);
}

void DS_PasteOptions::Read(DB_Archive& archive) {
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
