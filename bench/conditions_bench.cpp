// The leaf conditions on the large generated world: one condition of each
// keyword tested for every country, printing the time per test. Field
// readers should take well under 50 ns; the walks of timed modifiers and
// positions grow with their lists.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/technology.h"
#include "loaded_world.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "script/event_scope.h"
#include "script/trigger.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"

#include <memory>
#include <string>
#include <vector>

namespace
{
void ReleaseGame()
{
    CCurrentGameState::SetInstance(nullptr);
}

// One condition per keyword and named form, naming the world's first
// definitions of each kind.
std::vector<std::string> Conditions()
{
    const std::string tag = CCountryDataBase::GetInstance().GetCountryByIndex(1)->GetTag().ToString();
    // The first law group that holds a law.
    const CLawGroup* group = nullptr;
    for (const CLawGroup* candidate : CLawDataBase::GetInstance().GetGroups())
        if (group == nullptr && !candidate->IsEmpty())
            group = candidate;
    const CIdeology& ideology = *CIdeologyDataBase::GetInstance().GetIdeologies().back();
    return {
        "year = 1936",
        "month = 3",
        "date = 1936.6.1.12",
        "always = yes",
        "ai = yes",
        "exists = " + tag,
        "tag = " + tag,
        "remove_fow = yes",
        "has_country_flag = rearmed",
        "has_province_flag = fortified",
        "has_global_flag = world_crisis",
        "check_variable = { which = fronts value = 1 }",
        "has_country_modifier = war_bonds",
        "has_province_modifier = flooded_mines",
        "government = " + CGovernmentDataBase::GetInstance().GetEntries().back()->GetKey(),
        "ideology_group = " + ideology.GetGroup()->GetKey(),
        "ideology = " + ideology.GetKey(),
        "minister_alive = 1",
        CGovernmentPositionDataBase::GetInstance().GetEntries().back()->GetKey() + " = 1",
        "has_removable_minister = yes",
        group == nullptr ? std::string("always = no") : group->GetKey() + " = " + group->GetHead()->GetValue()->GetKey(),
        "organisation = 10",
        "popularity = 10",
        ideology.GetKey() + " = { organisation = 10 popularity = 10 }",
        GetTechnologies().GetTechnology(1)->GetKey() + " = 1",
    };
}

std::unique_ptr<CAndTrigger> ReadCondition(const std::string& text)
{
    auto root = std::make_unique<CAndTrigger>();
    CStream* stream = new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true);
    CReader reader(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
    root->Read(reader);
    return root;
}

void BM_Condition(benchmark::State& bench)
{
    SLoadedWorld& world = GetLoadedWorld("conditions_bench", ReleaseGame);
    if (!world.m_Ready)
    {
        bench.SkipWithError(world.m_Error.c_str());
        return;
    }
    if (CCurrentGameState::Peek() == nullptr)
    {
        CCurrentGameState::Get().SetUpAtStart("");
        CCurrentGameState::Get().SetDate(COrvDate("1936.1.1"));
    }
    const std::vector<std::string> conditions = Conditions();
    const std::string& text = conditions[static_cast<std::size_t>(bench.range(0))];
    const std::unique_ptr<CAndTrigger> condition = ReadCondition(text);
    const CTrigger& leaf = *condition->GetChildren().front();
    // Each country's scope, at its capital.
    std::vector<CEventScope> scopes;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        CEventScope scope(0, nullptr);
        scope.SetCountry(country->GetTag());
        scope.SetProvince(country->GetActingCapital());
        scopes.push_back(scope);
    }
    for (CEventScope& scope : scopes)
        scope.MakeRoot();
    int held = 0;
    for (auto _ : bench)
    {
        for (const CEventScope& scope : scopes)
            held += leaf.IsTrue(scope) ? 1 : 0;
    }
    benchmark::DoNotOptimize(held);
    bench.SetLabel(text.substr(0, text.find(' ')));
    bench.counters["per_test"] = benchmark::Counter(static_cast<double>(scopes.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
    bench.counters["countries"] = static_cast<double>(scopes.size());
    bench.counters["error_lines"] = world.m_ErrorLines;
}
} // namespace

BENCHMARK(BM_Condition)->DenseRange(0, 24);
