// A console line typed where there is no console window: the words and
// aliases of the cheats, their refusals, the posted command's reply arriving
// when it runs, and the refusal on a machine that is not the host.

#include "commands/console_cheat_line.h"

#include "commands/command_registry.h"
#include "commands/console_switch_cheats.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomatic_score.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"
#include "gamestate/game_play_settings.h"
#include "institutions/goods_pool.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "source/institutions/institutions_fixture.h"
#include "support/local_session.h"
#include "support/test_screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A shown line as text, "error: " before the text of an error.
using CShownLines = std::vector<std::string>;

CShownLines AsText(std::vector<SConsoleLine>::const_iterator begin, std::vector<SConsoleLine>::const_iterator end)
{
    CShownLines shown;
    for (auto line = begin; line != end; ++line)
        shown.push_back((line->m_Error ? "error: " : "") + line->m_Text);
    return shown;
}

class ConsoleCheatLineTest : public CInstitutionsTest
{
protected:
    void SetUp() override
    {
        CInstitutionsTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::GetInstance().Load(Reader("GER = { color = { 1 1 1 } }\nENG = { color = { 2 2 2 } }\n"));
        CCurrentGameState::Get().SetLocalTag(CCountryDataBase::GetInstance().GetTag("GER"));
        m_Session = MakeLocalSession();
        m_Screen.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Screen);
        m_Lines = std::make_unique<CConsoleCheatLines>();
    }
    void TearDown() override
    {
        m_Lines.reset();
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        g_bFogOfWar = true;
        SetSuperiorEspionage(false);
        SetYesMen(false);
        CCurrentGameState::SetInstance(nullptr);
        CCountryDataBase::DeleteInstance();
        CInstitutionsTest::TearDown();
    }

    // The line typed and the posted commands run: the lines it added.
    CShownLines Type(const std::string& line)
    {
        const std::size_t before = m_Lines->GetLines().size();
        m_Lines->RunLine(line);
        m_Session->Update();
        return AsText(m_Lines->GetLines().begin() + static_cast<std::ptrdiff_t>(before), m_Lines->GetLines().end());
    }
    static std::int64_t Money()
    {
        return CCountryDataBase::GetInstance().GetTag("GER").GetCountry()->GetPool().GetRaw(GOODS_MONEY);
    }

    CTestScreen m_Screen;
    std::unique_ptr<CSession> m_Session;
    CShownLines AllShown() const { return AsText(m_Lines->GetLines().begin(), m_Lines->GetLines().end()); }

    std::unique_ptr<CConsoleCheatLines> m_Lines;
};

TEST_F(ConsoleCheatLineTest, CheatLinesShowTheConsolesReplies)
{
    const struct
    {
        const char* line;
        CShownLines shown;
    } cases[] = {
        {"money 250", {"Added 250 money."}},
        {"money", {"error: Please specify the amount."}},
        // Every blank splits: the amount is the empty word, which reads 0.
        {"money  7", {"Added 0 money."}},
        // The console's aliases, one of a word with two.
        {"crude 3", {"Added 3 crude oil."}},
        {"inc", {"Instant construction ON"}},
        {"instantproduction", {"Instant construction OFF"}},
        {"inr now", {"error: Invalid arguments."}},
        // "debug": its own refusal without an option; only the game's
        // options run here.
        {"debug", {"error: Please specify some arguments."}},
        {"debug fow", {"Fog of war turned OFF"}},
        {"debug spy", {"Superior espionage turned ON."}},
        {"debug info", {std::string("error: ") + CONSOLE_DEBUG_OPTIONS}},
        // "aipause" lists the paused opponents, a reply of two lines.
        {"aipause", {"AI is paused for:", "None"}},
        {"aipause XYZ", {"error: Invalid country tag"}},
        {"aipause GER ENG", {"error: Please specify country tag, or \"all\" argument"}},
        // Words of no cheat; the look-up is exact.
        {"help", {"error: Unknown command"}},
        {"Money 5", {"error: Unknown command"}},
        {"", {"error: Unknown command"}},
    };
    const std::int64_t start = Money();
    for (const auto& c : cases)
        EXPECT_EQ(Type(c.line), c.shown) << "'" << c.line << "'";
    EXPECT_EQ(Money() - start, 250000);
    EXPECT_FALSE(g_bFogOfWar);
    EXPECT_TRUE(IsSuperiorEspionage());
    EXPECT_FALSE(CCurrentGameState::Get().GetGamePlaySettings().IsInstantConstruction());
}

TEST_F(ConsoleCheatLineTest, TheApplysReplyArrivesWhenThePostedCommandRuns)
{
    const std::int64_t start = Money();
    const std::uint64_t posted = m_Session->GetPostedCommandCount();
    const SConsoleResult reply = m_Lines->RunLine("money 40");
    EXPECT_TRUE(reply.m_Success);
    EXPECT_EQ(reply.m_Text, "");
    EXPECT_TRUE(m_Lines->GetLines().empty()) << "nothing is shown before the command runs";
    EXPECT_EQ(m_Session->GetPostedCommandCount(), posted + 1);
    EXPECT_EQ(Money(), start);

    m_Session->Update();
    EXPECT_EQ(AllShown(), CShownLines{"Added 40 money."});
    EXPECT_EQ(Money() - start, 40000);

    // A refusal posts nothing.
    EXPECT_EQ(Type("money"), CShownLines{"error: Please specify the amount."});
    EXPECT_EQ(m_Session->GetPostedCommandCount(), posted + 1);
}

TEST_F(ConsoleCheatLineTest, OnlyTheLinesMadeLastTakeTheReplies)
{
    const std::int64_t start = Money();
    auto later = std::make_unique<CConsoleCheatLines>();
    m_Lines->RunLine("money 1");
    m_Session->Update();
    EXPECT_TRUE(m_Lines->GetLines().empty());
    EXPECT_EQ(later->GetLines().size(), 1u);
    EXPECT_EQ(later->GetLines().front().m_Text, "Added 1 money.");

    // Once they end, the replies go nowhere, and the cheat still runs.
    later.reset();
    EXPECT_EQ(GetConsoleReplySink(), nullptr);
    m_Lines->RunLine("money 1");
    m_Session->Update();
    EXPECT_TRUE(m_Lines->GetLines().empty());
    EXPECT_EQ(Money() - start, 2000);
}

TEST_F(ConsoleCheatLineTest, AMachineThatIsNotTheHostIsRefusedAndWithoutASessionNothingRuns)
{
    const std::int64_t start = Money();
    CSession client(CSession::INITIAL_SESSION_NAME, CSession::INITIAL_ADDRESS_TEXT, CSessionConfiguration::MODE_CLIENT,
                    CSession::INITIAL_PORT, CSession::INITIAL_PEER_LIMIT, 0, 0, CVersion());
    client.SetMachineId(2);
    m_Screen.SetSession(&client);
    EXPECT_EQ(Type("money 5"), CShownLines{"error: No cheats in MP"});
    EXPECT_EQ(Type("help"), CShownLines{"error: No cheats in MP"}) << "before the word is looked at";
    EXPECT_EQ(client.GetPostedCommandCount(), 0u);

    m_Screen.SetSession(nullptr);
    EXPECT_EQ(Type("money 5"), CShownLines{"error: No game is running."});
    // The check comes first.
    EXPECT_EQ(Type("money"), CShownLines{"error: Please specify the amount."});
    EXPECT_EQ(Money(), start);
}
} // namespace
