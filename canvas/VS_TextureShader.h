#pragma once
#include "canvas/VS_Shader.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>

class BM_UncompressedBitmap;
class VS_CanvasObj;

// The shader of an image fill. In texture space the bitmap occupies the unit square, one tile
// per unit cell (cell (i, j) covers x from i to i + 1 and y from j to j + 1); tiled, the image
// repeats over the whole fill, otherwise it is drawn once, in cell (0, 0). The tile is recorded
// on the first draw on a canvas, into a display object kept under the memory budget, and
// replayed for every cell of that canvas's draws; each canvas gets a tile of its own, since a
// tile holds the device textures of the canvas that recorded it. Unloading the shader drops
// them, and the next draw records again from the pixels as they are then. The pixel map is
// not owned: its owner removes the registry entries before the pixels go.
class VS_TextureShader : public VS_Shader {
public:
    // Size the memory budget counts for the shader itself.
    static constexpr std::int32_t kReportedSize = 100;
    // Widening of the fill area before it is rounded out to whole cells.
    static constexpr float kCellMargin = 0.0001f;
    // The grey that the overlay of a colour transform goes through, alpha included.
    static constexpr std::uint8_t kOverlayGrey = 128;

    explicit VS_TextureShader(const BM_UncompressedBitmap* pixelMap);
    ~VS_TextureShader() override;

    void SetTiled(bool tiled) noexcept { m_tiled = tiled; }
    [[nodiscard]] bool IsTiled() const noexcept { return m_tiled; }
    [[nodiscard]] const BM_UncompressedBitmap* GetPixelMap() const noexcept { return m_pixelMap; }

    // Records the tile when needed, draws it in every cell the area min..max (given as the
    // cull rectangle) touches and, when the transform needs an overlay, covers the area with a
    // quad of the transformed grey. The tiles are drawn without the transform.
    void Draw(VS_RenderContext& context, VS_ColorTransform* transform, bool cull, const VS_Vec3& cullMin,
              const VS_Vec3& cullMax, std::int32_t mask) override;
    // min..max widened by kCellMargin and rounded out to whole cells.
    bool GetBounds(const VS_Vec3& min, const VS_Vec3& max, VS_Vec3& outMin, VS_Vec3& outMax) const override;
    [[nodiscard]] std::int32_t ComputeSize() const override { return kReportedSize; }
    // Sets the flag and drops the tile.
    void SetUnloaded(bool unloaded) override;
    // The tile's colours come from the pixels alone, so a palette change leaves it as it is.
    void SetColorsStale(bool stale) override { static_cast<void>(stale); }
    void Invalidate() override;
    // Records the canvas's tile unless a loaded one is held; nothing without pixels.
    void Prepare(VS_Canvas& canvas) override;
    // The canvases whose tiles are kept at most (room for the canvases of the views and one
    // for each render worker of a movie export); the tile of the canvas drawn on longest ago
    // goes first.
    static constexpr std::size_t kMaxCanvasTiles = 16;

    // The cells a draw over min..max covers: columns firstColumn .. endColumn - 1 and rows
    // firstRow .. endRow - 1.
    struct CellRange {
        std::int32_t firstColumn = 0;
        std::int32_t endColumn = 1;
        std::int32_t firstRow = 0;
        std::int32_t endRow = 1;

        bool operator==(const CellRange&) const = default;
    };
    [[nodiscard]] CellRange GetCellRange(const VS_Vec3& min, const VS_Vec3& max) const noexcept;
    // The tile recorded on the canvas (on the canvas drawn on last when null); null before the
    // first draw there and after the shader was unloaded.
    [[nodiscard]] const VS_CanvasObj* GetTile(const VS_Canvas* canvas = nullptr);

private:
    // A canvas's recorded tile, under the memory budget, which may unload it between draws.
    struct CanvasTile {
        std::uint64_t canvas = 0;   // the canvas's serial
        VS_ShaderPtr display{nullptr, 0, true, false};
    };

    void DropTile();
    // The canvas's entry, made (and moved to the front) when missing.
    CanvasTile& TileOf(const VS_Canvas& canvas);

    const BM_UncompressedBitmap* m_pixelMap = nullptr;
    bool m_tiled = true;
    // Most recently drawn canvas first; a list, so that the budget's pointers to the holders
    // stay valid while entries come and go.
    std::list<CanvasTile> m_tiles;
    // Held by whatever touches the tiles: canvases on several threads (the movie export's
    // render workers) draw the same shader, each with its own tile.
    mutable std::recursive_mutex m_tileLock;
};
