// A small command written to its packet and read back, as a local game does
// for every command it posts.

#include "net/net_message.h"
#include "valkenrathlib/net/probe_command.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
void BM_CommandPacketRoundTrip(benchmark::State& state)
{
    const CProbePrototypes prototypes;
    CProbeCommand command(12345);
    command.SetIdentity(777);
    command.SetTickStamp(42);
    const std::string sourceName = "a local game session";
    for (auto _ : state)
    {
        const CByteBuffer packet = WriteCommandPacket(command);
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(), sourceName);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CommandPacketRoundTrip)->Unit(benchmark::kNanosecond);

// The local endpoint's form: one packet reused for every post, read in place.
void BM_CommandPacketRoundTripReused(benchmark::State& state)
{
    const CProbePrototypes prototypes;
    CProbeCommand command(12345);
    command.SetIdentity(777);
    command.SetTickStamp(42);
    const std::string sourceName = "a local game session";
    CByteBuffer packet;
    for (auto _ : state)
    {
        WriteCommandPacket(command, packet);
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet, sourceName);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CommandPacketRoundTripReused)->Unit(benchmark::kNanosecond);
} // namespace
