// A small command written to its packet and read back, as a local game does
// for every command it posts.

#include "net/net_message.h"
#include "valkenrathlib/net/probe_command.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// The command of a post, stamped as an endpoint stamps it.
struct SStampedProbe
{
    SStampedProbe()
    {
        m_Command.SetIdentity(777);
        m_Command.SetTickStamp(42);
    }

    CProbePrototypes m_Prototypes;
    CProbeCommand m_Command{12345};
    std::string m_SourceName = "a local game session";
};

void BM_CommandPacketRoundTrip(benchmark::State& state)
{
    const SStampedProbe probe;
    for (auto _ : state)
    {
        const CByteBuffer packet = WriteCommandPacket(probe.m_Command);
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet.GetData(), packet.GetSize(), probe.m_SourceName);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CommandPacketRoundTrip)->Unit(benchmark::kNanosecond);

// The local endpoint's form: the packet read in place rather than a copy of it.
void BM_CommandPacketReadInPlace(benchmark::State& state)
{
    const SStampedProbe probe;
    for (auto _ : state)
    {
        CByteBuffer packet = WriteCommandPacket(probe.m_Command);
        std::unique_ptr<CCommand> copy = ReadCommandPacket(packet, probe.m_SourceName);
        benchmark::DoNotOptimize(copy.get());
    }
}
BENCHMARK(BM_CommandPacketReadInPlace)->Unit(benchmark::kNanosecond);
} // namespace
