// Writing and reading back a synthetic archive stream of 1, 10 and 40 million values (the
// benchmarks' argument), beside a plain memcpy of the same bytes.
//
// The stream repeats a block of 64 values: seven records of eight primitives (int32, double,
// bool, int16, float, int64, uint32, char) and four more (int32, double, int32, double); two
// wide strings of 12 units; a shared reference that introduces a new object (an int32 and two
// doubles) and one that refers back to the object introduced in the block before. It goes to
// and from a DB_MemFile, the stream behind undo snapshots, clipboard payloads and deep copies.
//
// BM_ArchiveWrite and BM_ArchiveRead take each record's consecutive plain fields as one run
// (WriteValues, ReadValues), as the Store and Load functions of the program's records do;
// the *Fields cases write and read the same bytes one field at a time.
//
// Their two ratios, each the archive's time over the peer's summed over the timed passes,
// with the peer run after each archive pass under the same load:
//   x_memcpy   the stream's bytes copied as one block by memcpy (bytes that already exist);
//   x_values   the same values made up (writing) or used (reading) exactly as the archive
//              passes do, each copied into or out of a buffer of the right size by memcpy:
//              the work around the archive that the one-block copy leaves out. It writes the
//              archive's bytes exactly (checked); it has no bounds checks, no object table
//              (a back reference's index is the block number) and no objects to make.
#include "persistence/CPersistentType.h"
#include "persistence/DB_Archive.h"
#include "persistence/DB_MemFile.h"
#include "persistence/DB_RegisterPersistenceTypes.h"

#include <benchmark/benchmark.h>

#include <cereal/archives/binary.hpp>
#include <cereal/types/string.hpp>

#include <istream>
#include <ostream>
#include <streambuf>
#include <string>

#include <malloc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <stdexcept>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kBlockSize = 64;
constexpr int kRecordsPerBlock = 7;
constexpr std::uint16_t kBenchShapeTypeId = 65500;  // no real class uses it

// Whether the shape's Store and Load take their fields as one run (the *Runs cases), as the
// Store functions of classes with several plain fields in a row do.
bool g_shapeRuns = false;

struct BenchShape : CPersistentObjBase {
    std::int32_t id = 0;
    double x = 0;
    double y = 0;
    void Load(DB_Archive& archive) override {
        if (g_shapeRuns) archive.ReadValues(id, x, y);
        else archive.ReadInt32(id).ReadDouble(x).ReadDouble(y);
    }
    void Store(DB_Archive& archive) override {
        if (g_shapeRuns) archive.WriteValues(id, x, y);
        else archive.WriteInt32(id).WriteDouble(x).WriteDouble(y);
    }
};

void Register() {
    DB_RegisterPersistenceTypes();
    CPersistentType<BenchShape>::Register("BenchShape", kBenchShapeTypeId);
}

std::int64_t BlockCount(std::int64_t valueCount) { return valueCount / kBlockSize; }

// One shape per block; made once and kept for the largest stream asked so far.
std::vector<BenchShape>& Shapes(std::int64_t blockCount) {
    static std::vector<BenchShape> shapes;
    if (static_cast<std::int64_t>(shapes.size()) < blockCount) {
        const std::size_t from = shapes.size();
        shapes.resize(static_cast<std::size_t>(blockCount));
        for (std::size_t i = from; i < shapes.size(); ++i) {
            shapes[i].id = static_cast<std::int32_t>(i);
            shapes[i].x = static_cast<double>(i) * 0.5;
            shapes[i].y = -static_cast<double>(i);
        }
    }
    return shapes;
}

const UT_String kNames[2] = {u"Layer name 1", u"Colour pot 2"};

// Runs: the record as one run of values (DB_Archive::WriteValues), the same bytes.
template <bool Runs = false>
void WriteRecord(DB_Archive& archive, std::int32_t block, std::int32_t r) {
    if constexpr (Runs) {
        archive.WriteValues(block + r, block * 0.25 + r, (r & 1) != 0, static_cast<std::int16_t>(r),
                            static_cast<float>(r) * 0.5f, std::int64_t{block} << 20,
                            static_cast<std::uint32_t>(block) ^ 0xA5A5A5A5u, static_cast<char>('a' + r));
        return;
    }
    archive.WriteInt32(block + r).WriteDouble(block * 0.25 + r).WriteBool((r & 1) != 0);
    archive.WriteInt16(static_cast<std::int16_t>(r)).WriteFloat(static_cast<float>(r) * 0.5f);
    archive.WriteInt64(std::int64_t{block} << 20).WriteUInt32(static_cast<std::uint32_t>(block) ^ 0xA5A5A5A5u);
    archive.WriteChar(static_cast<char>('a' + r));
}

template <bool Runs = false>
std::int64_t ReadRecord(DB_Archive& archive) {
    if constexpr (Runs) {
        std::int32_t i = 0;
        double d = 0;
        bool b = false;
        std::int16_t s = 0;
        float f = 0;
        std::int64_t l = 0;
        std::uint32_t u = 0;
        char c = 0;
        archive.ReadValues(i, d, b, s, f, l, u, c);
        return i + static_cast<std::int64_t>(d) + b + s + static_cast<std::int64_t>(f) + l + u + c;
    }
    std::int64_t sum = archive.ReadInt32();
    sum += static_cast<std::int64_t>(archive.ReadDouble());
    sum += archive.ReadBool();
    sum += archive.ReadInt16();
    sum += static_cast<std::int64_t>(archive.ReadFloat());
    sum += archive.ReadInt64();
    sum += archive.ReadUInt32();
    sum += archive.ReadChar();
    return sum;
}

// The two integers and two doubles that follow a block's records.
template <bool Runs>
std::int64_t ReadBlockPair(DB_Archive& archive) {
    if constexpr (Runs) {
        std::int32_t i0 = 0;
        std::int32_t i1 = 0;
        double d0 = 0;
        double d1 = 0;
        archive.ReadValues(i0, d0, i1, d1);
        return i0 + i1 + static_cast<std::int64_t>(d0) + static_cast<std::int64_t>(d1);
    }
    std::int64_t sum = archive.ReadInt32();
    sum += static_cast<std::int64_t>(archive.ReadDouble());
    sum += archive.ReadInt32();
    return sum + static_cast<std::int64_t>(archive.ReadDouble());
}

template <bool Runs = false>
void WriteStream(DB_MemFile& file, std::int64_t blockCount) {
    g_shapeRuns = Runs;
    DB_Archive archive(&file, true);
    std::vector<BenchShape>& shapes = Shapes(blockCount);
    for (std::int64_t block = 0; block < blockCount; ++block) {
        const auto b = static_cast<std::int32_t>(block);
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) WriteRecord<Runs>(archive, b, r);
        if constexpr (Runs) archive.WriteValues(b, b * 0.5, -b, b * 2.0);
        else archive.WriteInt32(b).WriteDouble(b * 0.5).WriteInt32(-b).WriteDouble(b * 2.0);
        archive.WriteString(kNames[0]).WriteString(kNames[1]);
        archive.WriteSharedRef(&shapes[static_cast<std::size_t>(block)]);
        archive.WriteSharedRef(block == 0 ? nullptr : &shapes[static_cast<std::size_t>(block - 1)]);
    }
}

// Reads the stream back; the new objects go to `objects`. Returns a checksum to keep the
// reads alive.
template <bool Runs = false>
std::int64_t ReadStream(DB_MemFile& file, std::int64_t blockCount,
                        std::vector<std::unique_ptr<CPersistentObjBase>>& objects) {
    g_shapeRuns = Runs;
    DB_Archive archive(&file, true);
    std::int64_t sum = 0;
    UT_String text;
    for (std::int64_t block = 0; block < blockCount; ++block) {
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) sum += ReadRecord<Runs>(archive);
        sum += ReadBlockPair<Runs>(archive);
        archive.ReadString(text);
        sum += static_cast<std::int64_t>(text.size());
        archive.ReadString(text);
        sum += static_cast<std::int64_t>(text.size());
        objects.emplace_back(archive.ReadSharedRef().Release());  // brought in full: ours
        sum += archive.ReadSharedRef().Get() != nullptr;
    }
    return sum;
}

// ---- The value peer (x_values): each value copied by memcpy at a cursor.

template <class T>
void PutRaw(std::uint8_t*& to, T value) {
    std::memcpy(to, &value, sizeof value);
    to += sizeof value;
}

template <class T>
T GetRaw(const std::uint8_t*& from) {
    T value;
    std::memcpy(&value, from, sizeof value);
    from += sizeof value;
    return value;
}

// The stream's bytes (little-endian machines) into `to`, which holds StreamSize bytes; the
// values made up as WriteStream makes them. Returns the end.
std::uint8_t* WriteRawStream(std::uint8_t* to, std::int64_t blockCount, const std::vector<BenchShape>& shapes) {
    for (std::int64_t block = 0; block < blockCount; ++block) {
        const auto b = static_cast<std::int32_t>(block);
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) {
            PutRaw(to, b + r);
            PutRaw(to, b * 0.25 + r);
            PutRaw(to, static_cast<std::uint8_t>((r & 1) != 0 ? 1 : 0));
            PutRaw(to, static_cast<std::int16_t>(r));
            PutRaw(to, static_cast<float>(r) * 0.5f);
            PutRaw(to, std::int64_t{b} << 20);
            PutRaw(to, static_cast<std::uint32_t>(b) ^ 0xA5A5A5A5u);
            PutRaw(to, static_cast<char>('a' + r));
        }
        PutRaw(to, b);
        PutRaw(to, b * 0.5);
        PutRaw(to, -b);
        PutRaw(to, b * 2.0);
        for (const UT_String& name : kNames) {
            PutRaw(to, static_cast<std::int32_t>(name.size()));
            std::memcpy(to, name.data(), name.size() * sizeof(char16_t));
            to += name.size() * sizeof(char16_t);
        }
        const BenchShape& shape = shapes[static_cast<std::size_t>(block)];
        PutRaw(to, std::uint16_t{1});  // a new object, its type id and fields
        PutRaw(to, kBenchShapeTypeId);
        PutRaw(to, shape.id);
        PutRaw(to, shape.x);
        PutRaw(to, shape.y);
        PutRaw(to, std::uint16_t{0});  // the block before's shape: index `block` (0: null)
        PutRaw(to, b);
    }
    return to;
}

// Reads what WriteRawStream wrote, using each value as ReadStream does; the shapes' fields go
// to `shapes` (one per block). Returns the same checksum as ReadStream.
std::int64_t ReadRawStream(const std::uint8_t* from, std::int64_t blockCount, std::vector<BenchShape>& shapes) {
    constexpr std::size_t kMaxUnits = 64;
    std::array<char16_t, kMaxUnits> text;
    std::int64_t sum = 0;
    for (std::int64_t block = 0; block < blockCount; ++block) {
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) {
            const auto i = GetRaw<std::int32_t>(from);
            const auto d = GetRaw<double>(from);
            const bool flag = GetRaw<std::uint8_t>(from) != 0;
            const auto s16 = GetRaw<std::int16_t>(from);
            const auto f = GetRaw<float>(from);
            const auto l = GetRaw<std::int64_t>(from);
            const auto u = GetRaw<std::uint32_t>(from);
            const auto c = GetRaw<char>(from);
            sum += i + static_cast<std::int64_t>(d) + flag + s16 + static_cast<std::int64_t>(f) + l + u + c;
        }
        const auto i0 = GetRaw<std::int32_t>(from);
        const auto d0 = GetRaw<double>(from);
        const auto i1 = GetRaw<std::int32_t>(from);
        const auto d1 = GetRaw<double>(from);
        sum += i0 + i1 + static_cast<std::int64_t>(d0) + static_cast<std::int64_t>(d1);
        for (int n = 0; n < 2; ++n) {
            const auto units = std::min<std::size_t>(static_cast<std::uint32_t>(GetRaw<std::int32_t>(from)), kMaxUnits);
            std::memcpy(text.data(), from, units * sizeof(char16_t));
            from += units * sizeof(char16_t);
            sum += static_cast<std::int64_t>(units);
        }
        (void)GetRaw<std::uint16_t>(from);
        (void)GetRaw<std::uint16_t>(from);
        BenchShape& shape = shapes[static_cast<std::size_t>(block)];
        shape.id = GetRaw<std::int32_t>(from);
        shape.x = GetRaw<double>(from);
        shape.y = GetRaw<double>(from);
        (void)GetRaw<std::uint16_t>(from);
        sum += GetRaw<std::int32_t>(from) != 0;
    }
    benchmark::DoNotOptimize(text.data());
    return sum;
}

std::int64_t StreamSize(std::int64_t valueCount) {
    static std::map<std::int64_t, std::int64_t> sizes;
    auto found = sizes.find(valueCount);
    if (found == sizes.end()) {
        Register();
        DB_MemFile file;
        WriteStream(file, BlockCount(valueCount));
        found = sizes.emplace(valueCount, std::int64_t{file.GetSize()}).first;
    }
    return found->second;
}

// Freed memory stays with the process between iterations, so that the figures measure the
// archive rather than the kernel handing out fresh pages (first touches are measured apart,
// by the *NewFile and *FreshTarget cases).
void KeepFreedMemory() {
    static const bool done = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);  // the largest value glibc accepts
        mallopt(M_TRIM_THRESHOLD, 1 << 30);
        return true;
    }();
    (void)done;
}

using Clock = std::chrono::steady_clock;

// One untimed pass before the timed ones: on some virtual machines the pass after a buffer has
// been grown and first filled runs many times slower than every later one (40 M values: 390 ms
// against 35 ms), which a run of few iterations would otherwise count.
template <class Pass>
void WarmPass(Pass&& pass) {
    pass();
}

// A memcpy of the stream's bytes timed after each archive pass, with the benchmark's clock
// stopped: the counter "x_memcpy" (archive time over memcpy time) then compares the two
// under the same load of the machine, which the separate BM_MemcpySameBytes cannot.
class InterleavedMemcpy {
public:
    explicit InterleavedMemcpy(std::int64_t bytes) : m_source(static_cast<std::size_t>(bytes), 0x5A), m_target(m_source.size()) {}
    // A copy of the archive's own bytes.
    InterleavedMemcpy(const std::uint8_t* bytes, std::int64_t count)
        : m_source(bytes, bytes + count), m_target(m_source.size()) {}

    void Run() {
        const Clock::time_point start = Clock::now();
        std::memcpy(m_target.data(), m_source.data(), m_source.size());
        benchmark::DoNotOptimize(m_target.data());
        benchmark::ClobberMemory();
        m_time += Clock::now() - start;
    }
    void Report(benchmark::State& state, Clock::duration archiveTime) const {
        if (m_time.count() > 0)
            state.counters["x_memcpy"] = std::chrono::duration<double>(archiveTime) / std::chrono::duration<double>(m_time);
    }

private:
    std::vector<std::uint8_t> m_source;
    std::vector<std::uint8_t> m_target;
    Clock::duration m_time{};
};

// The value peer timed after each archive pass, as InterleavedMemcpy: the counter "x_values"
// (archive time over peer time).
class InterleavedPeer {
public:
    template <class Pass>
    void Run(Pass&& pass) {
        const Clock::time_point start = Clock::now();
        pass();
        benchmark::ClobberMemory();
        m_time += Clock::now() - start;
    }
    void Report(benchmark::State& state, Clock::duration archiveTime) const {
        if (m_time.count() > 0)
            state.counters["x_values"] = std::chrono::duration<double>(archiveTime) / std::chrono::duration<double>(m_time);
    }

private:
    Clock::duration m_time{};
};

// Into one memory file emptied between iterations: the archive's own cost. The argument is
// the number of values.
// Runs: the Store functions' fields written as runs of values (the same bytes, checked here).
template <bool Runs>
void ArchiveWrite(benchmark::State& state) {
    KeepFreedMemory();
    Register();
    const std::int64_t values = state.range(0);
    const std::int64_t blocks = BlockCount(values);
    DB_MemFile file;
    WriteStream<Runs>(file, blocks);
    if constexpr (Runs) {
        DB_MemFile single;
        WriteStream(single, blocks);
        if (single.GetSize() != file.GetSize() ||
            std::memcmp(single.GetData(), file.GetData(), static_cast<std::size_t>(file.GetSize())) != 0) {
            state.SkipWithError("runs wrote other bytes");
            return;
        }
    }
    InterleavedMemcpy baseline(file.GetData(), file.GetSize());
    const std::vector<BenchShape>& shapes = Shapes(blocks);
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(file.GetSize()));
    if (WriteRawStream(raw.data(), blocks, shapes) != raw.data() + raw.size() ||
        std::memcmp(raw.data(), file.GetData(), raw.size()) != 0) {
        state.SkipWithError("the value peer wrote other bytes");
        return;
    }
    InterleavedPeer peer;
    WarmPass([&] {
        file.Clear();
        WriteStream<Runs>(file, blocks);
    });
    Clock::duration archiveTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        file.Clear();
        WriteStream<Runs>(file, blocks);
        benchmark::DoNotOptimize(file.GetData());
        archiveTime += Clock::now() - start;
        state.PauseTiming();
        baseline.Run();
        peer.Run([&] { benchmark::DoNotOptimize(WriteRawStream(raw.data(), blocks, shapes)); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * StreamSize(values));
    state.counters["values"] = static_cast<double>(values);
    baseline.Report(state, archiveTime);
    peer.Report(state, archiveTime);
}

template <bool Runs>
void ArchiveRead(benchmark::State& state) {
    KeepFreedMemory();
    Register();
    const std::int64_t values = state.range(0);
    const std::int64_t blocks = BlockCount(values);
    DB_MemFile file;
    WriteStream(file, blocks);
    std::vector<std::unique_ptr<CPersistentObjBase>> objects;
    objects.reserve(static_cast<std::size_t>(blocks));
    InterleavedMemcpy baseline(file.GetData(), file.GetSize());
    const std::vector<std::uint8_t> raw(file.GetData(), file.GetData() + file.GetSize());
    std::vector<BenchShape> peerShapes(static_cast<std::size_t>(blocks));
    InterleavedPeer peer;
    std::int64_t archiveSum = 0;
    WarmPass([&] {
        file.Rewind();
        archiveSum = ReadStream<Runs>(file, blocks, objects);
        objects.clear();
    });
    if (ReadRawStream(raw.data(), blocks, peerShapes) != archiveSum) {
        state.SkipWithError("the value peer read other values");
        return;
    }
    Clock::duration archiveTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        file.Rewind();
        benchmark::DoNotOptimize(ReadStream<Runs>(file, blocks, objects));
        archiveTime += Clock::now() - start;
        state.PauseTiming();
        objects.clear();
        baseline.Run();
        peer.Run([&] { benchmark::DoNotOptimize(ReadRawStream(raw.data(), blocks, peerShapes)); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * StreamSize(values));
    baseline.Report(state, archiveTime);
    peer.Report(state, archiveTime);
}

void BM_ArchiveWrite(benchmark::State& state) { ArchiveWrite<true>(state); }
void BM_ArchiveRead(benchmark::State& state) { ArchiveRead<true>(state); }
void BM_ArchiveWriteFields(benchmark::State& state) { ArchiveWrite<false>(state); }
void BM_ArchiveReadFields(benchmark::State& state) { ArchiveRead<false>(state); }

// The baseline: the same number of bytes copied by memcpy between two buffers.
void BM_MemcpySameBytes(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(StreamSize(state.range(0)));
    std::vector<std::uint8_t> source(size, 0x5A);
    std::vector<std::uint8_t> target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// A new memory file each time, grown from nothing: growth and the first touch of every page
// included, as for an undo snapshot.
void BM_ArchiveWriteNewFile(benchmark::State& state) {
    Register();
    const std::int64_t blocks = BlockCount(state.range(0));
    for (auto _ : state) {
        DB_MemFile file;
        WriteStream(file, blocks);
        benchmark::DoNotOptimize(file.GetData());
    }
    state.SetBytesProcessed(state.iterations() * StreamSize(state.range(0)));
}

// Its baseline: memcpy into a newly allocated buffer each time.
void BM_MemcpySameBytesFreshTarget(benchmark::State& state) {
    const auto size = static_cast<std::size_t>(StreamSize(state.range(0)));
    std::vector<std::uint8_t> source(size, 0x5A);
    for (auto _ : state) {
        auto* target = static_cast<std::uint8_t*>(std::malloc(size));
        std::memcpy(target, source.data(), size);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        std::free(target);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(size));
}

// ---- Beside cereal's binary archive ------------------------------------------------------------
//
// The same values through both: per block of 64, seven records of eight primitives and four
// more (as above), two strings of 12 UTF-16 units and an array of 8 points (a count, then
// the points' doubles as one run of bytes: a string and the array count one value each,
// the points as two). Cereal writes through an output stream over a reused byte vector and
// reads through an input stream over the bytes: its fastest setting for memory.

struct BenchPoint {
    double x = 0;
    double y = 0;
};
constexpr int kPointsPerBlock = 8;
const std::u16string kNames16[2] = {u"Layer name 1", u"Colour pot 2"};

std::array<BenchPoint, kPointsPerBlock> PointsOf(std::int32_t block) {
    std::array<BenchPoint, kPointsPerBlock> points;
    for (int i = 0; i < kPointsPerBlock; ++i)
        points[static_cast<std::size_t>(i)] = {block + 0.5 * i, block - 0.25 * i};
    return points;
}

// Runs: each record's values in one call, as cereal's archive takes them here.
template <bool Runs = false>
void WriteValues(DB_Archive& archive, std::int64_t blockCount) {
    for (std::int64_t block = 0; block < blockCount; ++block) {
        const auto b = static_cast<std::int32_t>(block);
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) WriteRecord<Runs>(archive, b, r);
        if constexpr (Runs) archive.WriteValues(b, b * 0.5, -b, b * 2.0);
        else archive.WriteInt32(b).WriteDouble(b * 0.5).WriteInt32(-b).WriteDouble(b * 2.0);
        archive.WriteString(kNames[0]).WriteString(kNames[1]);
        const std::array<BenchPoint, kPointsPerBlock> points = PointsOf(b);
        archive.WriteUInt16(kPointsPerBlock).WriteBytes(points.data(), sizeof points);
    }
}

template <bool Runs = false>
std::int64_t ReadValues(DB_Archive& archive, std::int64_t blockCount) {
    std::int64_t sum = 0;
    UT_String text;
    std::array<BenchPoint, kPointsPerBlock> points;
    for (std::int64_t block = 0; block < blockCount; ++block) {
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) sum += ReadRecord<Runs>(archive);
        sum += ReadBlockPair<Runs>(archive);
        archive.ReadString(text);
        sum += static_cast<std::int64_t>(text.size());
        archive.ReadString(text);
        sum += static_cast<std::int64_t>(text.size());
        const std::uint16_t count = archive.ReadUInt16();
        if (count != kPointsPerBlock) archive.ThrowUnexpectedData();
        archive.CheckAvailable(sizeof points);
        archive.ReadBytes(points.data(), sizeof points);
        sum += static_cast<std::int64_t>(points[1].x);
    }
    return sum;
}

// An output stream buffer appending to a byte vector that keeps its memory between passes.
class VectorBuffer : public std::streambuf {
public:
    void Clear() { m_bytes.clear(); }
    [[nodiscard]] const std::string& Bytes() const { return m_bytes; }

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        m_bytes.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) m_bytes.push_back(traits_type::to_char_type(c));
        return c;
    }

private:
    std::string m_bytes;
};

// An input stream buffer over bytes held elsewhere.
class ViewBuffer : public std::streambuf {
public:
    void Reset(const std::string& bytes) {
        char* begin = const_cast<char*>(bytes.data());
        setg(begin, begin, begin + bytes.size());
    }
};

template <class Archive>
void CerealRecord(Archive& ar, std::int32_t block, std::int32_t r) {
    const std::int32_t i = block + r;
    const double d = block * 0.25 + r;
    const bool flag = (r & 1) != 0;
    const auto s16 = static_cast<std::int16_t>(r);
    const float f = static_cast<float>(r) * 0.5f;
    const std::int64_t i64 = std::int64_t{block} << 20;
    const std::uint32_t u = static_cast<std::uint32_t>(block) ^ 0xA5A5A5A5u;
    const char c = static_cast<char>('a' + r);
    ar(i, d, flag, s16, f, i64, u, c);
}

void CerealWrite(cereal::BinaryOutputArchive& ar, std::int64_t blockCount) {
    for (std::int64_t block = 0; block < blockCount; ++block) {
        const auto b = static_cast<std::int32_t>(block);
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) CerealRecord(ar, b, r);
        ar(b, b * 0.5, -b, b * 2.0);
        ar(kNames16[0], kNames16[1]);
        const std::array<BenchPoint, kPointsPerBlock> points = PointsOf(b);
        ar(static_cast<std::uint16_t>(kPointsPerBlock));
        ar(cereal::binary_data(points.data(), sizeof points));
    }
}

std::int64_t CerealRead(cereal::BinaryInputArchive& ar, std::int64_t blockCount) {
    std::int64_t sum = 0;
    std::u16string text;
    std::array<BenchPoint, kPointsPerBlock> points;
    for (std::int64_t block = 0; block < blockCount; ++block) {
        for (std::int32_t r = 0; r < kRecordsPerBlock; ++r) {
            std::int32_t i = 0;
            double d = 0;
            bool flag = false;
            std::int16_t s16 = 0;
            float f = 0;
            std::int64_t i64 = 0;
            std::uint32_t u = 0;
            char c = 0;
            ar(i, d, flag, s16, f, i64, u, c);
            sum += i + static_cast<std::int64_t>(d) + flag + s16 + static_cast<std::int64_t>(f) + i64 + u + c;
        }
        std::int32_t i0 = 0;
        std::int32_t i1 = 0;
        double d0 = 0;
        double d1 = 0;
        ar(i0, d0, i1, d1);
        sum += i0 + i1 + static_cast<std::int64_t>(d0) + static_cast<std::int64_t>(d1);
        ar(text);
        sum += static_cast<std::int64_t>(text.size());
        ar(text);
        sum += static_cast<std::int64_t>(text.size());
        std::uint16_t count = 0;
        ar(count);
        if (count != kPointsPerBlock) throw std::runtime_error("bad point count");
        ar(cereal::binary_data(points.data(), sizeof points));
        sum += static_cast<std::int64_t>(points[1].x);
    }
    return sum;
}

std::int64_t ValuesSize(std::int64_t valueCount) {
    static std::map<std::int64_t, std::int64_t> sizes;
    auto found = sizes.find(valueCount);
    if (found == sizes.end()) {
        Register();
        DB_MemFile file;
        {
            DB_Archive archive(&file, true);
            WriteValues(archive, BlockCount(valueCount));
        }
        found = sizes.emplace(valueCount, std::int64_t{file.GetSize()}).first;
    }
    return found->second;
}

template <bool Runs>
void ValuesWrite(benchmark::State& state) {
    KeepFreedMemory();
    Register();
    const std::int64_t blocks = BlockCount(state.range(0));
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        WriteValues<Runs>(archive, blocks);
    }
    if constexpr (Runs) {
        DB_MemFile single;
        {
            DB_Archive archive(&single, true);
            WriteValues<false>(archive, blocks);
        }
        if (single.GetSize() != file.GetSize() ||
            std::memcmp(single.GetData(), file.GetData(), static_cast<std::size_t>(file.GetSize())) != 0)
            state.SkipWithError("the runs wrote other bytes");
    }
    InterleavedMemcpy baseline(ValuesSize(state.range(0)));
    WarmPass([&] {
        file.Clear();
        DB_Archive archive(&file, true);
        WriteValues<Runs>(archive, blocks);
    });
    Clock::duration time{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        file.Clear();
        DB_Archive archive(&file, true);
        WriteValues<Runs>(archive, blocks);
        benchmark::DoNotOptimize(file.GetData());
        time += Clock::now() - start;
        state.PauseTiming();
        baseline.Run();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * ValuesSize(state.range(0)));
    baseline.Report(state, time);
}

void BM_ValuesWrite(benchmark::State& state) { ValuesWrite<false>(state); }
void BM_ValuesWriteRuns(benchmark::State& state) { ValuesWrite<true>(state); }

template <bool Runs>
void ValuesRead(benchmark::State& state) {
    KeepFreedMemory();
    Register();
    const std::int64_t blocks = BlockCount(state.range(0));
    DB_MemFile file;
    {
        DB_Archive archive(&file, true);
        WriteValues(archive, blocks);
    }
    InterleavedMemcpy baseline(ValuesSize(state.range(0)));
    WarmPass([&] {
        file.Rewind();
        DB_Archive archive(&file, true);
        benchmark::DoNotOptimize(ReadValues<Runs>(archive, blocks));
    });
    Clock::duration time{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        file.Rewind();
        DB_Archive archive(&file, true);
        benchmark::DoNotOptimize(ReadValues<Runs>(archive, blocks));
        time += Clock::now() - start;
        state.PauseTiming();
        baseline.Run();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * ValuesSize(state.range(0)));
    baseline.Report(state, time);
}

void BM_ValuesRead(benchmark::State& state) { ValuesRead<false>(state); }
void BM_ValuesReadRuns(benchmark::State& state) { ValuesRead<true>(state); }

void BM_CerealWrite(benchmark::State& state) {
    KeepFreedMemory();
    const std::int64_t blocks = BlockCount(state.range(0));
    VectorBuffer buffer;
    std::ostream out(&buffer);
    {
        cereal::BinaryOutputArchive ar(out);
        CerealWrite(ar, blocks);
    }
    const auto bytes = static_cast<std::int64_t>(buffer.Bytes().size());
    InterleavedMemcpy baseline(bytes);
    WarmPass([&] {
        buffer.Clear();
        cereal::BinaryOutputArchive ar(out);
        CerealWrite(ar, blocks);
    });
    Clock::duration time{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        buffer.Clear();
        cereal::BinaryOutputArchive ar(out);
        CerealWrite(ar, blocks);
        benchmark::DoNotOptimize(buffer.Bytes().data());
        time += Clock::now() - start;
        state.PauseTiming();
        baseline.Run();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    baseline.Report(state, time);
}

void BM_CerealRead(benchmark::State& state) {
    KeepFreedMemory();
    const std::int64_t blocks = BlockCount(state.range(0));
    VectorBuffer buffer;
    {
        std::ostream out(&buffer);
        cereal::BinaryOutputArchive ar(out);
        CerealWrite(ar, blocks);
    }
    const auto bytes = static_cast<std::int64_t>(buffer.Bytes().size());
    InterleavedMemcpy baseline(bytes);
    ViewBuffer view;
    std::istream in(&view);
    WarmPass([&] {
        view.Reset(buffer.Bytes());
        cereal::BinaryInputArchive ar(in);
        benchmark::DoNotOptimize(CerealRead(ar, blocks));
    });
    Clock::duration time{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view.Reset(buffer.Bytes());
        cereal::BinaryInputArchive ar(in);
        benchmark::DoNotOptimize(CerealRead(ar, blocks));
        time += Clock::now() - start;
        state.PauseTiming();
        baseline.Run();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    baseline.Report(state, time);
}

void ValueCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("values");
    for (const std::int64_t values : {1'000'000, 10'000'000, 40'000'000})
        b->Arg(values);
}

}  // namespace

BENCHMARK(BM_ArchiveWrite)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveRead)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWriteFields)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveReadFields)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveWriteNewFile)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytesFreshTarget)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesWrite)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesWriteRuns)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CerealWrite)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesRead)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValuesReadRuns)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CerealRead)->Apply(ValueCounts)->Unit(benchmark::kMillisecond);
