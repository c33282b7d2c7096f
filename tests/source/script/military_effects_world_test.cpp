// The unit, province, military and exile effects read from a generated
// world's events and decisions as the game reads them, described and carried
// out on its new game, with the combat manager taking arrivals and a local
// session taking what the host posts.

#include "combat/combat_manager.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/directory_settings.h"
#include "script/decision.h"
#include "script/effect.h"
#include "script/event.h"
#include "script/event_manager.h"
#include "script/event_scope.h"
#include "support/local_session.h"
#include "support/test_screen.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "worldgen/country_writer.h"
#include "worldgen/military_effect_sample_writer.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
class MilitaryEffectsWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        // The defines are copied before the Lua files overwrite them, so TearDown can put the
        // former values back.
        m_Defines = CDefines::GetInstance();
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A fatal failure in the base SetUp ends that function alone, so it has to be asked for
        // here before a half-made world is used.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        // A new game as the front end starts one: the orders of battle join the history.
        NewGameFromHistory();
        for (CCountry* country : State().GetCountries())
            if (country != nullptr)
                ASSERT_TRUE(country->LoadOrderOfBattle()) << country->GetTag().ToString();
        // The game is entered once the orders of battle have made their units; the steps before it
        // run in the order history, then orders of battle.
        State().EnterGame();
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
        SetUnitOwners(&GetCombatManagerOwners());

        // The countries are generated again from the map to find the one the sample data is about.
        // Its first two provinces are where the tests expect the units of the sample event, so a
        // change in the choice breaks those checks.
        const std::vector<SWorldCountry> countries =
            GenerateWorldCountries(GetGeneratedWorld(GetParam(), GetWorldStart()).GetMap());
        const SWorldCountry* home = ChooseMilitarySampleCountry(countries);
        ASSERT_NE(home, nullptr);
        m_Home = CCountryDataBase::GetInstance().GetTag(home->m_Tag).GetCountry();
        ASSERT_NE(m_Home, nullptr);
        m_First = home->m_Provinces[0];
        m_Second = home->m_Provinces[1];
        m_Scope.SetCountry(m_Home->GetTag());

        // The events are read as the game reads them: no line of their data is faulty.
        m_Log.clear();
        CEventManager::GetInstance().LoadEvents();
        // The streamed message is evaluated when the expectation fails, that is, when there is a
        // first line for front() to return.
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    }
    void TearDown() override
    {
        CEventManager::GetInstance().Clear();
        // GoogleTest calls TearDown even after SetUp stopped at a fatal failure, so the state may
        // be missing, which Peek reports with null.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        // The global pointers to the owners and to m_View are cleared before the session goes, so
        // that later code does not reach this fixture's members through them.
        SetUnitOwners(nullptr);
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        CTextDatabase::SetInstance(nullptr);
        CDirectorySettings::SetInstance(nullptr);
        LoadedWorldTest::TearDown();
        CDefines::GetInstance() = m_Defines;
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static const CEffect& Option(int event, std::size_t option)
    {
        const CEvent* found = CEventManager::GetInstance().FindEvent(event);
        EXPECT_NE(found, nullptr);
        return found->GetOptions().at(option)->GetEffects();
    }
    // Describes and runs the effects; the description names everything it
    // fills in, and neither step logs a fault.
    void RunDescribed(const CEffect& effects, CEventScope& scope)
    {
        // One clearing covers both steps, so the check at the end catches faults of the
        // description as well as of the run. The text is made first, while the game is still as
        // the effects will find it.
        m_Log.clear();
        const std::string text = effects.GetListDescription(scope, 0, "", 0);
        EXPECT_FALSE(text.empty());
        EXPECT_EQ(text.find('$'), std::string::npos) << text;
        effects.Execute(scope, 0);
        EXPECT_TRUE(ErrorLines().empty()) << ErrorLines().front();
    }
    // The search covers the home country's own list, so a unit handed to another country is no
    // longer found. With equal names the first in the list wins.
    const CUnit* FindUnit(const std::string& name) const
    {
        for (const std::unique_ptr<CUnit>& unit : m_Home->GetUnits().GetUnits())
            if (unit->GetName() == name)
                return unit.get();
        return nullptr;
    }
    static std::vector<std::string> SubUnitNames(const CUnit& unit)
    {
        std::vector<std::string> names;
        for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
            names.push_back(subUnit->GetName());
        return names;
    }
    // The building's index in the database is also its slot in the province, so the name is
    // resolved first.
    static CFixedPoint Level(int id, const char* building)
    {
        const CBuilding& type = *CBuildingDataBase::GetInstance().FindByName(building);
        return State().GetProvince(id)->GetBuilding(type.GetIndex())->GetSize();
    }

    CDefines m_Defines;
    std::unique_ptr<CSession> m_Session;
    CTestScreen m_View;
    CCountry* m_Home = nullptr;
    int m_First = 0;
    int m_Second = 0;
    CEventScope m_Scope{777, nullptr};
};

TEST_P(MilitaryEffectsWorldTest, TheSampleEventRaisesLoadsAndRemovesForces)
{
    const int units = m_Home->GetUnits().GetCount();
    RunDescribed(Option(MILITARY_EFFECT_SAMPLE_COUNTRY_EVENT, 0), m_Scope);

    const CUnit* guards = FindUnit("Sample Guards Division");
    ASSERT_NE(guards, nullptr);
    EXPECT_EQ(guards->GetLocation()->GetProvinceID(), m_First);
    EXPECT_EQ(SubUnitNames(*guards), (std::vector<std::string>{"1st Guards Brigade", "Guards Artillery"}));
    // The air group, placed by its hexadecimal id, holds its ground battalion too.
    const CUnit* air = FindUnit("Sample Guards Air Group");
    ASSERT_NE(air, nullptr);
    // A result other than null shows that the group is still an air unit although it holds a
    // ground battalion.
    EXPECT_NE(air->AsAir(), nullptr);
    EXPECT_EQ(air->GetLocation()->GetProvinceID(), m_Second);
    EXPECT_EQ(SubUnitNames(*air), (std::vector<std::string>{"1st Guards Wing", "Guards Airfield Battalion"}));
    const CUnit* reinforcement = FindUnit("Sample Reinforcement Division");
    ASSERT_NE(reinforcement, nullptr);
    EXPECT_EQ(reinforcement->GetSubUnitCount(), 2);
    // The militia, placed by its octal id, keeps its only brigade until the hour takes it away.
    EXPECT_EQ(m_Home->GetUnits().GetCount(), units + 4);
}

TEST_P(MilitaryEffectsWorldTest, TheSampleEventSplitsTheArmyAndTheHostTurnsItBack)
{
    // The map is keyed by the units' addresses, which stay the same when a unit passes to another
    // country. That lets the loop below find the moved ones, whichever country received them.
    std::map<const CUnit*, const CProvince*> before;
    for (const std::unique_ptr<CUnit>& unit : m_Home->GetUnits().GetUnits())
        before[unit.get()] = unit->GetLocation();
    const CFixedPoint manpower = m_Home->GetManpower();
    const std::uint64_t posted = m_Session->GetPostedCommandCount();

    RunDescribed(Option(MILITARY_EFFECT_SAMPLE_COUNTRY_EVENT, 1), m_Scope);

    int moved = 0;
    std::uint64_t turned = 0;
    for (const auto& [unit, location] : before)
    {
        if (m_Home->GetUnits().Contains(*unit))
            continue;
        ++moved;
        EXPECT_NE(unit->GetOwner(), m_Home->GetTag());
        // An army counts as turned back if it left its old province and units still stand there.
        // If the province emptied, no move is expected for it.
        if (unit->GetLocation() != location && !location->GetUnits().IsEmpty())
            ++turned;
    }
    EXPECT_GT(moved, 0);
    // Subtracting the half keeps the rounding right: with a raw value of 5501, half is 2750 by
    // integer division, so 2751 remain. Expecting half of the raw value alone would be one off for
    // odd numbers.
    EXPECT_EQ(m_Home->GetManpower().GetRaw(), manpower.GetRaw() - manpower.GetRaw() / 2);
    // The session holds the authority here: one move back per army that stepped away from its old comrades.
    EXPECT_EQ(m_Session->GetPostedCommandCount() - posted, turned);
    EXPECT_FALSE(m_Home->IsGovernmentInExile());
}

TEST_P(MilitaryEffectsWorldTest, TheSampleProvinceEventRenamesAndBuilds)
{
    m_Scope.SetProvince(m_First);
    const CFixedPoint industry = Level(m_First, "industry");
    const CFixedPoint fort = Level(m_First, "land_fort");
    RunDescribed(Option(MILITARY_EFFECT_SAMPLE_PROVINCE_EVENT, 0), m_Scope);
    EXPECT_EQ(State().GetProvince(m_First)->GetName(), "Sample Liberty");
    EXPECT_EQ(Level(m_First, "industry"), industry + CFixedPoint(1));
    EXPECT_EQ(Level(m_First, "land_fort"), fort + CFixedPoint(2));

    // The changes of the first option are still in place, so this one works on the industry just
    // raised: plus one, then minus one, gives the level at the start.
    RunDescribed(Option(MILITARY_EFFECT_SAMPLE_PROVINCE_EVENT, 1), m_Scope);
    EXPECT_EQ(Level(m_First, "industry"), industry);
}

TEST_P(MilitaryEffectsWorldTest, TheSampleDecisionsRaiseVolunteersAndGoAbroad)
{
    const CDecisionDataBase& decisions = CDecisionDataBase::GetInstance();
    const std::vector<std::string> names = GetMilitaryEffectSampleDecisionNames();
    // Position carries meaning here: the first name is the volunteers' decision and the second the
    // exile's.
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names)
        ASSERT_NE(decisions.FindDecision(name), nullptr) << name;

    RunDescribed(decisions.FindDecision(names[0])->GetEffect(), m_Scope);
    ASSERT_NE(FindUnit("Volunteer Division"), nullptr);
    EXPECT_EQ(State().GetProvince(m_First)->GetName(), "Volunteer Town");

    // The host of the exile is the first other country with land at peace with it.
    for (CCountry* country : State().GetCountries())
    {
        // Empty slots and countries without a relation to the home country give a null status and
        // are passed over. The exile decision takes its host from the scope, so a match has to be
        // stored before it runs.
        const CDiplomacyStatus* status =
            country != nullptr ? m_Home->GetRelation(country->GetTag().GetIndex()) : nullptr;
        if (country != m_Home && status != nullptr && status->GetWar() == nullptr && country->Exists() &&
            !country->GetTag().IsRebel())
        {
            m_Scope.SetFromCountry(country->GetTag());
            break;
        }
    }
    ASSERT_TRUE(m_Scope.GetFromCountry().IsValid());
    RunDescribed(decisions.FindDecision(names[1])->GetEffect(), m_Scope);
    EXPECT_TRUE(m_Home->IsGovernmentInExile());
    const CUnit* volunteers = FindUnit("Volunteer Division");
    ASSERT_NE(volunteers, nullptr);
    EXPECT_EQ(volunteers->GetSubUnitCount(), 1);
}

// Adding a world size here runs the four tests on it as well; SetUp gets the size through
// GetParam.
INSTANTIATE_TEST_SUITE_P(Worlds, MilitaryEffectsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
