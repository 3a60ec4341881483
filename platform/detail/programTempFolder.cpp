/*
 * Builds a random identifier with Qt and converts it to UT_String.
 */
#include "platform/detail/programTempFolder.h"

#include "platform/UT_QtString.h"

#include <QtCore/QUuid>

UT_String newBracedUuid() { return UT_WStringFromQString(QUuid::createUuid().toString(QUuid::WithBraces)); }
