/*
 * Keeps the switch in one process-wide atomic, so threads may set and read it without a lock.
 */
#include "render/software/SR_SoftRenderOptions.h"

#include <atomic>

namespace {

std::atomic<bool> s_textureAntialiasing{true};

}  // namespace

bool SR_SoftRenderOptions::IsTextureAntialiasingOn() noexcept { return s_textureAntialiasing.load(); }

void SR_SoftRenderOptions::SetTextureAntialiasing(bool on) noexcept { s_textureAntialiasing.store(on); }
