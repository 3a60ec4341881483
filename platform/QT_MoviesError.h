#pragma once
#include <cstdint>

// The media layer's sticky movie error: the first error a movie operation met, kept until it
// is cleared (0 when none). Process-wide; GUI thread only.
[[nodiscard]] std::int32_t QT_GetMoviesStickyError() noexcept;
void QT_ClearMoviesStickyError() noexcept;
// Records the error unless one is already kept; 0 records nothing.
void QT_SetMoviesStickyError(std::int32_t code) noexcept;
