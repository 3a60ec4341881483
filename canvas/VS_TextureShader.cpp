/*
 * Draws a bitmap by recording it once per canvas and replaying that tile for each cell of the
 * fill. Draw calls Prepare, which records the tile if the canvas has none loaded, then walks the
 * range from GetCellRange and finally lays the transform's overlay on top. TileOf keeps the
 * per-canvas entries in order of last use, and SetUnloaded empties them so that the next Prepare
 * records afresh. The methods that touch the entries take the same recursive lock, because they
 * call one another while holding it.
 */
#include "canvas/VS_TextureShader.h"

#include "canvas/VS_Canvas.h"
#include "canvas/VS_CanvasObj.h"
#include "canvas/VS_ColorTransform.h"
#include "canvas/VS_RenderContext.h"

#include "bitmap/BM_UncompressedBitmap.h"

#include <algorithm>
#include <cmath>

namespace {

// The rectangle of min and max, widened by the margin on every side when it is not empty.
void widened(const VS_Vec3& min, const VS_Vec3& max, float& left, float& bottom, float& right, float& top) {
    left = min.x;
    bottom = min.y;
    right = max.x;
    top = max.y;
    // An area from x = 1 to x = 1 rounds to no column at all; with the margin it would round out
    // to 0..2 and draw two.
    if (left < right && bottom < top) {
        left -= VS_TextureShader::kCellMargin;
        bottom -= VS_TextureShader::kCellMargin;
        right += VS_TextureShader::kCellMargin;
        top += VS_TextureShader::kCellMargin;
    }
}

std::int32_t floorCell(float v) { return static_cast<std::int32_t>(std::floor(v)); }
std::int32_t ceilCell(float v) { return static_cast<std::int32_t>(std::ceil(v)); }

}  // namespace

VS_TextureShader::VS_TextureShader(const BM_UncompressedBitmap* pixelMap) : m_pixelMap(pixelMap) {}

VS_TextureShader::~VS_TextureShader() = default;

bool VS_TextureShader::GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const {
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    widened(min, max, left, bottom, right, top);
    outMin = VS_Vec3{std::floor(left), std::floor(bottom), 0.0f};
    outMax = VS_Vec3{std::ceil(right), std::ceil(top), 0.0f};
    return true;
}

VS_TextureShader::CellRange VS_TextureShader::GetCellRange(const VS_Vec3& min, const VS_Vec3& max) const noexcept {
    // Untiled, the default range stands: column 0 and row 0, whatever the area.
    if (!m_tiled) return {};
    float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
    widened(min, max, left, bottom, right, top);
    // An area from 0 to 1 widens to -0.0001..1.0001 and gives columns -1, 0 and 1, so the
    // neighbours of an exactly filled cell are drawn too.
    return {floorCell(left), ceilCell(right), floorCell(bottom), ceilCell(top)};
}

void VS_TextureShader::SetUnloaded(bool unloaded) {
    // Reached from Invalidate with the lock already held, and from the base's FreeMemory when the
    // budget evicts the shader.
    const std::lock_guard lock(m_tileLock);
    VS_Shader::SetUnloaded(unloaded);
    DropTile();
}

void VS_TextureShader::Invalidate() {
    const std::lock_guard lock(m_tileLock);
    SetUnloaded(true);
    DropTile();
}

void VS_TextureShader::DropTile() {
    const std::lock_guard lock(m_tileLock);
    // Only the holders are emptied. The entries stay in the list, so each canvas keeps its place
    // in the order.
    for (CanvasTile& tile : m_tiles)
        if (tile.display.HasObject()) tile.display.SetObject(nullptr, 0, true, false);
}

VS_TextureShader::CanvasTile& VS_TextureShader::TileOf(const VS_Canvas& canvas) {
    const auto found =
        std::find_if(m_tiles.begin(), m_tiles.end(), [&](const CanvasTile& tile) { return tile.canvas == canvas.GetSerial(); });
    if (found != m_tiles.end()) {
        // Splicing relinks the node without moving the entry in memory, so references and the
        // budget's pointers to its holder stay valid.
        m_tiles.splice(m_tiles.begin(), m_tiles, found);
        return m_tiles.front();
    }
    // The new entry goes in front before the list is trimmed at the back, so it is never the one
    // dropped; a 17th canvas pushes out the last.
    m_tiles.emplace_front();
    m_tiles.front().canvas = canvas.GetSerial();
    while (m_tiles.size() > kMaxCanvasTiles) m_tiles.pop_back();
    return m_tiles.front();
}

const VS_CanvasObj* VS_TextureShader::GetTile(const VS_Canvas* canvas) {
    const std::lock_guard lock(m_tileLock);
    for (CanvasTile& tile : m_tiles) {
        // Without a canvas the first entry decides. If its tile is gone the answer is null; the
        // search does not go on to older entries.
        if (canvas != nullptr && tile.canvas != canvas->GetSerial()) continue;
        const VS_Shader* held = tile.display.GetConst();
        return held != nullptr && !held->IsUnloaded() ? dynamic_cast<const VS_CanvasObj*>(held) : nullptr;
    }
    return nullptr;
}

void VS_TextureShader::Prepare(VS_Canvas& canvas) {
    const std::lock_guard lock(m_tileLock);
    VS_ShaderPtr& display = TileOf(canvas).display;
    {
        UT_CacheablePtrRef<VS_Shader> pin;
        display.Lock(pin, true);
        // Holding an object is not enough: an evicted tile may still be there with its data freed,
        // and is then replaced.
        const VS_Shader* held = pin.GetConst();
        if (held != nullptr && !held->IsUnloaded()) return;
        if (display.HasObject()) display.SetObject(nullptr, 0, true, false);
    }
    if (m_pixelMap == nullptr) return;
    // Declared here so that the pixels stay locked until the function returns, through the
    // recording below.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pixels;
    const bool present = m_pixelMap->LockPixels(pixels) && m_pixelMap->GetPixelDataSize() > 0 &&
                         m_pixelMap->GetWidth() > 0 && m_pixelMap->GetHeight() > 0;
    if (!present) return;
    if (!canvas.BeginObject(true)) return;
    canvas.PrepareBitmap(*m_pixelMap);
    UT_SharePtr<VS_CanvasObj> tile = canvas.EndObject();
    if (!tile) return;
    // The holder deletes the tile outright: the share count stays with it.
    VS_CanvasObj* owned = tile.Get();
    // The reference is taken before the share pointer lets go, so the count cannot reach zero in
    // between.
    owned->AddReference();
    tile.Release();
    display.SetObject(owned, owned->GetSize(), true, false);
}

void VS_TextureShader::Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull,
                            const VS_Vec3& cullMin, const VS_Vec3& cullMax, std::int32_t mask) {
    static_cast<void>(cull);
    VS_Canvas* canvas = context.GetCanvas();
    if (canvas == nullptr) return;
    const std::lock_guard lock(m_tileLock);
    // Held for the whole draw, so that the tile outlives the pins of the single cells even
    // where no memory budget keeps it.
    UT_CacheablePtrRef<VS_Shader> keep;
    VS_ShaderPtr& display = TileOf(*canvas).display;
    display.Lock(keep, false);
    // TileOf finds the same entry again in there, so the reference display stays good and refers
    // to the tile just recorded.
    Prepare(*canvas);

    const CellRange cells = GetCellRange(cullMin, cullMax);
    for (std::int32_t row = cells.firstRow; row < cells.endRow; ++row) {
        for (std::int32_t column = cells.firstColumn; column < cells.endColumn; ++column) {
            // Saved and restored for each cell, since the offset is multiplied onto the current
            // matrix and would otherwise add up from cell to cell.
            canvas->PushMatrices();
            VS_Matrix4 offset;
            // The half steps bring a tile recorded around the origin onto its cell: for cell (0,
            // 0) the shift is (0.5, 0.5), which covers 0..1.
            offset.SetTranslation(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f, 0.0f);
            canvas->MultiplyModelView(offset);
            UT_CacheablePtrRef<VS_Shader> pin;
            display.Lock(pin, true);
            // No transform is passed on, as the overlay below accounts for it. Without a tile, as
            // for a bitmap without pixels, the cell stays empty.
            if (VS_Shader* tile = pin.Get()) tile->Draw(context, nullptr, false, cullMin, cullMax, mask);
            canvas->PopMatrices();
        }
    }

    // Comes after the cells so that the quad lies over them.
    if (transform != nullptr && transform->NeedsOverlay()) {
        CM_ColorRGBA grey;
        transform->TransformColor(grey, CM_ColorRGBA(kOverlayGrey, kOverlayGrey, kOverlayGrey, kOverlayGrey));
        canvas->BeginTriangleFan();
        canvas->AddColor(grey);
        canvas->AddVertex(cullMin);
        canvas->AddVertex(VS_Vec3{cullMin.x, cullMax.y, 0.0f});
        canvas->AddVertex(cullMax);
        canvas->AddVertex(VS_Vec3{cullMax.x, cullMin.y, 0.0f});
        canvas->EndPrimitive();
    }
}
