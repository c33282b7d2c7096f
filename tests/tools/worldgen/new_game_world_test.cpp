// New games of generated worlds: the countries prepared for play without an
// error line, the same history prepared twice alike, sixty days with one
// worker thread and with four alike, a vassal taken in a running world
// that saves and reads back, the province lists of a running world read back
// in their order, and the parties' values read back as saved.

#include "area_world_fixture.h"

#include "application/orv_idler.h"
#include "commands/command_registry.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/new_game.h"
#include "institutions/ideology_data.h"
#include "institutions/law.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "rules/modifier_key.h"
#include "units/unit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
class NewGameWorldTest : public OwnerAreaWorldTest
{
protected:
    void BeforeLoad() override
    {
        OwnerAreaWorldTest::BeforeLoad();
        RegisterCommandPrototypes();
    }

    // A fresh game state with a new game from the history, taken up.
    static void NewGame()
    {
        StartGameState();
        ResetObjectCounters();
        SetRandomSeed(77);
        SetRandomCount(0);
        RestoreRandom();
        State().ResetForNewGame();
        State().EnterGame();
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }
};

class NewGameTinyWorldTest : public NewGameWorldTest
{
};
} // namespace

TEST_P(NewGameWorldTest, CountriesArePreparedWithoutAnErrorLine)
{
    EXPECT_EQ(Errors(), "");
    EXPECT_FALSE(State().IsNewGame());
    int elected = 0;
    int withModifiers = 0;
    for (CCountry* country : Countries())
    {
        const std::string tag = country->GetTag().ToString();
        if (!country->Exists())
            continue;
        EXPECT_GE(country->GetLastElection().GetYear(), 3) << tag;
        EXPECT_LE(country->GetLastElection(), State().GetDate()) << tag;
        elected += country->GetLastElection() < State().GetDate() ? 1 : 0;
        withModifiers += country->GetActiveTriggeredModifiers().empty() ? 0 : 1;
        // The laws stand where the walk from the first law stops.
        const std::vector<CLawGroup*>& groups = CLawDataBase::GetInstance().GetGroups();
        for (std::size_t group = 1; group < groups.size(); ++group)
            EXPECT_TRUE(country->GetLaw(static_cast<int>(group)).IsValid()) << tag << " " << groups[group]->GetKey();
    }
    EXPECT_GT(elected, 0);
    EXPECT_GT(withModifiers, 0);
}

// Every country with land has a base IC of at least the base value's 1 once
// prepared, the industrial ones more, which the force conditions read; ten
// days on, the daily update keeps the figures.
TEST_P(NewGameWorldTest, CountriesStartWithTheIndustryOfTheirProvinces)
{
    NewGame();
    int industrial = 0;
    for (CCountry* country : Countries())
    {
        if (!country->Exists())
            continue;
        const std::string tag = country->GetTag().ToString();
        EXPECT_GE(country->GetMaxIC(), 1) << tag;
        EXPECT_GE(country->GetTotalIC(), 1) << tag;
        industrial += country->GetMaxIC() > 1 ? 1 : 0;
        // The capital is a core with industry, in the capital's own area.
        const CProvince* capital = country->GetActingCapitalLocation();
        if (capital != nullptr && capital->HasCore(country->GetTag()) && capital->GetOwner() == country->GetTag() &&
            capital->GetController() == country->GetTag() && capital->GetOwnerArea().IsValid() &&
            capital->GetModifier().GetValue(MODIFIER_IC) > CFixedPoint())
            EXPECT_GT(country->GetConnectedCoreIC(), CFixedPoint()) << tag;
    }
    EXPECT_GT(industrial, 0);
    for (int day = 0; day < 10; ++day)
        State().DailyUpdate();
    for (CCountry* country : Countries())
        if (country->Exists())
            EXPECT_GE(country->GetMaxIC(), 1) << country->GetTag().ToString();
    EXPECT_EQ(Errors(), "");
}

TEST_P(NewGameTinyWorldTest, OneHistoryPreparedTwiceGivesTheSameGame)
{
    NewGame();
    const std::string first = Save();
    NewGame();
    EXPECT_EQ(Save(), first);
    EXPECT_EQ(Errors(), "");
}

// Sixty days of a new game through the local session at the top speed: the
// hash of every hour and the saved game at the end are the same with one
// worker thread and with four.
TEST_P(NewGameTinyWorldTest, OneThreadAndFourGiveTheSameGame)
{
    constexpr int HOURS = 60 * 24;
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    const int settings[2] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(settings[run]);
        NewGame();
        CSession session(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT,
                         CSessionConfiguration::MODE_LOCAL, CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0,
                         CVersion());
        COrvIdler view;
        view.SetSession(&session);
        COrvIdler::SetCurrent(&view);
        State().SetSpeed(CGameState::FASTEST_SPEED);
        while (static_cast<int>(hashes[run].size()) < HOURS)
        {
            const std::int32_t before = State().GetDate().GetHours();
            State().AdvanceClock(0.016f);
            session.Update();
            if (State().GetDate().GetHours() != before)
                hashes[run].push_back(State().GetStateHash());
        }
        COrvIdler::SetCurrent(nullptr);
        saves[run] = Save();
    }
    CGameState::SetThreadSetting(0);
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(Errors(), "");
}

// A vassal taken in a world at play: its core provinces held by the overlord
// go back, the area groups are built afresh, and the game saves and reads
// back to the same bytes.
TEST_P(NewGameTinyWorldTest, AVassalTakenInAWorldSavesAndReadsBack)
{
    std::vector<CCountry*> landed;
    for (CCountry* country : Countries())
        if (country->Exists())
            landed.push_back(country);
    ASSERT_GE(landed.size(), 2u);
    CCountry* overlord = landed[0];
    CCountry* vassal = landed[1];
    CProvince* taken = nullptr;
    for (CProvince* province : vassal->GetCoreProvinces())
        if (taken == nullptr && province->GetOwner() == vassal->GetTag())
            taken = province;
    ASSERT_NE(taken, nullptr);
    taken->ChangeController(overlord->GetTag(), State().GetDate(), true, true, true);

    ASSERT_TRUE(CCountry::MakeVassal(overlord->GetTag(), vassal->GetTag()));
    EXPECT_EQ(taken->GetController(), vassal->GetTag());
    EXPECT_EQ(vassal->GetOverlord(), overlord->GetTag());
    EXPECT_FALSE(GetOwnerAreaGroupList().empty());
    EXPECT_FALSE(vassal->GetOwnerAreaGroups().IsEmpty());
    for (const CAreaGroup* group : GetAccessAreaGroupList())
        EXPECT_FALSE(group->GetAreas().empty());

    // The save reads back to the same bytes, and so does that one's.
    std::string saves[3] = {Save()};
    for (int n = 1; n < 3; ++n)
    {
        std::string error;
        const std::vector<std::uint8_t> bytes(saves[n - 1].begin(), saves[n - 1].end());
        StartGameState();
        ASSERT_TRUE(State().LoadSavedGameBytes(bytes, "vassal", error)) << error;
        saves[n] = Save();
    }
    EXPECT_FALSE(State().IsNewGame());
    // Compared whole: a diff of two saves would take the test's time.
    EXPECT_TRUE(saves[1] == saves[0]);
    EXPECT_TRUE(saves[2] == saves[1]);
    EXPECT_NE(saves[1].find("vassal="), std::string::npos);
    EXPECT_TRUE(vassal->IsPuppet());
    EXPECT_EQ(Errors(), "");
}

// Provinces that change hands in a running game stand in their countries'
// province lists where a loaded game, which rebuilds the lists province by
// province, puts them: walks in list order (the daily risings draw a number
// per province) go on alike after a load.
TEST_P(NewGameTinyWorldTest, ProvinceListsAfterChangesOfHandsReadBackInTheirOrder)
{
    using SLists = std::vector<std::vector<int>>;
    const auto collect = [] {
        SLists lists;
        for (CCountry* country : Countries())
            for (const CList<CProvince*>* list :
                 {&country->GetOwnedProvinces(), &country->GetControlledProvinces(), &country->GetCoreProvinces()})
            {
                std::vector<int>& ids = lists.emplace_back();
                for (const CProvince* province : *list)
                    ids.push_back(province->GetProvinceID());
            }
        return lists;
    };
    CCountry* holder = nullptr;
    CCountry* taker = nullptr;
    for (CCountry* country : Countries())
    {
        if (holder == nullptr && country->GetNumberOfControlledProvinces() >= 3 &&
            country->GetCoreProvinces().GetSize() >= 3)
            holder = country;
        else if (taker == nullptr && country->Exists())
            taker = country;
    }
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(taker, nullptr);
    const CCountryTag holderTag = holder->GetTag();
    const CCountryTag takerTag = taker->GetTag();
    // The holder's first province is taken and given back, its first core
    // lost and regained, and the taker gains a province in the middle of its
    // ids and gives it back.
    CProvince* first = *holder->GetControlledProvinces().begin();
    first->ChangeController(takerTag, State().GetDate(), true, true, true);
    first->ChangeController(holderTag, State().GetDate(), true, true, true);
    CProvince* core = *holder->GetCoreProvinces().begin();
    ASSERT_TRUE(core->RemoveCore(holderTag, true));
    core->AddCore(holderTag, true);
    first->ChangeOwnerAndController(takerTag, State().GetDate(), true, true, true);
    first->ChangeOwnerAndController(holderTag, State().GetDate(), true, true, true);
    const SLists running = collect();
    EXPECT_EQ(*holder->GetControlledProvinces().begin(), first);

    const std::string saved = Save();
    std::string error;
    StartGameState();
    ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(saved.begin(), saved.end()), "hands", error))
        << error;
    EXPECT_EQ(collect(), running);
    EXPECT_EQ(Errors(), "");
}

// A game from history saved, read back and saved again: every country's party
// organisation and popularity read back as they were written (the history's
// raw values, which a read does not bring to percentages).
TEST_P(NewGameTinyWorldTest, PartyValuesReadBackAsSaved)
{
    using SValues = std::vector<std::vector<std::int32_t>>;
    const auto collect = [] {
        SValues values;
        for (CCountry* country : Countries())
            for (const CIdeologyData* data : {&country->GetIdeologyOrganization(), &country->GetIdeologyPopularity()})
            {
                std::vector<std::int32_t>& row = values.emplace_back();
                for (int i = 0; i < data->GetCount(); ++i)
                    row.push_back(data->GetValueAt(i).GetRaw());
            }
        return values;
    };
    const SValues written = collect();
    // The history sets values that are not percentages: a read that brought
    // them to percentages would show here.
    bool raw = false;
    for (const std::vector<std::int32_t>& row : written)
    {
        std::int64_t sum = 0;
        for (std::size_t i = 1; i < row.size(); ++i)
            sum += row[i];
        raw = raw || (sum != 0 && sum != 100000);
    }
    EXPECT_TRUE(raw);
    const std::string first = Save();
    std::string error;
    StartGameState();
    ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(first.begin(), first.end()), "parties", error))
        << error;
    EXPECT_EQ(collect(), written);
    EXPECT_TRUE(Save() == first);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Sizes, NewGameWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, NewGameTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
