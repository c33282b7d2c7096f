// A game saved in the middle of a day and loaded into a fresh game state goes
// on as the running game: the state hash right after the load is the running
// game's, the triggered modifiers switch at the same day's start, and the
// hours and the final save are alike. An older save without the sums still
// loads, and has them found again; the day's leadership and a sub-unit's
// hits still to take and the share of blockaded ports are kept likewise.

#include "area_world_fixture.h"

#include "maths/mersenne_twister.h"
#include "rules/static_modifier.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"

#include <regex>
#include <string>
#include <vector>

namespace
{
// Its condition holds from 1936.1.1.6; the countries check it at each day's start.
constexpr const char* DATED_MODIFIER = "wartime_records";

class SavedHourWorldTest : public OwnerAreaWorldTest
{
protected:
    // A new game whose generator stands where its seed and count say, as a
    // game set up by the front end does.
    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        SetRandomSeed(91);
        SetRandomCount(0);
        RestoreRandom();
        NewGameFromHistory();
        State().RefreshChecksums();
        State().EnterGame();
    }

    static int CountriesWith(const char* name)
    {
        int count = 0;
        for (const CCountry* country : State().GetCountries())
            if (country != nullptr)
                for (const CStaticModifier* modifier : country->GetActiveTriggeredModifiers())
                    count += modifier->GetTag() == name ? 1 : 0;
        return count;
    }

    // The save taken up in a game state of its own.
    void LoadFresh(const std::vector<std::uint8_t>& bytes)
    {
        State().Reset();
        StartGameState();
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "saved hour", error)) << error;
        State().EnterGame();
    }
};
} // namespace

TEST_P(SavedHourWorldTest, ALoadInTheMiddleOfADayGoesOnAsTheRunningGame)
{
    constexpr int SAVE_HOUR = 12;
    constexpr int HOURS = 60;
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint8_t> half;
    std::uint64_t halfHash = 0;
    for (int hour = 0; hour < HOURS; ++hour)
    {
        if (hour == SAVE_HOUR)
        {
            // The modifier's date has passed, the next day's check has not come.
            EXPECT_EQ(CountriesWith(DATED_MODIFIER), 0);
            half = State().WriteSavedGame(false);
            halfHash = State().GetStateHash();
        }
        State().HourlyTick(State().GetChecksums());
        hashes.push_back(State().GetStateHash());
    }
    const int withModifier = CountriesWith(DATED_MODIFIER);
    EXPECT_GT(withModifier, 0);
    const std::vector<std::uint8_t> full = State().WriteSavedGame(false);

    LoadFresh(half);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(State().GetStateHash(), halfHash);
    EXPECT_EQ(CountriesWith(DATED_MODIFIER), 0);
    for (int hour = SAVE_HOUR; hour < HOURS; ++hour)
    {
        State().HourlyTick(State().GetChecksums());
        ASSERT_EQ(State().GetStateHash(), hashes[static_cast<std::size_t>(hour)]) << hour;
    }
    EXPECT_EQ(CountriesWith(DATED_MODIFIER), withModifier);
    EXPECT_TRUE(State().WriteSavedGame(false) == full);
    EXPECT_EQ(Errors(), "");
}

TEST_P(SavedHourWorldTest, AnOlderSaveWithoutTheSumsFindsThemAgain)
{
    for (int hour = 0; hour < 12; ++hour)
        State().HourlyTick(State().GetChecksums());
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    std::string text(bytes.begin(), bytes.end());
    const std::size_t sums = text.find("modifier_values=");
    ASSERT_NE(sums, std::string::npos);
    text = std::regex_replace(text, std::regex("(modifier_values|triggered_modifiers)=\n\\{[^}]*\\}\n"), "");
    ASSERT_EQ(text.find("modifier_values"), std::string::npos);

    LoadFresh(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_FALSE(HasFatalFailure());
    // Summed again at the load: the modifier's date has passed.
    EXPECT_GT(CountriesWith(DATED_MODIFIER), 0);
    for (const CCountry* country : Countries())
        EXPECT_FALSE(country->GetGlobalModifier().IsZero()) << country->GetTag().ToString();
    EXPECT_EQ(Errors(), "");
}

// The day's leadership is figured at the day's start; a province that yields
// more later in the day counts from the next one, in the running game and in
// a game taken up from its save alike. A save without the figure has it
// figured again.
TEST_P(SavedHourWorldTest, ALoadKeepsTheDaysLeadershipUntilTheNextDay)
{
    CCountry* country = Countries().front();
    CProvince* province = country->GetCapitalLocation();
    ASSERT_NE(province, nullptr);
    const CFixedPoint running = country->GetTotalLeadership();
    province->SetLeadership(province->GetLeadership() + CFixedPoint::FromRaw(5000), false);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    const std::uint64_t hash = State().GetStateHash();
    country->RecalculateLeadership();
    const CFixedPoint nextDay = country->GetTotalLeadership();
    ASSERT_NE(nextDay, running);

    LoadFresh(bytes);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Countries().front()->GetTotalLeadership(), running);
    EXPECT_EQ(State().GetStateHash(), hash);

    std::string text(bytes.begin(), bytes.end());
    text = std::regex_replace(text, std::regex("\n[ \t]*total_leadership=[-0-9.]+\n"), "\n");
    ASSERT_EQ(text.find("total_leadership"), std::string::npos);
    LoadFresh(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(Countries().front()->GetTotalLeadership(), nextDay);
    EXPECT_EQ(Errors(), "");
}

// Hits a sub-unit took in the round its unit left a battle in count in a
// later round: a game taken up from its save holds them, in both forms.
TEST_P(SavedHourWorldTest, ALoadKeepsTheHitsASubUnitHasStillToTake)
{
    CSubUnit* regiment = nullptr;
    for (CCountry* country : Countries())
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            if (regiment == nullptr && unit->IsLand() && !unit->GetSubUnits().empty())
                regiment = unit->GetSubUnits().front().get();
    ASSERT_NE(regiment, nullptr);
    const CID unitId = regiment->GetUnit()->GetId();
    regiment->AddPendingLosses(CFixedPoint::FromRaw(36800), CFixedPoint::FromRaw(276000));
    const std::uint64_t hash = State().GetStateHash();
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        LoadFresh(bytes);
        ASSERT_FALSE(HasFatalFailure());
        const CUnit* unit = FindObjectById(unitId);
        ASSERT_NE(unit, nullptr) << binary;
        const CSubUnit& loaded = *unit->GetSubUnits().front();
        EXPECT_EQ(loaded.GetRawPendingStrengthLoss().GetRaw(), 36800) << binary;
        EXPECT_EQ(loaded.GetRawPendingOrganisationLoss().GetRaw(), 276000) << binary;
        EXPECT_EQ(State().GetStateHash(), hash) << binary;
    }
    EXPECT_EQ(Errors(), "");
}

// The share of blockaded ports is worked out when its update comes; a port
// blockaded since counts from then on, in the running game and in a game
// taken up from its save alike. A save without the share has it worked out
// again.
TEST_P(SavedHourWorldTest, ALoadKeepsTheShareOfBlockadedPortsUntilItsUpdate)
{
    CCountry* country = nullptr;
    CProvince* port = nullptr;
    for (CCountry* candidate : Countries())
        for (CProvince* province : candidate->GetOwnedProvinces())
        {
            if (port != nullptr || province->GetPort() == nullptr || province->IsPortBlockaded())
                continue;
            province->SetPortBlockaded(true);
            candidate->UpdateBlockadedPortShare();
            if (candidate->GetBlockadedPortShare() > CFixedPoint())
            {
                country = candidate;
                port = province;
            }
            province->SetPortBlockaded(false);
            candidate->UpdateBlockadedPortShare();
        }
    ASSERT_NE(port, nullptr);
    const CFixedPoint running = country->GetBlockadedPortShare();
    port->SetPortBlockaded(true);
    const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
    const std::uint64_t hash = State().GetStateHash();
    country->UpdateBlockadedPortShare();
    const CFixedPoint updated = country->GetBlockadedPortShare();
    ASSERT_NE(updated, running);
    const CCountryTag tag = country->GetTag();

    LoadFresh(bytes);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(tag.GetCountry()->GetBlockadedPortShare(), running);
    EXPECT_EQ(State().GetStateHash(), hash);

    std::string text(bytes.begin(), bytes.end());
    text = std::regex_replace(text, std::regex("\n[ \t]*blockade=[-0-9.]+\n"), "\n");
    LoadFresh(std::vector<std::uint8_t>(text.begin(), text.end()));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(tag.GetCountry()->GetBlockadedPortShare(), updated);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Tiny, SavedHourWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
