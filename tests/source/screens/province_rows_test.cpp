// The province window's rows: the shortcut letters and the level pips as
// pure functions, then on the tiny generated world the building rows' pips
// and button against the selection and what they post, the allied row's
// posts, and the covert operation rows hidden by their visibility
// condition and disabled by their allow condition.

#include "screens/province_adj_member.h"
#include "screens/province_allied_item.h"
#include "screens/province_building_member.h"
#include "screens/province_cov_ops_entry.h"
#include "screens/province_view.h"

#include "application/in_game_idler.h"
#include "commands/construction_commands.h"
#include "commands/covert_commands.h"
#include "commands/record_commands.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "institutions/covert_ops_mission.h"
#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "net/session_endpoint.h"
#include "rules/modifier_key.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "worldgen/province_view_writer.h"

#include "screen_world_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
const std::string Y = "\xA7Y";
const std::string W = "\xA7W";

// Each name marked after the letters already taken.
TEST(ProvinceRowShortcutTest, TheFirstFreeLetterOrDigitIsMarked)
{
    const struct
    {
        const char* m_Name;
        const char* m_Taken;
        std::string m_Highlighted;
        const char* m_Shortcut;
        const char* m_TakenAfter;
    } cases[] = {
        {"Industry", "", Y + "I" + W + "ndustry", "I", "I"},
        // The second name of a first letter takes its second.
        {"Infrastructure", "I", "I" + Y + "n" + W + "frastructure", "n", "In"},
        // Case counts.
        {"index", "I", Y + "i" + W + "ndex", "i", "Ii"},
        // A blank, a colour code and an inline icon are never the shortcut.
        {" Air", "", " " + Y + "A" + W + "ir", "A", "A"},
        {"\xA7RRed", "", "\xA7R" + Y + "R" + W + "ed", "R", "R"},
        {"\xA3icon_name Gun", "", "\xA3icon_name " + Y + "G" + W + "un", "G", "G"},
        {"\xA3icon", "", "\xA3icon", "", ""},
        {"-2 Forts", "", "-" + Y + "2" + W + " Forts", "2", "2"},
        // Every letter taken: the name as it is and no shortcut.
        {"aba", "ab", "aba", "", "ab"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases)
    {
        std::string taken = c.m_Taken;
        const SShortcutName marked = MarkShortcutLetter(c.m_Name, taken);
        EXPECT_EQ(marked.m_Highlighted, c.m_Highlighted) << c.m_Name;
        EXPECT_EQ(marked.m_Shortcut, c.m_Shortcut) << c.m_Name;
        EXPECT_EQ(taken, c.m_TakenAfter) << c.m_Name;
    }
}

TEST(ProvinceRowPipTest, WhatThePlayerKnowsOfTheLevels)
{
    const struct
    {
        const char* m_Case;
        SBuildingLevels m_Levels;
        std::vector<int> m_Frames;
    } cases[] = {
        {"intelligence 3: only the first pip", {5, 3, false, 1000, 2, 2.0, 0}, {1, 0, 0, 0, 0}},
        {"intelligence 3, nothing built", {5, 3, false, 1000, 0, 0.0, 1}, {0, 0, 0, 0, 0}},
        {"infrastructure at intelligence 3: all", {5, 3, true, 1000, 2, 2.0, 1}, {1, 1, 3, 0, 0}},
        {"infrastructure unseen", {5, 0, true, 1000, 2, 2.0, 0}, {1, 0, 0, 0, 0}},
        {"low infrastructure unseen", {5, 0, true, 199, 2, 2.0, 0}, {0, 0, 0, 0, 0}},
        {"damaged and queued", {6, 6, false, 1000, 3, 1.5, 2}, {1, 2, 2, 3, 3, 0}},
        {"queued beyond the top", {2, 9, false, 1000, 1, 1.0, 5}, {1, 3}},
        {"no levels", {0, 9, false, 1000, 0, 0.0, 0}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComputeLevelPipFrames(c.m_Levels), c.m_Frames) << c.m_Case;
}

// The shell with a Control key the test holds.
class CKeyedShell : public CInGameIdler
{
public:
    using CInGameIdler::CInGameIdler;
    bool IsControlKeyDown() const override { return m_Control; }
    bool m_Control = false;
};

// A staged setup that answers from the test and keeps the levels posted,
// (province, level) each.
class CRecordedSetup : public IProvinceSetupHooks
{
public:
    bool IsActive() const override { return true; }
    bool HasLocalPlayerConfirmed() const override { return m_Confirmed; }
    std::int64_t GetPoints() const override { return m_Points; }
    std::int32_t GetLevelCost(const CBuilding&) const override { return m_Cost; }
    bool MayRemove(const CBuilding&) const override { return m_Removable; }
    int GetSavedLevel(const CBuilding&, const CProvince& province) const override
    {
        const auto saved = m_Saved.find(province.GetProvinceID());
        return saved != m_Saved.end() ? saved->second : 0;
    }
    void PostSetBuildingLevel(const CBuilding&, int provinceId, int level) override
    {
        m_Posted.emplace_back(provinceId, level);
    }
    std::vector<std::pair<int, int>> TakePosted() { return std::exchange(m_Posted, {}); }

    bool m_Confirmed = false;
    std::int64_t m_Points = 0;
    std::int32_t m_Cost = 0;
    bool m_Removable = false;
    std::map<int, int> m_Saved;
    std::vector<std::pair<int, int>> m_Posted;
};

class ProvinceRowsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {PROVINCE_VIEW_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        m_Player = FindCountryWithMostProvinces();
        ASSERT_NE(m_Player, nullptr);
        State().SetLocalTag(m_Player->GetTag());
        // Every building unlocked, so that the rules left are the province's.
        for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
            if (const CTechnology* technology = building->GetActivatingTechnology())
                m_Player->GetTechnologyStatus().SetLevel(*technology, 1, false);
        m_Player->GetTechnologyStatus().Recalculate();
        m_Shell = std::make_unique<CKeyedShell>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        if (m_Shell != nullptr)
            m_Shell->RemoveAllFromSelection();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    static CCountry* FindCountryWithMostProvinces()
    {
        CCountry* best = nullptr;
        int most = 0;
        for (CCountry* country : State().GetCountries())
        {
            int count = 0;
            for (const CProvince* province : State().GetProvinces())
                count += province != nullptr && province->GetController().GetIndex() == country->GetTag().GetIndex();
            if (country->GetTag().IsValid() && count > most)
            {
                most = count;
                best = country;
            }
        }
        return best;
    }

    // The provinces whose controller is (or is not) the player and where the
    // player may (or may not) build the building.
    std::vector<CProvince*> Provinces(const CBuilding& building, bool controlled) const
    {
        std::vector<CProvince*> found;
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetProvinceID() != 0 &&
                (province->GetController().GetIndex() == m_Player->GetTag().GetIndex()) == controlled &&
                (!controlled || m_Player->IsBuildingAllowed(building, *province)))
                found.push_back(province);
        return found;
    }

    static const CBuilding& Building(const char* name)
    {
        const CBuilding* building = CBuildingDataBase::GetInstance().FindByName(name);
        EXPECT_NE(building, nullptr) << name;
        return building != nullptr ? *building : static_cast<const CBuilding&>(CNullBuilding::GetInstance());
    }

    // A building the player may build in two provinces at least.
    const CBuilding& BuildableBuilding() const
    {
        for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
            if (building->IsValid() && building->ShowForProvince() && Provinces(*building, true).size() >= 2)
                return *building;
        ADD_FAILURE() << "the player may build nothing";
        return CNullBuilding::GetInstance();
    }

    void Select(const std::vector<CProvince*>& provinces)
    {
        m_Shell->RemoveAllFromSelection();
        for (CProvince* province : provinces)
            m_Shell->AddToSelection(*province);
    }

    CCommandList Posted() const
    {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    }
    template <typename T>
    std::vector<const T*> PostedOf(const CCommandList& commands, std::size_t from) const
    {
        std::vector<const T*> found;
        for (std::size_t i = from; i < commands.size(); ++i)
            if (const auto* command = dynamic_cast<const T*>(commands[i].get()))
                found.push_back(command);
        return found;
    }

    std::unique_ptr<CBuildingMember> MakeBuildingRow(const CBuilding& building)
    {
        std::string taken;
        auto row = std::make_unique<CBuildingMember>(*m_Shell, nullptr, building, taken);
        EXPECT_NE(row->GetWindow(), nullptr);
        EXPECT_NE(row->GetButton(), nullptr);
        return row;
    }

    // The frame each pip shows, 0 for a hidden one.
    static std::vector<int> ShownPips(const CBuildingMember& row, int count)
    {
        std::vector<int> frames;
        for (int pip = 0; pip < count; ++pip)
        {
            const CIcon* icon = row.GetWindow()->FindIcon("plupp_" + std::to_string(pip));
            frames.push_back(icon == nullptr ? -1 : icon->IsVisible() ? icon->GetState() + 1 : 0);
        }
        return frames;
    }

    CProvince* OwnProvince() const
    {
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && province->GetController().GetIndex() == m_Player->GetTag().GetIndex())
                return province;
        return nullptr;
    }

    CCountry* m_Player = nullptr;
    std::unique_ptr<CKeyedShell> m_Shell;
};
} // namespace

// Rows in the building database's order share their taken letters: no two
// take one shortcut, and the button carries each shortcut as its key.
TEST_P(ProvinceRowsTest, TheBuildingRowsShareTheirShortcutLetters)
{
    std::string taken;
    std::vector<std::unique_ptr<CBuildingMember>> rows;
    for (const CBuilding* building : CBuildingDataBase::GetInstance().GetEntries())
        if (building->IsValid() && building->ShowForProvince())
            rows.push_back(std::make_unique<CBuildingMember>(*m_Shell, nullptr, *building, taken));
    ASSERT_GE(rows.size(), 2u);
    std::string seen;
    for (const auto& row : rows)
    {
        ASSERT_NE(row->GetButton(), nullptr) << row->GetBuilding().GetKey();
        if (row->GetShortcut().empty())
            continue;
        EXPECT_EQ(seen.find(row->GetShortcut()), std::string::npos) << row->GetBuilding().GetKey();
        seen += row->GetShortcut();
        EXPECT_NE(row->GetButton()->GetShortcutKey(), 0) << row->GetBuilding().GetKey();
    }
    EXPECT_EQ(seen, taken);
}

// At intelligence 3 a built fort shows its first pip and the road network
// all its levels; at 9 a damaged fort shows its damaged levels, and a level
// queued by the row's button shows once the command has run.
TEST_P(ProvinceRowsTest, ThePipsShowWhatThePlayerKnows)
{
    const CBuilding& fort = Building("land_fort");
    const CBuilding& roads = Building("road_network");
    const CBuilding& buildable = BuildableBuilding();
    ASSERT_TRUE(buildable.IsValid());
    const std::vector<CProvince*> own = Provinces(buildable, true);
    ASSERT_FALSE(own.empty());
    CProvince& province = *own.front();
    province.SetBuildingLevel(fort, CFixedPoint(2), true);
    province.SetBuildingLevel(roads, CFixedPoint(3), true);
    province.SetIntelLevel(m_Player->GetTag(), 3);
    auto fortRow = MakeBuildingRow(fort);
    auto roadRow = MakeBuildingRow(roads);
    fortRow->SetProvince(&province);
    roadRow->SetProvince(&province);
    fortRow->Update();
    roadRow->Update();
    EXPECT_EQ(ShownPips(*fortRow, 4), (std::vector<int>{1, 0, 0, 0}));
    EXPECT_EQ(ShownPips(*roadRow, 4), (std::vector<int>{1, 1, 1, 0}));

    province.SetIntelLevel(m_Player->GetTag(), 9);
    province.SetBuildingLevel(buildable, CFixedPoint(2), true);
    ASSERT_TRUE(m_Player->IsBuildingAllowed(buildable, province));
    province.GetBuilding(buildable.GetIndex())->SetSizes(CFixedPoint::FromRaw(1500), CFixedPoint(2));
    auto row = MakeBuildingRow(buildable);
    row->SetProvince(&province);
    row->Update();
    EXPECT_EQ(ShownPips(*row, 4), (std::vector<int>{1, 2, 0, 0}));

    Select({&province});
    const std::size_t before = Posted().size();
    row->OnClick();
    CCommandList posted = Posted();
    const std::vector<const CConstructBuildingCommand*> builds = PostedOf<CConstructBuildingCommand>(posted, before);
    ASSERT_EQ(builds.size(), 1u);
    ASSERT_TRUE(builds.front()->IsValid());
    const_cast<CConstructBuildingCommand*>(builds.front())->Execute();
    row->Update();
    EXPECT_EQ(ShownPips(*row, 4), (std::vector<int>{1, 2, 3, 0}));
}

// The button is enabled for a shown province the player may build in; for
// a foreign province alone it is disabled, and with several selected it is
// enabled while any of them allows the building.
TEST_P(ProvinceRowsTest, TheButtonFollowsTheSelection)
{
    const CBuilding& fort = BuildableBuilding();
    const std::vector<CProvince*> own = Provinces(fort, true);
    const std::vector<CProvince*> foreign = Provinces(fort, false);
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(foreign.empty());
    auto row = MakeBuildingRow(fort);
    const struct
    {
        const char* m_Case;
        CProvince* m_Shown;
        std::vector<CProvince*> m_Selected;
        bool m_Enabled;
    } cases[] = {
        {"own", own.front(), {own.front()}, true},
        {"foreign", foreign.front(), {foreign.front()}, false},
        {"foreign and own", foreign.front(), {foreign.front(), own.front()}, true},
        {"two foreign", foreign.front(), {foreign.front(), foreign.back()}, false},
        {"no province", nullptr, {}, false},
    };
    for (const auto& c : cases)
    {
        if (c.m_Selected.size() > 1 && c.m_Selected.front() == c.m_Selected.back())
            continue;
        Select(c.m_Selected);
        row->SetProvince(c.m_Shown);
        row->Update();
        EXPECT_EQ(!row->GetButton()->IsDisabled(), c.m_Enabled) << c.m_Case;
    }
}

// One build order per selected province that the player controls and may
// build in, in selection order; the foreign one gets none. No province
// shown, nothing is posted.
TEST_P(ProvinceRowsTest, TheButtonPostsOneOrderPerProvinceThatMayBuild)
{
    const CBuilding& fort = BuildableBuilding();
    const std::vector<CProvince*> own = Provinces(fort, true);
    const std::vector<CProvince*> foreign = Provinces(fort, false);
    ASSERT_GE(own.size(), 2u);
    ASSERT_FALSE(foreign.empty());
    auto row = MakeBuildingRow(fort);
    Select({own[1], foreign.front(), own[0]});
    row->SetProvince(own[1]);
    std::size_t before = Posted().size();
    ClickButton(*row->GetButton());
    CCommandList posted = Posted();
    const std::vector<const CConstructBuildingCommand*> builds = PostedOf<CConstructBuildingCommand>(posted, before);
    ASSERT_EQ(builds.size(), 2u);
    EXPECT_EQ(builds[0]->GetProvince(), own[1]->GetProvinceID());
    EXPECT_EQ(builds[1]->GetProvince(), own[0]->GetProvinceID());
    for (const CConstructBuildingCommand* build : builds)
    {
        EXPECT_EQ(build->GetBuilding(), &fort);
        EXPECT_EQ(build->GetAmount(), 1);
        EXPECT_EQ(build->GetCountry().GetIndex(), m_Player->GetTag().GetIndex());
        EXPECT_TRUE(build->IsValid());
    }

    row->SetProvince(nullptr);
    before = Posted().size();
    row->OnClick();
    EXPECT_EQ(Posted().size(), before);
}

// In the staged setup a click sets one level more in each selected
// province the player holds while the points left pay for it, Control the
// level the stage began with (a level given back pays for the next); a
// right click takes one off, never below that level unless the setup lets
// the building go. Once the stage is confirmed the row does nothing.
TEST_P(ProvinceRowsTest, TheStagedSetupSetsLevelsWithinThePointsLeft)
{
    const CBuilding& building = BuildableBuilding();
    ASSERT_GE(building.GetMaxLevel(), 3);
    ASSERT_NE(building.GetModifierDefinition().GetIndex(), MODIFIER_INFRASTRUCTURE);
    const std::vector<CProvince*> own = Provinces(building, true);
    const std::vector<CProvince*> foreign = Provinces(building, false);
    ASSERT_GE(own.size(), 2u);
    ASSERT_FALSE(foreign.empty());
    const int first = own[0]->GetProvinceID();
    const int second = own[1]->GetProvinceID();
    for (CProvince* province : {own[0], own[1]})
        province->SetBuildingLevel(building, CFixedPoint(1), true);
    CRecordedSetup setup;
    setup.m_Points = 4;
    setup.m_Cost = 3000;
    CProvinceView view(*m_Shell);
    view.SetSetupHooks(&setup);
    auto row = MakeBuildingRow(building);
    row->SetView(&view);
    row->SetProvince(own[0]);
    Select({own[0], foreign.front(), own[1]});
    const std::size_t before = Posted().size();

    ClickButton(*row->GetButton());
    EXPECT_EQ(setup.TakePosted(), (std::vector<std::pair<int, int>>{{first, 2}})) << "1 point left for the second";

    m_Shell->m_Control = true;
    setup.m_Saved = {{first, 0}, {second, 3}};
    ClickButton(*row->GetButton());
    EXPECT_EQ(setup.TakePosted(), (std::vector<std::pair<int, int>>{{first, 0}, {second, 3}}));
    m_Shell->m_Control = false;

    setup.m_Saved = {{first, 1}, {second, 0}};
    RightClickButton(*row->GetButton());
    EXPECT_EQ(setup.TakePosted(), (std::vector<std::pair<int, int>>{{second, 0}})) << "the first keeps its level";
    setup.m_Removable = true;
    RightClickButton(*row->GetButton());
    EXPECT_EQ(setup.TakePosted(), (std::vector<std::pair<int, int>>{{first, 0}, {second, 0}}));
    EXPECT_EQ(Posted().size(), before) << "no build order goes out";

    setup.m_Confirmed = true;
    row->Update();
    EXPECT_TRUE(row->GetButton()->IsDisabled());
    RightClickButton(*row->GetButton());
    EXPECT_TRUE(setup.TakePosted().empty());
}

// Checking the box posts the objective set, unchecking it posts it unset;
// the row shows the ally's name and leaves its box as the record has it.
TEST_P(ProvinceRowsTest, TheAlliedBoxPostsSetAndUnset)
{
    const CCountry* ally = nullptr;
    for (const CCountry* country : State().GetCountries())
        if (country->GetTag().IsValid() && country != m_Player)
            ally = country;
    ASSERT_NE(ally, nullptr);
    CProvince* province = OwnProvince();
    ASSERT_NE(province, nullptr);
    CAlliedItem row(*m_Shell, nullptr);
    ASSERT_NE(row.GetCheckBox(), nullptr);
    row.Set(*province, true, ally->GetTag());
    EXPECT_TRUE(row.GetCheckBox()->IsChecked());
    row.Set(*province, false, ally->GetTag());
    EXPECT_FALSE(row.GetCheckBox()->IsChecked());

    const std::size_t before = Posted().size();
    row.GetCheckBox()->Check();
    row.GetCheckBox()->Uncheck();
    CCommandList posted = Posted();
    const std::vector<const CSetAlliedObjectiveCommand*> sent = PostedOf<CSetAlliedObjectiveCommand>(posted, before);
    ASSERT_EQ(sent.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i)
    {
        EXPECT_EQ(sent[i]->GetCountry().GetIndex(), ally->GetTag().GetIndex());
        EXPECT_EQ(sent[i]->GetRequester().GetIndex(), m_Player->GetTag().GetIndex());
        EXPECT_EQ(sent[i]->GetProvince(), province->GetProvinceID());
        EXPECT_EQ(sent[i]->IsActive(), i == 0);
    }
}

// The operations the list offers: one hidden by its visibility condition
// has no row; one barred by its allow condition has a disabled row whose
// tooltip gives the condition; an affordable one is enabled and posts
// itself, with the cost and the effects in its tooltip.
TEST_P(ProvinceRowsTest, TheCovertOperationsListSkipsHiddenAndDisablesBarred)
{
    CCovertOpsMissionDataBase::GetInstance().Load(script_test::MakeTextReader(
        "open_op = { cost = 2 effect = { dissent = 1 } } hidden_op = { cost = 1 is_valid = { always = no } } "
        "barred_op = { cost = 1 is_selectable = { always = no } } dear_op = { cost = 50 }"));
    const std::vector<CProvince*> foreign = Provinces(CNullBuilding::GetInstance(), false);
    CProvince* target = nullptr;
    for (CProvince* province : foreign)
        if (province->GetController().IsValid())
            target = province;
    ASSERT_NE(target, nullptr);
    CSpyPresence* presence = m_Player->GetSpyPresence(target->GetController().GetIndex());
    ASSERT_NE(presence, nullptr);
    presence->SetCovertPoints(CFixedPoint(5));

    CListBox list(nullptr, m_Gui.get(), nullptr);
    FillCovertOpsList(*m_Shell, list, target);
    // The world's own operations come first; the test's follow them.
    std::vector<const CCovOpsMissionEntry*> rows;
    for (CStandardlistboxItem* row : list.GetOptions())
        if (const auto* entry = dynamic_cast<const CCovOpsMissionEntry*>(row);
            entry != nullptr && entry->GetMission().GetName().ends_with("_op"))
            rows.push_back(entry);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->GetMission().GetName(), "open_op");
    EXPECT_EQ(rows[1]->GetMission().GetName(), "barred_op");
    EXPECT_EQ(rows[2]->GetMission().GetName(), "dear_op");
    EXPECT_FALSE(rows[0]->GetButton()->IsDisabled());
    EXPECT_TRUE(rows[1]->GetButton()->IsDisabled());
    EXPECT_TRUE(rows[2]->GetButton()->IsDisabled());

    const STooltip open = rows[0]->GetTooltip();
    EXPECT_NE(open.m_Texts[1].find("\xA7Y" "2"), std::string::npos) << open.m_Texts[1];
    EXPECT_NE(open.m_Texts[1].find(GetLocalisedText("COV_OPS_EXECUTE")), std::string::npos) << open.m_Texts[1];
    const STooltip barred = rows[1]->GetTooltip();
    const std::string condition = CCovertOpsMissionDataBase::GetInstance()
                                      .FindByName("barred_op")
                                      ->GetIsSelectable()
                                      .GetListDescription(CEventScope(0, nullptr), false, 0);
    EXPECT_FALSE(condition.empty());
    EXPECT_NE(barred.m_Texts[1].find(condition), std::string::npos) << barred.m_Texts[1];
    const STooltip dear = rows[2]->GetTooltip();
    EXPECT_EQ(dear.m_Texts[1], LocalizeWithTwoParams("COV_OPS_COST_LACKING", "COST", "50", "CURRENT", "5"));

    const std::size_t before = Posted().size();
    ClickButton(*rows[0]->GetButton());
    CCommandList posted = Posted();
    const std::vector<const CSendCovertOpsMission*> sent = PostedOf<CSendCovertOpsMission>(posted, before);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->GetMission(), &rows[0]->GetMission());
    EXPECT_EQ(sent[0]->GetProvince(), target->GetProvinceID());
    EXPECT_EQ(sent[0]->GetActor().GetIndex(), m_Player->GetTag().GetIndex());
    EXPECT_TRUE(sent[0]->IsValid());

    FillCovertOpsList(*m_Shell, list, nullptr);
    EXPECT_EQ(list.GetRowCount(), 0);
}

// An adjacency row names the neighbour of its record; a record index
// beyond the province's records leaves the row empty.
TEST_P(ProvinceRowsTest, AnAdjacencyRowReadsItsRecordOnly)
{
    CProvince* province = OwnProvince();
    ASSERT_NE(province, nullptr);
    ASSERT_NE(province->GetTemplate(), nullptr);
    const auto& records = province->GetTemplate()->GetAdjacencies();
    ASSERT_FALSE(records.empty());
    CAdjMember first(m_Gui.get(), nullptr, 0);
    first.Set(*province);
    EXPECT_EQ(first.GetOtherProvince(), records.front().m_Neighbour);
    for (const int bad : {-1, static_cast<int>(records.size())})
    {
        CAdjMember row(m_Gui.get(), nullptr, bad);
        row.Set(*province);
        EXPECT_EQ(row.GetOtherProvince(), 0) << bad;
    }
    EXPECT_EQ(CAdjMember::GetSpriteType(1, true), "GFX_provinceview_strait");
    EXPECT_EQ(CAdjMember::GetSpriteType(0, false), "GFX_provinceview_ocean");
    EXPECT_EQ(CAdjMember::GetSpriteType(7, true), "GFX_provinceview_passable");
}

INSTANTIATE_TEST_SUITE_P(Worlds, ProvinceRowsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
