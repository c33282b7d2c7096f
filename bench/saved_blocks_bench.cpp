// The saved-game blocks of the large generated world: every province block
// (keyed by its id) and every country block (keyed by its tag) written into
// memory and read back, in the text and in the binary form. The world is
// generated and loaded once; before each read the provinces and countries
// are reset, untimed, as a load of a saved game does.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/database_load.h"
#include "loaded_world.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/binary_lexer.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <charconv>
#include <cstdlib>
#include <memory>
#include <string>

namespace
{
// Writes and reads the blocks through one shared loaded world, so a read goes back into the same
// province and country objects that the bytes came from. Blocks carry no mark of their kind:
// provinces are written under a number and countries under their tag, and the reader tells them
// apart by the key alone. A new kind of block would need keys that fit neither form.
void WriteBlocks(CWriter& writer, const CMap& map)
{
    for (const CMapProvince* province : map.GetProvinces())
        if (province != nullptr)
            writer.WriteMember(std::to_string(province->GetProvinceID()), *province);
    for (const CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        if (country->GetTag().IsValid())
            writer.WriteMember(country->GetTag().GetLetters(), *country);
}

std::string Write(int mode, const CMap& map)
{
    CByteBuffer buffer;
    {
        // The inner scope ends the writer and then the stream before the bytes are copied out, so
        // whatever they still do on destruction has reached the buffer, which outlives both.
        CMemoryStream stream(&buffer, mode, false, true);
        CWriter writer(&stream, false);
        WriteBlocks(writer, map);
    }
    // The size is passed along because the binary form may hold zero bytes, at which a plain C
    // string would end.
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// Each member is a province when its key is a number, a country otherwise.
void ReadBlocks(CReader& reader, const CMap& map)
{
    const CCountryDataBase& countries = CCountryDataBase::GetInstance();
    while (reader.NextMember())
    {
        const std::string_view key = reader.GetKeyText();
        int id = 0;
        // The number must fill the whole key: "12" is a province id, while "12A" stops at the A
        // and goes on to the tag lookup, as does an empty key. A key of digits only is never
        // looked up as a tag.
        const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
        CPersistent* block = nullptr;
        if (error == std::errc() && end == key.data() + key.size())
            block = map.GetProvince(id);
        else if (const CCountryTag tag = countries.GetTag(key); tag.IsValid())
            block = countries.GetCountryByIndex(tag.GetIndex());
        // A key that names no known province or country still has a value, which must be passed
        // over for the next NextMember to stand on a key.
        if (block != nullptr)
            reader.ReadBlock(*block);
        else
            reader.SkipValue();
    }
}

void ResetWorld(const CMap& map)
{
    for (CMapProvince* province : map.GetProvinces())
        if (province != nullptr)
            province->Reset();
    for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
        country->ResetFromHistory();
}

void BM_WriteSavedBlocks(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld("saved_blocks_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int mode = state.range(0) != 0 ? CStream::TYPE_BINARY : CStream::TYPE_TEXT;
    std::size_t bytes = 0;
    // The time includes the copy of the buffer into the string that Write returns.
    for (auto _ : state)
        bytes = Write(mode, *world.m_Map).size();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["countries"] = CCountryDataBase::GetInstance().GetCountryCount();
    // This counts the null entries of the list too, which WriteBlocks leaves out.
    state.counters["provinces"] = static_cast<double>(world.m_Map->GetProvinces().size());
    state.counters["error_lines"] = world.m_ErrorLines;
    if (world.m_ErrorLines > 0)
        state.SkipWithError("the world logged error lines");
}

void BM_ReadSavedBlocks(benchmark::State& state)
{
    SLoadedWorld& world = GetLoadedWorld("saved_blocks_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const int mode = state.range(0) != 0 ? CStream::TYPE_BINARY : CStream::TYPE_TEXT;
    // Written once before the loop, so every iteration reads the same bytes.
    const std::string bytes = Write(mode, *world.m_Map);
    bool readErrors = false;
    for (auto _ : state)
    {
        // The reset and the making of the stream, lexer and reader are left out of the time. The
        // reader is destroyed at the end of the loop body, after the timer has resumed.
        state.PauseTiming();
        ResetWorld(*world.m_Map);
        // The buffer is on the heap and handed over to the stream with true; Write passes false,
        // as its buffer is a local.
        CStream* stream = new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
        CLexer* lexer = mode == CStream::TYPE_BINARY ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                                                     : static_cast<CLexer*>(new CTextLexer(stream, true));
        CReader reader(CReader::UNNAMED_SESSION, lexer);
        state.ResumeTiming();
        ReadBlocks(reader, *world.m_Map);
        // One failed iteration marks the whole run as failed, even when later ones read well.
        readErrors = readErrors || reader.HasErrors();
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["error_lines"] = world.m_ErrorLines;
    if (world.m_ErrorLines > 0 || readErrors)
        state.SkipWithError("the blocks did not read back without errors");
}
} // namespace

BENCHMARK(BM_WriteSavedBlocks)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("binary")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSavedBlocks)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("binary")
    ->Unit(benchmark::kMillisecond);
