// The effects on one country or province, carried out and described on a
// generated world's new game: values, research, politics, timed modifiers,
// flags, goods, ministers and parties.

#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/goods_pool.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/map.h"
#include "map/map_province.h"
#include "persistence/id_registry.h"
#include "platform/log.h"
#include "rules/date_text.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "rules/flags.h"
#include "rules/game_state_access.h"
#include "rules/goods_keys.h"
#include "rules/modifier_key.h"
#include "rules/static_modifier.h"
#include "rules/timed_modifier.h"
#include "script/effect.h"
#include "script/event_scope.h"
#include "script/minister_effects.h"
#include "support/recording_logger.h"
#include "text/localised_text.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "worldgen/country_effect_sample_writer.h"
#include "worldgen/modifier_file_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Runs script effects on a country of a generated world and compares both the changed state and
// the description text with what is expected. SetUp loads the world, starts a new game from its
// history and collects the existing countries, from which the tests take Home and Other. Run reads
// a text into a root effect and executes it in m_Scope, while Describe reads the text anew and
// asks the first effect for its wording. Texts depend on the current state, so whether Describe
// comes before or after Run matters.
class CountryEffectsWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        // The world's own defines (its start date among them), put back after the test.
        m_Defines = CDefines::GetInstance();
        // Overwrites the one shared instance, so the copy has to be taken first.
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A fatal failure in the base SetUp leaves only that function. Without this check the rest
        // would go on with a world that did not load.
        if (HasFatalFailure())
            return;
        // The expected descriptions are English sentences, so the text tables are loaded in that
        // language before a test asks for a text.
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        NewGameFromHistory();
        State().EnterGame();
        // Null slots, the invalid tag, the rebels and countries that do not exist are passed over,
        // so the tests can index m_Real without checking again.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                country->Exists())
                m_Real.push_back(country);
        // The faction test needs three: a leader, a member and an enemy.
        ASSERT_GE(m_Real.size(), 3u);
        m_Scope.SetCountry(Home().GetTag());
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        CDirectorySettings::SetInstance(nullptr);
        LoadedWorldTest::TearDown();
        // Comes last, so that the world is taken down while its own defines are still in force.
        CDefines::GetInstance() = m_Defines;
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    CCountry& Home() const { return *m_Real[0]; }
    CCountry& Other() const { return *m_Real[1]; }
    // The country must own a province, since the head of the list is read directly.
    CProvince& HomeProvince() const { return *Home().GetOwnedProvinces().GetHead()->GetValue(); }

    // The text is the inside of a block, so one string may hold several effects. They become
    // children of the root and are carried out in the order written.
    static std::unique_ptr<CEffect> ReadRoot(const std::string& text)
    {
        auto root = std::make_unique<CEffect>();
        root->Read(*script_test::MakeTextReader(text));
        return root;
    }
    void Run(const std::string& text) { ReadRoot(text)->Execute(m_Scope, 0); }
    void Run(const std::string& text, CEventScope& scope) { ReadRoot(text)->Execute(scope, 0); }
    // The text of the first effect of the block alone.
    std::string Describe(const std::string& text) const { return Describe(text, m_Scope); }
    static std::string Describe(const std::string& text, const CEventScope& scope)
    {
        // The text must yield at least one child, because front() on an empty list is undefined.
        const auto root = ReadRoot(text);
        return root->GetChildren().front()->GetDescription(scope, "", 0);
    }
    static int CountTimed(const CCountry& country, const CStaticModifier* modifier)
    {
        int count = 0;
        // Compares the modifier's address and not the date, so entries of the same modifier with
        // different durations are counted together.
        for (const CTimedModifier* entry : country.GetTimedModifiers())
            count += entry->GetModifier() == modifier ? 1 : 0;
        return count;
    }
    // A second overload, because a province hands out its entries by value and a country as
    // pointers.
    static int CountTimed(const CProvince& province, const CStaticModifier* modifier)
    {
        int count = 0;
        for (const CTimedModifier& entry : province.GetTimedModifiers())
            count += entry.GetModifier() == modifier ? 1 : 0;
        return count;
    }
    // Values are counted in thousandths: Raw(2250) is 2.25 and Raw(-300) is -0.3.
    static CFixedPoint Raw(std::int32_t raw) { return CFixedPoint::FromRaw(raw); }

    std::vector<CCountry*> m_Real;
    CEventScope m_Scope{12345, nullptr};
    CDefines m_Defines;
};

TEST_P(CountryEffectsWorldTest, ValuesAddAndHoldAtZero)
{
    CCountry& home = Home();
    home.SetWarExhaustion(Raw(3000));
    Run("war_exhaustion = -5");
    // 3 less 5 would be -2, but the value stops at 0.
    EXPECT_EQ(home.GetWarExhaustion().GetRaw(), 0);
    // The second effect, with "this" in place of a number, adds nothing: the sum stays at 2.25.
    Run("war_exhaustion = 2.25 war_exhaustion = this");
    EXPECT_EQ(home.GetWarExhaustion().GetRaw(), 2250);

    home.SetManpower(Raw(10500));
    Run("manpower = -20");
    EXPECT_EQ(home.GetManpower().GetRaw(), 0);
    Run("manpower = 1.25");
    EXPECT_EQ(home.GetManpower().GetRaw(), 1250);

    struct SCase
    {
        const char* m_Effect;
        const char* m_Text;
    };
    // A text drops the sign and says "less" for a negative value, and 0 counts as "more". War
    // exhaustion shows its 0.5 twice, as 0.50 and as a percentage with the opposite sign. The cut
    // concerns the text alone: manpower above was stored as the full 1.25.
    const SCase cases[] = {
        {"manpower = 1.25", "Manpower: \xA7G" "1.2\xA7W more"},  // the second decimal is cut off
        {"manpower = 0", "Manpower: \xA7G" "0.0\xA7W more"},
        {"manpower = -3.75", "Manpower: \xA7R" "3.7\xA7W less"},
        {"war_exhaustion = 0.5", "War exhaustion: gain \xA7G" "0.50\xA7W (\xA7G-50.0%\xA7W)"},
    };
    for (const SCase& one : cases)
        EXPECT_EQ(Describe(one.m_Effect), one.m_Text) << one.m_Effect;
}

TEST_P(CountryEffectsWorldTest, TechnologyInvestsWholeUnitsAndNeverCompletesBackwards)
{
    CTechnologyStatus& status = Home().GetTechnologyStatus();
    const CTechnology* technology = nullptr;
    // Takes the first technology below its maximum level, as one that is finished has no room left
    // for the points.
    for (const CTechnology* candidate : GetTechnologies().GetTechnologyList())
        if (candidate != nullptr && status.GetLevel(*candidate) < candidate->GetMaxLevel())
        {
            technology = candidate;
            break;
        }
    ASSERT_NE(technology, nullptr);
    const std::string key = technology->GetKey();
    const std::string name = CLocalisedText(key).Format(GetCurrentTextFormat());

    Run(key + " = 2.9");
    // 2.9 invests 2 whole points. The exact match also relies on the technology starting the game
    // with no points.
    EXPECT_EQ(status.GetPoints(*technology).GetRaw(), 2000);
    EXPECT_EQ(Describe(key + " = 2.9"), "Research of " + name + ": gain \xA7G" "2\xA7W\n");
    EXPECT_EQ(Describe(key + " = -1"), "Research of " + name + ": lose \xA7R-1\xA7W\n");
    EXPECT_EQ(Describe(key + " = 0"), "Research of " + name + ": gain \xA7Y" "0\xA7W\n");

    const int level = status.GetLevel(*technology);
    // The 200 runs ask for 10000 points less in all, far more than the 2 invested. The level must
    // stay where it was. Despite the counter's name, no game time passes.
    for (int day = 0; day < 200; ++day)
        Run(key + " = -50");
    EXPECT_EQ(status.GetLevel(*technology), level);
}

TEST_P(CountryEffectsWorldTest, GovernmentAndCoup)
{
    CCountry& home = Home();
    CCountry& other = Other();
    const std::string government = home.GetGovernment().GetKey();
    // An emptied changeable position is filled again by a "change" to the same government.
    int emptied = 0;
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        if (position->IsValid() && position->IsChangeable() && home.GetMinister(position->GetIndex()).IsValid())
        {
            emptied = position->GetIndex();
            break;
        }
    // Index 0 doubles as the mark for "none found", so the search must have ended on a higher one.
    ASSERT_GT(emptied, 0);
    home.SetMinister(emptied, CNullMinister::GetInstance());
    EXPECT_EQ(Describe("government = " + government), "");
    // The government is the one already in power, which is why the text above is empty. The run
    // still has an effect: it fills the vacant position again.
    Run("government = " + government);
    EXPECT_TRUE(home.GetMinister(emptied).IsValid());
    EXPECT_EQ(Describe("government = this"), "");

    // A named coup keeps the government and the alignment.
    CIdeology* named = nullptr;
    // There is no break, so the last valid ideology other than the ruling one is taken.
    for (CIdeology* ideology : CIdeologyDataBase::GetInstance().GetIdeologies())
        if (ideology != nullptr && ideology->IsValid() && ideology != &home.GetRulingIdeology())
            named = ideology;
    ASSERT_NE(named, nullptr);
    home.SetAlignmentPosition(Raw(100), Raw(-300));
    // An old date, so that the later match with the current game date shows that the coup itself
    // set it.
    home.SetLastElection(COrvDate("1900.1.1"));
    const CGovernment* before = &home.GetGovernment();
    EXPECT_NE(Describe("coup_by = " + named->GetKey()), "");
    Run("coup_by = " + named->GetKey());
    EXPECT_EQ(&home.GetRulingIdeology(), named);
    EXPECT_EQ(&home.GetGovernment(), before);
    EXPECT_EQ(home.GetAlignmentPosition(), (CPoint<CFixedPoint>(Raw(100), Raw(-300))));
    EXPECT_EQ(home.GetLastElection(), GetCurrentGameDate());
    // The named ideology rules by now, so there is nothing left to describe.
    EXPECT_EQ(Describe("coup_by = " + named->GetKey()), "");

    // "from" takes the from country's ideology and government and moves halfway.
    other.SetAlignmentPosition(Raw(1101), Raw(700));
    m_Scope.SetFromCountry(other.GetTag());
    Run("coup_by = from");
    EXPECT_EQ(&home.GetRulingIdeology(), &other.GetRulingIdeology());
    EXPECT_EQ(&home.GetGovernment(), &other.GetGovernment());
    // Halfway is taken on each axis and the odd thousandth is cut: (100 + 1101) / 2 gives 600, and
    // (-300 + 700) / 2 gives 200.
    EXPECT_EQ(home.GetAlignmentPosition(), (CPoint<CFixedPoint>(Raw(600), Raw(200))));
}

TEST_P(CountryEffectsWorldTest, LeavingAFactionLeavesOnlyTheLeadersWars)
{
    CCountry& leader = *m_Real[0];
    CCountry& member = *m_Real[1];
    CCountry& enemy = *m_Real[2];
    CFaction* faction = CIdeologyDataBase::GetInstance().BuildFactionList().front();
    ASSERT_TRUE(faction->IsValid());
    // History may have put countries into this faction. They leave first, so that the next one to
    // join finds it empty.
    for (CCountry* country : State().GetCountries())
        if (country != nullptr && &country->GetFaction() == faction)
            country->LeaveFaction(false);
    // The order counts: the first to join becomes the leader, as the assertion below confirms.
    leader.JoinFaction(faction, false, false);
    member.JoinFaction(faction, false, false);
    ASSERT_EQ(faction->GetFactionLeader(), leader.GetTag());

    // The new war is handed to the game state before the two sides are added, and nothing in this
    // test deletes it.
    auto start = [](CCountry& attacker, CCountry& defender) -> CWar& {
        CWar* war = new CWar;
        CCurrentGameState::Get().AddActiveWar(war);
        war->AddAttacker(false, false, attacker.GetTag());
        war->AddDefender(false, false, defender.GetTag());
        return *war;
    };
    // Two wars against the same enemy: in the first the member fights beside the leader, in the
    // second without the leader. Leaving the faction must take the member out of the first and
    // keep it in the second.
    CWar& led = start(leader, enemy);
    led.AddAttacker(false, false, member.GetTag());
    CWar& own = start(member, enemy);

    const std::string name = faction->GetTag();
    CEventScope memberScope(1, nullptr);
    memberScope.SetCountry(member.GetTag());
    EXPECT_EQ(Describe("leave_faction = " + name, memberScope), "Leaves the \xA7Y" + faction->GetName() + "\xA7W");
    Run("leave_faction = " + name, memberScope);
    EXPECT_FALSE(led.IsAttacker(member.GetTag()));
    EXPECT_TRUE(own.IsAttacker(member.GetTag()));
    EXPECT_FALSE(faction->IsMember(member.GetTag()));

    // The leader shows nothing but leaves all the same.
    EXPECT_EQ(Describe("leave_faction = " + name), "");
    Run("leave_faction = " + name);
    EXPECT_FALSE(led.IsAttacker(leader.GetTag()));
    EXPECT_FALSE(faction->IsMember(leader.GetTag()));
    // A non-member does nothing.
    Run("leave_faction = " + name + " join_faction = " + name, memberScope);
    // Both the member and the leader had left by then. The leave at the start of the block changes
    // nothing, and the join after it works although the faction was empty.
    EXPECT_TRUE(faction->IsMember(member.GetTag()));
    EXPECT_EQ(Describe("join_faction = " + name, memberScope), "");
    CEventScope enemyScope(2, nullptr);
    enemyScope.SetCountry(enemy.GetTag());
    EXPECT_EQ(Describe("join_faction = " + name, enemyScope), "Joins the \xA7Y" + faction->GetName() + "\xA7W");
}

TEST_P(CountryEffectsWorldTest, TimedModifiersNeitherStackNorRenew)
{
    const std::vector<std::string> names = GetEventModifierTags();
    ASSERT_GE(names.size(), 2u);
    const CStaticModifier* first = CStaticModifierDataBase::GetInstance().FindByName(names[0]);
    const CStaticModifier* second = CStaticModifierDataBase::GetInstance().FindByName(names[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    CCountry& home = Home();
    const std::string add30 = "add_country_modifier = { name = " + names[0] + " duration = 30 }";

    // The duration is in days. The text must contain the date 30 days ahead, worked out here in
    // hours from the current game date.
    COrvDate due = GetCurrentGameDate();
    due.AddHours(30 * 24);
    EXPECT_NE(Describe(add30).find(ToLongText(due)), std::string::npos);
    Run(add30);
    Run(add30);
    EXPECT_EQ(CountTimed(home, first), 1);
    // While the country holds the modifier a second one would not be added, so the effect has no
    // text either.
    EXPECT_EQ(Describe(add30), "");

    // Held from another source: not doubled.
    home.AddTimedModifier(names[1], 5);
    Run("add_country_modifier = { name = " + names[1] + " duration = -1 }");
    EXPECT_EQ(CountTimed(home, second), 1);

    // For good: the game's end date is shown and the entry never expires.
    const std::string forGood = "add_province_modifier = { name = " + names[1] + " duration = -1 }";
    m_Scope.SetProvince(HomeProvince().GetProvinceID());
    EXPECT_NE(Describe(forGood).find(ToLongText(CDefines::GetInstance().GetEndDate())), std::string::npos);
    Run(forGood);
    ASSERT_EQ(CountTimed(HomeProvince(), second), 1);
    // An entry without an end is marked by a date in year 1 or earlier, while the text shows the
    // end date of the game. The two are therefore checked separately. The entry just added is the
    // last in the list.
    EXPECT_LE(HomeProvince().GetTimedModifiers().back().GetDate().GetYear(), 1);

    // Removal takes every entry.
    HomeProvince().AddTimedModifier(names[1], 3);
    // Calling the province directly does stack, unlike the effect. That gives the removal two
    // entries to take away.
    ASSERT_EQ(CountTimed(HomeProvince(), second), 2);
    EXPECT_NE(Describe("remove_province_modifier = " + names[1]), "");
    // One block serves both, since the scope holds the country and its province at the same time.
    Run("remove_province_modifier = " + names[1] + " remove_country_modifier = " + names[0]);
    EXPECT_EQ(CountTimed(HomeProvince(), second), 0);
    EXPECT_EQ(CountTimed(home, first), 0);
    EXPECT_EQ(Describe("remove_country_modifier = " + names[0]), "");

    // Province 0 and ids outside the map: nothing, and no text.
    for (const int id : {0, -4, m_Map->GetMaxProvinces() + 3})
    {
        // Nothing is asserted after the run. It is enough that an id without a province is passed
        // over and execution returns.
        m_Scope.SetProvince(id);
        EXPECT_EQ(Describe(forGood), "");
        Run(forGood);
    }

    // Unknown names are logged once, while reading.
    std::vector<SLoggedLine> log;
    // The logger writes into log through a pointer, so logging is reset before the lines are read
    // and while log still exists.
    SetLogger(new CRecordingLogger(&log));
    const auto root = ReadRoot("add_country_modifier = { name = no_such duration = 3 } "
                               "remove_province_modifier = gone join_faction = nobody");
    // Executed and described while the recording is still on: a second report from either would
    // lengthen the list compared below.
    root->Execute(m_Scope, 0);
    root->GetListDescription(m_Scope, 0, "", 0);
    ResetLogging();
    std::vector<std::string> lines;
    for (const SLoggedLine& line : log)
        lines.push_back(line.m_Text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Unknown modifier-type 'no_such'.\n", "Unknown modifier-type 'gone'.\n",
                                               "Unknown faction 'nobody'.\n"}));
}

TEST_P(CountryEffectsWorldTest, FlagsOfCountriesProvincesAndTheGame)
{
    CCountry& home = Home();
    const int held = home.GetFlags().GetCount();
    // Clearing a flag that was not set must not create an entry for it, which the unchanged count
    // shows.
    Run("clr_country_flag = never_set");
    EXPECT_EQ(home.GetFlags().GetCount(), held);
    EXPECT_FALSE(home.GetFlags().IsFlagSet("never_set"));
    // Set, cleared and set again in capitals makes one more entry, not two, and it is found under
    // the lower-case name: case does not matter.
    Run("set_country_flag = twice clr_country_flag = twice set_country_flag = TWICE");
    EXPECT_EQ(home.GetFlags().GetCount(), held + 1);
    EXPECT_TRUE(home.GetFlags().IsFlagSet("twice"));
    EXPECT_FALSE(Other().GetFlags().IsFlagSet("twice"));
    Run("set_global_flag = everywhere");
    EXPECT_TRUE(State().GetGlobalFlags().IsFlagSet("everywhere"));
    Run("clr_global_flag = everywhere");
    EXPECT_FALSE(State().GetGlobalFlags().IsFlagSet("everywhere"));

    m_Scope.SetProvince(HomeProvince().GetProvinceID());
    Run("set_province_flag = held");
    EXPECT_TRUE(HomeProvince().GetFlags().IsFlagSet("held"));
    // Zero, a negative id, the bound itself and one beyond it. The clear must not fall back on the
    // home province, whose flag is still set afterwards.
    for (const int id : {0, -1, m_Map->GetMaxProvinces(), m_Map->GetMaxProvinces() + 10})
    {
        m_Scope.SetProvince(id);
        Run("set_province_flag = stray clr_province_flag = held");
    }
    EXPECT_TRUE(HomeProvince().GetFlags().IsFlagSet("held"));
}

TEST_P(CountryEffectsWorldTest, GoodsGoToTheProvinceOrTheStockpile)
{
    CCountry& home = Home();
    CProvince& capital = *m_Map->GetProvince(home.GetCapital());
    CProvince* elsewhere = nullptr;
    // Finds an owned province apart from the capital, so the country must own at least two.
    for (CProvince* province : home.GetOwnedProvinces())
        if (province != &capital)
            elsewhere = province;
    ASSERT_NE(elsewhere, nullptr);

    // With a province in the scope, the province's own stock or its most output.
    m_Scope.SetProvince(elsewhere->GetProvinceID());
    // The world brings its own starting amounts, so these are read before the run and the checks
    // look at the difference.
    const std::int64_t stock = home.GetPool().GetRaw(GOODS_MONEY);
    const std::int64_t local = elsewhere->GetPool().GetRaw(GOODS_MONEY);
    const std::int64_t most = elsewhere->GetMaxProduction().GetRaw(GOODS_OIL);
    // One block, two targets: money is added to the province's pool, while crude oil raises its
    // greatest output. The country's own money stays as it was.
    Run("money = 100 crude_oil = 5");
    EXPECT_EQ(elsewhere->GetPool().GetRaw(GOODS_MONEY), local + 100000);
    EXPECT_EQ(elsewhere->GetMaxProduction().GetRaw(GOODS_OIL), most + 5000);
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_MONEY), stock);
    EXPECT_EQ(Describe("crude_oil = -5"),
              elsewhere->GetName() + ": -5 crude oil");

    // Without one, the country's stockpile.
    m_Scope.SetProvince(0);
    home.GetPool().Set(GOODS_METAL, Raw(200000));
    const std::int64_t oil = home.GetPool().GetRaw(GOODS_OIL);
    const std::int64_t supplies = home.GetPool().GetRaw(GOODS_SUPPLIES);
    Run("metal = -1000 crude_oil = 5 supplies = 2.7 fuel = this");
    // 200 less 1000 gives -800. Unlike manpower, the stockpile is not held at zero.
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_METAL), -800000);
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_OIL), oil + 5000);
    // Goods move in whole units, so 2.7 supplies add 2.
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_SUPPLIES), supplies + 2000);
    EXPECT_EQ(Describe("fuel = 0"), "Stockpile: 0 fuel");
    EXPECT_EQ(Describe("rare_materials = 3"), "Stockpile: 3 rare materials");

    // The sums saturate.
    home.GetPool().Set(GOODS_ENERGY, Raw(std::numeric_limits<std::int32_t>::max() - 10));
    // Adds 1000000000 thousandths to a value 10 below the 32-bit maximum. The sum does not fit and
    // must stop at the maximum instead of wrapping round to a negative stock.
    Run("energy = 1000000");
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_ENERGY), std::numeric_limits<std::int32_t>::max());

    // A government in exile spends its exile pool.
    home.SetGovernmentInExileFlag(true);
    // Both amounts are read after the flag is set, so that the values before and after the run
    // come from the same pools.
    const std::int64_t atCapital = capital.GetPool().GetRaw(GOODS_MONEY);
    const std::int64_t exiled = home.GetPool().GetRaw(GOODS_MONEY);
    Run("money = 7");
    EXPECT_EQ(home.GetPool().GetRaw(GOODS_MONEY), exiled + 7000);
    EXPECT_EQ(capital.GetPool().GetRaw(GOODS_MONEY), atCapital);
    // Taken back, so that the check on the id below concerns an ordinary government.
    home.SetGovernmentInExileFlag(false);

    // Ids outside the map change nothing and describe nothing.
    m_Scope.SetProvince(m_Map->GetMaxProvinces() + 1);
    EXPECT_EQ(Describe("money = 5"), "");
    Run("money = 5");
}

TEST_P(CountryEffectsWorldTest, RemovingMinisters)
{
    CCountry& home = Home();
    // The random form draws on a copy: the text and the deed name one
    // minister, and the scope does not advance.
    const std::uint32_t state = m_Scope.GetRandomStateValue();
    const auto random = ReadRoot("remove_minister = yes");
    // A cast to a reference throws if the first effect is of another type, so the test fails here
    // and does not go on with a wrong object.
    const auto& effect = dynamic_cast<const CRemoveMinisterEffect&>(*random->GetChildren().front());
    CMinister* drawn = effect.GetMinister(m_Scope);
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(effect.GetDescription(m_Scope, "", 0), drawn->GetMinisterName() + " leaves the cabinet");
    // Executes the very effect that was described, with the scope in the same state, so the draw
    // must come out the same.
    random->Execute(m_Scope, 0);
    EXPECT_EQ(m_Scope.GetRandomStateValue(), state);
    bool stillChangeable = false;
    // Positions that cannot change are left out, since the removal concerns the changeable ones.
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        stillChangeable |= position->IsChangeable() && &home.GetMinister(position->GetIndex()) == drawn;
    EXPECT_FALSE(stillChangeable);

    // A minister in two changeable positions loses only the first, and the
    // possible ministers all the same.
    std::vector<const CGovernmentPosition*> changeable;
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        if (position->IsValid() && position->IsChangeable())
            changeable.push_back(position);
    ASSERT_GE(changeable.size(), 2u);
    CMinister* twice = nullptr;
    for (CMinister* minister : home.GetPossibleMinisters())
        if (minister->IsValid() && !minister->GetPositions().IsEmpty())
            twice = minister;
    ASSERT_NE(twice, nullptr);
    // Takes the minister out of the posts already held, so that the two given next are the only
    // ones and it is clear which comes first.
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        if (position->IsValid() && &home.GetMinister(position->GetIndex()) == twice)
            home.SetMinister(position->GetIndex(), CNullMinister::GetInstance());
    home.SetMinister(changeable[0]->GetIndex(), *twice);
    home.SetMinister(changeable[1]->GetIndex(), *twice);
    // The effect takes the minister's id, written as a number, where the random form above has
    // "yes".
    Run("remove_minister = " + std::to_string(twice->GetId().GetId()));
    EXPECT_FALSE(home.GetMinister(changeable[0]->GetIndex()).IsValid());
    EXPECT_EQ(&home.GetMinister(changeable[1]->GetIndex()), twice);
    bool possible = false;
    for (const CMinister* minister : home.GetPossibleMinisters())
        possible |= minister == twice;
    EXPECT_FALSE(possible);

    // The position effect: the post for a minister who may hold it, nothing
    // for the holder or for a post outside his positions.
    const CGovernmentPosition& own = *twice->GetPositions().GetHead()->GetValue().m_Position;
    // Stays null if the minister may hold each of the changeable positions. The part on a foreign
    // post is then skipped.
    const CGovernmentPosition* foreign = nullptr;
    for (const CGovernmentPosition* position : changeable)
        if (!twice->CanTakePosition(*position))
            foreign = position;
    const std::string id = std::to_string(twice->GetId().GetId());
    // This may be the post the minister kept after the removal. It is emptied, because for the
    // holder the effect would have no text and nothing to do.
    home.SetMinister(own.GetIndex(), CNullMinister::GetInstance());
    EXPECT_EQ(Describe(own.GetKey() + " = " + id), twice->GetMinisterName() + " becomes " + own.GetName());
    Run(own.GetKey() + " = " + id);
    // The minister is no longer among the possible ones at this point. The id is enough to find
    // the minister and fill the post.
    EXPECT_EQ(&home.GetMinister(own.GetIndex()), twice);
    EXPECT_EQ(Describe(own.GetKey() + " = " + id), "");
    if (foreign != nullptr)
    {
        // Remembers who holds the post by address, so that a change to another minister would show
        // as well.
        const CMinister* held = &home.GetMinister(foreign->GetIndex());
        EXPECT_EQ(Describe(foreign->GetKey() + " = " + id), "");
        Run(foreign->GetKey() + " = " + id);
        EXPECT_EQ(&home.GetMinister(foreign->GetIndex()), held);
    }
    // An id that names no minister does nothing.
    EXPECT_EQ(Describe(own.GetKey() + " = 999999"), "");
}

TEST_P(CountryEffectsWorldTest, UnityNeutralityAndParties)
{
    CCountry& home = Home();
    // The modifier of 0.2 raises the amount by a fifth before it is used: 5 becomes 6 in the text,
    // and 50 becomes 56 after the run. The loss is scaled alike, to -6.
    home.GetCumulativeModifier().SetValue(MODIFIER_NATIONAL_UNITY_EFFECT, Raw(200));
    home.SetNationalUnity(Raw(50000));
    EXPECT_EQ(Describe("national_unity = 5"), "National unity: 6 more");
    EXPECT_EQ(Describe("national_unity = -5"), "National unity: -6");
    Run("national_unity = 5");
    EXPECT_EQ(home.GetNationalUnity().GetRaw(), 56000);

    const int entries = home.GetHistory().GetEntryCount();
    const CFixedPoint neutrality = home.GetNeutrality();
    Run("neutrality = 0");
    // A change of 0 is dropped before it reaches the history, yet the effect still has a text.
    EXPECT_EQ(home.GetHistory().GetEntryCount(), entries);
    EXPECT_EQ(home.GetNeutrality(), neutrality);
    EXPECT_EQ(Describe("neutrality = 0"), "Neutrality of " + home.GetTag().GetName() + ": 0 more");

    const CIdeology& ruling = home.GetRulingIdeology();
    CIdeologyData& organisation = home.AccessIdeologyOrganization();
    // Starts at 90, so that adding 20 goes past the upper limit.
    organisation.SetValueAt(ruling.GetIndex(), Raw(90000), CIdeologyData::KIND_HISTORY);
    const CFixedPoint tally = organisation.GetBreakdown(ruling.GetIndex(), CIdeologyData::KIND_EVENTS);
    Run("organisation = 20");
    // 90 plus 20 would be 110, but the value stops at 100. The tally of events, checked next,
    // grows by 100 here, not by the 20 asked for or the 10 that fitted.
    EXPECT_EQ(organisation.GetValue(ruling).GetRaw(), 100000);
    EXPECT_EQ(organisation.GetBreakdown(ruling.GetIndex(), CIdeologyData::KIND_EVENTS).GetRaw(),
              tally.GetRaw() + 100000);
    const std::string party = ruling.GetSuffixedName(home.GetTag().ToString());
    // For organisation a 0 reads as "less", where manpower says "more".
    EXPECT_EQ(Describe("organisation = 0"), "Organisation of the " + party + ": 0 less");
    EXPECT_EQ(Describe("popularity = 2.5"), "Popularity of the " + party + ": 2.5 more");

    // The ideology block: a part that would go below 0 is dropped, the other applies.
    CIdeologyData& popularity = home.AccessIdeologyPopularity();
    // With 4 to start from, -10 would lead to -6, so this part is dropped whole and not cut to 0.
    // Popularity goes from 10 to 13 in the same block.
    organisation.SetValueAt(ruling.GetIndex(), Raw(4000), CIdeologyData::KIND_HISTORY);
    popularity.SetValueAt(ruling.GetIndex(), Raw(10000), CIdeologyData::KIND_HISTORY);
    // The nested block under an unknown key must be read past to its end, or the parts around it
    // would be lost.
    Run(ruling.GetKey() + " = { organisation = -10 popularity = 3 ignored = { a = { b = 1 } } }");
    EXPECT_EQ(organisation.GetValue(ruling).GetRaw(), 4000);
    EXPECT_EQ(popularity.GetValue(ruling).GetRaw(), 13000);
    const std::string display = ruling.GetSuffixedName(home.GetTag().ToString());
    // The text lists both parts as written. It shows -5 although organisation stands at 4 and a
    // run would drop that part.
    EXPECT_EQ(Describe(ruling.GetKey() + " = { organisation = -5 popularity = 3 }"),
              display + ": organisation \xA7R-5\xA7W, popularity 3");

    home.SetDissent(Raw(3000));
    Run("dissent = -5");
    EXPECT_EQ(home.GetDissent().GetRaw(), 0);
    EXPECT_EQ(Describe("dissent = -2.5"), "Dissent: 2.5 less");
    // The officers' text keeps the minus sign, where the one for dissent turns it into "less".
    EXPECT_EQ(Describe("officer_pool = -2.5"), "Officers of " + home.GetTag().GetName() + ": -2.5");
    home.SetOfficers(Raw(1000));
    Run("officer_pool = -4");
    EXPECT_EQ(home.GetOfficers().GetRaw(), 0);
}

TEST_P(CountryEffectsWorldTest, TheSampleEventsRunAndDescribeWithoutAnError)
{
    m_Scope.SetFromCountry(Other().GetTag());
    m_Scope.SetFromProvince(Other().GetOwnedProvinces().GetHead()->GetValue()->GetProvinceID());
    std::vector<SLoggedLine> reading;
    // Loading is recorded on its own, so that an error while reading the events is told apart from
    // one while running them.
    SetLogger(new CRecordingLogger(&reading));
    CEventManager::GetInstance().LoadEvents();
    ResetLogging();
    for (const SLoggedLine& line : reading)
        EXPECT_TRUE(line.m_Category != LOG_CATEGORY_ERROR && line.m_Category != LOG_CATEGORY_VALKENRATH_ERROR)
            << line.m_Text;
    for (const int id : {COUNTRY_EFFECT_SAMPLE_COUNTRY_EVENT, COUNTRY_EFFECT_SAMPLE_PROVINCE_EVENT})
    {
        const CEvent* event = CEventManager::GetInstance().FindEvent(id);
        ASSERT_NE(event, nullptr) << id;
        ASSERT_EQ(event->GetOptionCount(), 2);
        // The country event gets province 0, so its effects work on the country. The province
        // event gets a province the country owns.
        m_Scope.SetProvince(id == COUNTRY_EFFECT_SAMPLE_PROVINCE_EVENT ? HomeProvince().GetProvinceID() : 0);
        std::vector<SLoggedLine> log;
        SetLogger(new CRecordingLogger(&log));
        // Both options run one after the other on the same game, so the second meets what the
        // first has changed.
        for (const std::unique_ptr<CEventOption>& option : event->GetOptions())
        {
            // Described before it is executed, since an effect already carried out may have no
            // text left.
            EXPECT_FALSE(option->GetEffects().GetListDescription(m_Scope, 0, "", 0).empty());
            option->GetEffects().Execute(m_Scope, 0);
        }
        ResetLogging();
        // Lines of other categories are allowed. Only the two error categories fail the test, and
        // the message names the event.
        for (const SLoggedLine& line : log)
            EXPECT_TRUE(line.m_Category != LOG_CATEGORY_ERROR && line.m_Category != LOG_CATEGORY_VALKENRATH_ERROR)
                << id << ": " << line.m_Text;
    }
    // The event manager is shared by the whole process, so the sample events are dropped before
    // another test runs.
    CEventManager::GetInstance().Clear();
}

// One world size, so each test of the suite runs once. WorldSizeTestName supplies the name of the
// instance.
INSTANTIATE_TEST_SUITE_P(Worlds, CountryEffectsWorldTest, ::testing::Values(EWorldSize::TINY),
                         WorldSizeTestName);
} // namespace
