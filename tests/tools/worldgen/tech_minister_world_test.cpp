// The technology minister on the tiny world at war: its weights on the
// first tick and once a month, its script called once a day in its hour with
// the automation flags, a failing script logged once a day, the repeatable
// technologies put back into the queue taken out of it again, the
// technologies it hands the script to choose from, and the sample script's
// choice.

#include "ai/ai_events.h"
#include "ai/ai_script_context.h"
#include "ai/ai_tech_minister.h"
#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/technology.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "rules/defines.h"
#include "tools/worldgen/order_of_battle_world_fixture.h"
#include "worldgen/ai_script_writer.h"
#include "units/owned_units.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace
{
// Records each call: "leadership,research,technology weights,folder weights".
constexpr const char* RECORDING_SCRIPT =
    "tech_calls = {}\n"
    "function TechMinister_Tick(minister, leadership, research)\n"
    "  table.insert(tech_calls, tostring(leadership) .. ',' .. tostring(research) .. ',' ..\n"
    "    minister:GetTechModifers():GetSize() .. ',' .. minister:GetFolderModifers():GetSize())\n"
    "end\n";
// Keeps the keys of the minister's candidates and of the database's
// technologies that the minister may research, each joined by commas.
constexpr const char* CANDIDATES_SCRIPT =
    "candidates, filtered_candidates = '', ''\n"
    "function TechMinister_Tick(minister)\n"
    "  local walked, filtered = {}, {}\n"
    "  for technology in minister:GetResearchCandidates() do table.insert(walked, tostring(technology:GetKey())) end\n"
    "  for technology in CTechnologyDataBase.GetTechnologies() do\n"
    "    if minister:CanResearch(technology) then table.insert(filtered, tostring(technology:GetKey())) end\n"
    "  end\n"
    "  candidates, filtered_candidates = table.concat(walked, ','), table.concat(filtered, ',')\n"
    "end\n";
constexpr const char* FAILING_SCRIPT =
    "tech_calls = 0\n"
    "function TechMinister_Tick(minister)\n"
    "  tech_calls = tech_calls + 1\n"
    "  error('the research plan failed')\n"
    "end\n";

class TechMinisterWorldTest : public ScriptedOrderOfBattleWorldTest
{
protected:
    static void SetHour(const char* day, int hour)
    {
        COrvDate date(day);
        date.AddHours(hour);
        CCurrentGameState::Get().SetDate(date);
    }

    // Runs the script text in the thread's state.
    static void Define(const char* script)
    {
        lua_State* state = GetLuaState();
        ASSERT_EQ(luaL_dostring(state, script), LUA_OK) << lua_tostring(state, -1);
    }
    static std::string Evaluate(const char* expression)
    {
        lua_State* state = GetLuaState();
        const std::string code = std::string("return tostring(") + expression + ")";
        if (luaL_dostring(state, code.c_str()) != LUA_OK)
        {
            const std::string message = lua_tostring(state, -1);
            lua_pop(state, 1);
            return "error: " + message;
        }
        const std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    // The minister's update (or only its tick) in its country's AI call;
    // what it posted, in order.
    CCommandList InCountryCall(CAITechMinister& minister, bool update)
    {
        CPassOutbox outbox;
        outbox.Reset(1);
        {
            CAIScriptContext context(nullptr, minister.GetCountryTag().GetIndex(), &m_Random,
                                     CScriptCallContext::MODE_AI, outbox, 0);
            context.Push();
            if (update)
                minister.Update();
            else
                minister.Tick();
        }
        CCommandList posted;
        outbox.Flush(posted);
        return posted;
    }

    std::vector<std::string> ScriptErrors() const
    {
        std::vector<std::string> errors;
        for (const SWorldLogLine& line : m_Log)
            if (line.m_Text.find("LUA Error") != std::string::npos)
                errors.push_back(line.m_Text);
        return errors;
    }

    CMersenneTwister m_Random;
};

std::string Keys(const std::vector<CTechnology*>& technologies)
{
    std::string keys;
    for (const CTechnology* technology : technologies)
        keys += (keys.empty() ? "" : ",") + technology->GetKey();
    return keys;
}

CAITechMinister* TechMinisterOf(COrvAI& ai)
{
    return dynamic_cast<CAITechMinister*>(ai.GetMinister(COrvAI::MINISTER_TECHNOLOGY));
}

std::string SampleTechModule()
{
    for (const SAIScriptModule& module : BuildAIScriptModules())
        if (module.m_Name == TECH_MINISTER_MODULE)
            return module.m_Text;
    return {};
}

void EmptyResearchQueue(CCountry& country)
{
    while (!country.GetResearchQueue().empty())
        ASSERT_TRUE(country.RemoveFromResearchQueue(*country.GetResearchQueue().front().m_Technology));
}

// The sample script's score: the folder's weight and four times the
// technology's, each where the arrays hold one.
double SampleScore(const CAITechMinister& minister, const CTechnology& technology)
{
    const CArray<float>& folders = minister.GetFolderModifers();
    const CArray<float>& weights = minister.GetTechModifers();
    const int folder = technology.GetFolder().GetIndex();
    double score = folder >= 0 && folders.IsValidIndex(folder) ? folders[static_cast<std::size_t>(folder)] : 0.0;
    if (weights.IsValidIndex(technology.GetIndex()))
        score += 4.0 * weights[static_cast<std::size_t>(technology.GetIndex())];
    return score;
}

float Sum(const CArray<float>& weights)
{
    return std::accumulate(weights.begin(), weights.end(), 0.0f);
}
} // namespace

// The first tick computes both arrays in the middle of a month; later ticks
// of the month keep them, the first of the next month computes them again.
TEST_P(TechMinisterWorldTest, TheWeightsComeOnTheFirstTickAndThenOnceAMonth)
{
    CCountry& country = Strongest();
    ASSERT_GT(country.GetUnits().GetCount(), 0);
    CAITechMinister minister(country.GetTag(), nullptr);
    const int technologies = GetTechnologies().GetTechnologyCount();
    const int folders = static_cast<int>(GetTechnologies().GetFolders().size());
    SetHour("1936.1.15.0", 0);
    InCountryCall(minister, false);
    ASSERT_EQ(minister.GetTechModifers().GetSize(), technologies + 1);
    ASSERT_EQ(minister.GetFolderModifers().GetSize(), folders + 1);
    EXPECT_NEAR(Sum(minister.GetFolderModifers()), 1.0f, 1e-4f);
    const float technologySum = Sum(minister.GetTechModifers());
    EXPECT_TRUE(technologySum == 0.0f || std::abs(technologySum - 1.0f) < 1e-4f) << technologySum;
    EXPECT_EQ(minister.GetTechModifers()[static_cast<std::size_t>(technologies)], 0.0f);

    const float marker = 42.0f;
    minister.GetFolderModifers()[0] = marker;
    for (const char* day : {"1936.1.16.0", "1936.1.31.0"})
    {
        SetHour(day, 5);
        InCountryCall(minister, false);
        EXPECT_EQ(minister.GetFolderModifers()[0], marker) << day;
    }
    SetHour("1936.2.1.0", 5);
    InCountryCall(minister, false);
    EXPECT_NE(minister.GetFolderModifers()[0], marker);
    EXPECT_NEAR(Sum(minister.GetFolderModifers()), 1.0f, 1e-4f);
}

// One call a day, in the hour (country index + 3) mod 24, with the flags of
// the automation level; the script sees both arrays.
TEST_P(TechMinisterWorldTest, TheScriptIsCalledOnceADayInTheMinistersHourWithTheFlags)
{
    CCountry& country = Strongest();
    CAITechMinister minister(country.GetTag(), nullptr);
    const std::string sizes = "," + std::to_string(GetTechnologies().GetTechnologyCount() + 1) + "," +
                              std::to_string(GetTechnologies().GetFolders().size() + 1);
    Define(RECORDING_SCRIPT);
    const int expectedHour = (country.GetTag().GetIndex() + CAITechMinister::HOUR_OFFSET) % 24;
    const struct
    {
        int m_Level;
        const char* m_Flags;
    } levels[] = {{1, "true,true"}, {2, "false,true"}, {3, "true,false"}};
    int day = 1;
    for (const auto& level : levels)
    {
        minister.SetAutomationLevel(level.m_Level);
        Define("tech_calls = {}");
        const std::string date = "1936.3." + std::to_string(day++) + ".0";
        for (int hour = 0; hour < 24; ++hour)
        {
            SetHour(date.c_str(), hour);
            const std::string before = Evaluate("#tech_calls");
            InCountryCall(minister, false);
            if (Evaluate("#tech_calls") != before)
                EXPECT_EQ(COrvAI::GetTickHour(CCurrentGameState::Get().GetDate()), expectedHour) << date;
        }
        EXPECT_EQ(Evaluate("table.concat(tech_calls, ';')"), level.m_Flags + sizes) << level.m_Level;
    }
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>());
}

// A failing script is logged once each day it fails; the minister goes on
// and calls it again the next day.
TEST_P(TechMinisterWorldTest, AFailingScriptIsLoggedOnceADayAndCalledAgainTheNextDay)
{
    CAITechMinister minister(Strongest().GetTag(), nullptr);
    Define(FAILING_SCRIPT);
    for (const char* day : {"1936.3.1.0", "1936.3.2.0"})
        for (int hour = 0; hour < 24; ++hour)
        {
            SetHour(day, hour);
            InCountryCall(minister, false);
        }
    EXPECT_EQ(Evaluate("tech_calls"), "2");
    EXPECT_EQ(ScriptErrors().size(), 2u) << ::testing::PrintToString(ScriptErrors());
}

// Two repeatable technologies of the country finished: two stops, posted in
// its next AI call in the order they finished; another country's finished
// technology gives none. A deactivated minister hears nothing more.
TEST_P(TechMinisterWorldTest, EachOwnRequeuedTechnologyIsStoppedInTheCountrysNextCall)
{
    CCountry& country = Strongest();
    CCountry& other = Other(country);
    const CTechnology* first = GetTechnologies().GetTechnology(1);
    const CTechnology* second = GetTechnologies().GetTechnology(2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CAITechMinister minister(country.GetTag(), nullptr);
    minister.Activate();
    EXPECT_GE(minister.GetCountdown(), 1);
    EXPECT_LE(minister.GetCountdown(), 3);
    RaiseAIResearchCompleted(country, *second);
    RaiseAIResearchCompleted(other, *first);
    RaiseAIResearchCompleted(country, *first);
    EXPECT_EQ(minister.GetPendingStopCount(), 2u);
    // Outside the country's AI call nothing is posted: the stops wait.
    SetHour("1936.3.1.0", (country.GetTag().GetIndex() + 12) % 24);
    {
        CPassOutbox outbox;
        outbox.Reset(1);
        CAIScriptContext context(nullptr, other.GetTag().GetIndex(), &m_Random, CScriptCallContext::MODE_AI, outbox, 0);
        context.Push();
        minister.Update();
    }
    EXPECT_EQ(minister.GetPendingStopCount(), 2u);

    const CCommandList posted = InCountryCall(minister, true);
    std::vector<const CTechnology*> stopped;
    for (const auto& command : posted)
        if (const auto* stop = dynamic_cast<const CStopResearchCommand*>(command.get()))
        {
            EXPECT_EQ(stop->GetCountry().GetIndex(), country.GetTag().GetIndex());
            stopped.push_back(stop->GetTechnology());
        }
    EXPECT_EQ(stopped, (std::vector<const CTechnology*>{second, first}));
    EXPECT_EQ(minister.GetPendingStopCount(), 0u);
    EXPECT_TRUE(InCountryCall(minister, true).empty());

    minister.Deactivate();
    RaiseAIResearchCompleted(country, *first);
    EXPECT_EQ(minister.GetPendingStopCount(), 0u);
}

// The script chooses from the technologies the minister may research, in the
// database's order; a queued one is no longer among them.
TEST_P(TechMinisterWorldTest, TheScriptChoosesFromTheResearchableTechnologiesNotQueued)
{
    CCountry& country = Strongest();
    CAITechMinister minister(country.GetTag(), nullptr);
    Define(CANDIDATES_SCRIPT);
    SetHour("1936.3.1.0", (country.GetTag().GetIndex() + CAITechMinister::HOUR_OFFSET) % 24);
    InCountryCall(minister, false);
    const std::string before = Evaluate("candidates");
    EXPECT_EQ(before, Evaluate("filtered_candidates"));
    const std::vector<CTechnology*> candidates = minister.ListResearchCandidates();
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(before, Keys(candidates));

    country.AddToResearchQueue(*candidates[1]);
    SetHour("1936.3.2.0", (country.GetTag().GetIndex() + CAITechMinister::HOUR_OFFSET) % 24);
    InCountryCall(minister, false);
    std::vector<CTechnology*> rest = candidates;
    rest.erase(rest.begin() + 1);
    EXPECT_EQ(Evaluate("candidates"), Keys(rest));
    EXPECT_EQ(Evaluate("filtered_candidates"), Keys(rest));
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>());
}

// With an empty queue the sample script starts the research slots' count and
// four more of the candidates, best score first and ties to the earlier one.
TEST_P(TechMinisterWorldTest, TheSampleScriptStartsTheBestScoredCandidatesFirst)
{
    CCountry& country = Strongest();
    CCurrentGameState::Get().SetLocalTag(CCountryTag());
    COrvAI ai(country.GetTag(), country.GetTag().GetIndex());
    auto* minister = TechMinisterOf(ai);
    ASSERT_NE(minister, nullptr);
    EmptyResearchQueue(country);
    const std::string module = SampleTechModule();
    ASSERT_FALSE(module.empty());
    Define(module.c_str());
    const int hour = (country.GetTag().GetIndex() + CAITechMinister::HOUR_OFFSET) % 24;
    SetHour("1936.3.1.0", (hour + 1) % 24);
    InCountryCall(*minister, false);
    // Three scores among the candidates, so that most of them tie.
    std::vector<CTechnology*> expected = minister->ListResearchCandidates();
    const std::size_t wanted = static_cast<std::size_t>(country.GetAllowedResearchSlots() + 4);
    ASSERT_GT(expected.size(), wanted);
    std::fill(minister->GetFolderModifers().begin(), minister->GetFolderModifers().end(), 0.0f);
    for (std::size_t i = 0; i < expected.size(); ++i)
        minister->GetTechModifers()[static_cast<std::size_t>(expected[i]->GetIndex())] = static_cast<float>(i % 3) * 0.1f;
    minister->GetFolderModifers()[static_cast<std::size_t>(expected.back()->GetFolder().GetIndex())] = 1.0f;
    std::stable_sort(expected.begin(), expected.end(), [minister](const CTechnology* a, const CTechnology* b) {
        return SampleScore(*minister, *a) > SampleScore(*minister, *b);
    });
    expected.resize(wanted);

    SetHour("1936.3.1.0", hour);
    std::vector<CTechnology*> started;
    for (const auto& command : InCountryCall(*minister, false))
        if (const auto* start = dynamic_cast<const CStartResearchCommand*>(command.get()))
            started.push_back(const_cast<CTechnology*>(start->GetTechnology()));
    EXPECT_EQ(Keys(started), Keys(expected));
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>());
}

// The computer's AI object makes the minister with both flags set; every
// minister answers to it.
TEST_P(TechMinisterWorldTest, TheAIObjectMakesTheMinister)
{
    CCountry& country = Strongest();
    CCurrentGameState::Get().SetLocalTag(CCountryTag());
    COrvAI ai(country.GetTag(), country.GetTag().GetIndex());
    auto* minister = TechMinisterOf(ai);
    ASSERT_NE(minister, nullptr);
    EXPECT_TRUE(minister->IsActive());
    EXPECT_TRUE(minister->MayDistributeLeadership());
    EXPECT_TRUE(minister->MayChooseResearch());
    for (int which = 0; which < COrvAI::MINISTER_COUNT; ++which)
    {
        const CAIAgent* agent = ai.GetMinister(static_cast<COrvAI::EMinister>(which));
        ASSERT_NE(agent, nullptr) << which;
        EXPECT_EQ(agent->GetOwner(), &ai) << which;
    }
}

INSTANTIATE_TEST_SUITE_P(Tiny, TechMinisterWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
