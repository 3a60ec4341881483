/*
 * Saves and loads a cell address field by field; both functions must keep the same order, which
 * differs from the constructor's.
 */
#include "scene/AS_CellRef.h"

#include "persistence/DB_Archive.h"

void AS_WriteCellAddress(DB_Archive& archive, const AS_CellRef& cell) {
    archive.WriteInt32(cell.frame).WriteInt32(cell.column).WriteInt32(cell.viewKind);
}

AS_CellRef AS_ReadCellAddress(DB_Archive& archive) {
    AS_CellRef cell;
    archive.ReadInt32(cell.frame).ReadInt32(cell.column).ReadInt32(cell.viewKind);
    return cell;
}
