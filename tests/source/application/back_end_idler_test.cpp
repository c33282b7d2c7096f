// The end-of-game screen on a recording device: what it shows of the three
// factions (members, conditions with their dates and backgrounds, counts,
// progress), the result line and the "won" marks, the theme it plays, and
// its "Exit" button.

#include "application/back_end_idler.h"
#include "country/country.h"

#include "gamestate/current_game_state.h"
#include "gamestate/database_load.h"
#include "graphics/graphical_object.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/listbox_item.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "messagehandler/message_handler.h"
#include "rules/date.h"
#include "rules/game_settings.h"
#include "rules/modifier_key.h"
#include "rules/rule.h"
#include "sound/music.h"
#include "text/text_database.h"
#include "valkenrathlib/gui/widgets_fixture.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "worldgen/back_end_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace gui_test;

namespace
{
// The elements the screen looks up, each on a 16 x 16 button sprite or in
// the test font.
std::string IconType(const std::string& name)
{
    return "iconType = { name = \"" + name + "\" spriteType = \"GFX_button\" }\n";
}
std::string TextType(const std::string& name)
{
    return "instantTextBoxType = { name = \"" + name +
           "\" font = \"test_font\" maxWidth = 300 maxHeight = 20 text = \"GUI_DEFAULT_TEXT\" }\n";
}

std::string BackEndTypes()
{
    std::string window = "windowType = { name = \"back_end\" size = { x = 1024 y = 768 }\n" + IconType("player_shield") +
                         TextType("country_value") + TextType("result") +
                         "guiButtonType = { name = \"Exit\" spriteType = \"GFX_button\" position = { x = 500 y = 700 } }\n";
    for (const char* faction : CBackEndIdler::FACTION_NAMES)
    {
        const std::string name = faction;
        window += IconType(name + "_icon") + IconType(name + "_won") + IconType(name + "_progress") +
                  TextType(name + "_label") + TextType(name + "_vc") + TextType(name + "_vp");
        window += "listBoxType = { name = \"" + name + "_goals\" size = { x = 300 y = 200 } }\n";
        window += "OverlappingElementsBoxType = { name = \"" + name + "_members\" size = { x = 300 y = 20 } }\n";
    }
    window += "}\n";
    return window + "windowType = { name = \"backend_faction_member_entry\" size = { x = 16 y = 16 }\n" +
           IconType("flag") + TextType("name") + "}\n" + "windowType = { name = \"end_vc_entry\" size = { x = 300 y = 20 }\n" +
           IconType("background") + TextType("name") + TextType("date") + "}\n";
}

// Records the tracks it is asked to play.
class CThemeRecorder : public CNullMusic
{
public:
    explicit CThemeRecorder(std::vector<std::string>& played) : m_Played(played) {}
    bool Play(const std::string& path) override
    {
        m_Played.push_back(path);
        return true;
    }

private:
    std::vector<std::string>& m_Played;
};

// Each faction has four conditions, fulfilled while the global flag of their
// name is set; the test marks them fulfilled directly.
std::string Aims()
{
    std::string text;
    for (const char* faction : CBackEndIdler::FACTION_NAMES)
    {
        text += std::string(faction) + " = {\n";
        for (int i = 0; i < 4; ++i)
            text += std::string("\t") + faction + std::to_string(i) + " = { trigger = { has_global_flag = " +
                    faction + std::to_string(i) + " } }\n";
        text += "}\n";
    }
    return text;
}

class BackEndIdlerTest : public WidgetsTest
{
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        ReadTestFont();
        ReadGui(BackEndTypes());
        DeleteModifierKeys();
        RegisterModifierKeys();
        BuildRuleDefinitions();
        UnloadDatabases();
        std::vector<SLocalisationRow> rows = GetBackEndTextRows();
        rows.push_back({"allies0", "Hold the line"});
        CTextDatabase::SetInstance(
            CTextDatabase::Build(BuildLocalisationTable(rows), CTextFormat::LANGUAGE_ENGLISH));
        CIdeologyDataBase::GetInstance().Load(script_test::MakeTextReader(
            "democracy = { faction = { tag = allies icon = 2 } }\n"
            "fascism = { faction = { tag = axis icon = 1 } }\n"
            "communism = { faction = { tag = comintern icon = 3 } }\n"));
        CVictoryConditionManager& manager = Conditions();
        manager.Clear();
        manager.Load(*script_test::MakeTextReader(Aims()));
        manager.SetNumberToWin(3);
        for (const char* faction : CBackEndIdler::FACTION_NAMES)
            manager.SetChosen(Faction(faction), {{std::string(faction) + "0", "1.1.1.0"},
                                                 {std::string(faction) + "1", "1.1.1.0"},
                                                 {std::string(faction) + "2", "1.1.1.0"}});
        m_Volume = CSettings::GetInstance().GetMasterVolume();
        CSettings::GetInstance().SetMasterVolume(80.0f);
        CMusic::SetInstance(std::make_unique<CThemeRecorder>(m_Played));
    }
    void TearDown() override
    {
        m_Idler.reset();
        CMusic::SetInstance(nullptr);
        CSettings::GetInstance().SetMasterVolume(m_Volume);
        CMessageHandler::GetInstance().SetEnabled(true);
        Conditions().Clear();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        DeleteModifierKeys();
        WidgetsTest::TearDown();
    }

    static CVictoryConditionManager& Conditions() { return CCurrentGameState::Get().GetVictoryConditions(); }
    static CFaction& Faction(const char* name) { return CIdeologyDataBase::GetInstance().GetFaction(name); }
    static void Fulfil(int faction, int condition, const char* date)
    {
        CVictoryCondition& chosen = *Conditions().GetChosen(faction)[static_cast<std::size_t>(condition)];
        chosen.SetFulfilled(true);
        chosen.SetDate(COrvDate(date));
    }

    void Enter()
    {
        m_Idler = std::make_unique<CBackEndIdler>(nullptr, m_Graphics.get(), m_Gui.get());
        m_Idler->Init(&m_Mouse, nullptr);
        m_Idler->Enter();
        ASSERT_NE(m_Idler->GetWindow(), nullptr);
    }
    CIcon* Icon(const std::string& name) const { return m_Idler->GetWindow()->FindIcon(name); }
    int Frame(const CIcon* icon) const { return icon->GetDrawingObject()->GetFrame(); }
    std::string Text(const std::string& name) const
    {
        return m_Idler->GetWindow()->FindInstantTextBox(name)->GetShownText();
    }

    std::vector<std::string> m_Played;
    float m_Volume = 0.0f;
    std::unique_ptr<CBackEndIdler> m_Idler;
};
} // namespace

// A fulfilled condition shows its date on the second background; an open one
// no date on the first. The counts read the chosen conditions.
TEST_F(BackEndIdlerTest, ConditionRowsShowDatesOnlyOnceFulfilled)
{
    Fulfil(0, 1, "1939.9.3");
    ASSERT_NO_FATAL_FAILURE(Enter());
    CListBox* goals = m_Idler->GetWindow()->FindListBox("allies_goals");
    ASSERT_EQ(goals->GetRowCount(), 3);
    const struct
    {
        int m_Row;
        const char* m_Name;
        bool m_Dated;
        int m_Frame;
    } rows[] = {{0, "Hold the line", false, CBackEndIdler::OPEN_CONDITION_FRAME},
                {1, "allies1", true, CBackEndIdler::FULFILLED_CONDITION_FRAME},
                {2, "allies2", false, CBackEndIdler::OPEN_CONDITION_FRAME}};
    for (const auto& row : rows)
    {
        const CWindow* window = goals->GetOptions()[static_cast<std::size_t>(row.m_Row)]->GetWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->FindInstantTextBox("name")->GetShownText(), row.m_Name) << row.m_Row;
        EXPECT_EQ(window->FindInstantTextBox("date")->GetShownText(), row.m_Dated ? "1939 September 3" : "")
            << row.m_Row;
        EXPECT_EQ(Frame(window->FindIcon("background")), row.m_Frame) << row.m_Row;
    }
    EXPECT_EQ(Text("allies_vc"), "Victory conditions: 1 of 3");
    EXPECT_EQ(Text("axis_vc"), "Victory conditions: 0 of 3");
    EXPECT_EQ(Frame(Icon("allies_icon")), 2);
    EXPECT_EQ(Frame(Icon("comintern_icon")), 3);
}

// With nothing fulfilled and no points the game ends in a stalemate: the
// defeat theme plays, no faction is marked the winner, and every bar is empty
// (frame 1 shows 0 percent).
TEST_F(BackEndIdlerTest, StalematePlaysTheDefeatThemeAndMarksNoWinner)
{
    ASSERT_NO_FATAL_FAILURE(Enter());
    EXPECT_EQ(Text("result"), "Stalemate");
    EXPECT_EQ(m_Played, std::vector<std::string>{CBackEndResult::DEFEAT_THEME});
    for (const char* faction : CBackEndIdler::FACTION_NAMES)
    {
        const std::string name = faction;
        EXPECT_FALSE(Icon(name + "_won")->IsVisible()) << name;
        EXPECT_EQ(Frame(Icon(name + "_progress")), 1) << name;
        EXPECT_EQ(Text(name + "_vp"), "Victory points: 0") << name;
    }
    EXPECT_FALSE(CMessageHandler::GetInstance().IsEnabled());
}

// The axis takes three conditions and more points than the others
// together: a world order, named by its ideology group, with its mark shown.
// The members' flags follow the faction's order; the points -4, 9 and 3 sum
// to 8, and the bars show 0 (not -50), 100 (not 112) and 37 percent. Without
// master volume no theme plays.
TEST_F(BackEndIdlerTest, WorldOrderIsMarkedAndBarsStayWithinTheirFrames)
{
    CSettings::GetInstance().SetMasterVolume(0.0f);
    for (int condition = 0; condition < 3; ++condition)
        Fulfil(1, condition, "1941.6.22");
    Faction("allies").SetProgress(CFixedPoint(-4));
    Faction("axis").SetProgress(CFixedPoint::FromRaw(9999));
    Faction("comintern").SetProgress(CFixedPoint(3));
    Faction("axis").AddMember(CCountryTag("BBB", 2), false);
    Faction("axis").AddMember(CCountryTag("EEE", 5), false);
    ASSERT_NO_FATAL_FAILURE(Enter());

    EXPECT_EQ(m_Idler->GetResult()->GetWinningLevel(), CBackEndResult::LEVEL_WORLD_ORDER);
    EXPECT_EQ(Text("result"), Faction("axis").GetIdeologyGroup()->GetName() + " rules the new world order");
    EXPECT_TRUE(Icon("axis_won")->IsVisible());
    EXPECT_FALSE(Icon("allies_won")->IsVisible());
    EXPECT_EQ(Text("axis_vp"), "Victory points: 9");
    EXPECT_EQ(Frame(Icon("allies_progress")), 1);
    EXPECT_EQ(Frame(Icon("axis_progress")), 101);
    EXPECT_EQ(Frame(Icon("comintern_progress")), 38);
    const CChoiceBox::TRows& members = m_Idler->GetWindow()->FindOverlappingElementsBox("axis_members")->GetRows();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->GetWindow()->FindIcon("flag")->GetCountryIndex(), 2);
    EXPECT_EQ(members[1]->GetWindow()->FindIcon("flag")->GetCountryIndex(), 5);
    // Each flag is named after its country.
    std::size_t row = 0;
    for (const CCountryTag& tag : Faction("axis").GetMembers())
    {
        const std::string name = tag.GetCountry() != nullptr ? tag.GetCountry()->GetName() : tag.GetName();
        EXPECT_EQ(members[row++]->GetWindow()->FindInstantTextBox("name")->GetShownText(), name);
    }
    EXPECT_TRUE(members[0]->IsShown() && members[1]->IsShown());

    // Entered again, the screen shows what it built.
    m_Idler->Enter();
    EXPECT_EQ(m_Idler->GetWindow()->FindOverlappingElementsBox("axis_members")->GetRows().size(), 2u);
    EXPECT_EQ(m_Idler->GetWindow()->FindListBox("axis_goals")->GetRowCount(), 3);
    EXPECT_TRUE(m_Played.empty());
}

// "Exit" sets a fresh game up from history once, however often it is pressed
// before the switch.
TEST_F(BackEndIdlerTest, ExitResetsTheGameStateOnce)
{
    ASSERT_NO_FATAL_FAILURE(Enter());
    WidgetsTest::Frame();
    WidgetsTest::Frame();
    CCurrentGameState::Get().SetDate(COrvDate("1944.6.6"));
    m_Idler->OnExit();
    const COrvDate fresh = CCurrentGameState::Get().GetDate();
    EXPECT_NE(fresh, COrvDate("1944.6.6"));
    CCurrentGameState::Get().SetDate(COrvDate("1944.6.6"));
    m_Idler->OnExit();
    EXPECT_EQ(CCurrentGameState::Get().GetDate(), COrvDate("1944.6.6"));
}
