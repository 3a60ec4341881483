/*
 * Shared helpers that check a read fails with the unexpected-data error and turn a filesystem path
 * into a file spec.
 */
#pragma once
#include "persistence/DB_Exception.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

// Expects read() to throw the archive's unexpected-data error, naming the stream.
template <class F>
void ExpectUnexpectedData(F&& read, const char16_t* streamName = u"<memory file>") {
    try {
        read();
        // Reached only if read() returned; a different exception type passes through to the test.
        ADD_FAILURE() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA");
        EXPECT_EQ(e.GetMessage(), DB_GetString("IDS_DB_UNEXPECTED_DATA") + u" " + streamName);
    }
}

inline PL_FileSpec SpecOf(const std::filesystem::path& path) {
    return PL_FileSpec(UT_WStringFromCString(path.string()));
}
