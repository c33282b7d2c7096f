// Writing and reading the saved blocks of every province of the large
// generated world (about 14,000 province ids), in the text and in the binary
// form, each block under its province id as the saved game holds it. Every
// province first gets buildings, goods, weather, flags and counters, so that
// the blocks are as full as in a game that has run for a while.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "generated_world.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "rules/modifier_key.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

namespace
{
// The provinces' part of a saved game: one block per province id above 0.
class CProvinceBlocks : public CPersistent
{
public:
    explicit CProvinceBlocks(const CMap& map) : m_Map(&map) {}

    // The key is the plain decimal id, the form that ReadMember turns back into a number.
    void WriteMembers(CWriter& writer) const override
    {
        for (CMapProvince* province : m_Map->GetProvinces())
            if (province->GetProvinceID() > 0)
                writer.WriteMember(std::to_string(province->GetProvinceID()), *province);
    }
    // Finds the province by the text of the key, since the names here are numbers; the token is
    // ignored. False means that the key names no province and its block was not read here.
    bool ReadMember(CReader& reader, int) override
    {
        const std::string key(reader.GetKeyText());
        char* end = nullptr;
        const long id = std::strtol(key.c_str(), &end, 10);
        // The whole key must be a number: "12x" stops at the x and is refused. An empty key parses
        // as 0 and fails the test for an id above 0. The range is tested while the id is still a
        // long, so a huge number can't be cut down to a valid int.
        CMapProvince* province = *end == '\0' && id > 0 && id < m_Map->GetMaxProvinces()
                                     ? m_Map->GetProvince(static_cast<int>(id))
                                     : nullptr;
        if (province == nullptr)
            return false;
        reader.ReadBlock(*province);
        return true;
    }

private:
    const CMap* m_Map;
};

// Copies the bytes into a new buffer. The last argument is true for this heap buffer, where
// WriteBlocks passes false for its local one.
CMemoryStream* MakeStream(const std::string& bytes, int mode)
{
    return new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
}

class CLargeWorld : public CGeneratedWorld
{
public:
    // Leaves the map null if the generated world isn't ready.
    CLargeWorld() : CGeneratedWorld("province_block_bench")
    {
        if (!IsReady())
            return;
        RegisterModifierKeys();
        // Must come before FillProvinces, which lists the building types by name.
        InitialiseBuildingTypes();
        m_Map.reset(CMap::CreateMap(nullptr));
        FillProvinces();
    }
    ~CLargeWorld()
    {
        // Members are destroyed only after this body, so without the reset the map would outlive
        // the building database.
        m_Map.reset();
        CBuildingDataBase::SetInstance(nullptr);
    }

    // Only valid once IsReady() has returned true, as there is no map before that.
    CMap& GetMap() const { return *m_Map; }

private:
    // Every building type at a level by the id, goods in every pool, a
    // weather away from the defaults, a flag and the counters.
    void FillProvinces() const
    {
        // The same for every province, so it is built once, outside the loop.
        std::string buildings;
        for (const CBuilding* type : CBuildingDataBase::GetInstance().GetEntries())
            if (type->GetIndex() > 0)
                buildings += type->GetKey() + " = { 1.000 2.000 } ";
        for (CMapProvince* province : m_Map->GetProvinces())
        {
            const std::string id = std::to_string(province->GetProvinceID());
            // For id 12 this gives the flag seen_12, manpower 1.12, points 12 and supplies 12, so
            // the blocks differ from province to province.
            const std::string text =
                "flags = { seen_" + id + " = yes } manpower = 1." + id + " leadership = 0.5 revolt_risk = 2 " +
                buildings + "points = " + id + " nationalism = 3 pool = { supplies = " + id +
                " money = 2.5 } throughput = { fuel = 1 } drawn = { metal = 3 } current_producing = { energy = 4 } "
                "max_producing = { energy = 5 rare_materials = 1 } weather = { humidity = 40 pressure = 1000 "
                "windspeed = 12.5 temperature = -3 cloud_coverage = 0.4 } out_of_supply_days = 2";
            CReader reader("bench", new CTextLexer(MakeStream(text, CStream::TYPE_TEXT), true));
            province->Read(reader);
        }
    }

    std::unique_ptr<CMap> m_Map;
};

// Built on the first call and then shared by all the benchmarks. That call comes from Prepare,
// before the timed loop, so building the world isn't measured.
CLargeWorld& GetLargeWorld()
{
    static CLargeWorld world;
    return world;
}

std::string WriteBlocks(const CProvinceBlocks& blocks, int mode)
{
    CByteBuffer buffer;
    {
        // This scope ends the writer and then the stream before the buffer is read below.
        CMemoryStream stream(&buffer, mode, false, true);
        CWriter writer(&stream, false);
        blocks.WriteMembers(writer);
    }
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

void ReadBlocks(CProvinceBlocks& blocks, const std::string& bytes, int mode)
{
    CMemoryStream* stream = MakeStream(bytes, mode);
    // The casts give both branches one type, which the conditional operator needs.
    CLexer* lexer = mode == CStream::TYPE_BINARY ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                                                 : static_cast<CLexer*>(new CTextLexer(stream, true));
    CReader reader("bench", lexer);
    blocks.Read(reader);
}

// On false the benchmark is already marked as skipped, and the caller must return without touching
// the map.
bool Prepare(benchmark::State& state)
{
    if (!GetLargeWorld().IsReady())
    {
        state.SkipWithError(GetLargeWorld().GetError().c_str());
        return false;
    }
    return true;
}

// The time includes the copy of the buffer into the returned string.
void Write(benchmark::State& state, int mode)
{
    if (!Prepare(state))
        return;
    CProvinceBlocks blocks(GetLargeWorld().GetMap());
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string written = WriteBlocks(blocks, mode);
        bytes = written.size();
        benchmark::DoNotOptimize(written.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["provinces"] = GetLargeWorld().GetMap().GetMaxProvinces();
}

void Read(benchmark::State& state, int mode)
{
    if (!Prepare(state))
        return;
    // The blocks are read over the same provinces they were written from, in each iteration.
    CProvinceBlocks blocks(GetLargeWorld().GetMap());
    const std::string written = WriteBlocks(blocks, mode);
    int errorLines = 0;
    // The counter holds the address of a local, so ResetLogging must run before this function
    // returns.
    SetLogger(new CErrorCounter(&errorLines));
    for (auto _ : state)
        ReadBlocks(blocks, written, mode);
    ResetLogging();
    state.counters["bytes"] = static_cast<double>(written.size());
    state.counters["error_lines"] = errorLines;
    // Writing again after all the reads must give the same bytes. A member that is lost, or added
    // to instead of replaced, shows up here, outside the timed loop.
    if (errorLines > 0)
        state.SkipWithError("reading the blocks logged error lines");
    else if (WriteBlocks(blocks, mode) != written)
        state.SkipWithError("the blocks read back differ from those written");
}

void BM_ProvinceBlocksWriteText(benchmark::State& state)
{
    Write(state, CStream::TYPE_TEXT);
}

void BM_ProvinceBlocksWriteBinary(benchmark::State& state)
{
    Write(state, CStream::TYPE_BINARY);
}

void BM_ProvinceBlocksReadText(benchmark::State& state)
{
    Read(state, CStream::TYPE_TEXT);
}

void BM_ProvinceBlocksReadBinary(benchmark::State& state)
{
    Read(state, CStream::TYPE_BINARY);
}
} // namespace

BENCHMARK(BM_ProvinceBlocksWriteText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProvinceBlocksWriteBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProvinceBlocksReadText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProvinceBlocksReadBinary)->Unit(benchmark::kMillisecond);
