// The politics minister: which minister it appoints to each empty post, that
// no minister is appointed twice in one pass, and the weekly day.

#include "ai/ai_politics_minister.h"

#include "ai/ai_script_context.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/minister.h"
#include "institutions/minister_type.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "vfs/virtual_file_system.h"
#include "source/institutions/institutions_fixture.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{
class PoliticsMinisterTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { liberal = { } social = { } } fascism = { nazi = { } }"));
        CGovernmentPositionDataBase::GetInstance().Load(
            Reader("head_of_state = { } foreign_minister = { } chief_of_army = { }"));
        CMinisterTypeDataBase::GetInstance().Load(Reader("plain = { }"));
        CGovernmentDataBase::GetInstance().Load(
            Reader("republic = { head_of_state = yes foreign_minister = yes chief_of_army = yes }"));
        // 1 and 2 fascists, 3 and 4 of the democratic group, 5 and 6 liberals.
        CCountryDataBase::GetInstance().Load(Reader(
            "GER = { color = { 1 1 1 } ministers = {\n"
            " 1 = { name = \"A\" ideology = nazi head_of_state = plain foreign_minister = plain }\n"
            " 2 = { name = \"B\" ideology = nazi chief_of_army = plain }\n"
            " 3 = { name = \"C\" ideology = social head_of_state = plain }\n"
            " 4 = { name = \"D\" ideology = social head_of_state = plain foreign_minister = plain }\n"
            " 5 = { name = \"E\" ideology = liberal foreign_minister = plain }\n"
            " 6 = { name = \"F\" ideology = liberal chief_of_army = plain } } }\n"
            " ENG = { color = { 2 2 2 } }\n"));
        Germany().Read(*Reader("ministers = { 1 2 3 4 5 6 }"));
        Germany().SetGovernment(*CGovernmentDataBase::GetInstance().FindByName("republic"));
        // The minister's script call makes the thread's state, which looks for its start-up script.
        m_OwnsFileSystem = !CVirtualFileSystem::IsInitialised() && CVirtualFileSystem::Initialise();
        ClearLog();
    }
    void TearDown() override
    {
        ReleaseLuaState();
        if (m_OwnsFileSystem)
            CVirtualFileSystem::Shutdown();
        CCountryDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    static CCountry& Germany() { return *CCountryDataBase::GetInstance().GetTag("GER").GetCountry(); }
    static void Rule(const char* ideology)
    {
        Germany().SetRulingIdeology(*CIdeologyDataBase::GetInstance().FindByName(ideology));
    }
    static int Post(const char* key) { return CGovernmentPositionDataBase::GetInstance().FindByName(key)->GetIndex(); }
    static std::string Name(const CMinister* minister) { return minister != nullptr ? minister->GetMinisterName() : "-"; }

    // The appointments the minister posts, as "post:minister id" in order.
    std::vector<std::string> FillAsGermany()
    {
        CAIPoliticsMinister minister(Germany().GetTag(), nullptr);
        CPassOutbox outbox;
        outbox.Reset(1);
        {
            CAIScriptContext context(nullptr, Germany().GetTag().GetIndex(), &m_Random,
                                     CScriptCallContext::MODE_AI, outbox, 0);
            context.Push();
            minister.FillEmptyPosts();
        }
        CCommandList posted;
        outbox.Flush(posted);
        std::vector<std::string> appointments;
        const std::regex fields("position\\s*=\\s*(\\d+)");
        const std::regex id("\\{\\s*id\\s*=\\s*(\\d+)");
        for (const auto& command : posted)
        {
            const std::string text = WriteCommandText(*command);
            std::smatch post;
            std::smatch who;
            if (std::regex_search(text, post, fields) && std::regex_search(text, who, id))
                appointments.push_back(post[1].str() + ":" + who[1].str());
            else
                appointments.push_back(text);
        }
        return appointments;
    }

    CMersenneTwister m_Random;
    bool m_OwnsFileSystem = false;
};
} // namespace

// The first of the ruling ideology at once, else the last of its group,
// else the first who qualifies; any minister qualifies for post 1.
TEST_F(PoliticsMinisterTest, TheRulingIdeologyThenTheLastOfItsGroupThenTheFirst)
{
    const struct
    {
        const char* m_Ruling;
        const char* m_Post;
        const char* m_Expected;
    } cases[] = {
        {"liberal", "head_of_state", "E"},     // E qualifies for post 1 though his list lacks it
        {"liberal", "foreign_minister", "E"},  // the liberal after the others
        {"social", "foreign_minister", "D"},   // D of the ruling ideology, before E of its group
        {"social", "chief_of_army", "F"},      // F of the group after B
        {"nazi", "foreign_minister", "A"},
        {"nazi", "chief_of_army", "B"},
    };
    for (const auto& c : cases)
    {
        Rule(c.m_Ruling);
        EXPECT_EQ(Name(CAIPoliticsMinister::ChooseMinister(Germany(), Post(c.m_Post), {})), c.m_Expected)
            << c.m_Ruling << " " << c.m_Post;
    }
    // Two of the ruling group, not of the ruling ideology: the later one.
    Rule("liberal");
    const CMinister* e = CAIPoliticsMinister::ChooseMinister(Germany(), Post("foreign_minister"), {});
    EXPECT_EQ(Name(CAIPoliticsMinister::ChooseMinister(Germany(), Post("foreign_minister"), {e})), "D");
}

// The posts are filled by commands that run later: a minister chosen for one
// empty post is not chosen for the next in the same pass.
TEST_F(PoliticsMinisterTest, OneMinisterIsAppointedOnceAPass)
{
    Rule("liberal");
    EXPECT_EQ(FillAsGermany(), (std::vector<std::string>{"1:5", "2:4", "3:6"}));
    // A filled post is left alone; outside the country's own AI nothing is posted.
    Germany().SetMinister(Post("foreign_minister"), *Germany().GetPossibleMinisters().GetHead()->GetValue());
    EXPECT_EQ(FillAsGermany(), (std::vector<std::string>{"1:5", "3:6"}));
    CAIPoliticsMinister outside(Germany().GetTag(), nullptr);
    outside.FillEmptyPosts();
}

TEST_F(PoliticsMinisterTest, PostsAreFilledOnlyOnTheWeeksDaysInTheMinistersHour)
{
    Rule("liberal");
    CCurrentGameState& state = CCurrentGameState::Get();
    CAIPoliticsMinister minister(Germany().GetTag(), nullptr);
    const int index = Germany().GetTag().GetIndex();
    const int hour = (index + CAIPoliticsMinister::HOUR_OFFSET) % 24;
    for (const int day : {0, 3, 7})
    {
        int posts = 0;
        for (int h = 0; h < 24; ++h)
        {
            COrvDate date(("1936.1." + std::to_string(day + 1) + ".0").c_str());
            date.AddHours(h);
            state.SetDate(date);
            CPassOutbox outbox;
            outbox.Reset(1);
            {
                CAIScriptContext context(nullptr, index, &m_Random, CScriptCallContext::MODE_AI, outbox, 0);
                context.Push();
                minister.Tick();
            }
            CCommandList posted;
            outbox.Flush(posted);
            if (!posted.empty())
            {
                EXPECT_EQ(COrvAI::GetTickHour(state.GetDate()), hour) << day;
                ++posts;
            }
        }
        EXPECT_EQ(posts, day % 7 == 0 ? 1 : 0) << day;
    }
}
