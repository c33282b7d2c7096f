// The answer dialogs of proposals to the player on a generated world: the
// dialog's copy, its answers and expiry rules, the members' descriptions,
// the call to war, the strip of waiting proposals, and the threat order.

#include "screen_world_fixture.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/alliance_action.h"
#include "diplomacy/call_ally_action.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/faction_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/military_access_action.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/relation.h"
#include "diplomacy/trade_action.h"
#include "diplomacy/war.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "application/element_tooltips.h"
#include "application/updateable.h"
#include "gui/instant_text_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "net/session.h"
#include "screens/country_list_order.h"
#include "screens/diplomacy/diplomacydialogs/answer_dialogs.h"
#include "screens/diplomacy/diplomacydialogs/ask_join_war.h"
#include "screens/diplomacy/diplomacydialogs/diplo_icon_strip.h"
#include "screens/threat_comparator.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "worldgen/diplomacy_dialogs_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The tests build answer dialogs on a generated world, move the game date by hand, call Update and
// judge the outcome by how many commands the session was asked to post and by the answer held in
// the dialog's copy of the action. SetUp starts a game from history, picks the player and the
// other countries, fixes the date and then makes the shell on which dialogs are built. Wars,
// relations and dates live in the shared State(), so a change made after a dialog was built still
// decides its next Update. A second fixture puts the icon strip on top of this one and drives it
// the same way.
class AnswerDialogsTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {DIALOG_GUI_PATH, MENU_BAR_GUI_PATH, DIPLOMACY_DIALOGS_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so it has to be checked
        // here before the session and the world are used.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        // The player's country and then the others that own land come first.
        for (const bool landed : {true, false})
            for (CCountry* country : State().GetCountries())
                if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsReal() &&
                    country->Exists() == landed)
                    m_Countries.push_back(country->GetTag());
        // Five is the player at index 0 plus Other(1) to Other(4), the highest one used by the
        // tests. Landed and landless countries count together.
        ASSERT_GE(m_Countries.size(), 5u);
        CHumanPlayer player("Local", m_Session->GetMachineId(), false);
        player.SetCountry(Player());
        player.SetPrimaryLocal(true);
        State().AddHumanPlayer(player);
        State().SetLocalTag(Player());
        // Proposal stamps actions with the current date, so the expiry dates in the tests count
        // from 10:00 on 15 March 1936. The parts are year, month, day and hour.
        State().SetDate(COrvDate("1936.3.15.10"));
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // The shell was given raw pointers to the GUI and the session, so it goes before the base
        // fixture takes its world down.
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    const CCountryTag& Player() const { return m_Countries[0]; }
    // Other(0) would be the player, so callers start at 1. The index is not checked; the assertion
    // in SetUp covers it up to 4.
    const CCountryTag& Other(std::size_t n) const { return m_Countries[n]; }
    static void SetDate(const char* date) { State().SetDate(COrvDate(date)); }
    // The relation is passed on as a raw pointer and not deleted here. It starts at the current
    // game date, so a test that needs another start must set the date first. A test that reads a
    // country's own ally list calls UpdateRelationsAndLists afterwards.
    static void Relate(CRelation* relation, const CCountryTag& first, const CCountryTag& second)
    {
        relation->SetFirst(first);
        relation->SetSecond(second);
        relation->SetStartDate(State().GetDate());
        State().GetDiplomacy().AddRelation(relation);
    }
    // The war is handed to the state as a raw pointer and not deleted here. The returned reference
    // lets a test add a participant later, which is how the player joins a war halfway through
    // one.
    static CWar& StartWar(const CCountryTag& attacker, const CCountryTag& defender)
    {
        auto* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(true, false, attacker);
        war->AddDefender(true, false, defender);
        return *war;
    }
    // The actor proposes and the player receives. The action is dated now and that date starts its
    // expiry, so a proposal made after the date was moved is a fresh one.
    template <class T>
    T Proposal(const CCountryTag& actor) const
    {
        T action(actor, Player());
        action.SetDate(State().GetDate());
        return action;
    }
    // This is the text as the window shows it, so expected texts must pass through
    // RecolourDescription before they are compared for equality.
    static std::string Description(const CDiplomacyDialog& dialog)
    {
        return dialog.GetWindow()->FindInstantTextBox("Description")->GetShownText();
    }
    static std::string NameText(const CCountryTag& tag) { return GetLocalisedText(tag.GetName()); }
    // A running total of the session. Tests note it first and compare the difference, so earlier
    // posts do not matter.
    std::uint64_t Posted() const { return m_Session->GetPostedCommandCount(); }

    // Index 0 is the player. Landed countries come before landless ones, so low indices are the
    // ones most likely to own land.
    std::vector<CCountryTag> m_Countries;
    std::unique_ptr<CInGameIdler> m_Shell;
};
} // namespace

// The copy is the dialog's own: answering posts one command with the answer
// and changes nothing of the caller's action; the next update posts no more.
// A key never accepts: the agree button has no shortcut.
TEST_P(AnswerDialogsTest, AnAnswerPostsOneCommandFromTheDialogsOwnCopy)
{
    const CNapAction offer = Proposal<CNapAction>(Other(1));
    CAskNap dialog(*m_Shell, offer);
    ASSERT_NE(dialog.GetWindow(), nullptr);
    EXPECT_EQ(dialog.GetWindow()->GetAgreeButton()->GetShortcutKey(), 0);
    EXPECT_EQ(dialog.GetWindow()->FindInstantTextBox("Title")->GetShownText(), offer.GetTitle());
    EXPECT_EQ(Description(dialog),
              COrvDialogGui::RecolourDescription(ElementTooltips::Render("NAPREQDESC", {{"ACTOR", NameText(Other(1))}})));
    // Noted before the first Update, so the single post expected below also proves that updating
    // an open proposal posts nothing.
    const std::uint64_t before = Posted();
    EXPECT_TRUE(dialog.Update());
    dialog.Agree();
    EXPECT_EQ(Posted(), before + 1);
    EXPECT_EQ(dialog.GetAction().GetAnswer(), CDiplomaticAction::ACCEPT);
    // The caller's action still stands as a proposal although the dialog's copy is accepted.
    EXPECT_EQ(offer.GetAnswer(), CDiplomaticAction::PROPOSE);
    EXPECT_FALSE(dialog.Update());
    // A second answer after the first must be ignored: the total stays at one above the starting
    // count.
    dialog.Decline();
    EXPECT_EQ(Posted(), before + 1);
}

// A copy that was answered already keeps the window type's texts and ends
// at its first update without posting, even when long past its time.
TEST_P(AnswerDialogsTest, AnAnsweredCopyShowsTheWindowsTextsAndEndsSilently)
{
    CAllianceAction answered = Proposal<CAllianceAction>(Other(1));
    // The answer is set before the dialog is built, because the dialog copies the action and would
    // not see a later change.
    answered.SetAnswer(CDiplomaticAction::ACCEPT);
    CAskAlliance dialog(*m_Shell, answered);
    EXPECT_EQ(dialog.GetWindow()->FindInstantTextBox("Title")->GetShownText(), GetLocalisedText("GUI_DEFAULT_TEXT"));
    // The offer is from March 1936 and an alliance stays open for seven days, so an unanswered
    // copy would be declined with a post here. The unchanged count shows that an existing answer
    // is tested before the expiry.
    SetDate("1937.1.1.0");
    const std::uint64_t before = Posted();
    EXPECT_FALSE(dialog.Update());
    EXPECT_EQ(Posted(), before);
}

// The limit is inclusive: 400 still gives no growth. Above it the expected growth is the height
// less 170, so 401 gives 231 and 600 gives 430, and the window jumps at the limit instead of
// growing by one pixel.
TEST_P(AnswerDialogsTest, TheWindowGrowsOnlyForTextsHigherThanFourHundredPixels)
{
    const struct
    {
        int m_Height;
        int m_Growth;
    } cases[] = {{0, 0}, {400, 0}, {401, 231}, {600, 430}};
    for (const auto& entry : cases)
        EXPECT_EQ(CDiplomacyDialog::GetGrowth(entry.m_Height), entry.m_Growth) << entry.m_Height;
}

// Each rule's last open hour and the hour after it: the two-month rule on
// the 15th, the alliance's seven days beside the pact's two months; a
// declined proposal posts its refusal once.
TEST_P(AnswerDialogsTest, ProposalsStayOpenToTheirLastHourAndAreDeclinedAfterIt)
{
    // The dialog is held by a unique_ptr, so a case can only be moved; the vector is filled with
    // temporaries for that reason.
    struct SCase
    {
        const char* m_Name;
        std::unique_ptr<CDiplomacyDialog> m_Dialog;
        const char* m_LastOpen;
        const char* m_Declined;
    };
    std::vector<SCase> cases;
    // Two months from 15 March 10:00 is 15 May 10:00, which is still open; one hour more closes
    // it.
    cases.push_back({"pact", std::make_unique<CAskNap>(*m_Shell, Proposal<CNapAction>(Other(1))), "1936.5.15.10",
                     "1936.5.15.11"});
    cases.push_back({"access", std::make_unique<CAskMilitaryAccess>(*m_Shell, Proposal<CMilitaryAccessAction>(Other(1))),
                     "1936.5.15.10", "1936.5.15.11"});
    // Seven days from 15 March 10:00 is 22 March 10:00, again with that hour included.
    cases.push_back({"alliance", std::make_unique<CAskAlliance>(*m_Shell, Proposal<CAllianceAction>(Other(2))),
                     "1936.3.22.10", "1936.3.22.11"});
    for (SCase& entry : cases)
    {
        SetDate(entry.m_LastOpen);
        EXPECT_TRUE(entry.m_Dialog->Update()) << entry.m_Name;
        SetDate(entry.m_Declined);
        // Noted after the update in the last open hour, so the difference is the refusal alone.
        const std::uint64_t before = Posted();
        EXPECT_FALSE(entry.m_Dialog->Update()) << entry.m_Name;
        EXPECT_EQ(Posted(), before + 1) << entry.m_Name;
        EXPECT_EQ(entry.m_Dialog->GetAction().GetAnswer(), CDiplomaticAction::DECLINE) << entry.m_Name;
        SetDate("1936.3.15.10");
    }
    // Eight days on, the pact is open and the alliance is not.
    SetDate("1936.3.23.10");
    // Proposal uses the current date, so this pact is dated 23 March.
    CAskNap pact(*m_Shell, Proposal<CNapAction>(Other(1)));
    CAllianceAction old = Proposal<CAllianceAction>(Other(2));
    // Moved back before the dialog copies it, which makes the offer eight days old, one more than
    // an alliance allows.
    old.SetDate(COrvDate("1936.3.15.10"));
    CAskAlliance alliance(*m_Shell, old);
    EXPECT_TRUE(pact.Update());
    EXPECT_FALSE(alliance.Update());
}

// The date does not move between the two rounds of updates, so expiry cannot end these offers. The
// first ends through the new alliance with its actor, the second through the war with its actor.
TEST_P(AnswerDialogsTest, AnAllianceOfferEndsOnceTheTwoAllyOrFight)
{
    CAskAlliance allied(*m_Shell, Proposal<CAllianceAction>(Other(1)));
    CAskAlliance fighting(*m_Shell, Proposal<CAllianceAction>(Other(2)));
    EXPECT_TRUE(allied.Update());
    EXPECT_TRUE(fighting.Update());
    Relate(new CAlliance, Other(1), Player());
    StartWar(Other(2), Player());
    EXPECT_FALSE(allied.Update());
    EXPECT_FALSE(fighting.Update());
}

// The faction's text and faction follow the offer flag.
TEST_P(AnswerDialogsTest, AFactionProposalNamesTheFactionItsFlagPoints)
{
    for (const bool asks : {true, false})
    {
        CFactionAction action = Proposal<CFactionAction>(Other(1));
        action.SetValue(asks);
        CAskFaction dialog(*m_Shell, action);
        // With the flag set the actor asks to enter the player's faction, so the player's is
        // named; without it the actor invites and its own is named. The ACTOR entry is the same
        // country in both cases.
        const CCountryTag& owner = asks ? Player() : Other(1);
        const std::string expected = ElementTooltips::Render(
            asks ? "ASKFACTIONREQDESC" : "INVITEFACTIONREQDESC",
            {{"ACTOR", NameText(Other(1))}, {"FACTION", owner.GetCountry()->GetFaction().GetName()}});
        EXPECT_EQ(Description(dialog), COrvDialogGui::RecolourDescription(expected)) << asks;
    }
}

// Two runs of three at 1.5 each: six units for 9.0.
TEST_P(AnswerDialogsTest, ALicenceNamesItsCountAndItsPrice)
{
    // Stops the test before index 0 is read from an empty database. Which type is found there does
    // not matter, as only the count and the price are checked.
    ASSERT_GT(CSubUnitDataBase::GetInstance().GetTypeCount(), 0);
    const CSubUnitDefinition* type = &CSubUnitDataBase::GetInstance().GetByIndex(0);
    CLicenceTechnologyAction licence = Proposal<CLicenceTechnologyAction>(Other(1));
    licence.SetSubunit(type);
    licence.SetSerial(2);
    licence.SetParallel(3);
    // Raw values are thousandths, so 1500 is 1.5. Two serial runs times three parallel ones is 6
    // units, and 6 times 1.5 is the 9.0 looked for below.
    licence.SetMoney(CFixedPoint::FromRaw(1500));
    CAskBuyLicence dialog(*m_Shell, licence);
    // The leading space keeps a count such as 16 from matching.
    EXPECT_NE(Description(dialog).find(" 6 times for 9.0"), std::string::npos) << Description(dialog);
    // Without the offer flag the window keeps its own text.
    licence.SetValue(false);
    // A second dialog is needed, because the first keeps its own copy with the flag still set.
    CAskBuyLicence selling(*m_Shell, licence);
    EXPECT_EQ(Description(selling), GetLocalisedText("GUI_DEFAULT_TEXT"));
}

TEST_P(AnswerDialogsTest, AnExpeditionCountsTheUnitsBelowAndEndsWithItsUnit)
{
    // A corps of three divisions, none with units below it; the corps goes
    // before its divisions, as a unit leaves its children at its end.
    std::vector<std::unique_ptr<CArmy>> divisions;
    {
        // The inner block ends the corps while the divisions live on in the outer vector.
        CArmy corps(LEVEL_CORPS);
        for (int n = 0; n < 3; ++n)
        {
            divisions.push_back(std::make_unique<CArmy>(LEVEL_DIVISION));
            divisions.back()->AttachTo(corps);
        }
        // The corps itself is not counted, so three divisions give 3 and not 4, and a division
        // with nothing below it gives 0.
        EXPECT_EQ(CAskExpedition::CountSubordinateUnits(corps), 3);
        EXPECT_EQ(CAskExpedition::CountSubordinateUnits(*divisions.front()), 0);
    }

    // An offer of a unit that is gone is declined at the first update.
    CSendExpeditionaryForceAction offer = Proposal<CSendExpeditionaryForceAction>(Other(1));
    // No unit was ever set on the offer, which stands for one that is gone. The offer is dated
    // now, so its age is not what declines it.
    CAskExpedition dialog(*m_Shell, offer);
    const std::uint64_t before = Posted();
    EXPECT_FALSE(dialog.Update());
    EXPECT_EQ(Posted(), before + 1);
}

// An attacker's call against a country with two allies lists the defenders,
// gives the attacker's ground and names both allies with their flags; a
// defending ally's call gives the ally's ground and no warning of
// guarantors; a stranger's names the enemy.
TEST_P(AnswerDialogsTest, ACallToWarExplainsItsGroundAndWarnsOfTheEnemysAllies)
{
    const CCountryTag& attacker = Other(1);
    const CCountryTag& enemy = Other(2);
    StartWar(attacker, enemy);
    Relate(new CAlliance, enemy, Other(3));
    Relate(new CAlliance, enemy, Other(4));
    // Other(3) is now both an ally and a guarantor of the enemy, which the last check of this test
    // depends on.
    Relate(new CGuarantee, Other(3), enemy);
    // Brings the country's own ally list in line with the relations just added; the assertion
    // below reads that list.
    enemy.GetCountry()->UpdateRelationsAndLists();
    ASSERT_EQ(enemy.GetCountry()->GetAllies().size(), 2u);
    // The order is the caller, the country called and the country to fight.
    CCallAllyAction call(attacker, Player(), enemy);
    const std::string described = CAskJoinWar::Describe(call);
    EXPECT_NE(described.find(ElementTooltips::Render("WCRD_ATT")), std::string::npos);
    EXPECT_NE(described.find(enemy.GetName()), std::string::npos);
    EXPECT_NE(described.find("(@" + Other(3).ToString() + ")"), std::string::npos);
    EXPECT_NE(described.find("(@" + Other(4).ToString() + ")"), std::string::npos);

    // The roles turn round: the defender calls the player against the attacker. The player is not
    // its ally yet, so the text falls to the warning that names the attacker.
    CCallAllyAction defence(enemy, Player(), attacker);
    EXPECT_NE(CAskJoinWar::Describe(defence).find(ElementTooltips::Render("WCRD_WARNING", {{"WHO", attacker.GetName()}})),
              std::string::npos);
    // The same action is described again and now gives another ground, so the text follows the
    // relations at the time of the call and not those at its creation.
    Relate(new CAlliance, enemy, Player());
    const std::string allied = CAskJoinWar::Describe(defence);
    EXPECT_NE(allied.find(ElementTooltips::Render("WCRD_DEF")), std::string::npos);
    // The name is searched together with the colour mark before it. R is not a hex digit, so the
    // escape ends after A7 and the mark stays one byte.
    EXPECT_EQ(allied.find("\xA7R" + std::string(Other(3).GetName())), std::string::npos);
}

// The buttons keep their place under a short text, the window ends 55
// below them; the call is declined once the player has joined the war.
TEST_P(AnswerDialogsTest, ACallToWarKeepsItsButtonsUnderAShortTextAndEndsWhenThePlayerJoins)
{
    CWar& war = StartWar(Other(1), Other(2));
    CCallAllyAction call(Other(1), Player(), Other(2));
    // Proposal builds actions from two countries only. This one needs the enemy too, so it is
    // built directly and dated by hand.
    call.SetDate(State().GetDate());
    CAskJoinWar dialog(*m_Shell, call);
    // A pact's dialog serves as the measure: its agree button shows where the buttons stand when
    // the call to war has not moved them.
    const CAskNap plain(*m_Shell, Proposal<CNapAction>(Other(3)));
    const int placed = plain.GetWindow()->GetAgreeButton()->GetLayoutPosition().m_Y;
    EXPECT_EQ(dialog.GetWindow()->GetAgreeButton()->GetLayoutPosition().m_Y, placed);
    EXPECT_EQ(dialog.GetWindow()->GetDeclineButton()->GetLayoutPosition().m_Y, placed);
    EXPECT_EQ(dialog.GetWindow()->GetSize().m_Y, placed + 55);
    EXPECT_TRUE(dialog.Update());
    // The player enters on the caller's side. The date stays the same, so joining is the only
    // reason for the refusal that follows.
    war.AddAttacker(true, false, Player());
    const std::uint64_t before = Posted();
    EXPECT_FALSE(dialog.Update());
    EXPECT_EQ(Posted(), before + 1);
}

// The test starts no war between the two, which to the dialog is the same as one that has ended.
// The call is dated now, so it cannot have expired.
TEST_P(AnswerDialogsTest, ACallToWarWhoseWarEndedIsDeclinedAtTheFirstUpdate)
{
    CCallAllyAction call(Other(1), Player(), Other(2));
    call.SetDate(State().GetDate());
    CAskJoinWar dialog(*m_Shell, call);
    const std::uint64_t before = Posted();
    EXPECT_FALSE(dialog.Update());
    EXPECT_EQ(Posted(), before + 1);
}

namespace
{
// Adds a strip on its own window to the world, player and shell of the base fixture. Icons are
// added through Add, and the strip's Update is what removes those that are finished.
class DiploIconStripTest : public AnswerDialogsTest
{
protected:
    void SetUp() override
    {
        AnswerDialogsTest::SetUp();
        // The base SetUp can stop early on a fatal assertion, and m_Gui and the shell are needed
        // below.
        if (HasFatalFailure())
            return;
        m_Window = m_Gui->CreateWindow("diplomessageicons_window");
        ASSERT_NE(m_Window, nullptr);
        m_Strip = std::make_unique<CDiploIconStrip>(*m_Shell, m_Window, nullptr, 0.0);
    }
    void TearDown() override
    {
        // The waiting dialogs were built on the shell, which the base TearDown resets, so the
        // strip has to go first.
        m_Strip.reset();
        AnswerDialogsTest::TearDown();
    }
    // The strip takes the new dialog as a raw pointer and puts its icon at the back. The returned
    // reference holds until Update or Clear removes that icon.
    CDiploIcon& Add(const CCountryTag& actor)
    {
        m_Strip->AddProposal(new CAskNap(*m_Shell, Proposal<CNapAction>(actor)), 7, actor);
        return *m_Strip->GetIcons().back();
    }
    // Slot names follow the place in the row and not the icon: when one goes, those behind it take
    // lower numbers.
    CWindow* Slot(int n) const
    {
        return dynamic_cast<CWindow*>(m_Window->FindElement("diploicon_" + std::to_string(n)));
    }
    // The result of the cast is used unchecked, so the icon's window must have this button.
    CButton& ButtonOf(const CDiploIcon& icon) const
    {
        return *dynamic_cast<CButton*>(icon.GetWindow()->FindButton(CDiploIcon::BUTTON));
    }

    CWindow* m_Window = nullptr;
    std::unique_ptr<CDiploIconStrip> m_Strip;
};
} // namespace

TEST_P(DiploIconStripTest, IconsSitInArrivalOrderAndCloseUpWhenOneGoes)
{
    // The strip keeps its icons by pointer, so these references stay good while further ones are
    // added.
    CDiploIcon& first = Add(Other(1));
    CDiploIcon& middle = Add(Other(2));
    CDiploIcon& last = Add(Other(3));
    EXPECT_EQ(Slot(0), first.GetWindow());
    EXPECT_EQ(Slot(1), middle.GetWindow());
    EXPECT_EQ(Slot(2), last.GetWindow());
    const int lastX = last.GetWindow()->GetLayoutPosition().m_X;
    // Kept as a number, because the middle icon is gone by the time its place is compared.
    const int middleX = middle.GetWindow()->GetLayoutPosition().m_X;
    EXPECT_LT(middleX, lastX);
    // The click only answers. The icon leaves the row in the Update below, after which the
    // reference to it must not be used; the last icon then moves from slot 2 to slot 1.
    RightClickButton(ButtonOf(middle));
    m_Strip->Update(1.0);
    ASSERT_EQ(m_Strip->GetIcons().size(), 2u);
    EXPECT_EQ(Slot(1), last.GetWindow());
    EXPECT_EQ(last.GetWindow()->GetLayoutPosition().m_X, middleX);
}

// Arrived at 10:00: dimmed in its blink at 11:00 five days later, declined
// at 11:00 seven days later; a right click declines at once and the dialog
// is never shown.
TEST_P(DiploIconStripTest, AnIconBlinksAfterFiveDaysAndDeclinesAfterSeven)
{
    SetDate("1936.3.15.10");
    CDiploIcon& waiting = Add(Other(1));
    SetDate("1936.3.20.10");
    EXPECT_TRUE(waiting.Update(0.0));
    SetDate("1936.3.20.11");
    // One hour past five days the icon still reports that it stays: blinking changes its look and
    // not its life.
    EXPECT_TRUE(waiting.Update(0.0));
    SetDate("1936.3.22.10");
    // Noted before the update at exactly seven days, so the one post expected below also shows
    // that this hour posts nothing.
    std::uint64_t before = Posted();
    m_Strip->Update(0.0);
    EXPECT_EQ(m_Strip->GetIcons().size(), 1u);
    SetDate("1936.3.22.11");
    m_Strip->Update(0.0);
    EXPECT_TRUE(m_Strip->GetIcons().empty());
    EXPECT_EQ(Posted(), before + 1);

    CDiploIcon& refused = Add(Other(2));
    // Taken while the icon still holds the dialog. It is read between the click and the next
    // Update of the strip, which drops the icon.
    CDiplomacyDialog* dialog = refused.GetDialog();
    before = Posted();
    RightClickButton(ButtonOf(refused));
    // The refusal is posted by the click itself, without waiting for an update.
    EXPECT_EQ(Posted(), before + 1);
    EXPECT_FALSE(dialog->GetWindow()->IsVisible());
    m_Strip->Update(0.0);
    EXPECT_TRUE(m_Strip->GetIcons().empty());
}

// Opened, the dialog is the shell's: its own two months apply, not the
// strip's seven days.
TEST_P(DiploIconStripTest, AnOpenedProposalFollowsItsOwnRule)
{
    CDiploIcon& icon = Add(Other(1));
    // Taken before the click, since the strip drops the icon at its next update while the dialog
    // lives on with the shell.
    CDiplomacyDialog* dialog = icon.GetDialog();
    ClickButton(ButtonOf(icon));
    EXPECT_TRUE(dialog->GetWindow()->IsVisible());
    m_Strip->Update(0.0);
    EXPECT_TRUE(m_Strip->GetIcons().empty());
    // Ten days after arrival is past the strip's seven days and well inside the pact's two months.
    SetDate("1936.3.25.10");
    EXPECT_TRUE(dialog->Update());
    // The opened dialog must be among the objects the shell updates, as the strip no longer does
    // so.
    const auto& held = m_Shell->GetUpdateables();
    EXPECT_TRUE(std::any_of(held.begin(), held.end(),
                            [dialog](const SUpdateableNode& node) { return node.m_Updateable == dialog; }));
}

TEST_P(DiploIconStripTest, ATradeTooltipHasTwoTextsAndEveryOtherKindOne)
{
    CDiploIcon& pact = Add(Other(1));
    CTradeAction trade(Other(2), Player());
    trade.SetDate(State().GetDate());
    m_Strip->AddProposal(new CAskTrade(*m_Shell, trade), 3, Other(2));
    const CDiploIcon& offer = *m_Strip->GetIcons().back();
    // A tooltip is looked up by the element under the pointer. The pact is reached through its
    // button and the trade below through its flag, so both parts must lead to their icon.
    const STooltip pactTip = m_Strip->GetTooltip(&ButtonOf(pact));
    EXPECT_NE(pactTip.m_Texts[0].find(Other(1).GetName()), std::string::npos);
    EXPECT_TRUE(pactTip.m_Texts[1].empty());
    const STooltip tradeTip = m_Strip->GetTooltip(offer.GetWindow()->FindInstantTextBox(CDiploIcon::FLAG));
    EXPECT_FALSE(tradeTip.m_Texts[0].empty());
    EXPECT_FALSE(tradeTip.m_Texts[1].empty());
    // The strip's own window belongs to no icon and gives an empty text.
    EXPECT_TRUE(m_Strip->GetTooltip(m_Window).m_Texts[0].empty());
}

// Clearing is not refusing: both icons go, but the number of posted commands stays as it was.
TEST_P(DiploIconStripTest, ClearingDropsWaitingProposalsWithoutAnswers)
{
    Add(Other(1));
    Add(Other(2));
    const std::uint64_t before = Posted();
    m_Strip->Clear();
    EXPECT_TRUE(m_Strip->GetIcons().empty());
    EXPECT_EQ(Posted(), before);
}

// Equal threats keep the order they came in either way; 2.000, 0.500 and
// 1.000 sort up and down.
TEST_P(AnswerDialogsTest, CountriesOrderByTheirThreatToThePlayer)
{
    // The threat is set on the player's relation to the country, the side the comparator is built
    // for. A raw value of 1000 is a threat of 1.000.
    const auto setThreat = [this](const CCountryTag& tag, int raw) {
        Player().GetCountry()->GetRelation(tag.GetIndex())->SetThreat(CFixedPoint::FromRaw(raw));
    };
    // Countries are inserted one at a time as Other(1), Other(2), Other(3), so that is the arrival
    // order which equal threats must keep. The indices are returned for a plain comparison.
    const auto sorted = [this](bool descending) {
        std::list<CCountryTag> list;
        for (std::size_t n = 1; n <= 3; ++n)
            InsertSortedByThreat(Other(n), list, {Player(), descending});
        std::vector<int> indices;
        for (const CCountryTag& tag : list)
            indices.push_back(tag.GetIndex());
        return indices;
    };
    for (std::size_t n = 1; n <= 3; ++n)
        setThreat(Other(n), 1000);
    const CThreatComparator up(Player(), false);
    const CThreatComparator down(Player(), true);
    // For equal threats Compare is false in both directions of sorting. If it were true, a
    // newcomer would be placed before an equal that came first.
    EXPECT_FALSE(up.Compare(Other(1), Other(2)));
    EXPECT_FALSE(down.Compare(Other(2), Other(1)));
    const std::vector<int> arrival = {Other(1).GetIndex(), Other(2).GetIndex(), Other(3).GetIndex()};
    EXPECT_EQ(sorted(false), arrival);
    EXPECT_EQ(sorted(true), arrival);
    setThreat(Other(1), 2000);
    setThreat(Other(2), 500);
    // Rising, Other(1) at 2.000 stands alone, Other(2) at 0.500 goes before it and Other(3) at
    // 1.000 lands between them, which gives 2, 3, 1. Falling gives the reverse.
    EXPECT_EQ(sorted(false), (std::vector<int>{Other(2).GetIndex(), Other(3).GetIndex(), Other(1).GetIndex()}));
    EXPECT_EQ(sorted(true), (std::vector<int>{Other(1).GetIndex(), Other(3).GetIndex(), Other(2).GetIndex()}));
}

// Each fixture needs its own instantiation: the strip's class inherits the helpers of the base,
// but not its tests. Both run on the default world size only.
INSTANTIATE_TEST_SUITE_P(Worlds, AnswerDialogsTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Worlds, DiploIconStripTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
