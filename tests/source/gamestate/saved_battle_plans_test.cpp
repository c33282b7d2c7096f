// Battle plans in a saved game: a plan that cannot be read is dropped with
// its errors and the rest of the save loads; the reader's error flag and
// list agree afterwards; an empty file or one that holds no game is refused.

#include "gamestate/current_game_state.h"

#include "country/country_database.h"
#include "gamestate/battle_plan.h"
#include "gamestate/battle_plan_store.h"
#include "persistence/reader.h"
#include "source/institutions/institutions_fixture.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
class SavedBattlePlansTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\nENG = { color = { 2 2 2 } }\n"));
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
    }
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        CInstitutionsTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    static void PutPlan(const char* title, const char* country, int slot)
    {
        CBattlePlan plan;
        plan.SetTitle(title);
        plan.SetCountry(CCountryTag::FromText(country));
        SBattlePlanArrowData arrow;
        arrow.m_Points = {{0.0f, 0.0f}, {2.0f, 1.0f}};
        arrow.m_Type = "battle_plan_arrow";
        arrow.m_Color = 1;
        plan.GetRecords().m_Arrows.push_back(arrow);
        State().GetBattlePlans().Put(plan, slot);
    }

    static std::string SaveText()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }

    static const CBattlePlan* Plan(const char* country, int slot)
    {
        return State().GetBattlePlans().GetPlan(CCountryTag::FromText(country).GetIndex(), slot);
    }
};

// Replaces the first "from" after "after" in the text.
std::string ReplaceAfter(std::string text, const std::string& after, const std::string& from, const std::string& to)
{
    const std::size_t start = text.find(after);
    const std::size_t at = start == std::string::npos ? std::string::npos : text.find(from, start);
    if (at == std::string::npos)
        return std::string();
    return text.replace(at, from.size(), to);
}
} // namespace

// Each mutation of the middle plan: the save loads, that plan is gone, the
// plans before and after it are kept, and nothing is left flagged.
TEST_F(SavedBattlePlansTest, ABadPlanIsDroppedAloneAndTheSaveLoads)
{
    PutPlan("First", "GER", 0);
    PutPlan("Bad", "GER", 1);
    PutPlan("Last", "ENG", 0);
    const std::string save = SaveText();
    const struct
    {
        const char* m_Name;
        std::string m_From;
        std::string m_To;
        std::string m_After = "title=\"Bad\"";
    } cases[] = {
        {"a shared flag of maybe", "is_battle_plan_shared=no", "is_battle_plan_shared = maybe"},
        {"a colour list with a stray sign", "color=\n{\n1 }", "color = { 0 @ }"},
        {"a number past 32 bits", "control_points=\n{\n0 0 ", "control_points=\n{\n0 99999999999 0 0 "},
        {"a word for a number", "control_points=\n{\n0 0 ", "control_points=\n{\nnorth 0 0 0 "},
        {"a country of no game", "country=\"GER\"", "country=\"ZZZ\""},
        {"an escape byte in the title", "title=\"Bad\"", "title=\"B\x1b[2Jad\""},
        {"a bell in an arrow's text", "text=\"\"", "text=\"\a\""},
        {"a slot past 32 bits", "index=1", "index=99999999999"},
        {"a slot past the list", "index=1", "index=64"},
        {"a negative slot", "index=1", "index=-3"},
        {"a slot that is no number", "index=1", "index=first"},
        {"a slot that is a block", "index=1", "index={ 1 }"},
        {"a block for a count", "arrows_count=1", "arrows_count={ 1 }"},
        {"a block for the country", "country=\"GER\"", "country={ GER }"},
        {"a block for the shared flag", "is_battle_plan_shared=no", "is_battle_plan_shared={ }"},
        {"a plan that is no block", "battle_plan=\n{\n", "battle_plan=7 junk=\n{\n", "title=\"First\""},
    };
    for (const auto& c : cases)
    {
        const std::string text = ReplaceAfter(save, c.m_After, c.m_From, c.m_To);
        ASSERT_FALSE(text.empty()) << c.m_Name;
        std::vector<SLoggedLine> lines;
        SetLogger(new CRecordingLogger(&lines));
        std::string error;
        const bool loaded = State().LoadSavedGameBytes(std::vector<std::uint8_t>(text.begin(), text.end()), c.m_Name,
                                                       error);
        ResetLogging();
        ASSERT_TRUE(loaded) << c.m_Name << ": " << error;
        ASSERT_NE(Plan("GER", 0), nullptr) << c.m_Name;
        EXPECT_EQ(Plan("GER", 0)->GetTitle(), "First") << c.m_Name;
        EXPECT_EQ(Plan("GER", 1), nullptr) << c.m_Name;
        ASSERT_NE(Plan("ENG", 0), nullptr) << c.m_Name;
        EXPECT_EQ(Plan("ENG", 0)->GetTitle(), "Last") << c.m_Name;
        EXPECT_EQ(Plan("GER", 0)->GetRecords().m_Arrows.size(), 1u) << c.m_Name;
        const bool logged = std::any_of(lines.begin(), lines.end(), [](const SLoggedLine& line) {
            return line.m_Text.find("attle plan") != std::string::npos;
        });
        EXPECT_TRUE(logged) << c.m_Name;
        // The next load starts from the whole save again.
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(save.begin(), save.end()), "whole", error))
            << error;
        ASSERT_NE(Plan("GER", 1), nullptr);
    }
}

// Errors of the plan go with it; an error outside any plan still fails the
// load and stays in the list that HasErrors answers.
TEST_F(SavedBattlePlansTest, TheReadersFlagAndListAgree)
{
    const std::string text = "a = { b = maybe }\nbattle_plan = { title = \"x\" country = \"GER\" arrows_count = 0 "
                             "icons_count = 0 texts_count = 0 is_battle_plan_shared = maybe }\n";
    std::unique_ptr<CReader> reader = Reader(text);
    reader->NextMember();
    const CReader::SErrorMark start = reader->MarkErrors();
    reader->ReportMalformed("outside");
    reader->SkipValue();
    reader->NextMember();
    CBattlePlan plan;
    CBattlePlanBlock block(plan);
    EXPECT_FALSE(block.ReadFrom(*reader));
    ASSERT_EQ(reader->GetAllErrors().size(), 1u);
    EXPECT_EQ(reader->GetAllErrors()[0].m_Token, "outside");
    EXPECT_TRUE(reader->HasErrorsSince(start));
    reader->RewindErrors(start);
    EXPECT_FALSE(reader->HasErrors());
    EXPECT_EQ(reader->GetErrorCount(), 0);
    // Cleared records stay in the history.
    reader->ReportMalformed("kept");
    reader->ClearErrors();
    EXPECT_TRUE(reader->HasErrors());
    EXPECT_EQ(reader->GetAllErrors().size(), 1u);
}

// An empty file, and a file of some other kind that reads without an
// error, is no game: refused with the reason, the running game kept.
TEST_F(SavedBattlePlansTest, AFileWithoutADateOrCountriesIsNoGame)
{
    PutPlan("First", "GER", 0);
    const std::string save = SaveText();
    const struct
    {
        const char* m_Name;
        std::string m_Text;
        const char* m_Missing;
    } cases[] = {
        {"an empty file", "", "date"},
        {"keys of no game", "title = \"x\"\n", "date"},
        {"a date alone", "date=\"1936.1.1.1\"\n", "countries"},
    };
    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(c.m_Text.begin(), c.m_Text.end()),
                                                c.m_Name, error))
            << c.m_Name;
        EXPECT_NE(error.find(std::string("holds no ") + c.m_Missing), std::string::npos) << c.m_Name << ": " << error;
        EXPECT_TRUE(State().WasLastLoadNoGame()) << c.m_Name;
        EXPECT_NE(Plan("GER", 0), nullptr) << c.m_Name;
    }
    std::string error;
    EXPECT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(save.begin(), save.end()), "whole", error))
        << error;
    EXPECT_FALSE(State().WasLastLoadNoGame());
}
