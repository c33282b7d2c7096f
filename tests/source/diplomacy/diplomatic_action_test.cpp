// Diplomatic actions as commands, with a small test offer and a test act: the
// diplomat's week, who may send what, open offers and forged answers, the
// saved and the network form, the score hook and the computer's answers.

#include "ai/orv_ai.h"
#include "ai/script_api.h"
#include "commands/command_registry.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/diplomacy_members.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/diplomatic_action_registry.h"
#include "diplomacy/diplomatic_answers.h"
#include "diplomacy/diplomatic_score.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/war.h"
#include "diplomacy_fixture.h"
#include "gamestate/human_player.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "support/local_session.h"
#include "support/test_screen.h"

#include <lua.hpp>

namespace
{
using namespace diplomacy_test;

// What the test actions were asked to do, and how they answer.
struct STestActions
{
    // One line for each Execute, in order, made of the kind and the answer: "offer 0" is the
    // proposal itself, "offer 1" a decline and "offer 2" an acceptance. A refused command adds
    // nothing, so comparing the whole list also proves the refusals.
    std::vector<std::string> m_Executed;
    // Returned as the action's own validity, so a test can spoil actions that are already waiting
    // in a list.
    bool m_Valid = true;
    // Joined to the base class's answer, so false forbids the action while true still leaves the
    // base class its say.
    bool m_Selectable = true;
};
// Global because the actions under test are cloned or made anew by the registry while commands are
// read, where no pointer to the running test could be handed in. SetUp resets it, so nothing
// carries over between tests.
STestActions g_Test;

// An offer (value yes) or a one-sided cancellation (value no), with one
// member of its own.
class CTestOffer final : public CDiplomaticAction
{
public:
    using CDiplomaticAction::CDiplomaticAction;

    // Must stay in step with ReadMember: a member written here but not read there would be lost on
    // the way through a command or a save.
    void WriteMembers(CWriter& writer) const override
    {
        CDiplomaticAction::WriteMembers(writer);
        writer.WriteInt(TOKEN_amount, m_Amount);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        // Takes its own token first and hands the others to the base class, which knows the common
        // members such as actor and recipient.
        if (token == TOKEN_amount)
            return reader.ReadInt(m_Amount);
        return CDiplomaticAction::ReadMember(reader, token);
    }
    void Execute() override
    {
        g_Test.m_Executed.push_back("offer " + std::to_string(GetAnswer()));
        // The message is for the player who made the offer, so it needs both an acceptance and a
        // local player who is the actor. On other machines Execute changes the same state but
        // shows nothing.
        if (GetAnswer() == ACCEPT && IsLocalPlayerCountry(GetActor()))
            ShowActionMessage(MESSAGE_MILALLWEBAN, GetActor());
        PlayAnswerSound();
    }
    std::string CanDo() const override
    {
        // The order decides which reason is shown when several apply: self or diplomat en route,
        // then war, then influence. The three texts are all made before the loop starts, so none
        // of these calls may count on an earlier one having passed.
        for (const std::string& refusal : {GetCommonRefusal(), GetPeaceRefusal(), GetInfluenceRefusal(2500, 1)})
            if (!refusal.empty())
                return refusal;
        // Reached when nothing speaks against the offer, so the tooltip gives the price instead:
        // 2500 raw shows as 2.5.
        return GetInfluenceCostText(2500, 1);
    }
    std::string GetDescription() const override { return {}; }
    bool IsValid() const override { return g_Test.m_Valid; }
    bool IsSelectable() const override { return CDiplomaticAction::IsSelectable() && g_Test.m_Selectable; }
    // Borrows the token of a real action. It has to equal the token this class is registered under
    // in SetUp, because a command read back finds its class by that token.
    int GetActionType() const override { return TOKEN_allianceaction; }
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    // Asks the Lua function DiploScore_Test, which a test must define before the computer answers;
    // without it the score is 0 and an error is logged. The recipient also stands in as the third
    // country.
    int GetAIAcceptance() const override
    {
        return CallDiploScore("DiploScore_Test", GetActor(), GetRecipient(), GetRecipient());
    }
    // Setting the value to no turns the same action from an offer that awaits an answer into a
    // one-sided act.
    bool IsOffer() const override { return GetValue(); }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "TESTOFFER"; }

    int m_Amount = 0;
};

// A one-sided act under the type token of the class; it sends no diplomat.
template <int TOKEN>
class TTestAct final : public CDiplomaticAction
{
public:
    using CDiplomaticAction::CDiplomaticAction;

    // Records under "act" so that the log keeps it apart from the offers.
    void Execute() override { g_Test.m_Executed.push_back("act " + std::to_string(GetAnswer())); }
    std::string CanDo() const override { return {}; }
    std::string GetDescription() const override { return {}; }
    bool IsValid() const override { return g_Test.m_Valid; }
    bool IsSelectable() const override { return CDiplomaticAction::IsSelectable() && g_Test.m_Selectable; }
    int GetActionType() const override { return TOKEN; }
    std::unique_ptr<CDiplomaticAction> Clone() const override { return CloneOf(*this); }
    int GetAIAcceptance() const override { return 0; }
    // An act is carried out at once and still lands in the recipient's list, but it does not count
    // as an open offer there, so no answer to it is valid.
    bool IsOffer() const override { return false; }
    void OpenDialog() override {}
    std::string GetCommandKey() const override { return "TESTACT"; }
    // Sending it is not held back by a diplomat en route and leaves the date of the last one
    // alone.
    bool NeedsDiplomat() const override { return false; }
};
using CTestAct = TTestAct<TOKEN_guaranteeaction>;
using CTestCall = TTestAct<TOKEN_callaction>;

constexpr int HOST = CCommand::HOST_MACHINE_ID;
constexpr int ENG_MACHINE = 2;
constexpr int THIRD_MACHINE = 3;

// A shell that also records the sounds it is asked to play.
class CSoundShell : public CRecordingShell
{
public:
    // Sounds share the list of the other recorded calls, so their order among those can be checked
    // too.
    void PlayInterfaceSound(const std::string& name) override { m_Calls.push_back("sound " + name); }
};

// Plays several machines in one process. A command is written to bytes, read back, stamped with a
// sender and executed if valid, so the sender alone decides which machine it came from. Send does
// this for a proposal, Deliver for a ready command, and Answer makes the reply to a waiting offer.
class DiplomaticActionTest : public CDiplomacyTest
{
protected:
    // Called from the base SetUp, before the countries load. The texts are short so that a tooltip
    // can be compared as a whole.
    std::vector<SLocalisationRow> GetTexts() const override
    {
        return {{"ACT_NO_SELF", "Not to ourselves."},
                {"ENROUTE", "Arrives on$DATE$."},
                {"WEWAR", "At war."},
                {"DIP_NO_INFL", "Needs $INF$."},
                {"DIP_INFLUENCECOST", "Costs $COST$."},
                {"MESSAGE_HEAD_CHAN", "Chancellery"}};
    }
    void SetUp() override
    {
        // Must come first: the lines below need the loaded countries, the game state and the shell
        // it sets up.
        CDiplomacyTest::SetUp();
        g_Test = STestActions();
        // Has to be done before a command is read, because the reader makes the action from the
        // token it finds. These entries put the test classes in place of the game's own for three
        // tokens.
        RegisterDiplomaticActionType(TOKEN_allianceaction, [] { return std::unique_ptr<CDiplomaticAction>(new CTestOffer); });
        RegisterDiplomaticActionType(TOKEN_guaranteeaction, [] { return std::unique_ptr<CDiplomaticAction>(new CTestAct); });
        RegisterDiplomaticActionType(TOKEN_callaction, [] { return std::unique_ptr<CDiplomaticAction>(new CTestCall); });
        CIdRegistry::GetInstance().SetMachineId(0, HOST);
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        // Commands the game posts by itself go through the shell to this session, where a test can
        // look at them.
        m_Shell.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_Shell);
        // ENG is the human's on machine 2; the host runs the rest.
        CHumanPlayer player("Anna", ENG_MACHINE, false);
        player.SetCountry(Tag("ENG"));
        State().AddHumanPlayer(player);
        // The country needs both the player entry and this controller setting: the first names the
        // machine that may act for it, the second keeps the host's computer from answering in its
        // place.
        State().SetController(Tag("ENG").GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
    }
    void TearDown() override
    {
        // These settings are global and would reach into the next test. The Lua state is released
        // before its initialiser is taken away.
        ResetDiplomaticActionTypes();
        SetYesMen(false);
        SetScoreAIPusher(nullptr);
        ReleaseLuaState();
        SetLuaStateInitialiser(nullptr);
        CTestScreen::SetCurrent(nullptr);
        CDiplomacyTest::TearDown();
        // Goes last, after the base class has dropped the game state, because the shell still
        // holds a plain pointer to the session until then.
        m_Session.reset();
    }

    static std::unique_ptr<CTestOffer> Offer(const char* actor, const char* recipient, int amount = 5)
    {
        auto offer = std::make_unique<CTestOffer>(Tag(actor), Tag(recipient));
        offer->m_Amount = amount;
        return offer;
    }
    // The command as it arrives from the sender's machine: written, read
    // through the prototype table, stamped; executed when valid.
    static bool Deliver(const CCommand& command, int sender)
    {
        // The trip through text means that what executes is what the receiver can rebuild, not the
        // sender's object.
        std::unique_ptr<CCommand> received = Receive(command, CStream::TYPE_TEXT);
        // Stamped after reading, so the sender comes from the receiving side and not from the
        // bytes.
        received->SetSender(sender);
        // False means refused with nothing executed, which is why callers compare the state hash
        // before and after.
        if (!received->IsValid())
            return false;
        received->Execute();
        return true;
    }
    static std::unique_ptr<CCommand> Receive(const CCommand& command, int mode)
    {
        const std::string bytes =
            script_test::WriteToMemory(mode, [&command](CWriter& writer) { command.WriteMembers(writer); });
        std::unique_ptr<CReader> reader =
            mode == CStream::TYPE_BINARY ? script_test::MakeBinaryReader(bytes) : script_test::MakeTextReader(bytes);
        // Needs the prototypes registered in SetUp; the type picks the command class, which then
        // reads its own members.
        std::unique_ptr<CCommand> received = CreateCommand(*reader, command.GetType());
        received->Read(*reader);
        return received;
    }
    static bool Send(CDiplomaticAction& action, int sender) { return Deliver(*action.MakeCommand(), sender); }
    // The answer to the recipient's first open offer.
    static std::unique_ptr<CDiplomaticActionCommand> Answer(const char* recipient, int answer)
    {
        for (const auto& pending : Country(recipient).GetIncomingProposals())
            if (pending->IsOpenOffer())
            {
                // The reply is a clone, so its members match the waiting offer, and the offer
                // itself stays unanswered in the list until the command executes.
                std::unique_ptr<CDiplomaticAction> reply = pending->Clone();
                reply->SetAnswer(answer);
                return reply->MakeCommand();
            }
        // With no open offer there is no command, so a caller that dereferences the result at once
        // relies on an offer waiting.
        return nullptr;
    }
    // Counts lines that contain the text, so a text found twice in one line counts once.
    int CountLoggedText(const std::string& text) const
    {
        int count = 0;
        for (const script_test::SLogged& line : m_Log)
            count += line.m_Text.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    std::unique_ptr<CSession> m_Session;
};
} // namespace

TEST_F(DiplomaticActionTest, ADiplomatBlocksTheNextProposalForAWeekButNoAnswer)
{
    const COrvDate start = State().GetDate();
    ASSERT_TRUE(Send(*Offer("GER", "ENG"), HOST));
    COrvDate arrival = start;
    arrival.AddHours(CDiplomaticAction::DIPLOMAT_HOURS);
    // The stored date is the arrival, not the departure, so it lies ahead of the game date while
    // the diplomat travels.
    EXPECT_EQ(Status("GER", "ENG").GetLastSendDiplomat(), arrival);
    EXPECT_EQ(Offer("GER", "ENG")->CanDo().rfind("Arrives on", 0), 0u);

    // En route up to and including the arrival hour.
    for (const int hours : {0, 1, CDiplomaticAction::DIPLOMAT_HOURS})
    {
        // Goes back to the start on each pass, so the hours are offsets from the sending and do
        // not add up.
        State().SetDate(start);
        AdvanceHours(hours);
        EXPECT_FALSE(Send(*Offer("GER", "ENG"), HOST)) << hours;
    }
    // The answer is never held back.
    std::unique_ptr<CDiplomaticActionCommand> answer = Answer("ENG", CDiplomaticAction::DECLINE);
    ASSERT_NE(answer, nullptr);
    // The clock still stands at the arrival hour, where a new proposal was just refused, yet the
    // answer passes.
    EXPECT_TRUE(Deliver(*answer, ENG_MACHINE));
    // One hour past the arrival the way is free again.
    AdvanceHours(1);
    EXPECT_TRUE(Send(*Offer("GER", "ENG"), HOST));
    // Four of the deliveries above carry a proposal that is refused or repeated; the three entries
    // are the first offer, the decline and the offer after the arrival.
    EXPECT_EQ(g_Test.m_Executed, (std::vector<std::string>{"offer 0", "offer 1", "offer 0"}));

    // A call to arms sends no diplomat.
    State().SetDate(start);
    // A date equal to the present hour still counts as en route and would stop an offer. The call
    // passes and leaves the date as it was.
    Status("GER", "SOV").SetLastSendDiplomat(start);
    EXPECT_TRUE(Send(*std::make_unique<CTestCall>(Tag("GER"), Tag("SOV")), HOST));
    EXPECT_EQ(Status("GER", "SOV").GetLastSendDiplomat(), start);
}

TEST_F(DiplomaticActionTest, DatesComeFromTheGameNotThePayload)
{
    auto offer = Offer("GER", "ENG");
    offer->SetDate(COrvDate("1930.1.1.0"));
    offer->SetLastCommandDate(COrvDate("1931.1.1.0"));
    // A clone's last command date is its date; a command's clone keeps it.
    EXPECT_EQ(offer->Clone()->GetLastCommandDate(), COrvDate("1930.1.1.0"));
    CDiplomaticActionCommand command(offer->Clone());
    std::unique_ptr<CDiplomaticAction> carried = offer->Clone();
    // Set after the cloning, which would have overwritten it.
    carried->SetLastCommandDate(COrvDate("1931.1.1.0"));
    const CDiplomaticActionCommand withDate(std::move(carried));
    const std::unique_ptr<CCommand> copy = withDate.Clone("");
    EXPECT_EQ(static_cast<const CDiplomaticActionCommand&>(*copy).GetAction()->GetLastCommandDate(),
              COrvDate("1931.1.1.0"));
    // A command without an action can still be cloned, and the copy is simply invalid.
    EXPECT_EQ(CDiplomaticActionCommand().Clone("")->IsValid(), false);

    // An old date in the payload neither skips the diplomat's week nor dates the offer.
    ASSERT_TRUE(Deliver(command, HOST));
    COrvDate arrival = State().GetDate();
    arrival.AddHours(CDiplomaticAction::DIPLOMAT_HOURS);
    EXPECT_EQ(Status("GER", "ENG").GetLastSendDiplomat(), arrival);
    ASSERT_EQ(Country("ENG").GetIncomingProposals().size(), 1u);
    // The waiting offer carries the game's present date and not the 1930 of the payload, which
    // matters because old offers are later pruned by age.
    EXPECT_EQ(Country("ENG").GetIncomingProposals()[0]->GetDate(), State().GetDate());
}

TEST_F(DiplomaticActionTest, TheSenderMustControlTheSideThatActs)
{
    // GER (the host's computer) and ENG (the human on machine 2) each made an
    // offer that waits in the other's list.
    ASSERT_TRUE(Send(*Offer("GER", "ENG"), HOST));
    ASSERT_TRUE(Send(*Offer("ENG", "GER"), ENG_MACHINE));
    const auto answerTo = [](const char* recipient, int answer) { return Answer(recipient, answer); };
    const auto withAnswer = [](std::unique_ptr<CDiplomaticAction> action, int answer) {
        action->SetAnswer(answer);
        return action->MakeCommand();
    };
    // The rows ask for validity and execute nothing, so both offers stay open throughout and no
    // row affects another. In an act the actor's side acts; in an acceptance it is the
    // recipient's, so the machine that made an offer cannot accept it.
    const struct
    {
        const char* m_Name;
        std::function<std::unique_ptr<CDiplomaticActionCommand>()> m_Make;
        int m_Sender;
        bool m_Valid;
    } cases[] = {
        {"act of the computer's country from the host", [] { return std::make_unique<CTestAct>(Tag("GER"), Tag("SOV"))->MakeCommand(); }, HOST, true},
        {"act of the computer's country from machine 2", [] { return std::make_unique<CTestAct>(Tag("GER"), Tag("SOV"))->MakeCommand(); }, ENG_MACHINE, false},
        {"act of the human's country from its machine", [] { return std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV"))->MakeCommand(); }, ENG_MACHINE, true},
        {"act of the human's country from the host", [] { return std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV"))->MakeCommand(); }, HOST, false},
        {"act from a third machine", [] { return std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV"))->MakeCommand(); }, THIRD_MACHINE, false},
        {"acceptance by the human's machine", [&] { return answerTo("ENG", CDiplomaticAction::ACCEPT); }, ENG_MACHINE, true},
        {"acceptance for the human by the host", [&] { return answerTo("ENG", CDiplomaticAction::ACCEPT); }, HOST, false},
        {"acceptance for the human by a third machine", [&] { return answerTo("ENG", CDiplomaticAction::ACCEPT); }, THIRD_MACHINE, false},
        {"acceptance for the computer by the host", [&] { return answerTo("GER", CDiplomaticAction::ACCEPT); }, HOST, true},
        {"acceptance of its own offer by the offering machine", [&] { return answerTo("GER", CDiplomaticAction::ACCEPT); }, ENG_MACHINE, false},
        {"answer 3 from the actor's machine", [&] { return withAnswer(std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV")), 3); }, ENG_MACHINE, true},
        {"answer 3 from the recipient's machine", [&] { return withAnswer(std::make_unique<CTestAct>(Tag("GER"), Tag("ENG")), 3); }, ENG_MACHINE, false},
        {"answer 7 from the actor's machine", [&] { return withAnswer(std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV")), 7); }, ENG_MACHINE, false},
        {"act on itself", [] { return std::make_unique<CTestAct>(Tag("ENG"), Tag("ENG"))->MakeCommand(); }, ENG_MACHINE, false},
        {"act on no country", [] { return std::make_unique<CTestAct>(Tag("ENG"), CCountryTag())->MakeCommand(); }, ENG_MACHINE, false},
    };
    for (const auto& c : cases)
    {
        std::unique_ptr<CDiplomaticActionCommand> command = c.m_Make();
        ASSERT_NE(command, nullptr) << c.m_Name;
        // Stamped by hand, as nothing is sent here.
        command->SetSender(c.m_Sender);
        EXPECT_EQ(command->IsValid(), c.m_Valid) << c.m_Name;
    }

    // What the screen refuses the human, its command may not do; the
    // computer's country keeps the action's validity alone.
    g_Test.m_Selectable = false;
    // GER passes with the same flag down because it is run by the computer.
    EXPECT_FALSE(Send(*std::make_unique<CTestAct>(Tag("ENG"), Tag("SOV")), ENG_MACHINE));
    EXPECT_TRUE(Send(*std::make_unique<CTestAct>(Tag("GER"), Tag("SOV")), HOST));
    // A command run at once inside another execution asks the action only.
    auto inside = std::make_unique<CTestAct>(Tag("ENG"), Tag("ITA"))->MakeCommand();
    EXPECT_TRUE(inside->ExecuteAtOnce());
}

TEST_F(DiplomaticActionTest, AnAnswerMustMatchAnOpenOffer)
{
    // No offer yet.
    auto unasked = Offer("ENG", "GER");
    unasked->SetAnswer(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(Deliver(*unasked->MakeCommand(), HOST));

    ASSERT_TRUE(Send(*Offer("ENG", "GER"), ENG_MACHINE));
    // One member changed: the amount, the form, the date.
    for (int change = 0; change < 3; ++change)
    {
        // Starts from a faithful copy, so the single change is the one thing that can cause the
        // refusal. An amount of 500 against the 5 on offer would otherwise let the answering side
        // rewrite the deal.
        std::unique_ptr<CDiplomaticAction> forged = Country("GER").GetIncomingProposals()[0]->Clone();
        auto& offer = static_cast<CTestOffer&>(*forged);
        forged->SetAnswer(CDiplomaticAction::ACCEPT);
        if (change == 0)
            offer.m_Amount = 500;
        else if (change == 1)
            forged->SetValue(false);
        else
            forged->SetDate(COrvDate("1935.1.1.0"));
        EXPECT_FALSE(Deliver(*forged->MakeCommand(), HOST)) << change;
    }
    // The last command date and the answer may differ.
    std::unique_ptr<CDiplomaticActionCommand> accept = Answer("GER", CDiplomaticAction::ACCEPT);
    AdvanceHours(5);
    EXPECT_TRUE(Deliver(*accept, HOST));
    EXPECT_TRUE(Country("GER").GetIncomingProposals().empty());
    // The accepted offer leaves GER's list and comes back to ENG as a notice that carries the
    // answer.
    ASSERT_EQ(Country("ENG").GetIncomingProposals().size(), 1u);
    EXPECT_EQ(Country("ENG").GetIncomingProposals()[0]->GetAnswer(), CDiplomaticAction::ACCEPT);
    // Twice: the offer is gone.
    EXPECT_FALSE(Deliver(*accept, HOST));
    // The three forgeries and the second delivery left no entry.
    EXPECT_EQ(g_Test.m_Executed, (std::vector<std::string>{"offer 0", "offer 2"}));

    // An answer to a one-sided act is no answer.
    ASSERT_TRUE(Send(*std::make_unique<CTestAct>(Tag("ENG"), Tag("GER")), ENG_MACHINE));
    // The act is the last in GER's list, since it has just been sent.
    std::unique_ptr<CDiplomaticAction> act = Country("GER").GetIncomingProposals().back()->Clone();
    act->SetAnswer(CDiplomaticAction::ACCEPT);
    EXPECT_FALSE(Deliver(*act->MakeCommand(), HOST));
}

TEST_F(DiplomaticActionTest, OpenOffersOutliveASaveAndAreAnsweredAfterIt)
{
    ASSERT_TRUE(Send(*Offer("ENG", "GER", 7), ENG_MACHINE));
    ASSERT_TRUE(Send(*std::make_unique<CTestAct>(Tag("ENG"), Tag("GER")), ENG_MACHINE));
    // Taken with the offer and the act both waiting, as the mark the reloaded state has to meet
    // again.
    const std::uint64_t hash = State().GetStateHash();
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(Country("GER"), mode);
        // Emptied first, so whatever is found after reading can have come from the save alone. The
        // changed hash also shows that waiting proposals count in it.
        Country("GER").ClearIncomingProposals();
        EXPECT_NE(State().GetStateHash(), hash) << mode;
        Read(Country("GER"), first, mode);
        ASSERT_EQ(Country("GER").GetIncomingProposals().size(), 2u) << mode;
        EXPECT_EQ(Write(Country("GER"), mode), first) << mode;
        EXPECT_EQ(static_cast<const CTestOffer&>(*Country("GER").GetIncomingProposals()[0]).m_Amount, 7) << mode;
        EXPECT_EQ(State().GetStateHash(), hash) << mode;
    }
    // The reloaded offer still matches its answer, so no member the comparison needs was lost.
    EXPECT_TRUE(Deliver(*Answer("GER", CDiplomaticAction::DECLINE), HOST));
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(DiplomaticActionTest, TheCommandReadsWhateverTheGameSaysOfItsAction)
{
    // Invalid at read time, the action still reads whole.
    g_Test.m_Valid = false;
    // Amount 9, value no and an answer all differ from the defaults, so a member dropped on the
    // way would show in the text comparison.
    auto offer = Offer("GER", "ENG", 9);
    offer->SetValue(false);
    offer->SetAnswer(CDiplomaticAction::DECLINE);
    const std::unique_ptr<CDiplomaticActionCommand> command = offer->MakeCommand();
    command->SetTickStamp(12);
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::unique_ptr<CCommand> received = Receive(*command, mode);
        const auto& copy = static_cast<const CDiplomaticActionCommand&>(*received);
        ASSERT_NE(copy.GetAction(), nullptr) << mode;
        EXPECT_EQ(copy.GetAction()->ToText(), command->GetAction()->ToText()) << mode;
        EXPECT_EQ(copy.GetTickStamp(), 12) << mode;
        // Writing the copy again has to give the same bytes, in both forms.
        EXPECT_EQ(Write(copy, mode), Write(*command, mode)) << mode;
    }
    EXPECT_TRUE(ErrorLines().empty());

    // A null actor means that no action may be left in the command. An unknown country is milder:
    // XXX reads as the null tag "---", so the action is there but the command is invalid. A second
    // action, or a member outside the action's block, discards the action already read.
    const struct
    {
        const char* m_Text;
        const char* m_Actor;
        bool m_Spoilt;
    } cases[] = {
        {"allianceaction = { actor = \"GER\" recipient = \"ENG\" amount = 3 }", "GER", false},
        {"allianceaction = { actor = \"XXX\" recipient = \"ENG\" }", "---", false},
        {"allianceaction = { actor = \"GER\" } allianceaction = { actor = \"ENG\" }", nullptr, true},
        {"allianceaction = { actor = \"GER\" } amount = 3", nullptr, true},
        {"insultaction = { actor = \"GER\" recipient = \"ENG\" }", nullptr, true},
        {"tickstamp = 3", nullptr, false},
    };
    // Valid again, so a refusal below comes from the text and not from the flag.
    g_Test.m_Valid = true;
    for (const auto& c : cases)
    {
        CDiplomaticActionCommand read;
        read.Read(*Reader(c.m_Text));
        read.SetSender(HOST);
        EXPECT_EQ(read.GetAction() != nullptr, c.m_Actor != nullptr) << c.m_Text;
        if (c.m_Actor != nullptr)
            EXPECT_EQ(read.GetAction()->GetActor().ToString(), c.m_Actor) << c.m_Text;
        if (c.m_Spoilt || c.m_Actor == nullptr || std::string(c.m_Actor) == "---")
            EXPECT_FALSE(read.IsValid()) << c.m_Text;
        else
            EXPECT_TRUE(read.IsValid()) << c.m_Text;
    }
    EXPECT_EQ(CountLoggedText("Unknown diplomatic action 'insultaction'"), 1);
    // The key amount belongs inside an action, so at the top level it is reported like an unknown
    // action.
    EXPECT_EQ(CountLoggedText("Unknown diplomatic action 'amount'"), 1);
}

TEST_F(DiplomaticActionTest, ScoresCallTheScriptsInTheirForms)
{
    // The initialiser must be set before the state is made. Releasing any earlier state makes
    // GetLuaState build a new one with the script functions in it.
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    lua_State* lua = GetLuaState();
    // The functions leave their arguments in the global "seen", which is how the order and the
    // number of arguments can be checked from here.
    ASSERT_EQ(luaL_dostring(lua, "function DiploScore_A(ai, actor, recipient, third)\n"
                                 "  seen = tostring(ai) .. ' ' .. tostring(actor) .. ' ' .. tostring(recipient)\n"
                                 "         .. ' ' .. tostring(third)\n"
                                 "  return 42.9\n"
                                 "end\n"
                                 "function DiploScore_B(ai, actor, recipient, third, object)\n"
                                 "  seen = tostring(ai) .. ' ' .. tostring(actor) .. ' ' .. tostring(recipient)\n"
                                 "         .. ' ' .. tostring(third) .. ' ' .. tostring(object)\n"
                                 "  return 17\n"
                                 "end\n"
                                 "function DiploScore_Text() return 'yes' end\n"
                                 "function DiploScore_Nothing() end\n"
                                 "function DiploScore_Error() error('no') end\n"),
              LUA_OK);
    const auto seen = [lua] {
        lua_getglobal(lua, "seen");
        // A missing or non-text value reads as empty, and the pop below leaves the Lua stack as it
        // was found.
        const std::string text = lua_isstring(lua, -1) ? lua_tostring(lua, -1) : "";
        lua_pop(lua, 1);
        return text;
    };
    // The script returns 42.9 and the fraction is cut off.
    EXPECT_EQ(CallDiploScore("DiploScore_A", Tag("GER"), Tag("ENG"), Tag("SOV")), 42);
    // No country has been taken over by the computer yet, so the script gets nil as its AI object.
    EXPECT_EQ(seen(), "nil GER ENG SOV");
    const int number = 7;
    // The object travels as a pointer with a function that knows how to push it, here an int that
    // reaches the script as 7. An empty object arrives as nil, so the argument keeps its place.
    const SScoreObject object{[](lua_State* state, const void* value) {
                                  lua_pushinteger(state, *static_cast<const int*>(value));
                              },
                              &number};
    EXPECT_EQ(CallDiploScoreWithObject("DiploScore_B", Tag("GER"), Tag("ENG"), Tag("ENG"), object), 17);
    EXPECT_EQ(seen(), "nil GER ENG ENG 7");
    EXPECT_EQ(CallDiploScoreWithObject("DiploScore_B", Tag("GER"), Tag("ENG"), Tag("ENG"), SScoreObject{}), 17);
    EXPECT_EQ(seen(), "nil GER ENG ENG nil");

    // The AI object: the recipient's, else the actor's, else the third country's.
    SetScoreAIPusher([](lua_State* state, const COrvAI& ai) { lua_pushstring(state, ai.GetTag().GetTag()); });
    State().AITakeOver(Tag("SOV"), Tag("SOV").GetIndex());
    State().AITakeOver(Tag("GER"), Tag("GER").GetIndex());
    // With AIs for SOV and GER alone, the rows go down the choice: the recipient SOV, then the
    // actor GER because ENG has none, then the third country SOV, and at last nil.
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        const char* m_Third;
        const char* m_Seen;
    } owners[] = {
        {"GER", "SOV", "FRA", "SOV GER SOV FRA"},
        {"GER", "ENG", "FRA", "GER GER ENG FRA"},
        {"ITA", "ENG", "SOV", "SOV ITA ENG SOV"},
        {"ITA", "ENG", "FRA", "nil ITA ENG FRA"},
    };
    for (const auto& c : owners)
    {
        CallDiploScore("DiploScore_A", Tag(c.m_Actor), Tag(c.m_Recipient), Tag(c.m_Third));
        EXPECT_EQ(seen(), c.m_Seen);
    }

    // No number, an error, no function: 0 and a line in the log each.
    for (const char* function : {"DiploScore_Text", "DiploScore_Nothing", "DiploScore_Error", "DiploScore_Missing"})
    {
        const int before = CountLoggedText("LUA Error");
        EXPECT_EQ(CallDiploScore(function, Tag("GER"), Tag("ENG"), Tag("ENG")), 0) << function;
        EXPECT_EQ(CountLoggedText("LUA Error"), before + 1) << function;
    }

    // Yes-men answer the local player's proposals only, without the scripts.
    State().SetLocalTag(Tag("GER"));
    SetYesMen(true);
    // The missing function would score 0, so 100 shows that the script was not asked. ITA is not
    // the local player's country, so its proposal still gets the 42 from the script.
    EXPECT_EQ(CallDiploScore("DiploScore_Missing", Tag("GER"), Tag("ENG"), Tag("ENG")), 100);
    EXPECT_EQ(CallDiploScore("DiploScore_A", Tag("ITA"), Tag("ENG"), Tag("ENG")), 42);
}

TEST_F(DiplomaticActionTest, AScoreAndADrawMakeTheAnswer)
{
    // The rows fit a draw taken modulo 100 that must lie below the score, with scores up to 30
    // declining whatever is drawn. The largest draw leaves 95, which fails against 31 and passes
    // against 100.
    const struct
    {
        int m_Score;
        std::uint32_t m_Draw;
        bool m_Accepts;
    } cases[] = {
        {30, 0, false},   {31, 30, true},  {31, 31, false}, {31, 0xFFFFFFFFu, false},
        {100, 99, true},  {100, 0xFFFFFFFFu, true},         {150, 99, true}, {-5, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AcceptsOffer(c.m_Score, c.m_Draw), c.m_Accepts) << c.m_Score << " " << c.m_Draw;
}

// Machine 2 offers; the host's computer answers for GER from GER's own
// stream; machine 2 cannot accept for GER.
TEST_F(DiplomaticActionTest, TheHostsComputerAnswersAnOfferFromAnotherMachine)
{
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    // A score of 100 accepts on any draw, so the outcome does not hang on the seed used below.
    ASSERT_EQ(luaL_dostring(GetLuaState(), "function DiploScore_Test() return 100 end"), LUA_OK);
    ASSERT_TRUE(Send(*Offer("ENG", "GER"), ENG_MACHINE));

    const std::uint64_t before = State().GetStateHash();
    // The reply is a faithful copy of the offer, so the sender is the one thing wrong with it.
    EXPECT_FALSE(Deliver(*Answer("GER", CDiplomaticAction::ACCEPT), ENG_MACHINE));
    EXPECT_EQ(State().GetStateHash(), before);

    CMersenneTwister random;
    random.Seed(5);
    std::vector<std::unique_ptr<CCommand>> answers = MakeComputerAnswers(Country("GER"), random);
    ASSERT_EQ(answers.size(), 1u);
    // Made on a clone: the list is as it was until the answer runs.
    EXPECT_EQ(Country("GER").GetIncomingProposals().size(), 1u);
    EXPECT_EQ(static_cast<const CDiplomaticActionCommand&>(*answers[0]).GetAction()->GetAnswer(),
              CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(Deliver(*answers[0], HOST));
    EXPECT_TRUE(Country("GER").GetIncomingProposals().empty());
    EXPECT_NE(State().GetStateHash(), before);
    EXPECT_EQ(g_Test.m_Executed, (std::vector<std::string>{"offer 0", "offer 2"}));

    // The tutorial accepts whatever waits, and a score of 30 declines.
    ASSERT_EQ(luaL_dostring(GetLuaState(), "function DiploScore_Test() return 30 end"), LUA_OK);
    // ENG's first diplomat has to have arrived, or the second offer would be refused.
    AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
    ASSERT_TRUE(Send(*Offer("ENG", "GER"), ENG_MACHINE));
    // These answers are not delivered, so the same offer still waits for the tutorial's pass,
    // which accepts it without regard to the score of 30.
    answers = MakeComputerAnswers(Country("GER"), random);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(static_cast<const CDiplomaticActionCommand&>(*answers[0]).GetAction()->GetAnswer(),
              CDiplomaticAction::DECLINE);
    answers = MakeTutorialAcceptances(Country("GER"));
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(static_cast<const CDiplomaticActionCommand&>(*answers[0]).GetAction()->GetAnswer(),
              CDiplomaticAction::ACCEPT);
}

TEST_F(DiplomaticActionTest, TheDailyStepKeepsOnlyYoungValidOffers)
{
    ASSERT_TRUE(Send(*Offer("ENG", "GER", 1), ENG_MACHINE));
    ASSERT_TRUE(Send(*std::make_unique<CTestAct>(Tag("ENG"), Tag("GER")), ENG_MACHINE));
    // Forty days are also enough for the diplomat's return to use, so ENG can send a second offer.
    AdvanceHours(24 * 40);
    ASSERT_TRUE(Send(*Offer("ENG", "GER", 2), ENG_MACHINE));
    Country("GER").PruneIncomingProposals();
    // Three proposals were waiting and one is dropped.
    ASSERT_EQ(Country("GER").GetIncomingProposals().size(), 2u);
    AdvanceHours(24 * 25);
    Country("GER").PruneIncomingProposals();
    ASSERT_EQ(Country("GER").GetIncomingProposals().size(), 1u);
    // Another 25 days on, the first offer is 65 days old and the second 25. The amount of 2 shows
    // that the younger one survived.
    EXPECT_EQ(static_cast<const CTestOffer&>(*Country("GER").GetIncomingProposals()[0]).m_Amount, 2);
    // The remaining offer has not aged since the last pass, so its validity alone removes it.
    g_Test.m_Valid = false;
    Country("GER").PruneIncomingProposals();
    EXPECT_TRUE(Country("GER").GetIncomingProposals().empty());
}

// While a tutorial runs, the host accepts every open offer of a computer-run
// country within the hour; the human's wait for the human.
TEST_F(DiplomaticActionTest, TheTutorialAcceptsTheComputersOffersEachHour)
{
    ASSERT_TRUE(Send(*Offer("ENG", "GER"), ENG_MACHINE));
    ASSERT_TRUE(Send(*Offer("GER", "ENG"), HOST));
    // Copies what the game has posted to the session without executing it, so the offers stay in
    // their lists.
    const auto waiting = [this] {
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands;
    };
    // Outside a tutorial this update posts nothing, which makes the command found after the next
    // one the tutorial's doing.
    State().HourlyUpdate();
    EXPECT_TRUE(waiting().empty());

    State().SetTutorial(true);
    State().HourlyUpdate();
    CCommandList posted = waiting();
    // Two offers wait, but ENG is controlled by a remote human, so GER's is the one answered.
    ASSERT_EQ(posted.size(), 1u);
    const auto& answer = static_cast<const CDiplomaticActionCommand&>(*posted[0]);
    EXPECT_EQ(answer.GetAction()->GetRecipient(), Tag("GER"));
    EXPECT_EQ(answer.GetAction()->GetAnswer(), CDiplomaticAction::ACCEPT);
    EXPECT_TRUE(Deliver(answer, HOST));
    State().SetTutorial(false);
}

// Machine 2 (ENG's player) offers; the host answers for its computer's GER;
// machine 2's forged acceptance is refused and changes nothing. The same
// commands run on the host and on machine 2 leave equal countries, though
// each machine has another local player.
TEST_F(DiplomaticActionTest, TheHostAndMachineTwoKeepEqualGames)
{
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    ASSERT_EQ(luaL_dostring(GetLuaState(), "function DiploScore_Test() return 100 end"), LUA_OK);
    const COrvDate start = State().GetDate();
    // Made once and delivered in both passes, as one command reaches both machines in a real
    // session.
    const std::unique_ptr<CDiplomaticActionCommand> offer = Offer("ENG", "GER")->MakeCommand();
    std::unique_ptr<CCommand> answer;
    const auto saveCountries = [] {
        std::string saved;
        for (const char* tag : {"GER", "ENG", "SOV", "FRA", "ITA"})
            saved += Write(Country(tag), CStream::TYPE_TEXT);
        return saved;
    };
    std::string saves[2];
    // The two machines are played one after the other in the same process, host first, with the
    // game set back in between.
    for (const int machine : {HOST, ENG_MACHINE})
    {
        // The second pass sends the same offer at the same date, which works only if the reset has
        // also forgotten ENG's diplomat en route.
        ResetGame();
        // The lists hang on the countries, which live in their own database, so they are emptied
        // here for both passes to start alike.
        for (const char* tag : {"GER", "ENG", "SOV", "FRA", "ITA"})
            Country(tag).ClearIncomingProposals();
        State().SetDate(start);
        // The host has no country of its own here, while on machine 2 the local player is ENG.
        State().SetLocalTag(machine == HOST ? CCountryTag() : Tag("ENG"));
        ASSERT_TRUE(Deliver(*offer, ENG_MACHINE)) << machine;
        // The answer is worked out in the host's pass and reused in the second. Machine 2 thus
        // draws no random number, which must not make its countries differ.
        if (answer == nullptr)
        {
            // Uses the game's own random stream for GER instead of a local one, as the host's
            // computer would.
            CMersenneTwister& random = State().GetAIRandom(Tag("GER").GetIndex(), CGameState::AI_SITE_PASS);
            std::vector<std::unique_ptr<CCommand>> answers = MakeComputerAnswers(Country("GER"), random);
            ASSERT_EQ(answers.size(), 1u);
            answer = std::move(answers[0]);
        }
        const std::uint64_t hash = State().GetStateHash();
        // Checked on both machines, because a refusal on one of them alone would drive the games
        // apart.
        EXPECT_FALSE(Deliver(*Answer("GER", CDiplomaticAction::ACCEPT), ENG_MACHINE)) << machine;
        EXPECT_EQ(State().GetStateHash(), hash) << machine;
        AdvanceHours(1);
        ASSERT_TRUE(Deliver(*answer, HOST)) << machine;
        // The local player's own view settings are no part of the comparison.
        State().SetLocalTag(CCountryTag());
        saves[machine == HOST ? 0 : 1] = saveCountries();
    }
    // Compares the saved text of the five countries, so a difference in a saved member shows up,
    // not just one in the proposals.
    EXPECT_EQ(saves[0], saves[1]);
    EXPECT_EQ(Country("ENG").GetIncomingProposals().size(), 1u);
    EXPECT_TRUE(Country("GER").GetIncomingProposals().empty());
}

TEST_F(DiplomaticActionTest, TheTooltipGivesTheFirstReasonAgainst)
{
    auto war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, Tag("GER"));
    war->AddDefender(false, false, Tag("SOV"));
    // Three points cover the price of 2.5, so ITA meets no refusal and gets the cost text.
    Country("ITA").ChangeDiplomaticInfluence(CFixedPoint(3));
    // Two days ahead of the game date, so FRA's diplomat is still on the way to ITA.
    Status("FRA", "ITA").SetLastSendDiplomat(COrvDate("1936.1.3.0"));
    const struct
    {
        const char* m_Actor;
        const char* m_Recipient;
        const char* m_Text;
    } cases[] = {
        {"GER", "GER", "Not to ourselves."},
        {"FRA", "ITA", "Arrives on 0:00, 3 January, 1936."},
        {"GER", "SOV", "At war."},
        {"FRA", "ENG", "Needs 2.5."},
        {"ITA", "ENG", "Costs 2.5."},
    };
    // FRA is short of influence too, as its row with ENG shows, yet towards ITA the diplomat is
    // named first.
    for (const auto& c : cases)
        EXPECT_EQ(Offer(c.m_Actor, c.m_Recipient)->CanDo(), c.m_Text) << c.m_Actor << " " << c.m_Recipient;
}

// The actor's player hears of the acceptance: the message at its acting
// capital with the two names and the messenger, and the success sound.
TEST_F(DiplomaticActionTest, TheLocalActorHearsTheAnswer)
{
    CSoundShell shell;
    shell.SetSession(m_Session.get());
    // Replaces the fixture's shell, which records no sounds, for the length of this test.
    State().SetInGameIdler(&shell);
    State().SetLocalTag(Tag("GER"));
    ASSERT_TRUE(Send(*Offer("GER", "SOV"), HOST));
    // Execute has already run once with no answer in it, and that run must play no sound.
    EXPECT_TRUE(shell.m_Calls.empty());
    ASSERT_TRUE(Deliver(*Answer("SOV", CDiplomaticAction::ACCEPT), HOST));
    ASSERT_EQ(shell.m_Logged.size(), 1u);
    const CMessage& message = *shell.m_Logged[0];
    EXPECT_EQ(message.GetType()->GetName(), MESSAGE_MILALLWEBAN);
    const CMessage::CTextValues& values = message.GetTextValues();
    // A name that is not among the values gives "(none)", so a missing value fails the comparison
    // with a readable text.
    const auto value = [&values](const std::string& name) {
        for (const auto& [key, text] : values)
            if (key == name)
                return text;
        return std::string("(none)");
    };
    EXPECT_EQ(value("ACTOR"), Tag("GER").GetName());
    EXPECT_EQ(value("RECIPIENT"), Tag("SOV").GetName());
    EXPECT_EQ(value("MESSENGER"), "Chancellery");
    // Looked for anywhere in the list, as the acceptance also shows a message that may record
    // calls of its own.
    EXPECT_NE(std::find(shell.m_Calls.begin(), shell.m_Calls.end(), "sound diplomaticsuccess"), shell.m_Calls.end());

    AdvanceHours(CDiplomaticAction::DIPLOMAT_HOURS + 1);
    ASSERT_TRUE(Send(*Offer("GER", "SOV"), HOST));
    ASSERT_TRUE(Deliver(*Answer("SOV", CDiplomaticAction::DECLINE), HOST));
    EXPECT_EQ(shell.m_Calls.back(), "sound diplomaticfailure");
    // The local shell dies with this body, before TearDown runs, so the game must not be left
    // pointing at it.
    State().SetInGameIdler(&m_Shell);
}

TEST_F(DiplomaticActionTest, AnAllianceIsAcceptedOnTheRecipientsMachineAndOnlyAPartyRevokesAccess)
{
    // The game's own classes, not the test's.
    ResetDiplomaticActionTypes();
    constexpr int THIRD_MACHINE = 3;
    ASSERT_TRUE(Send(*std::make_unique<CAllianceAction>(Tag("GER"), Tag("ENG")), HOST));
    // The host made the offer for GER but does not control ENG, so it cannot accept on ENG's
    // behalf.
    EXPECT_FALSE(Deliver(*Answer("ENG", CDiplomaticAction::ACCEPT), HOST));
    ASSERT_TRUE(Deliver(*Answer("ENG", CDiplomaticAction::ACCEPT), ENG_MACHINE));
    EXPECT_TRUE(Status("GER", "ENG").HasAlliance());

    // SOV, the host's computer country, gave ENG access to its land.
    Status("ENG", "SOV").SetMilitaryAccess(true);
    auto revoke = std::make_unique<COfferMilitaryAccessAction>(Tag("SOV"), Tag("ENG"));
    // With the value at no, the offer of access becomes its one-sided withdrawal, which needs no
    // answer from ENG.
    revoke->SetValue(false);
    const std::uint64_t hash = State().GetStateHash();
    // Machine 3 controls neither country, so the access and the state hash stay as they were.
    EXPECT_FALSE(Send(*revoke, THIRD_MACHINE));
    EXPECT_EQ(State().GetStateHash(), hash);
    EXPECT_TRUE(Status("ENG", "SOV").HasMilitaryAccess());
    EXPECT_TRUE(Send(*revoke, HOST));
    EXPECT_FALSE(Status("ENG", "SOV").HasMilitaryAccess());
}
