// Licences, debts and shared research on a generated world: the price and
// who pays it, the production lines the host alone orders, the model text,
// the shares that move between givers, numbers no sender may use, and the
// three actions through commands, saves and two machines.

#include "ai/script_api.h"
#include "commands/command_registry.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "country/historical_model.h"
#include "diplomacy/debt_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/share_technology_action.h"
#include "gamestate/current_game_state.h"
#include "institutions/goods_pool.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/province.h"
#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "persistence/lua_state.h"
#include "rules/defines.h"
#include "source/messagehandler/recording_shell.h"
#include "support/command_streams.h"
#include "support/test_screen.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Runs licence purchases, debt permissions and technology shares between countries of a generated
// world and checks money, influence, debt and production orders after each step. Propose and
// Answer turn an action into a command, write it to bytes, read it back, stamp it with a sender,
// validate it and execute it, much as a receiving machine would. The reply is built from the offer
// waiting with the recipient, so a proposal has to run before its answer. Orders posted by an
// acceptance gather in m_Posted and change nothing until a test runs them.
constexpr int CREDIT_HOST = CCommand::HOST_MACHINE_ID;
// Used only for the id registry in the second pass of the two-machine test. Commands there still
// carry the host's id as their sender.
constexpr int CREDIT_CLIENT = 2;

// An endpoint that keeps what is posted to it and sends nothing.
class CKeepingEndpoint final : public CSessionEndpoint
{
public:
    // The vector is borrowed from the fixture and has to outlive the session that owns this
    // endpoint. TearDown sees to that by destroying the session while the fixture's members still
    // exist.
    explicit CKeepingEndpoint(CSession& session, std::vector<std::unique_ptr<CCommand>>* posted)
        : CSessionEndpoint(session), m_Posted(posted)
    {
    }
    // Takes ownership but does not execute, so an accepted licence leaves the buyer's
    // constructions unchanged until RunPosted.
    void PostCommand(std::unique_ptr<CCommand> command) override { m_Posted->push_back(std::move(command)); }
    void Update(bool) override {}
    int QueryServer(double) override { return 0; }
    void SendCommands() override {}

private:
    std::vector<std::unique_ptr<CCommand>>* m_Posted;
};

class CreditActionsWorldTest : public LoadedWorldTest
{
protected:
    // Prototypes are registered before the world loads, so that CreateCommand can later turn a key
    // from the bytes back into a command.
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, CREDIT_HOST);
        RegisterCommandPrototypes();
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A failed ASSERT in the base set-up returns from that function only. Without this check
        // the code below would go on with a world that did not load.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The set-up's diplomats count as sent today.
        AdvanceHours(1);
        // The defines are shared by the whole process. Both groups are copied before any test
        // value is written, so TearDown can put them back.
        const std::span<std::int32_t> diplomacy = CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY);
        m_SavedDiplomacy.assign(diplomacy.begin(), diplomacy.end());
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedMilitary.assign(military.begin(), military.end());
        ASSERT_TRUE(FindSellerAndBuyer());
        // Costs are in thousandths: a licence proposal costs 1 influence and a share costs 2.
        SetDiplomacyDefine(EDiplomacyDefine::LICENCE_INFLUENCE_COST, 1000);
        SetDiplomacyDefine(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST, 2000);
        State().SetInGameIdler(&m_Shell);
        StartSession(CSessionConfiguration::MODE_LOCAL);
        CTestScreen::SetCurrent(&m_Shell);
        // Adding 10 minus the current value brings both countries to exactly 10, whatever the
        // history gave them. That covers the costs of 1 and 2 set above.
        for (CCountry* country : {m_Buyer, m_Seller})
            country->ChangeDiplomaticInfluence(CFixedPoint(10) - country->GetDiplomaticInfluence());
    }
    void TearDown() override
    {
        CTestScreen::SetCurrent(nullptr);
        // The shell lets go of the session before it is destroyed, so it is never left with a
        // dangling pointer. StartSession keeps the same order.
        m_Shell.SetSession(nullptr);
        m_Session.reset();
        // Empty when SetUp stopped before the copies were made; there is then nothing to restore.
        // Both copies are made together, so testing one is enough.
        if (!m_SavedDiplomacy.empty())
        {
            const std::span<std::int32_t> diplomacy = CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY);
            std::copy(m_SavedDiplomacy.begin(), m_SavedDiplomacy.end(), diplomacy.begin());
            const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
            std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), military.begin());
        }
        // Peek may give null, for instance when set-up ended early, so the state is touched only
        // if it exists.
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            state->SetInGameIdler(nullptr);
            state->SetLocalTag(CCountryTag());
        }
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CCountry& ByIndex(int index) { return *CCountryDataBase::GetInstance().GetCountryByIndex(index); }

    // Replaces the session by one in the given mode. A local session has the authority to order
    // production lines, a client session has not. Orders still waiting are dropped, so later
    // counts cover the new session alone.
    void StartSession(int mode)
    {
        m_Shell.SetSession(nullptr);
        m_Session.reset();
        m_Posted.clear();
        m_Session = std::make_unique<CSession>(CSession::INITIAL_SESSION_NAME, mode, CVersion(), [this](CSession& s) {
            return std::make_unique<CKeepingEndpoint>(s, &m_Posted);
        });
        m_Shell.SetSession(m_Session.get());
    }

    // A seller that builds a land type of models today and a buyer at peace
    // with it, both real countries with a capital.
    bool FindSellerAndBuyer()
    {
        for (CCountry* seller : State().GetCountries())
        {
            if (seller == nullptr || !seller->Exists() || seller->GetTag().IsRebel())
                continue;
            // The seller must be able to build the type, since a licence for a design it cannot
            // build is refused. At least one upgrade technology is needed because the model text
            // test varies the level of one.
            for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
                if (type->IsValid() && type->IsLand() && type->IsBuildable() && !type->IsInactive() &&
                    !type->GetUpgradeTechnologies().empty() && seller->GetTechnologyStatus().IsUnitAvailable(*type) &&
                    type->AcceptsName(seller->GetTag().ToString()))
                    for (CCountry* buyer : State().GetCountries())
                        if (buyer != nullptr && buyer != seller && buyer->Exists() && !buyer->GetTag().IsRebel() &&
                            buyer->GetActingCapital() > 0 && !buyer->IsAtWarWith(seller->GetTag(), nullptr))
                        {
                            // The first match ends all three loops. If no pair fits, the function
                            // returns false and the ASSERT in SetUp stops the test.
                            m_Seller = seller;
                            m_Buyer = buyer;
                            m_Type = type;
                            return true;
                        }
        }
        return false;
    }
    // serial is the number of units in each line, parallel the number of lines, and moneyRaw the
    // price of one unit in thousandths. Licence(2, 3, 1500) is thus 6 units for 9000 raw, or 9
    // money.
    CLicenceTechnologyAction Licence(std::int32_t serial, std::int32_t parallel, int moneyRaw) const
    {
        CLicenceTechnologyAction action(m_Buyer->GetTag(), m_Seller->GetTag());
        action.SetSubunit(m_Type);
        action.SetSerial(serial);
        action.SetParallel(parallel);
        action.SetMoney(CFixedPoint::FromRaw(moneyRaw));
        return action;
    }
    // The command as another machine receives it: written in the form, read
    // back (a read with errors is dropped), stamped with the sender.
    static std::unique_ptr<CCommand> Deliver(const CCommand& command, int form = CStream::TYPE_BINARY)
    {
        const std::string bytes = WriteCommandBytes(command, form);
        const std::unique_ptr<CReader> reader = MakeCommandReader(bytes, form, "delivered");
        // Moves the reader to the command's key, which CreateCommand needs to choose the command.
        // Empty input, an unknown key and a faulty block all end in null.
        if (!reader->NextMember())
            return nullptr;
        std::unique_ptr<CCommand> read = CreateCommand(*reader, reader->GetKey());
        if (read == nullptr)
            return nullptr;
        reader->ReadBlock(*read);
        // Errors can be asked for only after the block is read. A command with errors may be half
        // filled, so it is not handed on.
        if (reader->HasErrors())
            return nullptr;
        return read;
    }
    // False means that the command could not be read or was refused, and in both cases nothing was
    // executed. The sender is set before IsValid and Execute so that both see who sent the
    // command.
    static bool Run(const CCommand& command, int sender = CREDIT_HOST)
    {
        std::unique_ptr<CCommand> read = Deliver(command);
        if (read == nullptr)
            return false;
        read->SetSender(sender);
        if (!read->IsValid())
            return false;
        read->Execute();
        return true;
    }
    // What executes is the action read back from the bytes, not the caller's object, so a field
    // lost in writing or reading would show in the result.
    static bool Propose(CDiplomaticAction& action) { return Run(*action.MakeCommand()); }
    // Answers the first open offer in the recipient's list and skips entries that are no longer
    // open. Null means that nothing waits for an answer, which tests use to show that an offer was
    // consumed.
    static std::unique_ptr<CDiplomaticActionCommand> AnswerCommand(const CCountry& recipient, int answer)
    {
        for (const auto& pending : recipient.GetIncomingProposals())
            if (pending->IsOpenOffer())
            {
                // The reply is a copy, so setting the answer leaves the waiting offer as it is
                // until the command executes.
                std::unique_ptr<CDiplomaticAction> reply = pending->Clone();
                reply->SetAnswer(answer);
                return reply->MakeCommand();
            }
        return nullptr;
    }
    // False stands both for no open offer and for a reply that was refused; use AnswerCommand to
    // tell the two apart.
    static bool Answer(const CCountry& recipient, int answer)
    {
        const std::unique_ptr<CDiplomaticActionCommand> command = AnswerCommand(recipient, answer);
        return command != nullptr && Run(*command);
    }
    // The construction orders posted since the last call, executed as the
    // host's; their number.
    int RunPosted()
    {
        // Running an order must not post another one, since that would grow m_Posted during the
        // loop. The count is taken before the list is cleared.
        const int count = static_cast<int>(m_Posted.size());
        for (const auto& command : m_Posted)
            EXPECT_TRUE(Run(*command)) << WriteCommandText(*command);
        m_Posted.clear();
        return count;
    }
    static std::int64_t Money(const CCountry& country) { return country.GetPool().GetRaw(GOODS_MONEY); }
    // The pool is changed by adding, so the difference is added: going from 2500 to 0 adds -2500.
    static void SetMoney(CCountry& country, std::int64_t raw) { country.GetPool().AddRaw(GOODS_MONEY, raw - Money(country)); }
    std::vector<std::string> Logged() const { return m_Shell.LoggedTypes(); }
    std::string LoggedText(const char* key) const
    {
        // Looks at the latest message only. The two bracketed results tell a missing message from
        // a message without that key, and neither can equal an expected number.
        if (m_Shell.m_Logged.empty())
            return "<none>";
        for (const auto& [name, value] : m_Shell.m_Logged.back()->GetTextValues())
            if (name == key)
                return value;
        return "<missing>";
    }
    std::string Save(bool binary) const
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(binary);
        return std::string(bytes.begin(), bytes.end());
    }
    void Load(const std::string& save)
    {
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(save.begin(), save.end()), "credit", error))
            << error;
        // The countries are looked up again by index so that both pointers lead into the loaded
        // game. Pointers a test took before the load, such as one from Third(), are not refreshed.
        // m_Type comes from the unit definitions and is kept.
        m_Buyer = &ByIndex(m_Buyer->GetTag().GetIndex());
        m_Seller = &ByIndex(m_Seller->GetTag().GetIndex());
    }
    // raw is in thousandths and overwrites the shared define for the rest of the test; TearDown
    // restores the group.
    static void SetDiplomacyDefine(EDiplomacyDefine define, int raw)
    {
        CDefines::GetInstance().GetGroup(CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(define)] = raw;
    }
    // Tests move 200 hours, a little over eight days, before a further proposal, so that a
    // diplomat sent earlier does not count as sent on the same day.
    static void AdvanceHours(int hours)
    {
        COrvDate date = State().GetDate();
        date.AddHours(hours);
        State().SetDate(date);
    }
    // The relation as the buyer holds it towards the seller; debt and the permission for debts are
    // read from this side. It is fetched through m_Buyer on each call, so it stays right after
    // Load.
    CDiplomacyStatus& BuyerStatus() const { return *m_Buyer->GetRelation(m_Seller->GetTag().GetIndex()); }
    // Collects the theoretical categories but only the first practical one. practical must come in
    // as null, since a category already there would be kept, and it stays null if the world has
    // none.
    static void FindCategories(std::vector<const CTechnologyCategory*>& theoretical,
                               const CTechnologyCategory*& practical)
    {
        for (const CTechnologyCategory* category : CTechnologyDataBase::GetInstance().GetCategories())
            if (category != nullptr && category->IsValid())
            {
                if (category->IsTheoretical())
                    theoretical.push_back(category);
                else if (practical == nullptr)
                    practical = category;
            }
    }
    // The first other real country that owns land and is neither side.
    CCountry* Third() const
    {
        // Land is required because a country without provinces cannot receive a share. Null means
        // that the world has no third country that fits.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country != m_Buyer && country != m_Seller && country->Exists() &&
                !country->GetTag().IsRebel() && country->GetNumberOfOwnedProvinces() > 0)
                return country;
        return nullptr;
    }
    // A null category is meant for share = false, which cancels; a new share without a category is
    // not valid.
    CShareTechnologyAction Share(CCountry& actor, CCountry& recipient, const CTechnologyCategory* category,
                                 bool share = true) const
    {
        CShareTechnologyAction action(actor.GetTag(), recipient.GetTag());
        action.SetValue(share);
        action.SetTechnology(category);
        return action;
    }

    // Both countries belong to the country database and are only pointed to here. Load replaces
    // the pointers.
    CCountry* m_Seller = nullptr;
    CCountry* m_Buyer = nullptr;
    const CSubUnitDefinition* m_Type = nullptr;
    CRecordingShell m_Shell;
    std::unique_ptr<CSession> m_Session;
    std::vector<std::unique_ptr<CCommand>> m_Posted;
    // Copies of the defines as they were before the test. They stay empty until SetUp has the
    // world loaded.
    std::vector<std::int32_t> m_SavedDiplomacy;
    std::vector<std::int32_t> m_SavedMilitary;
};

TEST_P(CreditActionsWorldTest, TheHostOrdersEachLineAndTheBuyerPaysTheSeller)
{
    // The answer is logged only for the buyer's player, so the message checks below need the buyer
    // as local country.
    State().SetLocalTag(m_Buyer->GetTag());
    SetMoney(*m_Buyer, 100000);
    SetMoney(*m_Seller, 0);
    const std::int64_t influence = m_Buyer->GetDiplomaticInfluence().GetRaw();
    CLicenceTechnologyAction action = Licence(2, 3, 1500);
    // 2 units in each of 3 lines at 1500 give 2 * 3 * 1500 = 9000.
    EXPECT_EQ(action.GetPriceRaw(), 9000);
    ASSERT_TRUE(Propose(action));
    // The proposal costs at once.
    EXPECT_EQ(m_Buyer->GetDiplomaticInfluence().GetRaw(),
              influence - CDefines::GetInstance().Get(EDiplomacyDefine::LICENCE_INFLUENCE_COST).GetRaw());
    // A proposal orders nothing; lines are posted only once the seller accepts.
    EXPECT_TRUE(m_Posted.empty());
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT));
    // The whole price changes hands: 100000 - 9000 = 91000 for the buyer, and 0 + 9000 for the
    // seller.
    EXPECT_EQ(Money(*m_Buyer), 91000);
    EXPECT_EQ(Money(*m_Seller), 9000);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"LICBUYACCEPT"}));
    // The message counts units, not lines: 2 * 3 = 6.
    EXPECT_EQ(LoggedText("NUM"), "6");
    // One order per line: the buyer's, in its capital, the seller's design.
    ASSERT_EQ(m_Posted.size(), 3u);
    for (const auto& posted : m_Posted)
    {
        // The cast gives null for any other kind of command, so the ASSERT below also checks the
        // type of what was posted.
        const auto* order = dynamic_cast<const CConstructUnitCommand*>(posted.get());
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->GetCountry(), m_Buyer->GetTag());
        EXPECT_EQ(order->GetBuilder(), m_Seller->GetTag());
        // Each order carries the 2 units of its own line, so three orders make up the 6 units in
        // the message.
        EXPECT_EQ(order->GetAmount(), 2);
        ASSERT_EQ(order->GetBrigades().GetCount(), 1u);
        EXPECT_EQ(&order->GetBrigades().Get()[0]->GetType(), m_Type);
    }
    const std::size_t before = m_Buyer->GetConstructions().size();
    EXPECT_EQ(RunPosted(), 3);
    // Every order executed adds one construction, so three orders lengthen the list by 3.
    EXPECT_EQ(m_Buyer->GetConstructions().size(), before + 3);

    // A machine without the session's authority orders nothing.
    StartSession(CSessionConfiguration::MODE_CLIENT);
    AdvanceHours(200);
    // With a price of 0, money cannot be the reason why nothing is posted.
    CLicenceTechnologyAction again = Licence(1, 2, 0);
    ASSERT_TRUE(Propose(again));
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT));
    EXPECT_TRUE(m_Posted.empty());
}

TEST_P(CreditActionsWorldTest, ThePriceDecidesBetweenPaymentDebtAndRefusal)
{
    State().SetLocalTag(m_Buyer->GetTag());
    // One row per case. Each unit costs 1000, so a 2x2 licence costs 4000. The last column is the
    // number of units asked for, which the message names on a refusal too. A row with 0 units in 3
    // lines posts no order at all.
    const struct
    {
        std::int32_t m_Serial;
        std::int32_t m_Parallel;
        std::int64_t m_Money;
        bool m_AtWar;
        bool m_DebtsAllowed;
        const char* m_Answer;
        std::int64_t m_BuyerLeft;
        std::int64_t m_Debt;
        int m_Lines;
        const char* m_Num;
    } cases[] = {
        {0, 3, 0, false, false, "LICBUYACCEPT", 0, 0, 0, "0"},         // no units: free
        {2, 0, 0, false, false, "LICBUYACCEPT", 0, 0, 0, "0"},         // no lines: free
        {2, 2, 4000, false, false, "LICBUYACCEPT", 0, 0, 2, "4"},      // exactly the price
        {2, 2, 3999, false, false, "LICBUYDECLINE", 3999, 0, 0, "4"},  // short, at peace
        {2, 2, 3999, false, true, "LICBUYDECLINE", 3999, 0, 0, "4"},   // debts allowed, but at peace
        {2, 2, 3999, true, false, "LICBUYDECLINE", 3999, 0, 0, "4"},   // at war, no debts allowed
        {2, 2, 3999, true, true, "LICBUYACCEPT", 3999, 4000, 2, "4"},  // at war on credit
    };
    for (const auto& c : cases)
    {
        SetMoney(*m_Buyer, c.m_Money);
        SetMoney(*m_Seller, 0);
        // The cases share one world, so debt, permission, war flag and log are set anew for each.
        // The 4000 owed after a credit case would otherwise show in the next one.
        BuyerStatus().SetDebt(CFixedPoint());
        BuyerStatus().SetAllowDebts(c.m_DebtsAllowed);
        // Sets the flag alone, without a war against anyone; the choice between refusal and credit
        // follows it.
        m_Buyer->SetAtWar(c.m_AtWar);
        m_Shell.m_Logged.clear();
        AdvanceHours(200);
        CLicenceTechnologyAction action = Licence(c.m_Serial, c.m_Parallel, 1000);
        ASSERT_TRUE(Propose(action));
        ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT));
        const std::string what = std::to_string(c.m_Serial) + "x" + std::to_string(c.m_Parallel) + " with " +
                                 std::to_string(c.m_Money);
        EXPECT_EQ(Logged(), (std::vector<std::string>{c.m_Answer})) << what;
        EXPECT_EQ(LoggedText("NUM"), c.m_Num) << what;
        EXPECT_EQ(Money(*m_Buyer), c.m_BuyerLeft) << what;
        // The seller gains what the buyer spent, and nothing on credit. With 4000 spent it holds
        // 4000; a refusal leaves 3999 - 3999 = 0.
        EXPECT_EQ(Money(*m_Seller), c.m_Debt == 0 ? c.m_Money - c.m_BuyerLeft : 0) << what;
        // Credit covers the full price, not just the shortfall: with 3999 in hand and 4000 to pay,
        // the buyer keeps its 3999 and owes 4000.
        EXPECT_EQ(BuyerStatus().GetDebt().GetRaw(), c.m_Debt) << what;
        EXPECT_EQ(static_cast<int>(m_Posted.size()), c.m_Lines) << what;
        // The orders are dropped without being run, so the next case counts only its own.
        m_Posted.clear();
        // The refused acceptance consumed the offer like any answer.
        EXPECT_EQ(AnswerCommand(*m_Seller, CDiplomaticAction::ACCEPT), nullptr) << what;
    }
    m_Buyer->SetAtWar(false);
}

TEST_P(CreditActionsWorldTest, OnlyTheBuyersPlayerHearsTheAnswer)
{
    // With the seller as local country, the answer must leave no message in the log.
    State().SetLocalTag(m_Seller->GetTag());
    SetMoney(*m_Buyer, 100000);
    CLicenceTechnologyAction action = Licence(1, 1, 100);
    ASSERT_TRUE(Propose(action));
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::DECLINE));
    // The refusal consumed the offer, so AnswerCommand finds nothing open and the late acceptance
    // fails before any command is sent.
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT) == false);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(Money(*m_Buyer), 100000);
}

TEST_P(CreditActionsWorldTest, TheModelTextNamesTheNearestModel)
{
    CHistoricalModelDataBase* models = m_Seller->GetHistoricalModels(m_Type->GetIndex());
    ASSERT_NE(models, nullptr);
    // The text is checked at and between models 0 and 1, so both have to exist.
    ASSERT_GE(models->GetCount(), 2);
    // The technology that will tell the models apart. It must be a change technology that can
    // reach level 1, the level used between two models below.
    const CTechnology* varied = nullptr;
    for (const CTechnology* technology : m_Type->GetUpgradeTechnologies())
        if (varied == nullptr && technology->IsChange() && technology->GetMaxLevel() >= 1)
            varied = technology;
    ASSERT_NE(varied, nullptr);
    // Model n asks for level 2n of one technology and 0 of the others.
    for (int number = 0; number < models->GetCount(); ++number)
    {
        // Steps of two leave a gap between models: model 0 asks for level 0 and model 1 for level
        // 2, so level 1 matches neither. Old requirements are cleared first, or they would still
        // count in the comparison.
        CHistoricalModel& model = *models->GetOrAppend(number);
        model.ClearRequirements();
        for (const CTechnology* technology : m_Type->GetUpgradeTechnologies())
            model.AddRequirement(*technology, technology == varied ? 2 * number : 0);
    }
    CTechnologyStatus& levels = m_Seller->GetTechnologyStatus();
    // With every level at 0 the seller meets model 0 exactly, so the name appears without a mark.
    for (const CTechnology* technology : m_Type->GetUpgradeTechnologies())
        levels.SetLevelUnbounded(*technology, 0);
    const CLicenceTechnologyAction action = Licence(1, 1, 0);
    const std::string first = models->GetModel(0)->GetName();
    EXPECT_EQ(action.GetModelText(), "(\xA7Y" + first + "\xA7W)\n");
    // Between models 0 and 1: the lower one, marked.
    levels.SetLevelUnbounded(*varied, 1);
    EXPECT_EQ(action.GetModelText(), "(\xA7Y" + first + "+*\xA7W)\n");

    // No models at all: the type's own name.
    CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(
        EMilitaryDefine::HISTORICAL_MODEL_MAX)] = 0;
    // The models are built again after the maximum becomes 0; the ones made earlier would
    // otherwise remain. The models pointer is not used past this point.
    m_Seller->CreateDefaultModels();
    EXPECT_EQ(action.GetModelText(), m_Type->GetName());
}

// The screen's influence test binds a human's proposals; the computer's go
// through and leave its influence at 0.
TEST_P(CreditActionsWorldTest, AHumansProposalPassesTheScreensTest)
{
    std::vector<const CTechnologyCategory*> theoretical;
    const CTechnologyCategory* practical = nullptr;
    FindCategories(theoretical, practical);
    ASSERT_FALSE(theoretical.empty());
    const int category = theoretical[0]->GetIndex();
    // With 5 against 1 the buyer is well ahead in this category, so ability is no reason to refuse
    // the share and only influence is left.
    m_Buyer->SetAbility(category, CFixedPoint(5));
    m_Seller->SetAbility(category, CFixedPoint(1));
    // Both countries go to exactly 0 influence, below the licence's cost of 1 and the share's cost
    // of 2.
    for (CCountry* country : {m_Buyer, m_Seller})
        country->ChangeDiplomaticInfluence(-country->GetDiplomaticInfluence());
    State().SetController(m_Buyer->GetTag().GetIndex(), CGameState::CONTROLLER_LOCAL_HUMAN);
    // Taken with the human in place: the hash counts which countries humans lead.
    const std::uint64_t hash = State().GetStateHash();
    CLicenceTechnologyAction licence = Licence(1, 1, 0);
    EXPECT_FALSE(Propose(licence));
    CShareTechnologyAction share = Share(*m_Buyer, *m_Seller, theoretical[0]);
    EXPECT_FALSE(Propose(share));
    EXPECT_EQ(State().GetStateHash(), hash);
    // Free forms pass the screen.
    licence.SetValue(false);
    EXPECT_TRUE(Propose(licence));

    State().SetController(m_Buyer->GetTag().GetIndex(), CGameState::CONTROLLER_AI);
    AdvanceHours(200);
    EXPECT_TRUE(Propose(share));
    // The computer's share goes through at 0 influence and stops there, instead of falling to -2.
    EXPECT_EQ(m_Buyer->GetDiplomaticInfluence(), CFixedPoint());
    EXPECT_EQ(m_Seller->GetAbilitySource(category), m_Buyer->GetTag());
}

// The scripts judge a copy of the licence and may make their own.
TEST_P(CreditActionsWorldTest, TheScoresHandTheScriptsTheLicence)
{
    // The initialiser is set before the old state is released, so the state made by the next
    // GetLuaState has the script API registered.
    SetLuaStateInitialiser(RegisterScriptApi);
    ReleaseLuaState();
    lua_State* lua = GetLuaState();
    ASSERT_EQ(luaL_dostring(lua, "function DiploScore_LicenceTechnology(ai, actor, recipient, third, action)\n"
                                 "  local own = CLicenceTechnologyAction(actor, recipient)\n"
                                 "  own:SetSerial(4)\n"
                                 "  own:SetParallel(2)\n"
                                 "  own:SetSubunit(action:GetSubunit())\n"
                                 "  action:SetSerial(999)\n"
                                 "  return own:GetSerial() * 10 + own:GetParalell() + action:GetParalell() * 100\n"
                                 "end\n"
                                 "function DiploScore_Debt(ai, actor, recipient, third)\n"
                                 "  return third == recipient and 33 or 0\n"
                                 "end\n"),
              LUA_OK);
    const CLicenceTechnologyAction licence = Licence(3, 5, 100);
    // The script's own licence gives 4 * 10 + 2 = 42, and the copy it was handed adds 5 * 100,
    // which makes 542.
    EXPECT_EQ(licence.GetAIAcceptance(), 542);
    // The script set 999 on its copy, so the licence being judged still has a serial of 3.
    EXPECT_EQ(licence.GetSerial(), 3);
    // The score is 33 only if the third country passed to the script equals the recipient, so this
    // also checks that argument.
    EXPECT_EQ(CDebtAction(m_Buyer->GetTag(), m_Seller->GetTag()).GetAIAcceptance(), 33);
    // The initialiser is cleared before the state is released, so the score functions defined here
    // do not reach a later test.
    SetLuaStateInitialiser(nullptr);
    ReleaseLuaState();
}

// Numbers no sender may use, whoever sends them: refused on every machine,
// the game untouched.
TEST_P(CreditActionsWorldTest, HostileLicencesAndSharesAreRefused)
{
    SetMoney(*m_Buyer, 1000000);
    // Any valid type the seller cannot build will do. If it can build them all this stays null and
    // that case is left out.
    const CSubUnitDefinition* unbuildable = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type->IsValid() && !m_Seller->GetTechnologyStatus().IsUnitAvailable(*type))
            unbuildable = type;
    std::vector<std::pair<std::string, std::unique_ptr<CDiplomaticActionCommand>>> commands;
    const auto Add = [&commands](const std::string& what, CDiplomaticAction& action) {
        commands.emplace_back(what, action.MakeCommand());
    };
    // The values lie outside what is accepted. Money is in thousandths: -5000 is -5, and
    // 1000000001 is one thousandth above a million.
    const struct
    {
        const char* m_What;
        std::int32_t m_Serial;
        std::int32_t m_Parallel;
        int m_Money;
    } numbers[] = {
        {"serial -1", -1, 1, 0},       {"serial 1001", 1001, 1, 0}, {"parallel 1000000", 1, 1000000, 0},
        {"parallel -1", 1, -1, 0},     {"money -5", 1, 1, -5000},   {"money above a million", 1, 1, 1000000001},
    };
    for (const auto& n : numbers)
    {
        CLicenceTechnologyAction action = Licence(n.m_Serial, n.m_Parallel, n.m_Money);
        Add(n.m_What, action);
    }
    CLicenceTechnologyAction none = Licence(1, 1, 0);
    none.SetSubunit(nullptr);
    Add("no definition", none);
    if (unbuildable != nullptr)
    {
        CLicenceTechnologyAction cannot = Licence(1, 1, 0);
        cannot.SetSubunit(unbuildable);
        Add("a design the seller cannot build", cannot);
    }
    // Taken after all the commands are built, so the comparison covers only reading and checking
    // them.
    const std::uint64_t hash = State().GetStateHash();
    for (const auto& [what, command] : commands)
    {
        EXPECT_FALSE(Run(*command)) << what;
        EXPECT_EQ(State().GetStateHash(), hash) << what;
    }

    // An unknown definition, read from the wire, leaves none.
    CLicenceTechnologyAction named = Licence(1, 1, 0);
    // The text form is used because the type stands in it by its key, which can be exchanged for a
    // name that no definition has. The quotes are part of the search, so only the whole key
    // matches.
    std::string text = WriteCommandText(*named.MakeCommand());
    const std::string key = "\"" + m_Type->GetKey() + "\"";
    const std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, key.size(), "\"no_such_type\"");
    std::unique_ptr<CCommand> read = ReadCommandBytes(text, CStream::TYPE_TEXT);
    // The read itself succeeds and leaves the licence without a definition; it is IsValid that
    // then refuses it.
    ASSERT_NE(read, nullptr);
    read->SetSender(CREDIT_HOST);
    EXPECT_FALSE(read->IsValid());

    // A category index outside the list fails the read of the command.
    std::vector<const CTechnologyCategory*> theoretical;
    const CTechnologyCategory* practical = nullptr;
    FindCategories(theoretical, practical);
    ASSERT_FALSE(theoretical.empty());
    CShareTechnologyAction share = Share(*m_Seller, *m_Buyer, theoretical[0]);
    std::string shareText = WriteCommandText(*share.MakeCommand());
    const std::string index = "technology=" + std::to_string(theoretical[0]->GetIndex());
    const std::size_t indexAt = shareText.find(index);
    ASSERT_NE(indexAt, std::string::npos) << shareText;
    shareText.replace(indexAt, index.size(), "technology=9999");
    // Goes through the steps of Deliver by hand. Deliver starts from a command, not from altered
    // text, and would return null without showing that the reader had errors.
    const std::unique_ptr<CReader> reader = MakeCommandReader(shareText, CStream::TYPE_TEXT, "hostile");
    ASSERT_TRUE(reader->NextMember());
    std::unique_ptr<CCommand> hostile = CreateCommand(*reader, reader->GetKey());
    ASSERT_NE(hostile, nullptr);
    reader->ReadBlock(*hostile);
    EXPECT_TRUE(reader->HasErrors());
    EXPECT_EQ(State().GetStateHash(), hash);
}

TEST_P(CreditActionsWorldTest, SharesMoveBetweenGiversAndEndTogether)
{
    std::vector<const CTechnologyCategory*> theoretical;
    const CTechnologyCategory* practical = nullptr;
    FindCategories(theoretical, practical);
    ASSERT_GE(theoretical.size(), 2u);
    ASSERT_NE(practical, nullptr);
    CCountry* third = Third();
    ASSERT_NE(third, nullptr);
    CCountry& giver = *m_Seller;
    CCountry& receiver = *third;
    const int first = theoretical[0]->GetIndex();
    const int second = theoretical[1]->GetIndex();
    // Abilities are 5 for the giver, 4 for the buyer and 1 for the receiver. Both can share with
    // the receiver, and the giver can share with the buyer too.
    for (const int category : {first, second, practical->GetIndex()})
    {
        giver.SetAbility(category, CFixedPoint(5));
        m_Buyer->SetAbility(category, CFixedPoint(4));
        receiver.SetAbility(category, CFixedPoint(1));
    }

    // The buyer shares the first category; the giver's share replaces it.
    CShareTechnologyAction fromBuyer = Share(*m_Buyer, receiver, theoretical[0]);
    ASSERT_TRUE(Propose(fromBuyer));
    EXPECT_EQ(receiver.GetAbilitySource(first), m_Buyer->GetTag());
    const CFixedPoint influence = giver.GetDiplomaticInfluence();
    CShareTechnologyAction a = Share(giver, receiver, theoretical[0]);
    ASSERT_TRUE(Propose(a));
    // A category has one source at a time. The giver's share takes the place of the buyer's, and
    // the buyer's own record of sharing with the receiver goes with it.
    EXPECT_EQ(receiver.GetAbilitySource(first), giver.GetTag());
    EXPECT_EQ(m_Buyer->GetSharedCategory(receiver.GetTag()), nullptr);
    EXPECT_EQ(giver.GetDiplomaticInfluence().GetRaw(),
              influence.GetRaw() - CDefines::GetInstance().Get(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST).GetRaw());
    AdvanceHours(200);
    CShareTechnologyAction b = Share(giver, receiver, theoretical[1]);
    ASSERT_TRUE(Propose(b));
    // Shares are kept per category, so one giver can hold two with the same recipient.
    EXPECT_EQ(giver.GetTechnologyShares().size(), 2u);

    // Not valid: a practical category, an equally able recipient, one
    // without land.
    EXPECT_FALSE(Share(giver, receiver, practical).IsValid());
    // At 5 the receiver is no longer behind the buyer's 4. The giver's share with the buyer, 5
    // against 4, stays valid.
    receiver.SetAbility(first, CFixedPoint(5));
    EXPECT_FALSE(Share(*m_Buyer, receiver, theoretical[0]).IsValid());
    EXPECT_TRUE(Share(giver, *m_Buyer, theoretical[0]).IsValid());
    EXPECT_FALSE(Share(giver, receiver, nullptr).IsValid());

    // Cancelling ends every share with the recipient, for free.
    AdvanceHours(200);
    const CFixedPoint before = giver.GetDiplomaticInfluence();
    // Needs no category: value false with a null category is a valid cancellation, while the same
    // null category with value true was refused above.
    CShareTechnologyAction cancel = Share(giver, receiver, nullptr, false);
    EXPECT_TRUE(cancel.IsValid());
    ASSERT_TRUE(Propose(cancel));
    EXPECT_TRUE(giver.GetTechnologyShares().empty());
    // The cancellation names no category, yet the sources of both categories are gone.
    EXPECT_FALSE(receiver.GetAbilitySource(first).IsValid());
    EXPECT_FALSE(receiver.GetAbilitySource(second).IsValid());
    EXPECT_EQ(giver.GetDiplomaticInfluence(), before);

    // The cost shows as a whole number.
    SetDiplomacyDefine(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST, 2500);
    giver.ChangeDiplomaticInfluence(-giver.GetDiplomaticInfluence());
    AdvanceHours(200);
    CLocalisedText expected("DIP_NO_INFL");
    expected.SetParameter("INF", "2");
    // CanDo gives the reason as text when the action cannot be done; here the cost that the giver,
    // now at 0 influence, cannot pay.
    EXPECT_EQ(Share(giver, *m_Buyer, theoretical[0]).CanDo(), expected.Format(GetCurrentTextFormat()));
    EXPECT_FALSE(Share(giver, *m_Buyer, theoretical[0]).IsSelectable());
    // Cancelling is free, so it can be chosen without any influence.
    EXPECT_TRUE(Share(giver, *m_Buyer, nullptr, false).IsSelectable());

    // A recipient without provinces receives nothing.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetOwner().GetIndex() == receiver.GetTag().GetIndex())
            province->ChangeOwner(giver.GetTag());
    ASSERT_EQ(receiver.GetNumberOfOwnedProvinces(), 0);
    // Puts the receiver behind the giver again, so that its ability is not what makes the share
    // invalid.
    receiver.SetAbility(first, CFixedPoint(1));
    EXPECT_FALSE(Share(giver, receiver, theoretical[0]).IsValid());
}

TEST_P(CreditActionsWorldTest, EachActionRoundTripsInACommand)
{
    std::vector<const CTechnologyCategory*> theoretical;
    const CTechnologyCategory* practical = nullptr;
    FindCategories(theoretical, practical);
    ASSERT_FALSE(theoretical.empty());
    CLicenceTechnologyAction licence = Licence(3, 4, 1250);
    // Values other than the defaults are used so that a field missing from the written form would
    // be noticed.
    licence.SetValue(false);
    CDebtAction debt(m_Buyer->GetTag(), m_Seller->GetTag());
    debt.SetAnswer(CDiplomaticAction::ACCEPT);
    CShareTechnologyAction share = Share(*m_Seller, *m_Buyer, theoretical[0]);
    CShareTechnologyAction cancel = Share(*m_Seller, *m_Buyer, nullptr, false);
    // Four actions in two forms. The cancellation is among them because it has no category to
    // write.
    for (CDiplomaticAction* action : std::vector<CDiplomaticAction*>{&licence, &debt, &share, &cancel})
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::unique_ptr<CDiplomaticActionCommand> command = action->MakeCommand();
            const std::string written = WriteCommandBytes(*command, form);
            std::unique_ptr<CCommand> read = Deliver(*command, form);
            ASSERT_NE(read, nullptr) << action->ToText();
            // Writing the command that was read must give the same bytes, which compares all
            // written fields without naming them.
            EXPECT_EQ(WriteCommandBytes(*read, form), written) << action->ToText();
        }
    EXPECT_NE(licence.ToText().find("definition"), std::string::npos);
    // Without a subunit the definition is left out of the text altogether, and the licence is no
    // longer valid.
    licence.SetSubunit(nullptr);
    EXPECT_EQ(licence.ToText().find("definition"), std::string::npos);
    EXPECT_FALSE(licence.IsValid());
}

// A debt, a licence bought on it, a waiting licence offer and shares: the
// saved game reads back as itself.
TEST_P(CreditActionsWorldTest, AGameWithCreditAndSharesSavesAsItself)
{
    std::vector<const CTechnologyCategory*> theoretical;
    const CTechnologyCategory* practical = nullptr;
    FindCategories(theoretical, practical);
    ASSERT_FALSE(theoretical.empty());
    // The permission has to come first. Credit needs both the accepted debt request and a buyer at
    // war, otherwise the licence below would be refused for lack of money.
    CDebtAction ask(m_Buyer->GetTag(), m_Seller->GetTag());
    ASSERT_TRUE(Propose(ask));
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT));
    ASSERT_TRUE(BuyerStatus().AllowDebts());
    m_Buyer->SetAtWar(true);
    SetMoney(*m_Buyer, 0);
    AdvanceHours(200);
    CLicenceTechnologyAction licence = Licence(2, 2, 700);
    ASSERT_TRUE(Propose(licence));
    ASSERT_TRUE(Answer(*m_Seller, CDiplomaticAction::ACCEPT));
    // 2 * 2 * 700 = 2800, all of it owed because the buyer has no money.
    EXPECT_EQ(BuyerStatus().GetDebt().GetRaw(), 2800);
    EXPECT_EQ(RunPosted(), 2);
    AdvanceHours(200);
    // Left unanswered on purpose, so that the save contains an open offer.
    CLicenceTechnologyAction waiting = Licence(1, 1, 300);
    ASSERT_TRUE(Propose(waiting));
    // Abilities follow from research and are rebuilt by a load: the share
    // needs the seller ahead only while it is made.
    const int category = theoretical[0]->GetIndex();
    // Read before the values are overridden, so they can be put back once the share is made.
    const CFixedPoint sellerAbility = m_Seller->GetOwnAbility(category);
    const CFixedPoint buyerAbility = m_Buyer->GetOwnAbility(category);
    m_Seller->SetAbility(category, CFixedPoint(5));
    m_Buyer->SetAbility(category, CFixedPoint(1));
    CShareTechnologyAction share = Share(*m_Seller, *m_Buyer, theoretical[0]);
    ASSERT_TRUE(Propose(share));
    // If the 5 and 1 stayed, the loaded game, which rebuilds abilities from research, would differ
    // from the one that was saved.
    m_Seller->SetAbility(category, sellerAbility);
    m_Buyer->SetAbility(category, buyerAbility);
    // Each pass saves, loads and saves again in the same form. The binary pass begins with the
    // game loaded from text, so it also builds on that load.
    for (const bool binary : {false, true})
    {
        const std::string first = Save(binary);
        Load(first);
        EXPECT_EQ(Save(binary), first) << binary;
    }
    EXPECT_TRUE(BuyerStatus().AllowDebts());
    EXPECT_EQ(BuyerStatus().GetDebt().GetRaw(), 2800);
    EXPECT_EQ(m_Buyer->GetAbilitySource(theoretical[0]->GetIndex()), m_Seller->GetTag());
    // The waiting licence can still be answered after both loads.
    EXPECT_NE(AnswerCommand(*m_Seller, CDiplomaticAction::ACCEPT), nullptr);
}

// The host and a client run the same acceptance: the host alone orders the
// lines, the client builds them from the host's orders, and both end alike.
TEST_P(CreditActionsWorldTest, TwoMachinesEndAlikeAfterALicencePurchase)
{
    SetMoney(*m_Buyer, 100000);
    CLicenceTechnologyAction licence = Licence(2, 2, 500);
    ASSERT_TRUE(Propose(licence));
    // Saved while the offer is open, so both machines start at the same point, just before the
    // answer.
    const std::string start = Save(true);
    const std::unique_ptr<CDiplomaticActionCommand> accept = AnswerCommand(*m_Seller, CDiplomaticAction::ACCEPT);
    ASSERT_NE(accept, nullptr);
    // The acceptance is written once and each machine reads its own copy from the same bytes.
    const std::string acceptPacket = WriteCommandBinary(*accept);

    // Filled in the host's pass and used again in the client's, so the host has to run first.
    std::vector<std::string> orders;
    std::string saves[2];
    for (int machine = 0; machine < 2; ++machine)
    {
        Load(start);
        StartSession(machine == 0 ? CSessionConfiguration::MODE_LOCAL : CSessionConfiguration::MODE_CLIENT);
        // The two passes give the id registry different settings. Anything in the save that
        // followed from the local registry, instead of from the orders, would make the saves
        // differ.
        CIdRegistry::GetInstance().SetMachineId(machine == 0 ? 3000 : 500, machine == 0 ? CREDIT_HOST : CREDIT_CLIENT);
        std::unique_ptr<CCommand> answer = ReadCommandBytes(acceptPacket, CStream::TYPE_BINARY);
        ASSERT_NE(answer, nullptr);
        answer->SetSender(CREDIT_HOST);
        ASSERT_TRUE(answer->IsValid()) << machine;
        answer->Execute();
        if (machine == 0)
            for (const auto& posted : m_Posted)
                orders.push_back(WriteCommandBinary(*posted));
        else
            EXPECT_TRUE(m_Posted.empty());
        // Two lines were bought, so two orders are expected. In the client's pass this still holds
        // the host's list.
        ASSERT_EQ(orders.size(), 2u);
        for (const std::string& packet : orders)
        {
            std::unique_ptr<CCommand> order = ReadCommandBytes(packet, CStream::TYPE_BINARY);
            ASSERT_NE(order, nullptr);
            order->SetSender(CREDIT_HOST);
            ASSERT_TRUE(order->IsValid()) << machine;
            order->Execute();
        }
        // Taken after the orders have run, so it covers the payment as well as the new production
        // lines.
        saves[machine] = Save(false);
    }
    EXPECT_EQ(saves[0], saves[1]);
    // The last pass left the registry with the client's id, so the host's is put back.
    CIdRegistry::GetInstance().SetMachineId(4000, CREDIT_HOST);
}
} // namespace

// The suite takes the world size as its parameter and runs on the tiny world only.
INSTANTIATE_TEST_SUITE_P(Worlds, CreditActionsWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
