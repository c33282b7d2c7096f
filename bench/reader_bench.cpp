// Data-script reading and writing speed: the text lexer alone, the reader
// filling objects, the text writer, the binary writer and binary lexer on the
// same content, and, for scale, RapidJSON's DOM parse of the same content
// encoded as JSON. Each reports its own bytes per second; "content" is the rate
// in bytes of the data-script text, so the figures of the JSON parse and of the
// reader compare the same content directly. Last, a load of every data-script
// file of the large generated world, from disk, and of its new game's saved
// game, from memory, in wall time.

#include <benchmark/benchmark.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "persistence/binary_lexer.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "started_world.h"
#include "rules/date.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

namespace
{
class CBenchDivision : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_id: reader.ReadId(m_Id); return true;
        case TOKEN_name: reader.ReadString(m_Name); return true;
        case TOKEN_type:
            // A keyword by its id, any other word by its text.
            m_Type = reader.GetValueType();
            if (m_Type == TOKEN_STRING)
                m_TypeName = reader.GetValueText();
            return true;
        case TOKEN_location: reader.ReadInt(m_Location); return true;
        case TOKEN_strength: reader.ReadFixedPoint(m_Strength); return true;
        case TOKEN_organisation: reader.ReadFixedPoint(m_Organisation); return true;
        case TOKEN_experience: reader.ReadFixedPoint(m_Experience); return true;
        case TOKEN_date: m_Date.FromString(reader.GetValueText()); return true;
        default: return false;
        }
    }

    CID m_Id;
    std::string m_Name;
    int m_Type = 0;
    std::string m_TypeName;
    int m_Location = 0;
    CFixedPoint m_Strength;
    CFixedPoint m_Organisation;
    CFixedPoint m_Experience;
    COrvDate m_Date;
};

class CBenchCountry : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_tag: reader.ReadString(m_Tag); return true;
        case TOKEN_name: reader.ReadString(m_Name); return true;
        case TOKEN_capital: reader.ReadInt(m_Capital); return true;
        case TOKEN_money: reader.ReadFixedPoint(m_Money); return true;
        case TOKEN_manpower: reader.ReadInt(m_Manpower); return true;
        case TOKEN_start_date: m_StartDate.FromString(reader.GetValueText()); return true;
        case TOKEN_ai: reader.ReadBool(m_Ai); return true;
        case TOKEN_division: reader.ReadBlock(NextDivision()); return true;
        default: return false;
        }
    }

    // Ready to be read again over the same objects: the divisions already
    // made are filled in place, their strings keeping their memory.
    void Reuse() { m_DivisionsRead = 0; }
    void EndRead() { m_Divisions.resize(m_DivisionsRead); }

    std::string m_Tag;
    std::string m_Name;
    int m_Capital = 0;
    CFixedPoint m_Money;
    int m_Manpower = 0;
    COrvDate m_StartDate;
    bool m_Ai = false;
    std::vector<CBenchDivision> m_Divisions;

private:
    CBenchDivision& NextDivision()
    {
        if (m_DivisionsRead == m_Divisions.size())
            m_Divisions.emplace_back();
        return m_Divisions[m_DivisionsRead++];
    }

    size_t m_DivisionsRead = 0;
};

class CBenchWorld : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override
    {
        if (token != TOKEN_country)
            return false;
        if (m_CountriesRead == m_Countries.size())
            m_Countries.emplace_back();
        CBenchCountry& country = m_Countries[m_CountriesRead++];
        country.Reuse();
        reader.ReadBlock(country);
        country.EndRead();
        return true;
    }

    // Ready to be read again over the same objects, as a game reads a saved
    // game into the objects it has: nothing is allocated that the last read
    // allocated already.
    void Reuse() { m_CountriesRead = 0; }
    void EndRead() { m_Countries.resize(m_CountriesRead); }

    std::vector<CBenchCountry> m_Countries;

private:
    size_t m_CountriesRead = 0;
};

struct SInputs
{
    std::string m_Script;
    std::string m_Json;
    size_t m_Divisions = 0;
};

// About 24 MB of data-script text: 400 countries of 400 divisions each, in
// the layout the writer gives, and the same members as JSON objects (keys may
// repeat, as they do in the script).
const SInputs& Inputs()
{
    static const SInputs inputs = [] {
        SInputs result;
        CMersenneTwister random;
        random.Seed(1936);
        const char* const types[] = {"infantry", "armor", "motorized", "cavalry"};
        std::string& s = result.m_Script;
        std::string& j = result.m_Json;
        char line[256];
        j += "{";
        for (int country = 0; country < 400; ++country)
        {
            const char tag[4] = {static_cast<char>('A' + country % 26), static_cast<char>('A' + country / 26 % 26),
                                 static_cast<char>('A' + country / 676), 0};
            const int capital = static_cast<int>(random.Next() % 14000);
            const int money = static_cast<int>(random.Next() % 10000000);
            const int manpower = static_cast<int>(random.Next() % 5000);
            std::snprintf(line, sizeof line,
                          "country=\n{\n\ttag=\"%s\"\n\tname=\"Republic of %s\"\n\tcapital=%d\n\tmoney=%d.%03d\n"
                          "\tmanpower=%d\n\tstart_date=1936.1.1\n\tai=%s\n",
                          tag, tag, capital, money / 1000, money % 1000, manpower, country % 3 ? "yes" : "no");
            s += line;
            std::snprintf(line, sizeof line,
                          "%s\"country\":{\"tag\":\"%s\",\"name\":\"Republic of %s\",\"capital\":%d,\"money\":%d.%03d,"
                          "\"manpower\":%d,\"start_date\":\"1936.1.1\",\"ai\":%s",
                          country ? "," : "", tag, tag, capital, money / 1000, money % 1000, manpower,
                          country % 3 ? "true" : "false");
            j += line;
            for (int division = 0; division < 400; ++division)
            {
                const char* type = types[random.Next() % 4];
                const int location = static_cast<int>(random.Next() % 14000);
                const int strength = static_cast<int>(random.Next() % 100000);
                const int organisation = static_cast<int>(random.Next() % 100000);
                const int experience = static_cast<int>(random.Next() % 100000);
                const int year = 1936 + static_cast<int>(random.Next() % 10);
                const int month = 1 + static_cast<int>(random.Next() % 12);
                const int day = 1 + static_cast<int>(random.Next() % 28);
                std::snprintf(line, sizeof line,
                              "\tdivision=\n\t{\n\t\tid=\n\t\t{\n\t\t\tid=%d\n\t\t\ttype=4713\n\t\t}\n"
                              "\t\tname=\"%d. %s Division\"\n\t\ttype=%s\n\t\tlocation=%d\n\t\tstrength=%d.%03d\n"
                              "\t\torganisation=%d.%03d\n\t\texperience=%d.%03d\n\t\tdate=%d.%d.%d\n\t}\n",
                              country * 400 + division, division + 1, type, type, location, strength / 1000,
                              strength % 1000, organisation / 1000, organisation % 1000, experience / 1000,
                              experience % 1000, year, month, day);
                s += line;
                std::snprintf(line, sizeof line,
                              ",\"division\":{\"id\":{\"id\":%d,\"type\":4713},\"name\":\"%d. %s Division\","
                              "\"type\":\"%s\",\"location\":%d,\"strength\":%d.%03d,\"organisation\":%d.%03d,"
                              "\"experience\":%d.%03d,\"date\":\"%d.%d.%d\"}",
                              country * 400 + division, division + 1, type, type, location, strength / 1000,
                              strength % 1000, organisation / 1000, organisation % 1000, experience / 1000,
                              experience % 1000, year, month, day);
                j += line;
                ++result.m_Divisions;
            }
            s += "}\n";
            j += "}";
        }
        j += "}";
        return result;
    }();
    return inputs;
}

// A lexer over the bytes of the text, which stay in one buffer for every run
// (RapidJSON, too, parses the text where it lies).
std::unique_ptr<CTextLexer> MakeLexer(const std::string& text)
{
    static CByteBuffer buffer;
    if (buffer.GetSize() != text.size())
        buffer = CByteBuffer(text.data(), text.size());
    return std::make_unique<CTextLexer>(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false), true);
}

void SetRates(benchmark::State& state, size_t bytes)
{
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
    state.counters["content"] = benchmark::Counter(iterations * static_cast<double>(Inputs().m_Script.size()),
                                                   benchmark::Counter::kIsRate, benchmark::Counter::kIs1024);
}

void BM_TextLexer(benchmark::State& state)
{
    const std::string& text = Inputs().m_Script;
    for (auto _ : state)
    {
        auto lexer = MakeLexer(text);
        int tokens = 0;
        while (lexer->NextToken())
            ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    SetRates(state, text.size());
}

void BM_ReaderIntoObjects(benchmark::State& state)
{
    const std::string& text = Inputs().m_Script;
    for (auto _ : state)
    {
        CReader reader(CReader::UNNAMED_SESSION, MakeLexer(text).release());
        CBenchWorld world;
        world.Read(reader);
        if (reader.HasErrors() || world.m_Countries.size() != 400)
            state.SkipWithError("the generated text did not read cleanly");
        benchmark::DoNotOptimize(world.m_Countries.data());
    }
    SetRates(state, text.size());
}

// The same read into one world kept from run to run, its objects and strings
// filled in place (as RapidJSON's reused memory).
void BM_ReaderIntoObjectsReusedMemory(benchmark::State& state)
{
    const std::string& text = Inputs().m_Script;
    CBenchWorld world;
    for (auto _ : state)
    {
        CReader reader(CReader::UNNAMED_SESSION, MakeLexer(text).release());
        world.Reuse();
        world.Read(reader);
        world.EndRead();
        if (reader.HasErrors() || world.m_Countries.size() != 400)
            state.SkipWithError("the generated text did not read cleanly");
        benchmark::DoNotOptimize(world.m_Countries.data());
    }
    SetRates(state, text.size());
}

void BM_RapidJsonDom(benchmark::State& state)
{
    const std::string& json = Inputs().m_Json;
    for (auto _ : state)
    {
        rapidjson::Document document;
        document.Parse(json.data(), json.size());
        if (document.HasParseError())
            state.SkipWithError("the generated JSON did not parse");
        benchmark::DoNotOptimize(document.MemberCount());
    }
    SetRates(state, json.size());
}

// The same parse with its memory reused from run to run: the DOM is built in
// one buffer allocated beforehand, so the figure is RapidJSON's parsing alone,
// without the page faults of fresh memory.
void BM_RapidJsonDomReusedMemory(benchmark::State& state)
{
    const std::string& json = Inputs().m_Json;
    std::vector<char> pool(json.size() * 4);
    std::vector<char> stack(1 << 20);
    for (auto _ : state)
    {
        rapidjson::MemoryPoolAllocator<> allocator(pool.data(), pool.size());
        rapidjson::MemoryPoolAllocator<> stackAllocator(stack.data(), stack.size());
        rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<>, rapidjson::MemoryPoolAllocator<>>
            document(&allocator, 1024, &stackAllocator);
        document.Parse(json.data(), json.size());
        if (document.HasParseError())
            state.SkipWithError("the generated JSON did not parse");
        benchmark::DoNotOptimize(document.MemberCount());
    }
    SetRates(state, json.size());
}

// The world as a saved game writes it.
void WriteWorld(CWriter& writer, const CBenchWorld& world)
{
    for (const CBenchCountry& country : world.m_Countries)
    {
        writer.WriteMemberName(TOKEN_country);
        writer.BeginBlock();
        writer.WriteStringMember(TOKEN_tag, country.m_Tag);
        writer.WriteStringMember(TOKEN_name, country.m_Name);
        writer.WriteInt(TOKEN_capital, country.m_Capital);
        writer.WriteFixedPoint(country.m_Money, TOKEN_money);
        writer.WriteInt(TOKEN_manpower, country.m_Manpower);
        writer.WriteBool(TOKEN_ai, country.m_Ai);
        for (const CBenchDivision& division : country.m_Divisions)
        {
            writer.WriteMemberName(TOKEN_division);
            writer.BeginBlock();
            writer.WriteMemberName(TOKEN_id);
            writer.WriteId(division.m_Id);
            writer.WriteStringMember(TOKEN_name, division.m_Name);
            if (division.m_Type == TOKEN_STRING)
                writer.WriteStringMember(TOKEN_type, division.m_TypeName);
            else
                writer.WriteTokenMember(TOKEN_type, division.m_Type);
            writer.WriteInt(TOKEN_location, division.m_Location);
            writer.WriteFixedPoint(division.m_Strength, TOKEN_strength);
            writer.WriteFixedPoint(division.m_Organisation, TOKEN_organisation);
            writer.WriteFixedPoint(division.m_Experience, TOKEN_experience);
            writer.EndBlock();
        }
        writer.EndBlock();
    }
}

const CBenchWorld& ReadWorld()
{
    static const CBenchWorld* world = [] {
        auto* result = new CBenchWorld;
        CReader reader(CReader::UNNAMED_SESSION, MakeLexer(Inputs().m_Script).release());
        result->Read(reader);
        return result;
    }();
    return *world;
}

// Writes the world in the form of the mode into a buffer of the size the
// last run needed.
size_t WriteWorldToBuffer(int mode, CByteBuffer& buffer, size_t reserve)
{
    buffer.GetBytes().clear();
    buffer.GetBytes().reserve(reserve);
    {
        CMemoryStream stream(&buffer, mode, false, true);
        CWriter writer(&stream, false);
        WriteWorld(writer, ReadWorld());
    }
    return buffer.GetSize();
}

// Writes the world again and again in the form of the mode, into one buffer
// whose memory is reused from run to run (as RapidJSON's reused memory), so
// that the figure is the writer's and not the page faults of fresh memory.
void RunWriter(benchmark::State& state, int mode, size_t reserve)
{
    ReadWorld();
    size_t bytes = 0;
    CByteBuffer buffer;
    for (auto _ : state)
    {
        bytes = WriteWorldToBuffer(mode, buffer, reserve);
        benchmark::DoNotOptimize(buffer.GetData());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes));
}

void BM_WriterText(benchmark::State& state)
{
    // Writing the same world back, for the saved-game budget.
    RunWriter(state, CStream::TYPE_TEXT, Inputs().m_Script.size() + 1024);
}

// The binary form of the world, as the writer gives it, and its token count.
const CByteBuffer& BinaryWorld(size_t* tokens = nullptr)
{
    static size_t count = 0;
    static const CByteBuffer* bytes = [] {
        auto* buffer = new CByteBuffer;
        WriteWorldToBuffer(CStream::TYPE_BINARY, *buffer, Inputs().m_Script.size());
        CBinaryLexer lexer(new CMemoryStream(buffer, CStream::TYPE_BINARY, false), true);
        while (lexer.NextToken())
            ++count;
        return buffer;
    }();
    if (tokens != nullptr)
        *tokens = count;
    return *bytes;
}

void SetTokenRate(benchmark::State& state, size_t tokens)
{
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(tokens),
                                                  benchmark::Counter::kIsRate);
}

void BM_WriterBinary(benchmark::State& state)
{
    size_t tokens = 0;
    RunWriter(state, CStream::TYPE_BINARY, BinaryWorld(&tokens).GetSize() + 1024);
    SetTokenRate(state, tokens);
}

void BM_BinaryLexer(benchmark::State& state)
{
    size_t tokens = 0;
    const CByteBuffer& bytes = BinaryWorld(&tokens);
    for (auto _ : state)
    {
        CBinaryLexer lexer(new CMemoryStream(const_cast<CByteBuffer*>(&bytes), CStream::TYPE_BINARY, false), true);
        size_t count = 0;
        while (lexer.NextToken())
            ++count;
        if (count != tokens || lexer.HasFailed())
            state.SkipWithError("the binary form did not lex cleanly");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.GetSize()));
    SetTokenRate(state, tokens);
}

// The least any reader of the binary form must do: step from id to id by
// the sizes of the values, with nothing kept. Each step waits for the id
// before it, so this is the ceiling of a token-at-a-time reader on this
// machine, against which the binary lexer is measured.
size_t WalkBinaryTokens(const unsigned char* p, const unsigned char* end)
{
    size_t count = 0;
    while (end - p >= 10)
    {
        const unsigned id = p[0] | p[1] << 8U;
        size_t size = 0;
        switch (id)
        {
        case TOKEN_NUMBER:
        case TOKEN_UNSIGNED:
        case TOKEN_DECIMAL:
            size = 4;
            break;
        case TOKEN_BOOL:
            size = 1;
            break;
        case TOKEN_STRING:
            size = 2 + (p[2] | p[3] << 8U);
            break;
        case TOKEN_FIXED_POINT64:
            size = 8;
            break;
        default:
            break;
        }
        p += 2 + size;
        ++count;
    }
    return count;
}

void BM_BinaryTokenWalk(benchmark::State& state)
{
    size_t tokens = 0;
    const CByteBuffer& bytes = BinaryWorld(&tokens);
    for (auto _ : state)
    {
        const size_t count = WalkBinaryTokens(bytes.GetData(), bytes.GetData() + bytes.GetSize());
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.GetSize()));
    SetTokenRate(state, tokens);
}

// Every member of every block, read and dropped: the reading work of a load
// without the work of the objects being loaded.
class CAnyBlock : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int) override
    {
        if (reader.IsValueBlock())
        {
            CAnyBlock inner;
            reader.ReadBlock(inner);
        }
        ++m_Members;
        return true;
    }

    size_t m_Members = 0;
};

// The data-script files of the large generated world (the texts the game
// reads with the reader), by their paths in the mounted folder.
struct SLargeWorldFiles
{
    std::vector<std::string> m_Paths;
    size_t m_Bytes = 0;
};

const SLargeWorldFiles& LargeWorldFiles(const SLoadedWorld& world)
{
    static const SLargeWorldFiles files = [&world] {
        SLargeWorldFiles result;
        const std::filesystem::path data = world.m_Root / "data";
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data))
        {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".txt" || extension == ".map"))
            {
                result.m_Paths.push_back(std::filesystem::relative(entry.path(), data).generic_string());
                result.m_Bytes += static_cast<size_t>(entry.file_size());
            }
        }
        std::sort(result.m_Paths.begin(), result.m_Paths.end());
        return result;
    }();
    return files;
}

void BM_LoadLargeWorldData(benchmark::State& state)
{
    const SLoadedWorld& world = GetStartedWorld("reader_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const SLargeWorldFiles& files = LargeWorldFiles(world);
    for (auto _ : state)
    {
        size_t members = 0;
        for (const std::string& path : files.m_Paths)
        {
            CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(path));
            CAnyBlock contents;
            contents.Read(reader);
            members += contents.m_Members;
        }
        benchmark::DoNotOptimize(members);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(files.m_Bytes));
    state.SetLabel(std::to_string(files.m_Paths.size()) + " files, " + std::to_string(files.m_Bytes / 1000) + " kB");
}

// The saved game of the large world's new game, written once and read back
// into the game state again and again, in the text and in the binary form:
// the whole load of a save from memory, the game's own work included.
void BM_LoadLargeSavedGame(benchmark::State& state)
{
    const SLoadedWorld& world = GetStartedWorld("reader_bench");
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const bool binary = state.range(0) != 0;
    const std::vector<std::uint8_t> bytes = CCurrentGameState::Get().WriteSavedGame(binary);
    const int mode = binary ? CStream::TYPE_BINARY : CStream::TYPE_TEXT;
    bool failed = false;
    for (auto _ : state)
    {
        // The copy of the bytes into the stream's buffer is left out.
        state.PauseTiming();
        auto* stream = new CMemoryStream(new CByteBuffer(bytes.data(), bytes.size()), mode, true);
        CLexer* lexer = binary ? static_cast<CLexer*>(new CBinaryLexer(stream, true))
                               : static_cast<CLexer*>(new CTextLexer(stream, true));
        CReader reader(CReader::UNNAMED_SESSION, lexer);
        state.ResumeTiming();
        std::string error;
        failed = !CCurrentGameState::Get().ReadSavedGame(reader, error) || failed;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.SetLabel(std::to_string(bytes.size() / 1000) + " kB");
    if (failed || world.m_ErrorLines > 0)
        state.SkipWithError("the saved game did not read back without errors");
}
} // namespace

// With --benchmark_repetitions=N, "best" is the fastest run (the least time
// and the highest rates), which other work on the machine disturbs least.
double Best(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

double Least(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}

#define READER_BENCHMARK(name)                                                                                         \
    BENCHMARK(name)->Unit(benchmark::kMillisecond)->ComputeStatistics("least", Least)->ComputeStatistics("best", Best)

READER_BENCHMARK(BM_TextLexer);
READER_BENCHMARK(BM_ReaderIntoObjects);
READER_BENCHMARK(BM_ReaderIntoObjectsReusedMemory);
READER_BENCHMARK(BM_RapidJsonDom);
READER_BENCHMARK(BM_RapidJsonDomReusedMemory);
READER_BENCHMARK(BM_WriterText);
READER_BENCHMARK(BM_WriterBinary);
READER_BENCHMARK(BM_BinaryLexer);
READER_BENCHMARK(BM_BinaryTokenWalk);
READER_BENCHMARK(BM_LoadLargeWorldData)->UseRealTime();
READER_BENCHMARK(BM_LoadLargeSavedGame)->Arg(0)->Arg(1)->ArgName("binary")->UseRealTime();

namespace
{
// Prints the usual console table and remembers each benchmark's throughput, so
// that the reader can be compared with RapidJSON at the end of the run.
class CThroughputReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            // With repetitions, the best run stands for the benchmark.
            const bool best = run.run_type == Run::RT_Aggregate && run.aggregate_name == "best";
            if (!best && run.run_type != Run::RT_Iteration)
                continue;
            Keep(run, "bytes_per_second", m_BytesPerSecond);
            Keep(run, "content", m_ContentPerSecond);
        }
    }

    // The two rates in bytes of their own input (the binary lexer against
    // the token walk over the same bytes).
    void PrintRatio(const char* ours, const char* theirs) const { PrintRatio(m_BytesPerSecond, "", ours, theirs); }

    // The two rates in bytes of the same data-script content, whatever each
    // parsed (the JSON text is longer than the script it encodes).
    void PrintContentRatio(const char* ours, const char* theirs) const
    {
        PrintRatio(m_ContentPerSecond, "content ", ours, theirs);
    }

    // The throughput against a goal on an idle machine, in MB/s.
    void PrintGoal(const char* name, double goal) const
    {
        auto rate = m_BytesPerSecond.find(name);
        if (rate != m_BytesPerSecond.end())
            std::printf("%s %.0f MB/s, goal %.0f MB/s\n", name, rate->second / 1e6, goal);
    }

private:
    using CRates = std::map<std::string, double>;

    static void Keep(const Run& run, const char* counter, CRates& rates)
    {
        auto rate = run.counters.find(counter);
        if (rate == run.counters.end())
            return;
        double& kept = rates[run.run_name.function_name];
        kept = std::max(kept, rate->second.value);
    }

    static void PrintRatio(const CRates& rates, const char* what, const char* ours, const char* theirs)
    {
        auto a = rates.find(ours);
        auto b = rates.find(theirs);
        if (a == rates.end() || b == rates.end() || b->second <= 0.0)
            return;
        std::printf("%s %s%.0f MB/s, %s %s%.0f MB/s, ratio %.2f\n", ours, what, a->second / 1e6, theirs, what,
                    b->second / 1e6, a->second / b->second);
    }

    CRates m_BytesPerSecond;
    CRates m_ContentPerSecond;
};
} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CThroughputReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintContentRatio("BM_ReaderIntoObjects", "BM_RapidJsonDom");
    reporter.PrintContentRatio("BM_ReaderIntoObjectsReusedMemory", "BM_RapidJsonDomReusedMemory");
    reporter.PrintContentRatio("BM_TextLexer", "BM_RapidJsonDomReusedMemory");
    reporter.PrintGoal("BM_TextLexer", 1500);
    reporter.PrintGoal("BM_WriterText", 1000);
    reporter.PrintGoal("BM_BinaryLexer", 2000);
    reporter.PrintRatio("BM_BinaryLexer", "BM_BinaryTokenWalk");
    benchmark::Shutdown();
    return 0;
}
