// The large generated world's saved game in its two forms: the started game
// written as text and as binary, each read back into the game state, and the
// two reads timed side by side in one run so that the ratio of text to
// binary is printed with them. The loads are timed as a player pays them
// too: the running game copied aside first, then the save read.
//
// With KORVANE_SAVE set to a saved game of this world (korvane-sim --save-at
// on the large world of seed 1), that game is loaded first and its state is
// what both forms hold.

#include <benchmark/benchmark.h>

#include "gamestate/current_game_state.h"
#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "started_world.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include <time.h>

namespace
{
struct SSaveForms
{
    std::vector<std::uint8_t> m_Text;
    std::vector<std::uint8_t> m_Binary;
    std::string m_Error;
};

bool LoadNamedSave(std::string& error)
{
    const char* path = std::getenv("KORVANE_SAVE");
    if (path == nullptr || *path == '\0')
        return true;
    std::ifstream file(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.eof() && !file.good())
    {
        error = std::string("cannot read ") + path;
        return false;
    }
    return CCurrentGameState::Get().LoadSavedGameBytes(bytes, path, error);
}

// The world's folder (its files, the map's caches and the write folder,
// over 100 MB for the large world) is read only while the game is set up
// and the forms are written: it goes then, so that no run, however it
// ends, leaves it behind. The world's own removal at exit finds it gone.
void RemoveWorldFolder(const SLoadedWorld& world)
{
    std::error_code error;
    if (!world.m_Root.empty())
        std::filesystem::remove_all(world.m_Root, error);
}

// Written once: the game that both forms hold.
const SSaveForms& GetSaveForms()
{
    static SSaveForms forms = [] {
        SSaveForms made;
        SLoadedWorld& world = GetStartedWorld("save_forms_bench");
        if (!world.m_Ready)
            made.m_Error = world.m_Error;
        else if (LoadNamedSave(made.m_Error))
        {
            made.m_Text = CCurrentGameState::Get().WriteSavedGame(false);
            made.m_Binary = CCurrentGameState::Get().WriteSavedGame(true);
        }
        RemoveWorldFolder(world);
        return made;
    }();
    return forms;
}

const std::vector<std::uint8_t>& FormBytes(const SSaveForms& forms, bool binary)
{
    return binary ? forms.m_Binary : forms.m_Text;
}

// The reader of a save in memory, as the game makes it.
CReader MakeReader(CByteBuffer& buffer, bool binary)
{
    CStream* stream = new CMemoryStream(&buffer, binary ? CStream::TYPE_BINARY : CStream::TYPE_TEXT, false);
    CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                           : static_cast<CLexer*>(new CTextLexer(stream, true));
    return CReader(CReader::UNNAMED_SESSION, lexer);
}

double ThreadSeconds()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// One read of the save into the game state: the real seconds it took, or a
// negative number when it failed, and the seconds of this thread's CPU
// time, which a machine busy with other work disturbs less.
double TimedRead(const std::vector<std::uint8_t>& bytes, bool binary, double* cpuSeconds = nullptr)
{
    CByteBuffer buffer(bytes.data(), bytes.size());
    CReader reader = MakeReader(buffer, binary);
    std::string error;
    const double cpuStart = ThreadSeconds();
    const auto start = std::chrono::steady_clock::now();
    const bool read = CCurrentGameState::Get().ReadSavedGame(reader, error);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    if (cpuSeconds != nullptr)
        *cpuSeconds = ThreadSeconds() - cpuStart;
    return read ? seconds.count() : -1.0;
}

bool Ready(benchmark::State& state, const SSaveForms& forms)
{
    if (forms.m_Error.empty())
        return true;
    state.SkipWithError(forms.m_Error.c_str());
    return false;
}

void BM_WriteSave(benchmark::State& state)
{
    const SSaveForms& forms = GetSaveForms();
    if (!Ready(state, forms))
        return;
    const bool binary = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state)
        bytes = CCurrentGameState::Get().WriteSavedGame(binary).size();
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_ReadSave(benchmark::State& state)
{
    const SSaveForms& forms = GetSaveForms();
    if (!Ready(state, forms))
        return;
    const bool binary = state.range(0) != 0;
    const std::vector<std::uint8_t>& bytes = FormBytes(forms, binary);
    bool failed = false;
    for (auto _ : state)
    {
        const double seconds = TimedRead(bytes, binary);
        failed = failed || seconds < 0.0;
        state.SetIterationTime(seconds < 0.0 ? 0.0 : seconds);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes.size());
    if (failed)
        state.SkipWithError("the save did not read back without errors");
}

// The whole load: the running game copied aside, the save read.
void BM_LoadSave(benchmark::State& state)
{
    const SSaveForms& forms = GetSaveForms();
    if (!Ready(state, forms))
        return;
    const bool binary = state.range(0) != 0;
    const std::vector<std::uint8_t>& bytes = FormBytes(forms, binary);
    bool failed = false;
    for (auto _ : state)
    {
        std::string error;
        failed = !CCurrentGameState::Get().LoadSavedGameBytes(bytes, "save_forms_bench", error) || failed;
    }
    if (failed)
        state.SkipWithError("the save did not load without errors");
}

// Text and binary read in turn in every iteration, so that both see the
// same load on the machine; the counters are their mean times and the ratio.
void BM_ReadSaveTextOverBinary(benchmark::State& state)
{
    const SSaveForms& forms = GetSaveForms();
    if (!Ready(state, forms))
        return;
    double text = 0.0;
    double binary = 0.0;
    double textCpu = 0.0;
    double binaryCpu = 0.0;
    bool failed = false;
    for (auto _ : state)
    {
        double cpu = 0.0;
        const double textSeconds = TimedRead(forms.m_Text, false, &cpu);
        textCpu += cpu;
        const double binarySeconds = TimedRead(forms.m_Binary, true, &cpu);
        binaryCpu += cpu;
        failed = failed || textSeconds < 0.0 || binarySeconds < 0.0;
        text += textSeconds;
        binary += binarySeconds;
        state.SetIterationTime(textSeconds + binarySeconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["text_ms"] = text * 1000.0 / iterations;
    state.counters["binary_ms"] = binary * 1000.0 / iterations;
    state.counters["text_over_binary"] = binary > 0.0 ? text / binary : 0.0;
    state.counters["text_cpu_ms"] = textCpu * 1000.0 / iterations;
    state.counters["binary_cpu_ms"] = binaryCpu * 1000.0 / iterations;
    state.counters["text_over_binary_cpu"] = binaryCpu > 0.0 ? textCpu / binaryCpu : 0.0;
    state.counters["text_bytes"] = static_cast<double>(forms.m_Text.size());
    state.counters["binary_bytes"] = static_cast<double>(forms.m_Binary.size());
    if (failed)
        state.SkipWithError("the save did not read back without errors");
}
} // namespace

BENCHMARK(BM_WriteSave)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSave)->Arg(0)->Arg(1)->ArgName("binary")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSave)->Arg(0)->Arg(1)->ArgName("binary")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSaveTextOverBinary)->UseManualTime()->Unit(benchmark::kMillisecond);
