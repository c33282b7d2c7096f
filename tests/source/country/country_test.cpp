/*
 * Checks a country object of the game through its public interface: its start state, its saving,
 * reading and reset, and the lists it keeps of provinces, relations, spies and templates. The
 * fixture fills small rule databases and a world of four countries, where index 0 is the null
 * country, 1 is GER, 2 is ENG and 3 is REB. Many tests feed key-value text to a fresh country and
 * then inspect its getters, the logged errors or the text written back. The databases, the log and
 * the installed game state are shared, so they are set up and taken down around each test.
 */
#include "country/country.h"

#include "country/country_database.h"
#include "country/country_game_state.h"
#include "country/distribute_leadership.h"
#include "country/distribution_setting.h"
#include "country/graphical_culture_type.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/country_history.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/law.h"
#include "institutions/leader.h"
#include "institutions/minister.h"
#include "institutions/occupation_policy.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "rules/value_records.h"
#include "source/institutions/institutions_fixture.h"
#include "support/fixed_raw.h"
#include "units/division_template.h"

#include <memory>
#include <string>

namespace
{
// Humans play every country but the null one, and the local player leads GER.
class CPlayedGame : public CCountryGameState
{
public:
    // REB at index 3 counts as human here too, so a test can tell the country's own exclusion of
    // the rebels from this answer.
    bool IsHuman(int countryIndex) const override { return countryIndex != 0; }
    bool IsLocalPlayer(const CCountryTag& tag) const override { return tag.GetLetters() == "GER"; }
};

// A saved game is being read.
class CReadingSave : public CCountryGameState
{
public:
    // The history test relies on this to read a block that belongs to a save and that the next
    // reset drops again.
    bool IsReadingSave() const override { return true; }
};

// Indices in the tests follow from the order of the loaded data after a null entry at 0: liberal
// 1, social 2, autocrat 3; industry_practical 1, infantry_practical 2; head_of_state 1; the
// economy law group 1. An entry added in front of these shifts the numbers the tests expect.
class CountryTest : public CInstitutionsTest
{
protected:
    // The countries are loaded last, since the ministers in their definitions name ideologies that
    // must be known by then.
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        CIdeologyDataBase::GetInstance().Load(
            Reader("democracy = { liberal = { } social = { } } fascism = { autocrat = { } }"));
        // The two kinds of category differ in saving: a practical ability of zero is written, a
        // theoretical one is not.
        GetTechnologies().LoadStructure(
            Reader("practical = { industry_practical infantry_practical } theoretical = { physics_theory }"));
        CGovernmentPositionDataBase::GetInstance().Load(Reader("head_of_state = { } foreign_minister = { }"));
        CLawDataBase::GetInstance().Load(Reader("economy = { civilian = { } war = { } }"));
        CGovernmentDataBase::GetInstance().Load(Reader("republic = { duration = 48 election = yes }"));
        // Raw 30000 is 30.000, the cap that a larger ability read from a save is held to. It sits
        // in the shared defines, so TearDown puts it back to 0.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
            ECountryDefine::MAX_TECH_ABILITY)] = 30000;
        // Ministers 7 and 8 have different ideologies, so a ruling ideology taken from a minister
        // shows which one it came from.
        CCountryDataBase::GetInstance().Load(
            Reader("GER = { color = { 1 1 1 } ministers = { 7 = { name = \"Karl\" ideology = social } "
                   "8 = { name = \"Otto\" ideology = autocrat } } }\n"
                   "ENG = { color = { 1 1 1 } }\nREB = { color = { 1 1 1 } }\n"));
        // Anything logged while loading is cleared, so a test can compare the error log with an
        // exact list.
        ClearLog();
    }
    void TearDown() override
    {
        // Tests install game state objects from their own stack frame, which are gone by now, so
        // the pointer must be dropped before anything uses it again.
        SetCountryGameState(nullptr);
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(
            ECountryDefine::MAX_TECH_ABILITY)] = 0;
        CCountryDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    // The result is dereferenced at once, so the index must be that of a loaded country, 0 to 3.
    static CCountry& Country(int index) { return *CCountryDataBase::GetInstance().GetCountryByIndex(index); }
    static CCountry& Germany() { return Country(1); }
    // A fresh country of GER's tag, with its per-country tables.
    static std::unique_ptr<CCountry> NewGermany()
    {
        // A second object beside the database's GER, with the same tag and index, so a test can
        // change it and leave the one in the database alone.
        auto country = std::make_unique<CCountry>("GER", 1);
        // The tables get one entry per loaded country, so the country database must be filled
        // before this call.
        country->InitRelations();
        return country;
    }
    static std::string Text(const CCountry& country) { return Write(country, CStream::TYPE_TEXT); }
    static bool Holds(const std::string& text, const std::string& line) { return text.find(line) != std::string::npos; }
    // Reads into the country as it stands: a second call works on what the first one left.
    void ReadText(CCountry& country, const std::string& text) { Read(country, text, CStream::TYPE_TEXT); }
};
} // namespace

TEST_F(CountryTest, RebelsAreEveryonesEnemy)
{
    // REB and any other country are enemies in both directions without a war being declared, but
    // REB is no enemy of itself.
    const struct
    {
        int self;
        int other;
        bool enemy;
    } cases[] = {{1, 1, false}, {3, 3, false}, {1, 3, true}, {3, 1, true}, {1, 2, false}, {2, 1, false}};
    for (const auto& c : cases)
    {
        const CCountryTag other = Country(c.other).GetTag();
        EXPECT_EQ(Country(c.self).IsEnemy(other), c.enemy) << c.self << " " << c.other;
        EXPECT_EQ(Country(c.self).IsAtWarWith(other, nullptr), c.enemy) << c.self << " " << c.other;
    }
}

TEST_F(CountryTest, AreaGroupsAreListedOnce)
{
    // The integers only lend distinct addresses. No area group lies behind the cast pointers, so
    // the lists may compare and store them but must not look into them.
    int groups[2] = {};
    auto* first = reinterpret_cast<CAreaGroup*>(&groups[0]);
    auto* second = reinterpret_cast<CAreaGroup*>(&groups[1]);
    CCountry& germany = Germany();
    germany.AddOwnerAreaGroup(first);
    // A group added twice must stay one entry; with two, a single removal would leave it listed.
    germany.AddOwnerAreaGroup(first);
    germany.AddAccessAreaGroup(second);
    EXPECT_EQ(germany.GetOwnerAreaGroups().GetSize(), 1);
    // The second group is listed under access and not under ownership, so this removal finds
    // nothing and must change nothing.
    germany.RemoveOwnerAreaGroup(second);
    EXPECT_EQ(germany.GetOwnerAreaGroups().GetSize(), 1);
    germany.RemoveOwnerAreaGroup(first);
    EXPECT_TRUE(germany.GetOwnerAreaGroups().IsEmpty());
    germany.RemoveAccessAreaGroup(second);
    EXPECT_TRUE(germany.GetAccessAreaGroups().IsEmpty());
}

// A relisting takes the groups in their order whatever the list held: it
// grows, shrinks, reorders and empties the list.
TEST_F(CountryTest, AreaGroupsAreRelistedInTheGivenOrder)
{
    int groups[4] = {};
    std::vector<CAreaGroup*> all;
    for (int& group : groups)
        all.push_back(reinterpret_cast<CAreaGroup*>(&group));
    // Walks the list in order and passes over nodes marked as removed, which can still hang in the
    // chain.
    const auto listed = [](const CList<CAreaGroup*>& list) {
        std::vector<CAreaGroup*> out;
        for (const CList<CAreaGroup*>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                out.push_back(node->GetValue());
        return out;
    };
    // The list goes from two entries to four with a new one in front, then to one, to none and to
    // two again. Every step works on the list the step before left, so neither the old length nor
    // the old order may show through.
    const std::vector<std::vector<CAreaGroup*>> steps = {
        {all[0], all[1]}, {all[2], all[0], all[1], all[3]}, {all[3]}, {}, {all[1], all[2]}};
    CCountry& germany = Germany();
    for (const std::vector<CAreaGroup*>& step : steps)
    {
        germany.SetOwnerAreaGroups(step);
        EXPECT_EQ(listed(germany.GetOwnerAreaGroups()), step);
        // The list's own size must agree with the walk above, which leaves removed nodes out.
        EXPECT_EQ(germany.GetOwnerAreaGroups().GetSize(), static_cast<int>(step.size()));
    }
}

TEST_F(CountryTest, InitRelationsGivesOneEntryPerCountry)
{
    // Three defined countries and the null one make four entries, and the null country has tables
    // too.
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(Country(index).GetPerCountryTableSize(), 4) << index;
    // A second call makes the tables afresh instead of appending.
    Germany().SetNeighbour(2, true, true);
    // The neighbour mark set just before is the witness: appended tables would have eight entries
    // and would still hold the mark for ENG.
    Germany().InitRelations();
    EXPECT_EQ(Germany().GetPerCountryTableSize(), 4);
    EXPECT_FALSE(Germany().IsNeighbour(2));
    // Index 4 is one past the last country and must answer no instead of reading beyond the table.
    EXPECT_FALSE(Germany().IsNeighbour(4));
}

TEST_F(CountryTest, NeighboursInExileAreNoNonExileNeighbours)
{
    Germany().SetNeighbour(2, true, true);
    EXPECT_TRUE(Germany().IsNonExileNeighbour(2));
    // The flag is set on ENG and nothing changes in Germany's own tables, so the answer has to
    // come from the neighbour's state at the time of asking.
    Country(2).SetGovernmentInExileFlag(true);
    EXPECT_TRUE(Germany().IsNeighbour(2));
    EXPECT_FALSE(Germany().IsNonExileNeighbour(2));
}

TEST_F(CountryTest, ResetGivesTheStartState)
{
    CCountry& germany = Germany();
    // These values differ from the start state, so a field the reset forgets shows up in the
    // checks below.
    ReadText(germany, "neutrality = 80.000 officers = 5.000 manpower = 12.000 auto_supply_convoy = no "
                      "mobilize = yes government = republic head_of_state = 7 economy = war cabinet = { 1 2 3 4 } "
                      "flags = { a = yes } home = { metal = 3.000 } capital = 5 industry_practical = 2.000 "
                      "spies = 3.000 slider_locks = { 1 1 1 } lendlease_targets = { 2 }");
    ASSERT_EQ(ErrorLines(), std::vector<std::string>());
    // Shows that the read took effect; otherwise the checks after the reset could pass on a
    // country that had not changed.
    ASSERT_EQ(germany.GetMinister(1).GetId().GetId(), 7u);
    germany.ResetFromHistory();
    EXPECT_EQ(germany.GetOfficerRatio(), Fixed(1000));
    EXPECT_EQ(germany.GetNeutrality(), Fixed(50000));
    for (int automation = 0; automation < CCountry::AUTOMATION_COUNT; ++automation)
        EXPECT_TRUE(germany.GetAutomation(automation)) << automation;
    EXPECT_FALSE(germany.IsMobilized());
    EXPECT_EQ(germany.GetManpower(), CFixedPoint());
    EXPECT_EQ(germany.GetCapital(), 0);
    EXPECT_FALSE(germany.GetGovernment().IsValid());
    EXPECT_FALSE(germany.GetMinister(1).IsValid());
    EXPECT_FALSE(germany.GetLaw(1).IsValid());
    // One seat count for each of the three ideologies and the null one; the locks below are one
    // for each of the six production sliders.
    EXPECT_EQ(germany.GetCabinet(), std::vector<int>(4, 0));
    EXPECT_EQ(germany.GetSliderLocks(), std::vector<int>(6, 0));
    EXPECT_TRUE(germany.GetLendLeaseGiven().empty());
    EXPECT_FALSE(germany.GetFlags().IsFlagSet("a"));
    EXPECT_EQ(germany.GetGoods(COUNTRY_GOODS_HOME_PRODUCED).Get(GOODS_METAL), CFixedPoint());
    EXPECT_EQ(germany.GetOwnAbility(1), CFixedPoint());
    EXPECT_EQ(germany.GetSpies(), CFixedPoint());
    // The minimum starts far above and the maximum far below ordinary amounts, so the first
    // ordinary amount compared with them replaces both.
    EXPECT_EQ(germany.GetSupplyBalance().m_Minimum, 10000000);
    EXPECT_EQ(germany.GetMoneyBalance().m_Maximum, -10000000);
    // The definition stays: its own ministers and the per-country tables.
    EXPECT_EQ(germany.GetHistoricalMinisters().GetSize(), 2);
    EXPECT_EQ(germany.GetPerCountryTableSize(), 4);
}

TEST_F(CountryTest, PopularityIsNormalisedToPercentSteps)
{
    // Expected values are raw thousandths of a percent. For 0 1 2 0 the valid entries sum to 3: a
    // third is 33.333, cut to 33.300, and two thirds are cut to 66.600, so the total can fall
    // short of 100. For 5 0 0 0 the valid ideologies sum to zero, so nothing is scaled and the
    // null ideology's 5.000 stays as read.
    const struct
    {
        const char* data;
        int values[4];
    } cases[] = {
        {"0 1 1 2", {0, 25000, 25000, 50000}},
        {"0 1 2 0", {0, 33300, 66600, 0}},
        {"5 0 0 0", {5000, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        CCountry country("GER", 1);
        ReadText(country, std::string("popularity = { data = { ") + c.data + " } } organization = { data = { " +
                              c.data + " } }");
        for (int index = 0; index < 4; ++index)
        {
            EXPECT_EQ(country.AccessIdeologyPopularity().GetValueAt(index).GetRaw(), c.values[index]) << c.data;
            EXPECT_EQ(country.AccessIdeologyOrganization().GetValueAt(index).GetRaw(), c.values[index]) << c.data;
        }
    }
}

TEST_F(CountryTest, RulingIdeologyRepairedFromTheFirstPosition)
{
    CCountry& germany = Germany();
    // The unknown ideology comes before the minister in the text, so the repair has to wait until
    // the minister is read; minister 8 then supplies autocrat.
    ReadText(germany, "ideology = \"nonsense\" head_of_state = 8");
    EXPECT_EQ(germany.GetRulingIdeology().GetKey(), "autocrat");
    // A known ideology stands although minister 8, an autocrat, is still head of state: the
    // minister is asked only when the ideology is not valid.
    ReadText(germany, "ideology = \"liberal\"");
    EXPECT_EQ(germany.GetRulingIdeology().GetKey(), "liberal");
    // Without a minister in the first position the null ideology stays.
    CCountry empty("GER", 1);
    ReadText(empty, "ideology = \"nonsense\"");
    EXPECT_FALSE(empty.GetRulingIdeology().IsValid());
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_F(CountryTest, KeysWrittenOnlyWhenTheyHoldSomething)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // Index 0 of the positions and the law groups is never written, whatever it holds.
    country->SetMinister(0, *Germany().GetHistoricalMinisters().GetHead()->GetValue());
    country->SetLaw(0, *CLawDataBase::GetInstance().FindLaw("war"));
    const std::string plain = Text(*country);
    // The equals sign in "last_mission=" matters, because last_mission_cancel is written for this
    // country and would match the bare name. "=war" finds the law set at index 0 under whatever
    // group name it might be written.
    for (const char* absent : {"human", "land_battles_fought", "government_in_exile", "mobilize",
                               "last_rebel_acceptance", "slider_locks", "historical_friends", "lendlease_targets",
                               "lend_lease_income", "government=", "head_of_state", "economy", "last_mission=",
                               "shared_technologies", "research", "noGovernmentPosition", "noLawgroup",
                               "=war"})
        EXPECT_FALSE(Holds(plain, absent)) << absent;
    // Unlike the keys above, these are written even in their start state, null names included. The
    // quote after 1.1.1 is left open, so the match does not depend on what follows the day.
    for (const char* present : {"election=yes", "duration=0", "neutrality=50.000", "officers=0.000",
                                "industry_practical=0.000", "infantry_practical=0.000", "cabinet=",
                                "ideology=\"noIdeology\"", "highest_threat=\"---\"", "auto_assign_leaders=yes",
                                "last_mission_cancel=\"1.1.1"})
        EXPECT_TRUE(Holds(plain, present)) << present;
    EXPECT_FALSE(Holds(plain, "physics_theory"));

    // A count of zero is read beside a count of three keys that hold something: having been read
    // does not get a key written, its value does.
    ReadText(*country, "land_battles_fought = 1 naval_battles_fought = 0 government_in_exile = yes mobilize = yes "
                       "last_rebel_acceptance = \"2.1.1\" election = no");
    const std::string set = Text(*country);
    for (const char* present : {"land_battles_fought=1", "government_in_exile=yes", "mobilize=yes",
                                "last_rebel_acceptance=\"2.1.1", "election=no"})
        EXPECT_TRUE(Holds(set, present)) << present;
    EXPECT_FALSE(Holds(set, "naval_battles_fought"));
    // This is the day before the 2.1.1 used above, yet it counts as no date, so the boundary for
    // writing lies between the two.
    ReadText(*country, "last_rebel_acceptance = \"1.12.31\"");
    EXPECT_FALSE(Holds(Text(*country), "last_rebel_acceptance"));
}

// Battles raise the doctrines' theoretical categories: a raised one is saved
// and read back; one never raised stays out of the block.
TEST_F(CountryTest, ARaisedTheoreticalAbilityIsSaved)
{
    std::unique_ptr<CCountry> country = NewGermany();
    const CTechnologyCategory& theory = *GetTechnologies().FindCategory("physics_theory");
    EXPECT_FALSE(Holds(Text(*country), "physics_theory"));
    // Raw 60 is 0.060, so the text form must keep all three decimals for the value to survive.
    country->SetAbility(theory.GetIndex(), CFixedPoint::FromRaw(60));
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        // A fresh copy for each form, so a value left by the text pass cannot hide a loss in the
        // binary one.
        std::unique_ptr<CCountry> copy = NewGermany();
        Read(*copy, Write(*country, mode), mode);
        EXPECT_EQ(copy->GetOwnAbility(theory.GetIndex()), CFixedPoint::FromRaw(60)) << mode;
    }
    EXPECT_TRUE(Holds(Text(*country), "physics_theory=0.060"));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_F(CountryTest, HumansAndTheLocalPlayer)
{
    const CPlayedGame game;
    // Must be installed before writing: whether a country is human is asked of the game state
    // while saving and is not kept in the country.
    SetCountryGameState(&game);
    std::unique_ptr<CCountry> germany = NewGermany();
    const std::string text = Text(*germany);
    EXPECT_TRUE(Holds(text, "human=yes"));
    // The locks are still all zero here, so for a human country the key is written whatever it
    // holds.
    EXPECT_TRUE(Holds(text, "slider_locks="));
    // The rebels are never saved as human, and the locks of every player's country are saved.
    const std::string rebels = Text(Country(3));
    EXPECT_FALSE(Holds(rebels, "human"));
    EXPECT_FALSE(Holds(rebels, "slider_locks"));
    // Reading `human` changes nothing.
    ReadText(*germany, "human = yes");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The slider locks of a player's country are saved whichever machine writes
// the game (the locks change only by command, alike everywhere), and they
// count in the state hash.
TEST_F(CountryTest, ThePlayersSliderLocksAreSavedAndHashed)
{
    const CPlayedGame played;
    const auto hashOf = [](const CCountry& country) {
        CStateHash hash;
        country.Hash(hash);
        return hash.Get();
    };
    std::unique_ptr<CCountry> germany = NewGermany();
    ReadText(*germany, "slider_locks = { 1 0 1 1 0 1 } spies = 2.000");
    SetCountryGameState(&played);
    const std::string text = Text(*germany);
    EXPECT_TRUE(Holds(text, "slider_locks="));
    // The locks are still in the object; without a game state that calls the country human they
    // are merely left out of the text.
    SetCountryGameState(nullptr);
    EXPECT_FALSE(Holds(Text(*germany), "slider_locks=")) << "a country no human plays keeps none";
    // The copy is read while no game state is installed, so the locks are taken from the text
    // whether or not the country is played at that moment.
    std::unique_ptr<CCountry> copy = NewGermany();
    ReadText(*copy, text);
    EXPECT_EQ(copy->GetSliderLocks(), germany->GetSliderLocks());
    EXPECT_EQ(hashOf(*copy), hashOf(*germany));
    // Turning the last of the six locks from 1 to 0 must be enough to change the hash.
    copy->SetSliderLock(5, 0);
    EXPECT_NE(hashOf(*copy), hashOf(*germany));
    // 6 is one past the last lock and -1 lies before the first; both calls are ignored and do not
    // make the list grow.
    copy->SetSliderLock(6, 1);
    copy->SetSliderLock(-1, 1);
    EXPECT_EQ(copy->GetSliderLocks(), (std::vector<int>{1, 0, 1, 1, 0, 0})) << "outside the vector nothing changes";
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_F(CountryTest, ReadingEdgeCases)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // The 45.000 is held to the cap of 30.000, while 3.000 stays. Two distributions for one
    // lend-lease target do not fit, so that list is ignored and the share stays 0; the single
    // effectiveness value fits and is used.
    ReadText(*country, "manpower = 7.500 industry_practical = 45.000 infantry_practical = 3.000 "
                       "lendlease_targets = { 2 } lendlease_distributions = { 0.500 0.250 } "
                       "lendlease_effectiveness = { 0.700 }");
    EXPECT_EQ(country->GetManpower(), Fixed(7500));
    EXPECT_EQ(country->GetFreeManpower(), Fixed(7500));
    EXPECT_EQ(country->GetOwnAbility(1), Fixed(30000));
    EXPECT_EQ(country->GetOwnAbility(2), Fixed(3000));
    ASSERT_EQ(country->GetLendLeaseGiven().size(), 1u);
    EXPECT_EQ(country->GetLendLeaseGiven()[0].m_Share, CFixedPoint());
    EXPECT_EQ(country->GetLendLeaseGiven()[0].m_Effectiveness, Fixed(700));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    // Three bad entries come before two good ones. A bad value is logged and reading goes on, so
    // Karl and the war law must still arrive.
    ReadText(*country, "QQQ = 1\neconomy = martial\nforeign_minister = 99\nhead_of_state = 7 economy = war");
    EXPECT_EQ(ErrorLines(), (std::vector<std::string>{
                                "Unknown tag ==>'QQQ'<==  in country file memory.txt # 1\n",
                                "Unknown law ==>'martial'<==  in memory.txt # 2\n",
                                "Unknown minister ==>'99'<==  in memory.txt # 3\n",
                            }));
    EXPECT_EQ(country->GetMinister(1).GetMinisterName(), "Karl");
    EXPECT_EQ(country->GetLaw(1).GetKey(), "war");
}

TEST_F(CountryTest, LaterAndSkippedKeysPassOverTheirBlocks)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // A key to skip still has its value parsed over. The value below is a block, and the officers
    // inside it must not be taken for a key of the country.
    country->AddKeyToSkip(TOKEN_neutrality);
    ReadText(*country, "ai_hard_strategy = { id = { id = 1 type = 40 } neutrality = 1.000 }\n"
                       "neutrality = { officers = 3.000 }\n"
                       "unit_names = { nothing = { officers = 4.000 } }\n"
                       "officers = 2.000 dissent = 1.000");
    const std::vector<std::string> errors = ErrorLines();
    // One logged entry covers both keys the strategy does not know, and one covers the unit names.
    // The block of the unknown unit type is passed over whole, so its officers = 4.000 is not read
    // as the country's own.
    ASSERT_EQ(errors.size(), 2u);
    // The strategy reads its block and reports the keys it does not know.
    EXPECT_NE(errors[0].find("Unexpected token: id"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Unexpected token: neutrality"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1].rfind("Unit names of 'nothing', which is no unit type, of GER", 0), 0u);
    EXPECT_EQ(country->GetNeutrality(), Fixed(50000));
    // Dissent is the last key of the text, so its arrival shows that the end of every block before
    // it was found correctly.
    EXPECT_EQ(country->GetDissent(), Fixed(1000));
    ReadText(*country, "officers = 0.000");
    EXPECT_FALSE(Holds(Text(*country), "officers=2.000"));
    // A reset empties the keys to skip.
    country->ResetFromHistory();
    EXPECT_TRUE(country->GetKeysToSkip().empty());
}

TEST_F(CountryTest, IndicesFromASaveAreChecked)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // The shared_technologies values are pairs of country and category. Of the five pairs, 2 1 is
    // good; 99 1 and 0 2 fail by their country, 3 42 and 3 -1 by their category.
    ReadText(*country, "capital = -3 acting_capital = 0\n"
                       "lendlease_targets = { 2 99 0 -1 3 }\n"
                       "lend_lease_from = { 9 2 } lend_lease_from_values = { 1.000 }\n"
                       "shared_technologies = { 2 1 99 1 0 2 3 42 3 -1 }\n"
                       "cabinet = { 1 2 3 4 5 6 }\n"
                       "slider_locks = { 1 1 }\n"
                       "historical_friends = { \"ENG\" } historical_friends = { \"REB\" \"QQQ\" }\n"
                       "ministers = { 8 7 12345 }");
    EXPECT_EQ(country->GetCapital(), 0);
    ASSERT_EQ(country->GetLendLeaseGiven().size(), 2u);
    EXPECT_EQ(country->GetLendLeaseGiven()[0].m_Target.GetLetters(), "ENG");
    EXPECT_EQ(country->GetLendLeaseGiven()[1].m_Target.GetLetters(), "REB");
    // Values are matched to the givers that remain: once 9 is dropped, ENG is the first giver and
    // takes the only value, 1.000.
    ASSERT_EQ(country->GetLendLeaseReceived(false).size(), 1u);
    EXPECT_EQ(country->GetLendLeaseReceived(false)[0].m_Value, Fixed(1000));
    EXPECT_EQ(country->GetAbilitySource(1).GetLetters(), "ENG");
    // Category 2 was named only together with country 0, so it is left without a source.
    EXPECT_FALSE(country->GetAbilitySource(2).IsValid());
    // One count per ideology; the valid ideologies' seats then follow the
    // popularity (none here), the null ideology's entry keeps what was read.
    EXPECT_EQ(country->GetCabinet(), (std::vector<int>{1, 0, 0, 0}));
    // Two values for six locks fill the first two places, and the others stay 0.
    EXPECT_EQ(country->GetSliderLocks(), (std::vector<int>{1, 1, 0, 0, 0, 0}));
    ASSERT_EQ(country->GetHistoricalFriends().GetSize(), 2);
    EXPECT_EQ(country->GetHistoricalFriends().GetHead()->GetValue().GetLetters(), "REB");
    // 12345 names no minister and is left out, while the order of the save, 8 before 7, is kept.
    ASSERT_EQ(country->GetPossibleMinisters().GetSize(), 2);
    EXPECT_EQ(country->GetPossibleMinisters().GetHead()->GetValue()->GetMinisterName(), "Otto");
    // The dropped lend-lease and share entries are reported with line and key.
    const std::vector<std::string> errors = ErrorLines();
    // Targets 99, 0 and -1 give three errors, giver 9 one and the bad pairs four, which makes
    // eight. The giver's message therefore stands at index 3.
    ASSERT_EQ(errors.size(), 8u);
    EXPECT_EQ(errors[0], "Dropped lend-lease target 99 (no other country, or listed already) in memory.txt # 2 token "
                         "'lendlease_targets'\n");
    EXPECT_EQ(errors[3], "Dropped lend-lease giver 9 (no other country, or listed already) in memory.txt # 3 token "
                         "'lend_lease_from'\n");
}

TEST_F(CountryTest, RichCountryRoundTrip)
{
    const CPlayedGame game;
    // With a human player the slider locks are written, so they take part in the round trip too.
    SetCountryGameState(&game);
    std::unique_ptr<CCountry> country = NewGermany();
    // Lists that belong together have matching lengths, such as two lend-lease targets with two
    // distributions and two effectiveness values. A list of the wrong length can be ignored, and
    // then its values would not be tested at all.
    const char* rich =
        "flags = { at_war = yes } variables = { money = 3.500 } capital = 0 acting_capital = 0 "
        "government_in_exile = yes pool = { metal = 1.000 } home = { supplies = 2.000 } usage = { fuel = 3.000 } "
        "to = { money = 4.000 } back = { energy = 5.000 } convoyed_out = { rare_materials = 6.000 } "
        "traded_for = { crude_oil = 7.000 } traded_away = { metal = 8.000 } "
        "land_battles_fought = 3 air_battles_fought = 4 naval_battles_fought = 5 "
        "industry_practical = 2.500 infantry_practical = 1.250 "
        "last_election = \"1936.5.1.0\" last_surrender = \"1940.6.22.0\" election = no duration = 48 "
        "remove_fow = { id = \"ENG\" date = \"1941.1.1.0\" } last_rebel_acceptance = \"1938.1.1.0\" "
        "war_exhaustion = 1.500 diplo_influence = 2.000 spiescaught = 3 "
        "organization = { data = { 0 1 1 2 } } popularity = { data = { 0 1 2 0 } } neutrality = 70.000 "
        "officers = 12.000 government = republic head_of_state = 7 foreign_minister = 8 economy = war "
        "ideology = \"social\" manpower = 100.500 nukes = 2.000 auto_maintain_convoy = no "
        "ministers = { 8 } last_mission_cancel = \"1939.1.1.0\" last_mission = \"take_paris\" "
        "slider_locks = { 0 1 0 1 0 1 } historical_friends = { \"ENG\" } mobilize = yes dissent = 4.000 "
        "national_unity = 60.000 escorts = 7 convoys = 9 spies = 1.500 cabinet = { 0 1 2 3 } "
        "prov_vp = 10.000 offmap_vp = 2.000 shared_technologies = { 2 2 } "
        "lendlease_targets = { 2 3 } lendlease_distributions = { 0.300 0.200 } "
        "lendlease_effectiveness = { 0.900 0.800 } lend_lease_from = { 2 } lend_lease_from_values = { 1.250 } "
        "lend_lease_from_yesterday = { 3 } lend_lease_from_yesterday_values = { 0.750 } "
        "lend_lease_income = 1.250 lend_lease_income_yesterday = 0.750 effective_neutrality = 65.000 "
        "highest_threat = \"ENG\" strategic_warfare = { convoy = { \"1939.1.1.0\" = 0.500 } } "
        "alignment = { position = { x = 10.000 y = 20.000 } } ENG = { value = 50 threat = 2.000 } "
        "distribution = { 0.10000 0.20000 0.30000 0.15000 0.15000 0.10000 } leadership = { 0.70000 0.10000 } "
        "spy_priority = { 0 1 2 3 } spy_allocation = { 0.000 1.000 2.000 3.000 } "
        "spy_date = { \"1.1.1.0\" \"1936.1.1.0\" \"1937.1.1.0\" \"1938.1.1.0\" } "
        "spy_mission = { 0 2 4 1 3 0 2 4 1 3 0 2 4 1 3 0 2 4 1 3 0 2 4 1 3 0 2 4 1 3 0 2 4 1 3 0 } covert_ops_points = { 0.000 0.500 1.000 1.500 } "
        "saved_templates = { \"Tanks\" = { } \"Foot\" = { } } "
        "history = { capital = 0 government = republic ideology = social 1936.1.1 = { neutrality = 60 "
        "head_of_state = 7 economy = war oob = \"GER_1936.txt\" government_in_exile = yes "
        "set_country_flag = \"rearm\" industry_practical = 1.5 historical_friend = ENG "
        "organization = { liberal = 10 } alignment = { x = 1 y = 2 } } 1936.6.1 = { ideology = nothing } }";
    ReadText(*country, rich);
    // The input must be accepted without an error first, or dropped parts would let the round trip
    // pass on an emptier country.
    ASSERT_EQ(ErrorLines(), std::vector<std::string>());
    ASSERT_EQ(country->GetRemoveFog().GetSize(), 1);
    ASSERT_EQ(country->GetSavedTemplates().size(), 2u);
    // 0.30000 of 32768, the raw value of 1.0, is 9830.4, and the fraction is cut off.
    EXPECT_EQ(country->GetProductionSlider(2).GetShare().GetRaw(), 9830);
    // Three entries carry no date, ten stand under 1936.1.1, where organization and alignment
    // count as one each, and one stands under 1936.6.1: 3 + 10 + 1 = 14.
    EXPECT_EQ(country->GetHistory().GetEntryCount(), 14);
    // The factory supplies the empty country to read into. It uses NewGermany because the saved
    // relations and spy values go into the per-country tables, which a bare country has not been
    // given yet.
    ExpectObjectRoundTrip(*country, [] { return NewGermany(); });
    const std::string text = Text(*country);
    for (const char* present : {"head_of_state=7", "foreign_minister=8", "economy=war", "government=republic",
                                "remove_fow=", "lend_lease_from_yesterday_values=", "ENG=", "strategic_warfare=",
                                "alignment=", "spy_mission=", "saved_templates=", "distribution=",
                                "oob=\"GER_1936.txt\"", "government_in_exile=yes"})
        EXPECT_TRUE(Holds(text, present)) << present;
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The reset goes back to the own history of the definition: what the game
// recorded and what a save's block brought go. A history block replaces the
// own history; a malformed entry is logged with the file, its token and its
// line, and reading goes on.
TEST_F(CountryTest, OwnHistoryGoesBackToTheDefinitionsAtTheReset)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // The date 1936.1.1 holds 7 where a block belongs. The capital and the neutrality of 1937.1.1
    // remain as two entries, and the officers behind the history are still read.
    ReadText(*country, "history = {\ncapital = 3\n1936.1.1 = 7\n1937.1.1 = { neutrality = 40 }\n}\nofficers = 2.000");
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{"Error: \"Malformed token: 7, near line: 3\n\" in file: "
                                                     "\"memory.txt\" near line: 4\n"});
    ClearLog();
    EXPECT_EQ(country->GetOfficers(), Fixed(2000));
    EXPECT_EQ(country->GetHistory().GetEntryCount(), 2);
    EXPECT_EQ(country->GetNeutrality(), Fixed(50000)) << "the own history is a record, not applied";
    // Cuts the written text from the history key to the end, so keys written after the history
    // take part in the comparison as well. A country without a history gives an empty string.
    const auto history = [&country] {
        const std::string text = Text(*country);
        const std::size_t at = text.find("history=");
        return at == std::string::npos ? std::string() : text.substr(at);
    };
    // Read while no save was in progress, the block has become the definition. Its text is the
    // measure for both resets below.
    const std::string defined = history();
    // Changing the capital in play adds a third entry to the history, which the reset must take
    // out again.
    country->SetCapital(0, true);
    EXPECT_EQ(country->GetHistory().GetEntryCount(), 3);
    country->ResetFromHistory();
    EXPECT_EQ(history(), defined);

    CReadingSave saving;
    // From here on a history block counts as part of a save: it replaces the history in use, but
    // the definition stays and comes back with the reset.
    SetCountryGameState(&saving);
    ReadText(*country, "history = { capital = 4 }");
    EXPECT_EQ(country->GetHistory().GetEntryCount(), 1);
    EXPECT_TRUE(Holds(Text(*country), "history=\n{\ncapital=4\n}\n"));
    country->ResetFromHistory();
    EXPECT_EQ(history(), defined);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The day's lists and the leaders in service as a saved block holds them:
// read back alike in both forms and put away by the reset. A leader the game
// does not know is logged and its block passed over whole; a list entry that
// names no country or province, or shares that do not fit the neighbours,
// are errors of the read.
TEST_F(CountryTest, TheDaysListsAndTheActiveLeaders)
{
    // Declared before the country, so it lives longer than the country whose leader list points to
    // it.
    CLeader known;
    // The saved block finds the leader by this id, while 99 stays unregistered and is the unknown
    // one.
    known.RegisterId(CID(CLeader::ID_TYPE, 5));
    std::unique_ptr<CCountry> country = NewGermany();
    // Leader 99 has a block nested in its own, so passing over it must match the braces to reach
    // leader 5. The single border share belongs to the single neighbour, and the second of the
    // points is the one checked below as m_OwnedCorePoints.
    ReadText(*country,
             "active_leaders = { 99 = { rank = 2 leader = { } } 5 = { rank = 3 skill = 4 } }\n"
             "derived_lists = { neighbour = { 2 } border_shares = { 0.750 } ally = { 2 } vassal = { 3 } port = 2 "
             "naval_base_count = 3 points = { 1.000 2.000 } }\nofficers = 2.000");
    EXPECT_EQ(ErrorLines().size(), 1u);
    ClearLog();
    EXPECT_EQ(country->GetOfficers(), Fixed(2000));
    // The list holds the registered leader itself and no copy, so the rank and skill from the save
    // end up in this object.
    EXPECT_EQ(country->GetLeaders(), std::vector<CLeader*>{&known});
    EXPECT_EQ(known.GetRank(), 3);
    EXPECT_EQ(known.GetSkill(), 4);
    EXPECT_TRUE(country->HasSavedLists());
    ASSERT_EQ(country->GetNeighbours().size(), 1u);
    EXPECT_EQ(country->GetNeighbours()[0].GetLetters(), "ENG");
    EXPECT_TRUE(country->IsNeighbour(2));
    EXPECT_FALSE(country->IsNeighbour(3));
    // The save lists the shares in the order of the neighbours, but they are stored by country
    // index, so the first share lands at index 2 for ENG.
    EXPECT_EQ(country->GetLists().m_BorderShares[2], Fixed(750));
    EXPECT_EQ(country->GetNumOfAllies(), 1);
    EXPECT_EQ(country->GetNumOfVassals(), 1);
    EXPECT_EQ(country->GetNumOfPorts(), 2);
    EXPECT_EQ(country->GetLists().m_OwnedCorePoints, Fixed(2000));
    ExpectObjectRoundTrip(*country, [] { return NewGermany(); });
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    country->ResetFromHistory();
    EXPECT_FALSE(country->HasSavedLists());
    EXPECT_TRUE(country->GetNeighbours().empty());
    EXPECT_EQ(country->GetNumOfPorts(), 0);
    // The reset takes the rank back from the leader object as well, not just the leader from the
    // country's list.
    EXPECT_EQ(known.GetRank(), 0);

    // The cases are a country index past the end, the null country, two shares for one neighbour,
    // an unknown province, a negative count and too many points. The vassal in the last case is
    // valid, so the points alone must cause the error.
    for (const char* bad : {"neighbour = { 9 }", "neighbour = { 0 }", "neighbour = { 2 } border_shares = { 1.000 2.000 }",
                            "naval_bases = { 77 }", "port = -1", "vassal = { 2 } points = { 1 2 3 4 5 6 }"})
    {
        // ReadText is not used here because the error state is kept in the reader, which has to be
        // asked afterwards. A new reader for each case starts without errors.
        std::unique_ptr<CReader> reader =
            script_test::MakeTextReader(std::string("derived_lists = { ") + bad + " }");
        country->Read(*reader);
        EXPECT_TRUE(reader->HasErrors()) << bad;
    }
    ClearLog();
}

// The empty posts' null minister starts on the unset date: a day of that
// date takes no one into the pool, so the saved pool holds no id 0.
TEST_F(CountryTest, ADayOnTheUnsetDateTakesNoEmptyPostIntoThePool)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // There must be posts to look through, or the empty pool below would prove nothing.
    ASSERT_FALSE(country->GetMinisters().empty());
    country->TakeUpNewMinisters(DEFAULT_DATE);
    EXPECT_TRUE(country->GetPossibleMinisters().IsEmpty());
}

TEST_F(CountryTest, ProvincesKeepTheCountriesProvinceLists)
{
    CProvince province(5);
    // Reading the province enters it in the lists of the countries named by tag. The second core
    // of GER must not make a second entry.
    Read(province, "owner = \"GER\" controller = \"ENG\" core = \"GER\" core = \"ENG\" core = \"GER\"",
         CStream::TYPE_TEXT);
    EXPECT_EQ(Germany().GetNumberOfOwnedProvinces(), 1);
    // GER exists because it owns a province, even while ENG controls it.
    EXPECT_TRUE(Germany().Exists());
    EXPECT_EQ(Germany().GetNumberOfControlledProvinces(), 0);
    EXPECT_EQ(Country(2).GetNumberOfControlledProvinces(), 1);
    EXPECT_EQ(Germany().GetCoreProvinces().GetSize(), 1);
    EXPECT_EQ(Country(2).GetCoreProvinces().GetSize(), 1);
    // The province must leave ENG's list as well as enter GER's, or both countries would count it.
    province.ChangeController(Germany().GetTag());
    EXPECT_EQ(Country(2).GetNumberOfControlledProvinces(), 0);
    EXPECT_EQ(Germany().GetControlledProvinces().GetHead()->GetValue(), &province);
    Germany().ResetFromHistory();
    EXPECT_FALSE(Germany().Exists());
    EXPECT_TRUE(Germany().GetCoreProvinces().IsEmpty());
}

TEST_F(CountryTest, ResetFillsTheSavedTemplatesAndTheSliders)
{
    std::unique_ptr<CCountry> country = NewGermany();
    ASSERT_EQ(country->GetSavedTemplates().size(), 12u);
    for (std::size_t n = 0; n < 12; ++n)
        EXPECT_EQ(country->GetSavedTemplates()[n]->GetName(), "PW_TEMPLATE_" + std::to_string(n));
    // The whole of 32768 is split evenly: a sixth is 5461.33, cut to 5461, so the six production
    // shares sum to 32766, two short of the whole. The four leadership sliders get exactly 8192
    // each.
    for (int slider = 0; slider < CCountry::PRODUCTION_SLIDER_COUNT; ++slider)
        EXPECT_EQ(country->GetProductionSlider(slider).GetShare().GetRaw(), 5461) << slider;
    for (int slider = 0; slider < CCountry::LEADERSHIP_SLIDER_COUNT; ++slider)
        EXPECT_EQ(country->GetLeadershipSlider(slider).GetShare().GetRaw(), 8192) << slider;

    // Three defaults are kept first, then empty templates up to twelve.
    ReadText(*country, "default_templates = { \"A\" = { } \"B\" = { } \"C\" = { } }");
    ASSERT_EQ(country->GetSavedTemplates().size(), 12u);
    EXPECT_EQ(country->GetSavedTemplates()[2]->GetName(), "C");
    // Empty templates are numbered by their place in the list, so the first one after three
    // defaults bears a 3 and not a 0.
    EXPECT_EQ(country->GetSavedTemplates()[3]->GetName(), "PW_TEMPLATE_3");
    EXPECT_EQ(country->GetSavedTemplates()[11]->GetName(), "PW_TEMPLATE_11");

    // Fourteen defaults: all fourteen copies and no empty template.
    std::string fourteen = "default_templates = {";
    for (int n = 0; n < 14; ++n)
        fourteen += " \"D" + std::to_string(n) + "\" = { }";
    CCountry many("GER", 1);
    ReadText(many, fourteen + " }");
    many.ResetFromHistory();
    ASSERT_EQ(many.GetSavedTemplates().size(), 14u);
    EXPECT_EQ(many.GetSavedTemplates()[13]->GetName(), "D13");
    // The defaults stay in a list of their own beside the saved copies.
    EXPECT_EQ(many.GetDefaultTemplates().size(), 14u);
}

TEST_F(CountryTest, SliderSharesAsReadFromASave)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // 50.00000 is taken as a percentage and gives a half, while -0.50000 is held to 0. The seventh
    // value has no slider and is dropped. The leadership list has one value, so the second slider
    // keeps its start share of a quarter.
    ReadText(*country, "distribution = { 50.00000 -0.50000 0.25000 0.00000 0.00000 0.00000 0.90000 } "
                       "leadership = { 0.50000 }");
    EXPECT_EQ(country->GetProductionSlider(0).GetShare().GetRaw(), CFixedPoint64::ONE / 2);
    EXPECT_EQ(country->GetProductionSlider(1).GetShare().GetRaw(), 0);
    EXPECT_EQ(country->GetProductionSlider(2).GetShare().GetRaw(), CFixedPoint64::ONE / 4);
    EXPECT_EQ(country->GetLeadershipSlider(0).GetShare().GetRaw(), CFixedPoint64::ONE / 2);
    EXPECT_EQ(country->GetLeadershipSlider(1).GetShare().GetRaw(), 8192);
}

TEST_F(CountryTest, InitRelationsGivesEveryCountryItsRecords)
{
    CCountry& germany = Germany();
    // The null country and the country itself have records too, so the tables can be used by
    // country index without gaps.
    for (int index = 0; index < 4; ++index)
    {
        ASSERT_NE(germany.GetRelation(index), nullptr);
        EXPECT_EQ(germany.GetRelation(index)->GetTarget(), Country(index).GetTag());
        ASSERT_NE(germany.GetSpyPresence(index), nullptr);
        EXPECT_EQ(germany.GetSpyPresence(index)->GetTarget(), Country(index).GetTag());
        EXPECT_EQ(germany.GetSpyPresence(index)->GetOwner(), germany.GetTag());
    }
    EXPECT_EQ(germany.GetRelation(4), nullptr);
    EXPECT_EQ(germany.GetSpyPresence(4), nullptr);
    // The country's own record: priority 1, the whole mission share on counter-espionage.
    EXPECT_EQ(germany.GetSpyPresence(1)->GetPriority(), 1);
    EXPECT_EQ(germany.GetSpyPresence(1)->GetMissionShare(SPYMISSION_COUNTER_ESPIONAGE), Fixed(1000));
    EXPECT_EQ(germany.GetSpyPresence(2)->GetPriority(), 0);
    // Records appended by this second call would turn up at index 4, which must still be null.
    germany.InitRelations();
    EXPECT_EQ(germany.GetRelation(3)->GetTarget(), Country(3).GetTag());
    EXPECT_EQ(germany.GetRelation(4), nullptr);
}

TEST_F(CountryTest, StatusesTowardsCountriesWithoutProvinces)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // Nobody owns a province: only statuses that hold something are written.
    country->GetRelation(2)->SetValue(Fixed(50000));
    const std::string text = Text(*country);
    EXPECT_TRUE(Holds(text, "ENG="));
    EXPECT_FALSE(Holds(text, "REB="));
    std::unique_ptr<CCountry> copy = NewGermany();
    ReadText(*copy, text);
    EXPECT_EQ(copy->GetRelation(2)->GetValue(), Fixed(50000));
    // Towards a country that owns a province, even a new status is written.
    CProvince province(5);
    // This text dates from before the province had an owner. GER= is the country's status towards
    // its own tag, and it appears once the database's GER owns something.
    EXPECT_FALSE(Holds(text, "GER="));
    province.ChangeOwner(Germany().GetTag());
    EXPECT_TRUE(Holds(Text(*country), "GER="));
    // The database's GER outlives the local province, so its province lists are emptied before the
    // province goes out of scope.
    Germany().ResetFromHistory();
}

// A save names a relation's occupation policy only when there is one; the
// provinces, read first, may have chosen one with their controllers, which
// the relation's block without the key takes back.
TEST_F(CountryTest, ARelationReadFromASaveHoldsOnlyThePolicyItNames)
{
    COccupationPolicyDataBase::GetInstance().Load(script_test::MakeTextReader("harsh = { } lenient = { }"));
    const COccupationPolicy* harsh = COccupationPolicyDataBase::GetInstance().FindByName("harsh");
    const COccupationPolicy* lenient = COccupationPolicyDataBase::GetInstance().FindByName("lenient");
    std::unique_ptr<CCountry> saved = NewGermany();
    // Without some content the status towards ENG would not be written at all, and there would be
    // no block to take a policy back. The value also shows later that the block was read.
    saved->GetRelation(2)->SetValue(Fixed(1000));
    const std::string without = Text(*saved);
    saved->GetRelation(2)->SetOccupationPolicy(harsh);
    const std::string with = Text(*saved);
    // The cast gives both pairs the same type, which the braced list needs; a bare nullptr would
    // deduce another one.
    for (const auto& [text, expected] : {std::pair{without, static_cast<const COccupationPolicy*>(nullptr)},
                                         std::pair{with, harsh}})
    {
        std::unique_ptr<CCountry> copy = NewGermany();
        // Plays the part of a policy chosen by the provinces. The block must end it in both cases,
        // either by removing it or by putting harsh in its place.
        copy->GetRelation(2)->SetOccupationPolicy(lenient);
        ReadText(*copy, text);
        const COccupationPolicy& policy = copy->GetRelation(2)->GetOccupationPolicy();
        // A relation without a policy returns an object that is not valid instead of a null
        // pointer, so it is turned into null for the comparison.
        EXPECT_EQ(policy.IsValid() ? &policy : nullptr, expected) << text.size();
        EXPECT_EQ(copy->GetRelation(2)->GetValue(), Fixed(1000));
    }
}

// A save keeps every name in use, also one that no unit bears any more (a
// cancelled construction's), in their order; read back they replace what the
// units added while being read.
TEST_F(CountryTest, UnitNamingIsTakenUpFromTheSave)
{
    std::unique_ptr<CCountry> saved = NewGermany();
    // The names are added in the opposite order to the one they are written in: the digit 1 sorts
    // before Z, so the order of use does not show in the save.
    saved->AddUsedUnitName("Zeta Division");
    saved->AddUsedUnitName("1st Infantry Division");
    const std::string text = Text(*saved);
    EXPECT_LT(text.find("\"1st Infantry Division\""), text.find("\"Zeta Division\""));
    std::unique_ptr<CCountry> copy = NewGermany();
    ReadText(*copy, text);
    // The texts agree even before the saved names are taken up, so saving straight after reading
    // loses none of them.
    EXPECT_EQ(Text(*copy), text);
    // Plays a unit that is read after its country and adds its name before the saved list is taken
    // up.
    copy->AddUsedUnitName("Read Before The End");
    copy->TakeSavedUsedUnitNames();
    EXPECT_TRUE(copy->IsUnitNameUsed("Zeta Division"));
    EXPECT_TRUE(copy->IsUnitNameUsed("1st Infantry Division"));
    EXPECT_FALSE(copy->IsUnitNameUsed("Read Before The End"));
    EXPECT_EQ(Text(*copy), text);
    // An empty list is written too: none of the names the units added is in
    // use. Without the list (an older save) they stand.
    std::unique_ptr<CCountry> none = NewGermany();
    ReadText(*none, Text(*NewGermany()));
    none->AddUsedUnitName("Rebel Column");
    none->TakeSavedUsedUnitNames();
    EXPECT_FALSE(none->IsUnitNameUsed("Rebel Column"));
    std::unique_ptr<CCountry> older = NewGermany();
    older->AddUsedUnitName("Kept");
    // No text was read into this country, so there is no saved list and the call must leave the
    // names alone.
    older->TakeSavedUsedUnitNames();
    EXPECT_TRUE(older->IsUnitNameUsed("Kept"));
}

TEST_F(CountryTest, SpyListsBeyondTheRecordsAreDropped)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // With four records, the first four priorities and allocations are taken and the rest is
    // dropped without an error, even the 9s. The shorter date and covert lists fill just the first
    // two records.
    ReadText(*country, "spy_priority = { 0 3 2 1 9 9 } spy_allocation = { 1.000 2.000 3.000 4.000 5.000 } "
                       "spy_date = { \"1.1.1.0\" \"1936.1.1.0\" } covert_ops_points = { 0.000 0.500 } "
                       "spy_mission = { 1 2 3 }");
    EXPECT_EQ(country->GetSpyPresence(1)->GetPriority(), 3);
    EXPECT_EQ(country->GetSpyPresence(3)->GetLevel(), Fixed(4000));
    EXPECT_EQ(country->GetSpyPresence(1)->GetLastMissionChangeDate().GetYear(), 1936);
    EXPECT_EQ(country->GetSpyPresence(1)->GetCovertPoints(), Fixed(500));
    // Too few mission values for every record: none is taken.
    EXPECT_EQ(country->GetSpyPresence(0)->GetMissionPriority(0), 0);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

// The placement cursors are written only when one moved; a save without
// them, or with a bad list, reads 1 for each.
TEST_F(CountryTest, SpyCursorsRoundTripAndDefaultToOne)
{
    std::unique_ptr<CCountry> country = NewGermany();
    EXPECT_FALSE(Holds(Text(*country), "spy_cursors"));
    country->GetEspionageSetting().SetCursors({1, 2, 1, 3});
    const std::string text = Text(*country);
    EXPECT_TRUE(Holds(text, "spy_cursors"));
    std::unique_ptr<CCountry> copy = NewGermany();
    ReadText(*copy, text);
    EXPECT_EQ(copy->GetEspionageSetting().GetCursors(), (CDistributeEspionage::Cursors{1, 2, 1, 3}));
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());

    // One list has three values instead of four, the other a 0. A single bad value rejects the
    // whole list, so the 2 and the 3 beside it are not kept either.
    for (const char* bad : {"spy_cursors = { 1 2 3 }", "spy_cursors = { 1 0 2 3 }"})
    {
        std::unique_ptr<CCountry> other = NewGermany();
        ReadText(*other, bad);
        EXPECT_TRUE(other->GetEspionageSetting().HasInitialCursors()) << bad;
        EXPECT_EQ(ErrorLines().size(), 1u) << bad;
        // Cleared inside the loop, so the next bad list is also held to one logged error.
        ClearLog();
    }
}

// Priorities a save cannot hold are reported and read as 0; the shares
// follow the priorities that were kept.
TEST_F(CountryTest, SpyPrioritiesOutOfRangeReadAsZero)
{
    std::unique_ptr<CCountry> country = NewGermany();
    const int count = static_cast<int>(CCountryDataBase::GetInstance().GetCountries().size());
    // Of the record priorities 4, -1 and 3 just the last is in range. The mission list is padded
    // to its full length because a list too short for every record is ignored as a whole.
    std::string priorities = "spy_priority = { 4 -1 3";
    std::string missions = "spy_mission = { -2 1 1";
    for (int i = 3; i < count; ++i)
        priorities += " 0";
    for (int i = 3; i < count * SPYMISSION_MAX; ++i)
        missions += " 0";
    ReadText(*country, priorities + " } " + missions + " }");
    EXPECT_EQ(country->GetSpyPresence(0)->GetPriority(), 0);
    EXPECT_EQ(country->GetSpyPresence(1)->GetPriority(), 0);
    EXPECT_EQ(country->GetSpyPresence(2)->GetPriority(), 3);
    EXPECT_EQ(country->GetSpyPresence(0)->GetMissionPriority(SPYMISSION_COUNTER_ESPIONAGE), 0);
    // Once -2 is read as 0, the record holds 0, 1 and 1, so each 1 gets a half, or 0.500. Counted
    // in, the -2 would have brought the sum to 0.
    EXPECT_EQ(country->GetSpyPresence(0)->GetMissionShare(SPYMISSION_MILITARY), Fixed(500));
    EXPECT_EQ(ErrorLines().size(), 3u);
}

TEST_F(CountryTest, GraphicalCultureFallsBackToGeneric)
{
    LoadGraphicalCultures(GetGraphicalCultureDataBase(), Reader("Generic Western").get());
    CCountry country("GER", 1);
    ReadText(country, "graphical_culture = Western");
    EXPECT_EQ(country.GetGraphicalCulture().GetName(), "Western");
    // A second country is used, so the culture read into the first cannot be mistaken for the
    // fallback.
    CCountry none("GER", 1);
    ReadText(none, "graphical_culture = Nowhere");
    EXPECT_EQ(none.GetGraphicalCulture().GetName(), "Generic");
    EXPECT_EQ(LogLines(LOG_CATEGORY_GAME), std::vector<std::string>{"No gfxculturetype set for GER\n"});
    // The database is shared and this test filled it, so the test empties it again.
    GetGraphicalCultureDataBase().Clear();
}

// A saved share above 1.0 is a percentage; what still lies outside 0 to 1.0
// is logged and held to it. The lists go back alike in both forms.
TEST_F(CountryTest, SavedSharesAreHeldToZeroToOne)
{
    std::unique_ptr<CCountry> country = NewGermany();
    // 250.000 is a percentage, 2.5, which is then held to 1.0 and logged; -0.500 is held to 0 and
    // logged. 50.000 becomes 0.5 and needs no message, so two errors are expected.
    ReadText(*country, "distribution = { -0.500 0.250 50.000 250.000 0.100 0.100 }\n"
                       "leadership = { 0.000 0.500 0.250 0.250 }");
    EXPECT_EQ(ErrorLines().size(), 2u);
    ClearLog();
    const std::int64_t expected[] = {0, 8192, 16384, 32768};
    for (int slider = 0; slider < 4; ++slider)
        EXPECT_EQ(country->GetProductionSlider(slider).GetShare().GetRaw(), expected[slider]) << slider;
    EXPECT_EQ(country->GetLeadershipSlider(LEADERSHIP_SLIDER_DIPLOMACY).GetShare().GetRaw(), 16384);
    // The shares are within range by now, so writing them and reading them back must log nothing
    // more.
    ExpectObjectRoundTrip(*country, [] { return NewGermany(); });
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}
