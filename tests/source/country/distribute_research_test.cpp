// The research setting: the day's points dealt along the queue, completed
// levels leaving the queue (repeatable ones going back to its end), the
// local player's messages, the need and the tooltip.

#include "country/country.h"

#include "country/distribute_research.h"
#include "country/distribution_setting.h"
#include "gamestate/country_history.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "rules/defines.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "support/fixed_raw.h"

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

class DistributeResearchTest : public CDiplomacyTest
{
protected:
    static constexpr std::int64_t ONE = CFixedPoint64::ONE;
    static constexpr std::int64_t ONE_LEVEL = CTechnologyStatus::ONE_LEVEL;
    // Five technologies of several levels, one of a single level, and one
    // that opens once the first has a level.
    static constexpr const char* TECHNOLOGIES =
        "t_a = { id = 1 max_level = 5 additional_offset = 1 on_completion = infantry_practical }\n"
        "t_b = { id = 2 max_level = 5 additional_offset = 1 }\n"
        "t_c = { id = 3 max_level = 5 additional_offset = 1 }\n"
        "t_d = { id = 4 max_level = 5 additional_offset = 1 }\n"
        "t_once = { id = 5 folder = land_folder }\n"
        "t_locked = { id = 6 max_level = 5 additional_offset = 1 folder = land_folder allow = { t_a = 1 } }\n";

    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 30000);
    }
    void TearDown() override
    {
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 0);
        CDiplomacyTest::TearDown();
        GetTechnologies().Clear();
    }
    void LoadDefinitions() override
    {
        GetTechnologies().LoadStructure(Reader("folders = { land_folder }\n"
                                               "practical = { infantry_practical }\n"
                                               "theoretical = { physics_theory }\n"));
        std::vector<std::unique_ptr<CReader>> files;
        files.push_back(Reader(TECHNOLOGIES));
        GetTechnologies().LoadTechnologies(std::move(files));
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"SLIDER_NEED", "Need: "},
                {"DCG_RESEARCH", "$SPEED$|$COUNT$|$PERCENT$"},
                {"ENABLE_TECH", "Opened"},
                {"t_a", "Rifles"},
                {"t_once", "Radar"},
                {"t_locked", "Tanks"},
                {"land_folder", "Land"},
                {"infantry_practical", "Infantry"}};
    }

    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    static const CTechnology& Tech(const char* key) { return *GetTechnologies().GetTechnology(key); }
    static CDistributeResearch& Research(CCountry& country)
    {
        return static_cast<CDistributeResearch&>(country.GetLeadershipSlider(LEADERSHIP_SLIDER_RESEARCH));
    }
    static void Queue(CCountry& country, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            country.AddToResearchQueue(Tech(key));
    }
    static std::string QueueText(const CCountry& country)
    {
        std::string text;
        for (const SResearchEntry& entry : country.GetResearchQueue())
            text += (text.empty() ? "" : " ") + entry.m_Technology->GetKey();
        return text;
    }
    static int Points(CCountry& country, const char* key)
    {
        return country.GetTechnologyStatus().GetPoints(Tech(key)).GetRaw();
    }
    // One day of research on a budget of raw 64-bit leadership at a share of 1.0.
    static void ResearchDay(CCountry& country, std::int64_t budgetRaw)
    {
        Research(country).SetShare(CFixedPoint64::FromRaw(ONE));
        Research(country).ApplyDaily(CFixedPoint64::FromRaw(budgetRaw), false);
    }
    // The technologies one day away from their next level.
    static void NearlyDone(CCountry& country, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            country.GetTechnologyStatus().SetProgress(Tech(key), CFixedPoint64::FromRaw(ONE_LEVEL));
    }
};
} // namespace

// The points go along the queue a whole point at a time; the technology
// that exhausts the budget takes the rest, those after it nothing. A
// technology whose condition fails takes nothing and the next is served.
TEST_F(DistributeResearchTest, PointsGoAlongTheQueueAPointEach)
{
    const struct
    {
        std::initializer_list<const char*> queue;
        std::int64_t budget;
        std::vector<int> points;
    } cases[] = {
        {{"t_a", "t_b", "t_c", "t_d"}, 5 * ONE / 2, {1000, 1000, 500, 0}},
        {{"t_locked", "t_b", "t_c"}, 3 * ONE / 2, {0, 1000, 500}},
        {{"t_a", "t_b"}, 0, {0, 0}},
        {{"t_a", "t_b"}, 5 * ONE, {1000, 1000}},
    };
    for (const auto& c : cases)
    {
        CCountry& germany = Country("GER");
        germany.GetTechnologyStatus().Clear();
        Queue(germany, c.queue);
        ResearchDay(germany, c.budget);
        std::size_t n = 0;
        for (const char* key : c.queue)
            EXPECT_EQ(Points(germany, key), c.points[n++]) << key << " of a budget " << c.budget;
        // Nothing completes, nothing leaves the queue.
        EXPECT_EQ(germany.GetResearchQueue().size(), c.queue.size());
        for (const char* key : c.queue)
            germany.RemoveFromResearchQueue(Tech(key));
    }
}

// A new share deals the points of today's leadership the same way, for the
// technology screen, before any day runs.
TEST_F(DistributeResearchTest, ANewShareDealsThePointsOfTodaysLeadership)
{
    CCountry& germany = Country("GER");
    germany.RecalculateLeadership();
    ASSERT_EQ(germany.GetTotalLeadership().GetRaw(), 1000);
    Queue(germany, {"t_locked", "t_a", "t_b"});
    Research(germany).SetShare(CFixedPoint64::FromRaw(ONE / 2));
    Research(germany).SetShare(CFixedPoint64::FromRaw(ONE * 3 / 4));
    EXPECT_EQ(Points(germany, "t_locked"), 0);
    EXPECT_EQ(Points(germany, "t_a"), 750);
    EXPECT_EQ(Points(germany, "t_b"), 0);
}

// Completed levels leave the queue; one with further levels goes back to
// its end, a one-level technology does not. The category it trains gains.
// The local player hears of each level, a computer country of none, and
// the research itself is the same for both.
TEST_F(DistributeResearchTest, CompletedLevelsRequeueAndOnlyTheLocalPlayerHears)
{
    State().SetLocalTag(Tag("GER"));
    const int infantry = GetTechnologies().FindCategory("infantry_practical")->GetIndex();
    for (const char* letters : {"GER", "ENG"})
    {
        CCountry& country = Country(letters);
        ClearLog();
        m_Shell.m_Logged.clear();
        Queue(country, {"t_a", "t_once", "t_b", "t_c"});
        NearlyDone(country, {"t_a", "t_once"});
        ResearchDay(country, 3 * ONE);
        EXPECT_EQ(QueueText(country), "t_b t_c t_a") << letters;
        EXPECT_EQ(country.GetTechnologyStatus().GetLevel(Tech("t_a")), 1) << letters;
        EXPECT_EQ(country.GetTechnologyStatus().GetLevel(Tech("t_once")), 1) << letters;
        EXPECT_EQ(Points(country, "t_b"), 1000) << letters;
        EXPECT_GT(country.GetOwnAbility(infantry).GetRaw(), 0) << letters;
        if (std::string(letters) == "ENG")
        {
            EXPECT_TRUE(m_Shell.m_Logged.empty());
            continue;
        }
        ASSERT_EQ(m_Shell.LoggedTypes(), (std::vector<std::string>{MESSAGE_TECH_REPEAT, MESSAGE_TECH_ONCE}));
        const CMessage& rifles = *m_Shell.m_Logged[0];
        EXPECT_EQ(rifles.GetTextValue("LEVEL"), "1");
        EXPECT_EQ(rifles.GetTextValue("TYPE"), "Rifles");
        EXPECT_EQ(rifles.GetCountry(), Tag("GER"));
        // The first level of t_a opened t_locked; the trained category closes the text.
        const std::string effect = rifles.GetTextValue("EFFECT");
        EXPECT_NE(effect.find("Opened: \xA7YTanks\xA7W (Land)"), std::string::npos) << effect;
        EXPECT_NE(effect.find("\nInfantry: \xA7Y+1\xA7W"), std::string::npos) << effect;
        EXPECT_EQ(m_Shell.m_Logged[1]->GetTextValue("EFFECT").find("Opened"), std::string::npos);
    }
}

// The need is a point per queued technology; the tooltip shows the points
// the share buys and the part of a point each technology gets, red below a
// whole point, green from one, an empty queue counting as a whole point.
TEST_F(DistributeResearchTest, NeedAndTooltip)
{
    CCountry& germany = Country("GER");
    germany.RecalculateLeadership();
    CDistributeResearch& research = Research(germany);
    EXPECT_EQ(research.GetNeedText(), "Need: 0.00");
    EXPECT_EQ(research.GetColorCode(CFixedPoint64::FromRaw(ONE)), "");
    EXPECT_EQ(research.GetTooltip(CFixedPoint64::FromRaw(ONE / 2)), "0.50|0|\xA7G" "100.00%\xA7W");
    Queue(germany, {"t_a", "t_b", "t_c", "t_d"});
    EXPECT_EQ(research.GetNeeded().GetRaw(), 4 * ONE);
    EXPECT_EQ(research.GetNeedText(), "Need: 4.00");
    EXPECT_EQ(research.GetTooltip(CFixedPoint64::FromRaw(ONE)), "1.00|4|\xA7R" "25.00%\xA7W");
    germany.RemoveFromResearchQueue(Tech("t_d"));
    germany.RemoveFromResearchQueue(Tech("t_c"));
    germany.RemoveFromResearchQueue(Tech("t_b"));
    EXPECT_EQ(research.GetTooltip(CFixedPoint64::FromRaw(ONE)), "1.00|1|\xA7G" "100.00%\xA7W");
}

// The history's research entries queue a technology once and undo it.
TEST_F(DistributeResearchTest, HistoryQueuesResearchOnce)
{
    CCountry& germany = Country("GER");
    CResearchQueueChange entry(germany, "t_b");
    entry.Execute(true);
    entry.Execute(true);
    EXPECT_EQ(QueueText(germany), "t_b");
    entry.Execute(false);
    EXPECT_EQ(QueueText(germany), "");
    CResearchQueueChange unknown(germany, "t_nothing");
    unknown.Execute(true);
    EXPECT_TRUE(germany.GetResearchQueue().empty());
}
