/*
 * Writes a character's definition once, then resets the stream's size category to 0.
 */
#include "swf/flaCharacter.h"

#include "swf/flaDump.h"

void flaCharacter::WriteOnce(flaDump& dump) {
    if (m_written) return;
    dump.SetSizeCategory(m_sizeCategory);
    Write(dump);
    dump.SetSizeCategory(0);
    m_written = true;
}
