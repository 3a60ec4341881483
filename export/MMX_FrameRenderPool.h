#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// Renders the frames of a movie export ahead on worker threads and hands them out in the
// order they are asked for. Each worker draws through a renderer of its own (its canvas, its
// software renderer, its frame exporter), so workers share only the scene, which they read.
// A frame asked for is rendered (unless it was already), and the frames after it are queued,
// up to kFramesAheadPerWorker for each worker; frames before it are dropped. The pool owns its
// renderers and its threads; the threads end with the pool.
class MMX_FrameRenderPool {
public:
    // One worker's way of drawing an export frame, called on that worker's thread only.
    class Renderer {
    public:
        virtual ~Renderer() = default;
        // Renders export frame index (from 0); false when there is no such frame. May throw.
        [[nodiscard]] virtual bool Render(std::int32_t index) = 0;
        // The pixels of the frame last rendered and their size in bytes.
        [[nodiscard]] virtual const std::uint8_t* GetPixels() const = 0;
        [[nodiscard]] virtual std::size_t GetPixelBytes() const = 0;
    };

    enum class Result { kFrame, kNoFrame, kFailed };

    static constexpr std::int32_t kFramesAheadPerWorker = 2;

    // One thread per renderer; at least one renderer.
    explicit MMX_FrameRenderPool(std::vector<std::unique_ptr<Renderer>> renderers);
    MMX_FrameRenderPool(const MMX_FrameRenderPool&) = delete;
    MMX_FrameRenderPool& operator=(const MMX_FrameRenderPool&) = delete;
    // Waits for the frames being rendered and ends the threads.
    ~MMX_FrameRenderPool();

    // Export frame index: with kFrame, pixels points at its bytes (GetPixelBytes of the
    // renderer), which stay valid until the next call. kFailed when the renderer threw.
    [[nodiscard]] Result GetFrame(std::int32_t index, const std::uint8_t*& pixels, std::size_t& bytes);

    [[nodiscard]] std::int32_t GetWorkerCount() const noexcept { return static_cast<std::int32_t>(m_threads.size()); }

    // The workers a movie export uses on this machine: one for each processor but the one the
    // encoder keeps busy, at least 1 and at most kMaxWorkers.
    [[nodiscard]] static std::int32_t GetDefaultWorkerCount();
    static constexpr std::int32_t kMaxWorkers = 8;

private:
    enum class State { kQueued, kRendering, kDone };
    struct Slot {
        State state = State::kQueued;
        Result result = Result::kFrame;
        std::vector<std::uint8_t> pixels;
    };

    void Work(Renderer& renderer);
    // Queues the frames from index up to the window's end, stopping at a frame known missing.
    void QueueFrom(std::int32_t index);

    std::vector<std::unique_ptr<Renderer>> m_renderers;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake;   // a frame was queued, or the pool ends
    std::condition_variable m_ready;  // a frame was rendered
    std::map<std::int32_t, Slot> m_slots;
    std::set<std::int32_t> m_queue;  // frames waiting for a worker, lowest first
    std::vector<std::vector<std::uint8_t>> m_spare;  // buffers of dropped frames, for reuse
    std::int32_t m_missingFrom = -1;  // the first frame found missing; -1 while none was
    bool m_stopping = false;
};
