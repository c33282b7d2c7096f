// Showing messages: what reaches the in-game shell for each kind of message
// type, the log entries with and without a callback, the location of a
// message, its log line and its callbacks.

#include "messagehandler/message_handler.h"

#include "commands/command_registry.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/reference_object.h"
#include "rules/date_text.h"
#include "source/diplomacy/diplomacy_fixture.h"
#include "source/messagehandler/recording_shell.h"
#include "support/local_session.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace diplomacy_test;

// GER, ENG and SOV have the capitals of their indices (1, 2, 3); the local
// player "Anna" plays on machine 1 of a local session.
class ShowMessageTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        State().AddHumanPlayer(CHumanPlayer("Anna", m_Session->GetMachineId(), false));
        for (const char* tag : {"GER", "ENG", "SOV"})
            Country(tag).SetCapital(Tag(tag).GetIndex());
    }
    void TearDown() override
    {
        CMessageHandler::SetPopupsBlocked(false);
        CTestScreen::SetCurrent(nullptr);
        m_Shell.SetSession(nullptr);
        m_Session.reset();
        CDiplomacyTest::TearDown();
    }
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"TEST_MAP", "News from $PLACE$"}, {"TEST_LOG", "Logged at $PLACE$"}, {"BERLIN", "Berlin"}};
    }

    // A fresh handler whose one type "TEST" has the settings.
    static CMessageType& UseType(const std::string& settings)
    {
        CMessageHandler::SetInstance(new CMessageHandler);
        CMessageHandler::GetInstance().ReadMessageTypes(Reader("TEST = { " + settings + " }"));
        return *CMessageHandler::GetInstance().GetMessageType("TEST");
    }
    static CMessage Message(const CCountryTag& country, const CCountryTag& second = CCountryTag())
    {
        return CMessage(CMessageHandler::GetInstance().GetMessageType("TEST"), {{"PLACE", "BERLIN"}}, nullptr,
                        "open_diplomacy", {}, country, second);
    }
    void Show(CMessage message)
    {
        CMessageHandler& handler = CMessageHandler::GetInstance();
        ShowMessage<CMessageHandler>(handler, &handler, nullptr, std::move(message));
    }
    // Runs what the message posted.
    void RunSession()
    {
        for (int i = 0; i < 3; ++i)
            m_Session->Update();
    }

    std::unique_ptr<CSession> m_Session;
};
} // namespace

// What the shell is asked for each message type and state of the game, in
// order; the pause is posted and so comes once the session runs.
TEST_F(ShowMessageTest, WhatTheShellIsAsked)
{
    const std::string map = "map 1 News from Berlin";
    const std::string popup = "popup DefaultPopup";
    const struct
    {
        const char* name;
        const char* settings;
        bool multiplayer, hostLost, blocked, noShell, disabled;
        std::vector<std::string> calls;
        bool popups = true;
    } cases[] = {
        {"blocked", "popup = yes pausepopup = yes onmap = yes", false, false, true, false, false, {}},
        {"no shell", "pausepopup = yes onmap = yes", false, false, false, true, false, {}},
        {"disabled", "pausepopup = yes onmap = yes", false, false, false, false, true, {}},
        {"pausepopup", "log = no pausepopup = yes", false, false, false, false, false, {popup, "pause Anna"}},
        {"pausepopup on the map and logged", "pausepopup = yes onmap = yes", false, false, false, false, false,
         {popup, map, "log TEST", "pause Anna"}},
        {"multiplayer", "log = no pausepopup = yes", true, false, false, false, false, {popup}},
        {"host lost", "log = no pausepopup = yes", false, true, false, false, false, {popup}},
        {"popup alone", "log = no popup = yes", false, false, false, false, false, {popup}},
        {"the defaults", "", false, false, false, false, false, {"log TEST"}},
        {"shown nowhere", "log = no", false, false, false, false, false, {}},
        // Without its popup window the game does not pause, and the message
        // goes to the log whatever its type says.
        {"pausepopup without the window", "log = no pausepopup = yes", false, false, false, false, false,
         {"log TEST"}, false},
        {"popup without the window", "log = no popup = yes onmap = yes", false, false, false, false, false,
         {map, "log TEST"}, false},
    };
    for (const auto& c : cases)
    {
        UseType(c.settings);
        m_Shell.m_Calls.clear();
        m_Shell.m_Logged.clear();
        m_Shell.m_Paused = false;
        m_Shell.m_Multiplayer = c.multiplayer;
        m_Shell.m_HostLost = c.hostLost;
        m_Shell.m_ShowsPopups = c.popups;
        CMessageHandler::SetPopupsBlocked(c.blocked);
        State().SetInGameIdler(c.noShell ? nullptr : &m_Shell);
        CMessageHandler::GetInstance().SetEnabled(!c.disabled);
        // A sender may skip building a message exactly when nothing of it
        // would reach the shell.
        EXPECT_EQ(CMessageHandler::GetInstance().WouldShow(*CMessageHandler::GetInstance().GetMessageType("TEST")),
                  !c.calls.empty())
            << c.name;
        Show(Message(Tag("GER")));
        RunSession();
        EXPECT_EQ(m_Shell.m_Calls, c.calls) << c.name;
        EXPECT_EQ(m_Shell.m_Logged.size(), static_cast<std::size_t>(std::count(c.calls.begin(), c.calls.end(), "log TEST")))
            << c.name;
    }
    m_Shell.m_ShowsPopups = true;
    CMessageHandler::SetPopupsBlocked(false);
    State().SetInGameIdler(&m_Shell);
    CMessageHandler::GetInstance().SetEnabled(true);
    // Shown while the game is paused already, a pausing message opens its
    // popup and leaves the game paused.
    UseType("log = no pausepopup = yes");
    m_Shell.m_Calls.clear();
    m_Shell.m_Paused = true;
    Show(Message(Tag("GER")));
    RunSession();
    EXPECT_EQ(m_Shell.m_Calls, std::vector<std::string>{popup});
}

// The popup gets the owner's callback bound to its owner, so that the screen
// never names the owner's class; without a callback it gets none.
TEST_F(ShowMessageTest, ThePopupCallsTheOwnerBack)
{
    UseType("log = no popup = yes");
    CMessageHandler& handler = CMessageHandler::GetInstance();
    m_Shell.m_PopupCallbacks.clear();
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, Message(Tag("ENG")));
    ShowMessage<CMessageHandler>(handler, &handler, nullptr, Message(Tag("ENG")));
    ASSERT_EQ(m_Shell.m_PopupCallbacks.size(), 2u);
    ASSERT_TRUE(m_Shell.m_PopupCallbacks[0]);
    EXPECT_FALSE(m_Shell.m_PopupCallbacks[1]);
    m_Shell.m_Calls.clear();
    CMessage answered = Message(Tag("ENG"));
    EXPECT_TRUE(m_Shell.m_PopupCallbacks[0](answered)) << "the go-to callback keeps the popup open";
    EXPECT_EQ(m_Shell.m_Calls, std::vector<std::string>{"centre 2"});
}

// The text on the map goes to the message's location: its own province, or
// the capital of its country, else of its second country; without either
// there is none. A message without a type shows nothing.
TEST_F(ShowMessageTest, WhereTheMapTextGoes)
{
    UseType("log = no onmap = yes");
    const struct
    {
        const char* name;
        CCountryTag country, second;
        int province;
        std::vector<std::string> calls;
    } cases[] = {
        {"country", Tag("GER"), Tag("ENG"), 0, {"map 1 News from Berlin"}},
        {"second country only", CCountryTag(), Tag("ENG"), 0, {"map 2 News from Berlin"}},
        {"own province", Tag("GER"), Tag("ENG"), 3, {"map 3 News from Berlin"}},
        {"nothing", CCountryTag(), CCountryTag(), 0, {}},
        {"a country without a capital", Tag("FRA"), Tag("ENG"), 0, {}},
    };
    for (const auto& c : cases)
    {
        m_Shell.m_Calls.clear();
        Show(CMessage(CMessageHandler::GetInstance().GetMessageType("TEST"), {{"PLACE", "BERLIN"}},
                      State().GetProvince(c.province), {}, {}, c.country, c.second));
        EXPECT_EQ(m_Shell.m_Calls, c.calls) << c.name;
    }
    m_Shell.m_Calls.clear();
    ClearLog();
    Show(CMessage(nullptr));
    EXPECT_TRUE(m_Shell.m_Calls.empty());
    EXPECT_EQ(LogLines(LOG_CATEGORY_ERROR), std::vector<std::string>{"Bad messagetype\n"});
}

// The log keeps a message with a callback as the owner's function message,
// without its text key and payload; any other as a whole copy. The payload
// lives as long as a copy holds it.
TEST_F(ShowMessageTest, LoggedMessagesAndTheirPayload)
{
    UseType("");
    CMessageHandler& handler = CMessageHandler::GetInstance();
    auto payload = std::make_shared<const CIdeologyData>();
    std::weak_ptr<const CIdeologyData> watch = payload;
    CMessage message(handler.GetMessageType("TEST"), {{"PLACE", "BERLIN"}}, nullptr, "open_diplomacy", payload,
                     Tag("GER"), Tag("ENG"), CID(4713, 7));
    payload.reset();

    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, message);
    ShowMessage<CMessageHandler>(handler, &handler, nullptr, message);
    ASSERT_EQ(m_Shell.m_Logged.size(), 2u);
    auto* called = dynamic_cast<CFunctionMessage<CMessageHandler>*>(m_Shell.m_Logged[0].get());
    ASSERT_NE(called, nullptr);
    EXPECT_EQ(called->GetOwner(), &handler);
    EXPECT_EQ(called->GetCallback(), &CMessageHandler::GoToMessageLocation);
    EXPECT_EQ(called->GetTextKey(), "open_diplomacy") << "the callback reads it";
    EXPECT_EQ(called->GetPayload(), nullptr);
    EXPECT_EQ(called->GetTextValues(), message.GetTextValues());
    EXPECT_EQ(called->GetProvince(), message.GetProvince());
    EXPECT_EQ(called->GetCountry(), Tag("GER"));
    EXPECT_EQ(called->GetSecondCountry(), Tag("ENG"));
    EXPECT_EQ(called->GetUnit(), CID(4713, 7));
    const CMessage& copy = *m_Shell.m_Logged[1];
    EXPECT_EQ(dynamic_cast<const CFunctionMessage<CMessageHandler>*>(&copy), nullptr);
    EXPECT_EQ(copy.GetTextKey(), "open_diplomacy");
    EXPECT_EQ(copy.GetPayload(), message.GetPayload());

    // Activated, the function message calls its owner back with itself.
    m_Shell.m_Calls.clear();
    EXPECT_TRUE(called->Activate());
    EXPECT_TRUE(called->Clone()->Activate());
    EXPECT_FALSE(m_Shell.m_Logged[1]->Activate());
    EXPECT_EQ(m_Shell.m_Calls, (std::vector<std::string>{"centre 1", "centre 1"}));

    message = Message(Tag("GER"));
    EXPECT_FALSE(watch.expired());
    m_Shell.m_Logged.clear();
    EXPECT_TRUE(watch.expired());
}

// A message's log line: the date it was made, a blank and the "_LOG" text;
// one made without a date takes the date of its first line and keeps it.
TEST_F(ShowMessageTest, LogText)
{
    UseType("");
    State().SetDate(COrvDate("1936.3.2.5"));
    CMessage dated = Message(Tag("GER"));
    State().SetDate(COrvDate("1937.1.1.0"));
    std::string line;
    dated.GetLogText(line);
    EXPECT_EQ(line, ToLongText(COrvDate("1936.3.2.5")) + " Logged at Berlin");

    CCurrentGameState::SetInstance(nullptr);
    CMessage undated(CMessageHandler::GetInstance().GetMessageType("TEST"), {{"PLACE", "BERLIN"}});
    EXPECT_EQ(undated.GetDateText(), "");
    State().SetDate(COrvDate("1938.5.1.0"));
    undated.GetLogText(line);
    const std::string stamped = ToLongText(COrvDate("1938.5.1.0"));
    EXPECT_EQ(undated.GetDateText(), stamped);
    State().SetDate(COrvDate("1940.1.1.0"));
    undated.GetLogText(line);
    EXPECT_EQ(line, stamped + " Logged at Berlin");
}

TEST_F(ShowMessageTest, PopupWindowTypes)
{
    const struct
    {
        const char* type;
        int style;
        const char* window;
    } cases[] = {
        {"ATTACKUS", 0, "CombatStartPopup"},    {"NAVALATTACKTHEM", 3, "CombatStartPopup"},
        {"TEST", 0, "DefaultPopup"},            {"TEST", 3, "ElectionResultPopup"},
        {"TEST", 1, nullptr},
    };
    for (const auto& c : cases)
    {
        CMessageType type(c.type);
        type.SetPopupStyle(c.style);
        const char* window = CMessageHandler::GetPopupWindowType(type);
        EXPECT_EQ(window == nullptr ? std::string("none") : std::string(window),
                  c.window == nullptr ? std::string("none") : std::string(c.window))
            << c.type << " " << c.style;
    }
}

// The go-to callback centres the map on the location and keeps a popup open;
// the unit callback selects a live unit alone and closes it.
TEST_F(ShowMessageTest, Callbacks)
{
    UseType("");
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage nowhere(handler.GetMessageType("TEST"));
    EXPECT_TRUE(handler.GoToMessageLocation(nowhere));
    CMessage second = Message(CCountryTag(), Tag("SOV"));
    EXPECT_TRUE(handler.GoToMessageLocation(second));
    EXPECT_EQ(m_Shell.m_Calls, std::vector<std::string>{"centre 3"});

    std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
    unit->CreateId();
    unit->SetLocation(State().GetProvince(2));
    CReferenceObject other;
    other.CreateId();
    const struct
    {
        const char* name;
        CID unit;
        std::vector<std::string> calls;
    } cases[] = {
        {"no unit", CID(), {}},
        {"the type of no unit", CID(CMessageHandler::NO_UNIT_TYPE, unit->GetId().GetId()), {}},
        {"not a unit", other.GetId(), {}},
        {"gone", CID(unit->GetId().GetType(), unit->GetId().GetId() + 100), {}},
        {"a unit",
         unit->GetId(),
         {"clear selection", "select " + std::to_string(unit->GetId().GetId()), "centre 2"}},
    };
    for (const auto& c : cases)
    {
        m_Shell.m_Calls.clear();
        CMessage message(handler.GetMessageType("TEST"), {}, nullptr, {}, {}, CCountryTag(), CCountryTag(), c.unit);
        EXPECT_FALSE(handler.SelectMessageUnit(message)) << c.name;
        EXPECT_EQ(m_Shell.m_Calls, c.calls) << c.name;
    }
    unit->SetLocation(nullptr);
}
