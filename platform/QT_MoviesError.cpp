#include "platform/QT_MoviesError.h"

namespace {

std::int32_t g_stickyError = 0;

}  // namespace

std::int32_t QT_GetMoviesStickyError() noexcept { return g_stickyError; }

void QT_ClearMoviesStickyError() noexcept { g_stickyError = 0; }

void QT_SetMoviesStickyError(std::int32_t code) noexcept {
    if (g_stickyError == 0) g_stickyError = code;
}
