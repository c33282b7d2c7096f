// The large-file transfer: 20 MB sent through the TCP server and client on
// loopback (MB/s, and the server's longest Update, which a full send buffer
// must end at once), and the large generated world's saved game compressed
// and decompressed with bzip2 (MB/s of the save, and the ratio).

#include <benchmark/benchmark.h>

#include "net/blob_compression.h"
#include "net/tcp_socket.h"
#include "started_world.h"
#include "vfs/byte_buffer.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>

namespace
{
// Measures a blob's way through a socket pair and a saved game's way through the compressor and
// back. The transfer runs server and client in one thread, so neither moves unless its Update is
// called in turn, and a one-byte probe shows that the connection is up before timing starts. Both
// save benchmarks share one save, written on first use, and count their rates in uncompressed
// bytes.
constexpr std::size_t TRANSFER_BYTES = 20 * 1000 * 1000;
constexpr int CLIENT_ID = 2;
constexpr std::uint32_t TICKET = 12345;

// Fills the blob with a repeatable pattern, each byte cut to its low 8 bits. It repeats every 256
// bytes but shifts by one every 2048: byte 0 is 0, while byte 2048 is 63488 + 1, which leaves 1.
CByteBuffer MakeBlob(std::size_t size)
{
    CByteBuffer blob;
    blob.Resize(size);
    for (std::size_t i = 0; i < size; ++i)
        blob.GetData()[i] = static_cast<std::uint8_t>(i * 31 + (i >> 11));
    return blob;
}

void BM_TcpTransfer(benchmark::State& state)
{
    const CByteBuffer blob = MakeBlob(TRANSFER_BYTES);
    // Port 0 lets the system pick a free one, so the client can ask for the number only after
    // Open.
    CTcpServer server(htonl(INADDR_LOOPBACK), 0);
    server.Open();
    server.ExpectClient(CLIENT_ID, TICKET);
    CTcpClient client(htonl(INADDR_LOOPBACK), server.GetPort(), CLIENT_ID, TICKET);
    client.Open();
    CByteBuffer probe = MakeBlob(1);
    // Queueing fails until the client has joined, so both ends are updated until the probe is
    // accepted.
    for (int i = 0; i < 100000 && !server.QueueBlob(probe, CLIENT_ID); ++i)
    {
        server.Update();
        client.Update();
    }
    // The probe is taken out here; otherwise the first measured wait would receive it instead of
    // the large blob.
    client.ExpectBlob(1);
    while (!client.TakeReceivedBlob())
    {
        server.Update();
        client.Update();
    }
    double longestUpdate = 0.0;
    for (auto _ : state)
    {
        // Each iteration queues a fresh copy, so blob stays whole for the next one. The copying is
        // part of the measured time.
        CByteBuffer copy = blob;
        if (!server.QueueBlob(copy, CLIENT_ID))
        {
            state.SkipWithError("the connection was lost");
            return;
        }
        client.ExpectBlob(TRANSFER_BYTES);
        std::optional<CByteBuffer> received;
        while (!received)
        {
            const auto start = std::chrono::steady_clock::now();
            server.Update();
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            // The longest single call over all iterations; the client's Update is outside the
            // clock.
            longestUpdate = std::max(longestUpdate, took.count());
            client.Update();
            received = client.TakeReceivedBlob();
        }
        benchmark::DoNotOptimize(received->GetData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(TRANSFER_BYTES) * state.iterations());
    state.counters["longest_server_update_us"] = longestUpdate;
}
// Wall time is used because time a thread spends blocked does not count as its processor time.
BENCHMARK(BM_TcpTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

// The save is written once and the pointer stays good until exit. Null means that the world did
// not load.
const CByteBuffer* GetLargeSave()
{
    static std::optional<CByteBuffer> save;
    if (!save)
    {
        SLoadedWorld& world = GetStartedWorld("largefile_bench");
        if (!world.m_Ready)
            return nullptr;
        const std::vector<std::uint8_t> bytes = CCurrentGameState::Get().WriteSavedGame(false);
        save.emplace(bytes.data(), bytes.size());
    }
    return &*save;
}

void BM_CompressLargeSave(benchmark::State& state)
{
    const CByteBuffer* save = GetLargeSave();
    if (!save)
    {
        state.SkipWithError("the large world did not load");
        return;
    }
    std::size_t compressed = 0;
    for (auto _ : state)
    {
        CByteBuffer out;
        if (!CompressBlob(*save, out))
        {
            state.SkipWithError("compression failed");
            return;
        }
        compressed = out.GetSize();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(save->GetSize()) * state.iterations());
    state.counters["save_bytes"] = static_cast<double>(save->GetSize());
    // The lower bound of 1 keeps the division valid if no size was recorded. A save of 30,000,000
    // bytes packed into 3,000,000 gives 10.
    state.counters["ratio"] = static_cast<double>(save->GetSize()) / static_cast<double>(std::max<std::size_t>(1, compressed));
}
BENCHMARK(BM_CompressLargeSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DecompressLargeSave(benchmark::State& state)
{
    const CByteBuffer* save = GetLargeSave();
    CByteBuffer compressed;
    // Compressed once before the loop, so only decompression is timed.
    if (!save || !CompressBlob(*save, compressed))
    {
        state.SkipWithError("no compressed save");
        return;
    }
    for (auto _ : state)
    {
        CByteBuffer out;
        if (!DecompressBlob(compressed, out))
        {
            state.SkipWithError("decompression failed");
            return;
        }
        benchmark::DoNotOptimize(out.GetData());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(save->GetSize()) * state.iterations());
}
BENCHMARK(BM_DecompressLargeSave)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
