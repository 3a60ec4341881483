/*
 * Builds the item's project half from the path first, because the icon is read from that project's
 * thumbnail path.
 */
#include "library/browser/RUX_ProjectsListViewItem.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_QtString.h"

#include <QtGui/QIcon>
#include <QtGui/QPixmap>

RUX_ProjectsListViewItem::RUX_ProjectsListViewItem(const UT_String& path) : RUX_PreviewPrjFile(path, false) {
    setText(UT_QStringFromWString(PL_FileSpec(path).GetFileName(false)));
    setIcon(QIcon(QPixmap(UT_QStringFromWString(GetThumbnailPath()))));
}
