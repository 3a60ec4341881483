/*
 * Keeps the one process-wide vectoriser pointer, null at start; installing replaces whatever was
 * there.
 */
#include "dopesheet/DS_ImageVectorizer.h"

namespace {
DS_ImageVectorizer* g_vectorizer = nullptr;
}  // namespace

DS_ImageVectorizer* DS_GetImageVectorizer() noexcept { return g_vectorizer; }

void DS_InstallImageVectorizer(DS_ImageVectorizer* vectorizer) noexcept { g_vectorizer = vectorizer; }
