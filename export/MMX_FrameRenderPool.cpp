/*
 * Hands out frames in the caller's order while worker threads render the ones that follow.
 * GetFrame drops slots behind the index asked for, queues a window of frames and sleeps on
 * m_ready; Work takes the lowest queued index, renders it with the mutex released, then files the
 * pixels in the slot and signals. The slots, queue, spare buffers and m_missingFrom are shared
 * under m_mutex.
 */
#include "export/MMX_FrameRenderPool.h"

#include <algorithm>
#include <cstring>
#include <exception>

// A constructor that throws runs no destructor, and destroying a thread that is still joinable
// terminates the program, so a failed start has to join the earlier threads here.
MMX_FrameRenderPool::MMX_FrameRenderPool(std::vector<std::unique_ptr<Renderer>> renderers)
    : m_renderers(std::move(renderers)) {
    m_threads.reserve(m_renderers.size());
    try {
        for (const std::unique_ptr<Renderer>& renderer : m_renderers)
            m_threads.emplace_back([this, worker = renderer.get()] { Work(*worker); });
    } catch (...) {
        // The threads already started end before the pool's members go.
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        for (std::thread& thread : m_threads) thread.join();
        throw;
    }
}

MMX_FrameRenderPool::~MMX_FrameRenderPool() {
    {
        // Set under the mutex so that a worker between testing its condition and going to sleep
        // cannot miss the wake-up.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

std::int32_t MMX_FrameRenderPool::GetDefaultWorkerCount() {
    const auto processors = static_cast<std::int32_t>(std::thread::hardware_concurrency());
    // hardware_concurrency may report 0, which the clamp turns into 1 worker; 16 processors give
    // 15, cut to 8.
    return std::clamp(processors - 1, 1, kMaxWorkers);
}

void MMX_FrameRenderPool::Work(Renderer& renderer) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [&] { return m_stopping || !m_queue.empty(); });
        if (m_stopping) return;
        const std::int32_t index = *m_queue.begin();
        m_queue.erase(m_queue.begin());
        Slot& slot = m_slots[index];
        slot.state = State::kRendering;
        // With the buffer moved out of the slot, the worker can fill it without holding the mutex.
        std::vector<std::uint8_t> pixels = std::move(slot.pixels);
        lock.unlock();
        // Exceptions stay on this thread: the frame is marked failed and the caller reports it.
        Result result = Result::kFrame;
        try {
            if (renderer.Render(index)) {
                const std::size_t bytes = renderer.GetPixelBytes();
                pixels.resize(bytes);
                if (bytes > 0) std::memcpy(pixels.data(), renderer.GetPixels(), bytes);
            } else {
                result = Result::kNoFrame;
            }
        } catch (...) {
            result = Result::kFailed;
        }
        lock.lock();
        // The slot stays in the table while it renders: only a rendered slot is dropped.
        Slot& done = m_slots[index];
        done.pixels = std::move(pixels);
        done.result = result;
        done.state = State::kDone;
        // Workers can finish out of order, so the lowest missing index wins: 41 reported before 40
        // ends as 40.
        if (result == Result::kNoFrame && (m_missingFrom < 0 || index < m_missingFrom)) m_missingFrom = index;
        m_ready.notify_all();
    }
}

// Called with m_mutex held. With 3 workers, index 10 covers 10 to 15; asking for 11 next adds only
// 16, since frames that have a slot in any state are skipped.
void MMX_FrameRenderPool::QueueFrom(std::int32_t index) {
    const std::int32_t end = index + kFramesAheadPerWorker * GetWorkerCount();
    for (std::int32_t frame = index; frame < end; ++frame) {
        if (m_missingFrom >= 0 && frame >= m_missingFrom) break;
        if (m_slots.count(frame) != 0) continue;
        Slot& slot = m_slots[frame];
        if (!m_spare.empty()) {
            slot.pixels = std::move(m_spare.back());
            m_spare.pop_back();
        }
        m_queue.insert(frame);
    }
}

MMX_FrameRenderPool::Result MMX_FrameRenderPool::GetFrame(std::int32_t index, const std::uint8_t*& pixels,
                                                          std::size_t& bytes) {
    pixels = nullptr;
    bytes = 0;
    if (index < 0) return Result::kNoFrame;
    std::unique_lock lock(m_mutex);
    // Frames before the one asked for are not asked for again in a movie's order: their
    // buffers go back to the spares, or, while still queued, leave the queue.
    for (auto slot = m_slots.begin(); slot != m_slots.end() && slot->first < index;) {
        // A worker has yet to store into this slot, so it stays until a later call finds it done.
        if (slot->second.state == State::kRendering) {
            ++slot;
            continue;
        }
        m_queue.erase(slot->first);
        if (slot->second.pixels.capacity() > 0) m_spare.push_back(std::move(slot->second.pixels));
        slot = m_slots.erase(slot);
    }
    if (m_missingFrom >= 0 && index >= m_missingFrom) return Result::kNoFrame;
    QueueFrom(index);
    m_wake.notify_all();
    m_ready.wait(lock, [&] {
        const auto found = m_slots.find(index);
        return found == m_slots.end() || found->second.state == State::kDone;
    });
    const auto found = m_slots.find(index);
    if (found == m_slots.end()) return Result::kNoFrame;
    // A failed frame loses its slot, so asking again queues it again. A good frame keeps its slot,
    // and so the bytes handed out, until a later index is asked for.
    if (found->second.result != Result::kFrame) {
        const Result result = found->second.result;
        m_slots.erase(found);
        return result;
    }
    pixels = found->second.pixels.data();
    bytes = found->second.pixels.size();
    return Result::kFrame;
}
