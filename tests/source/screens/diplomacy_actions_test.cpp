// The diplomacy screen's action and decision lists and the share-research
// dialog on the tiny generated world, built from its interface on the
// recording device; the player is the first country that owns a province,
// given more knowledge of a field of theory than the other members of its
// faction.

#include "diplomacy_actions_fixture.h"

namespace
{
class DiplomacyActionsTest : public DiplomacyActionsFixture
{
};

// Rows stay while the same proposals are possible and are built anew for
// any other list, their buttons enabled only while the command would pass.
TEST_P(DiplomacyActionsTest, TheActionListFollowsThePossibleProposals)
{
    CCountry* ally = Ally();
    CCountry* stranger = Stranger();
    ASSERT_TRUE(ally != nullptr && stranger != nullptr) << "the world holds a faction member and an outsider";
    CListBox& list = *m_View->GetActionList();
    // The fixture's new game starts every country without abilities.
    Player().SetAbility(Theory(0).GetIndex(), CFixedPoint(3));
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));

    m_View->SelectCountry(ally->GetTag());
    const std::vector<CDiplomaticActionItem*> first = ActionRows();
    ASSERT_GE(first.size(), 3u);
    for (const CDiplomaticActionItem* row : first)
        EXPECT_EQ(row->GetAction().GetRecipient(), ally->GetTag());
    ASSERT_NE(RowOf(TOKEN_share_technology, true), nullptr) << "the player knows more theory than its ally";

    m_View->RebuildActionList(ally->GetTag());
    EXPECT_EQ(ActionRows(), first) << "the same proposals keep their rows";

    // A diplomat on its way disables the actions that need one; its arrival
    // enables them again without a rebuild.
    CDiplomaticActionItem* nap = RowOf(TOKEN_nap, true);
    ASSERT_NE(nap, nullptr);
    ASSERT_FALSE(nap->GetButton()->IsDisabled()) << nap->GetAction().CanDo();
    CDiplomacyStatus& relation = *Player().GetRelation(ally->GetTag().GetIndex());
    const COrvDate before = relation.GetLastSendDiplomat();
    relation.SetLastSendDiplomat(State().GetDate());
    m_View->RebuildActionList(ally->GetTag());
    EXPECT_EQ(ActionRows(), first);
    EXPECT_TRUE(nap->GetButton()->IsDisabled());
    relation.SetLastSendDiplomat(before);
    m_View->Update();
    EXPECT_FALSE(nap->GetButton()->IsDisabled());

    // Sharing waits for its field: possible while some field would pass.
    // An action the player cannot pay for is disabled, its reason the tooltip.
    CDiplomaticActionItem* share = RowOf(TOKEN_share_technology, true);
    EXPECT_FALSE(share->GetButton()->IsDisabled()) << share->GetAction().CanDo();
    const CFixedPoint influence = Player().GetDiplomaticInfluence();
    Player().ChangeDiplomaticInfluence(-influence);
    m_View->Update();
    EXPECT_TRUE(share->GetButton()->IsDisabled());
    EXPECT_EQ(m_View->GetTooltip(share->GetButton()).m_Texts[0], share->GetAction().CanDo());
    EXPECT_FALSE(share->GetAction().CanDo().empty());
    Player().ChangeDiplomaticInfluence(influence);

    // Another recipient rebuilds the list, the scroll kept where it was.
    ASSERT_NE(list.GetScrollbar(), nullptr);
    list.SetScrollPosition(0.5f);
    const float scroll = list.GetScrollPosition();
    m_View->SelectCountry(stranger->GetTag());
    ASSERT_FALSE(ActionRows().empty());
    for (const CDiplomaticActionItem* row : ActionRows())
        EXPECT_EQ(row->GetAction().GetRecipient(), stranger->GetTag());
    EXPECT_NEAR(list.GetScrollPosition(), scroll, 0.002f);

    m_View->SelectCountry(CCountryTag("ZZZ", static_cast<int>(State().GetCountries().size()) + 5));
    EXPECT_TRUE(ActionRows().empty()) << "no country, no action";

    // Under the computer's control the list and its new rows stay disabled.
    State().GetHumanPlayers().front().SetAutomation(CDiplomacyView::AUTOMATION_INDEX, 1);
    m_View->ApplyAutomationLock();
    m_View->SelectCountry(ally->GetTag());
    ASSERT_FALSE(ActionRows().empty());
    for (const CDiplomaticActionItem* row : ActionRows())
        EXPECT_FALSE(row->GetButton()->IsButtonEnabled());
}

TEST(DiplomacyActionRows, MatchOnlyTheSameProposal)
{
    const CCountryTag actor("AAA", 2);
    const CCountryTag recipient("BBB", 3);
    const CCountryTag other("CCC", 4);
    CShareTechnologyAction cancel(actor, recipient);
    cancel.SetValue(false);
    const struct
    {
        const CDiplomaticAction& m_Action;
        bool m_Same;
        const char* m_What;
    } cases[] = {
        {CShareTechnologyAction(actor, recipient), true, "the same proposal"},
        {cancel, false, "the other form"},
        {CShareTechnologyAction(actor, other), false, "another recipient"},
        {CShareTechnologyAction(other, recipient), false, "another actor"},
        {CNapAction(actor, recipient), false, "another type"},
    };
    const CShareTechnologyAction shown(actor, recipient);
    for (const auto& row : cases)
        EXPECT_EQ(ShowsSameProposal(shown, row.m_Action), row.m_Same) << row.m_What;
}

// The table reaches each maker by type and form; a type without its maker
// yet logs and opens nothing, one outside the table does nothing at all.
TEST_P(DiplomacyActionsTest, RequestDialogsOpenThroughTheirTable)
{
    CCountry* ally = Ally();
    ASSERT_NE(ally, nullptr);
    std::vector<std::string> made;
    CRequestDialogTable table;
    auto maker = [&made](const char* name) {
        return [&made, name](CInGameIdler& shell, const CDiplomaticAction&, CDiplomacyView&) {
            made.push_back(name);
            return std::make_unique<COrvDialog>(&shell, *shell.GetGui(), CShareTechnologyDialog::WINDOW_TYPE);
        };
    };
    table.Register(TOKEN_share_technology, ERequestForm::VALUE_YES, maker("share"));
    table.Register(TOKEN_share_technology, ERequestForm::ANY, maker("standard"));
    table.Register(TOKEN_nap, ERequestForm::ANY, maker("standard"));
    CShareTechnologyAction share(Player().GetTag(), ally->GetTag());
    CShareTechnologyAction cancel(Player().GetTag(), ally->GetTag());
    cancel.SetValue(false);
    const CNapAction nap(Player().GetTag(), ally->GetTag());
    const struct
    {
        const CDiplomaticAction& m_Action;
        const char* m_Maker;
    } cases[] = {{share, "share"}, {cancel, "standard"}, {nap, "standard"}};
    for (const auto& row : cases)
    {
        made.clear();
        COrvDialog* dialog = OpenRequestDialog(row.m_Action, *m_View, table);
        ASSERT_NE(dialog, nullptr) << row.m_Maker;
        EXPECT_EQ(made, std::vector<std::string>{row.m_Maker});
        EXPECT_TRUE(m_View->GetRequestDialog().Is(dialog));
        EXPECT_EQ(m_Shell->GetUpdateables().back().m_Updateable, dialog);
        const SGuiPoint corner = GetGuiPosition(m_Gui.get(), REQUEST_POSITION);
        EXPECT_EQ(dialog->GetPosition().m_X, corner.m_X + SCREEN_WIDTH / 2);
        EXPECT_EQ(dialog->GetPosition().m_Y, corner.m_Y + SCREEN_HEIGHT / 2);
    }

    // The game's own table: each type its dialog.
    made.clear();
    m_Log.clear();
    EXPECT_NE(dynamic_cast<CShareTechnologyDialog*>(OpenRequestDialog(share, *m_View)), nullptr);
    EXPECT_NE(dynamic_cast<CStandadDiplomacyDialogue*>(OpenRequestDialog(cancel, *m_View)), nullptr);
    EXPECT_NE(dynamic_cast<CStandadDiplomacyDialogue*>(OpenRequestDialog(nap, *m_View)), nullptr);
    EXPECT_NE(dynamic_cast<CTradeDiplomacyDialog*>(OpenRequestDialog(CTradeAction(Player().GetTag(), ally->GetTag()), *m_View)), nullptr);
    EXPECT_NE(dynamic_cast<CLicenceTechnologyDialog*>(
                  OpenRequestDialog(CLicenceTechnologyAction(Player().GetTag(), ally->GetTag()), *m_View)),
              nullptr);
    EXPECT_NE(dynamic_cast<CWarGoalDialog*>(OpenRequestDialog(CDeclareWarAction(Player().GetTag(), ally->GetTag()), *m_View)), nullptr);
    EXPECT_NE(dynamic_cast<CExpeditionaryForceDialog*>(
                  OpenRequestDialog(CSendExpeditionaryForceAction(Player().GetTag(), ally->GetTag()), *m_View)),
              nullptr);
    EXPECT_EQ(LogLinesWith("No request dialog for"), 0);
    table.Register(TOKEN_nap, ERequestForm::ANY, nullptr);
    EXPECT_EQ(OpenRequestDialog(nap, *m_View, table), nullptr);
    EXPECT_EQ(LogLinesWith("No request dialog for"), 1) << "one line for each press of a type without a maker";
    const std::size_t open = m_Shell->GetUpdateables().size();
    EXPECT_EQ(OpenRequestDialog(CNullDiplomaticAction(), *m_View), nullptr);
    EXPECT_EQ(LogLinesWith("No request dialog for"), 1) << "a type outside the table says nothing";
    EXPECT_EQ(m_Shell->GetUpdateables().size(), open);
    EXPECT_TRUE(made.empty());
}

// Allowed decisions first, the last stored on top; a decision that is not
// potential stays out.
TEST_P(DiplomacyActionsTest, TheDecisionListPutsTheAllowedFirst)
{
    CTempFolder folder("diplomatic_decisions");
    std::ofstream((folder.GetPath() / "decisions.txt").string())
        << "diplomatic_decisions = {\n"
           "  a = { potential = { always = yes } allow = { always = yes } effect = { } }\n"
           "  d = { potential = { always = yes } allow = { always = no } effect = { } }\n"
           "  b = { potential = { always = yes } allow = { always = yes } effect = { } }\n"
           "  hidden = { potential = { always = no } allow = { always = yes } effect = { } }\n"
           "  e = { potential = { always = yes } allow = { always = no } effect = { } }\n"
           "  c = { potential = { always = yes } allow = { always = yes } effect = { } }\n"
           "}\n";
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    CDecisionDataBase& decisions = CDecisionDataBase::GetInstance();
    decisions.Clear();
    ASSERT_TRUE(decisions.LoadDecisionFile("decisions.txt"));
    m_View->RebuildDecisionList();
    std::vector<std::string> shown;
    std::vector<bool> enabled;
    for (CStandardlistboxItem* option : m_View->GetDecisionList()->GetOptions())
    {
        const auto& row = dynamic_cast<const CDecisionEntry&>(*option);
        shown.push_back(row.GetDecision().GetName());
        enabled.push_back(!row.GetButton()->IsDisabled());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"c", "b", "a", "d", "e"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, true, true, false, false}));
    decisions.LoadDecisions();
}

// The dialog lists exactly the fields the command would accept and keeps
// one picked; Agree posts that share, which runs.
TEST_P(DiplomacyActionsTest, TheShareDialogOffersTheFieldsTheRecipientLacks)
{
    CCountry* ally = Ally();
    CCountry* stranger = Stranger();
    ASSERT_TRUE(ally != nullptr && stranger != nullptr);
    const CTechnologyCategory& lent = Theory(0);
    const CTechnologyCategory& equal = Theory(1);
    const CTechnologyCategory& drawn = Theory(2);
    ASSERT_TRUE(lent.IsTheoretical() && drawn.IsTheoretical() && lent.GetIndex() != drawn.GetIndex());
    for (int index = 0; index < CTechnologyDataBase::GetInstance().GetCategoryCount(); ++index)
        ally->SetAbility(index, CFixedPoint());
    Player().SetAbility(lent.GetIndex(), CFixedPoint::FromRaw(4999));
    Player().SetAbility(equal.GetIndex(), CFixedPoint(2));
    Player().SetAbility(drawn.GetIndex(), CFixedPoint(2));
    Player().SetAbility(Practice().GetIndex(), CFixedPoint(5));
    ally->SetAbility(equal.GetIndex(), CFixedPoint(2));
    // The ally draws the lent field from a weaker country, the drawn one
    // from a stronger.
    stranger->SetAbility(lent.GetIndex(), CFixedPoint(1));
    stranger->SetAbility(drawn.GetIndex(), CFixedPoint(3));
    ally->SetAbilitySource(lent.GetIndex(), stranger->GetTag());
    ally->SetAbilitySource(drawn.GetIndex(), stranger->GetTag());
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));

    m_View->SelectCountry(ally->GetTag());
    CShareTechnologyDialog* dialog = OpenShareDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<CCategoryItem*> rows = CategoryRows(*dialog);
    std::vector<int> listed;
    for (const CCategoryItem* row : rows)
        listed.push_back(row->GetCategory().GetIndex());
    ASSERT_EQ(listed, std::vector<int>{lent.GetIndex()});
    const CWindow& row = *rows.front()->GetWindow();
    EXPECT_EQ(row.FindInstantTextBox("our_ability")->GetShownText(), "\xA7G4");
    EXPECT_EQ(row.FindInstantTextBox("their_ability")->GetShownText(), "\xA7R1");

    CButton& agree = *dialog->GetWindow()->GetAgreeButton();
    EXPECT_TRUE(agree.IsDisabled()) << "nothing picked yet";
    rows.front()->Select();
    EXPECT_EQ(dialog->GetSelectedRow(), rows.front());
    EXPECT_TRUE(rows.front()->GetCheckBox()->IsChecked());
    EXPECT_FALSE(agree.IsDisabled());
    rows.front()->Select();
    EXPECT_EQ(dialog->GetSelectedRow(), nullptr) << "the picked row pressed again gives up the pick";
    EXPECT_FALSE(rows.front()->GetCheckBox()->IsChecked());
    EXPECT_TRUE(agree.IsDisabled());

    rows.front()->Select();
    const COrvDate today("1936.2.3.4");
    State().SetDate(today);
    dialog->Agree();
    EXPECT_FALSE(dialog->Update()) << "Agree closes the dialog";
    std::vector<std::unique_ptr<CCommand>> posted = TakeNewCommands();
    ASSERT_EQ(posted.size(), 1u);
    const auto* command = dynamic_cast<const CDiplomaticActionCommand*>(posted.front().get());
    ASSERT_NE(command, nullptr);
    const auto* sent = dynamic_cast<const CShareTechnologyAction*>(command->GetAction());
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->GetTechnology(), &lent);
    EXPECT_EQ(sent->GetDate(), today);
    ASSERT_TRUE(command->IsValid());
    const CFixedPoint influence = Player().GetDiplomaticInfluence();
    posted.front()->Execute();
    EXPECT_EQ(Player().GetSharedCategory(ally->GetTag()), &lent);
    EXPECT_EQ(Player().GetDiplomaticInfluence().GetRaw(),
              influence.GetRaw() - CDefines::GetInstance().Get(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST).GetRaw());
    m_View->SelectCountry(ally->GetTag());
    EXPECT_NE(RowOf(TOKEN_share_technology, false), nullptr) << "the share can now be cancelled";
}

// Two rows: a second pick unchecks the first. A pick the abilities no
// longer allow posts nothing. The newest request dialog or a closed screen
// ends the dialog; Decline rebuilds the list only for the recipient shown.
TEST_P(DiplomacyActionsTest, TheShareDialogKeepsOnePickAndEndsWithItsScreen)
{
    CCountry* ally = Ally();
    CCountry* stranger = Stranger();
    ASSERT_TRUE(ally != nullptr && stranger != nullptr);
    for (int index = 0; index < CTechnologyDataBase::GetInstance().GetCategoryCount(); ++index)
        ally->SetAbility(index, CFixedPoint());
    Player().SetAbility(Theory(0).GetIndex(), CFixedPoint(3));
    Player().SetAbility(Theory(1).GetIndex(), CFixedPoint(3));
    Player().ChangeDiplomaticInfluence(CFixedPoint(10));
    m_View->SelectCountry(ally->GetTag());
    CShareTechnologyDialog* dialog = OpenShareDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<CCategoryItem*> rows = CategoryRows(*dialog);
    ASSERT_GE(rows.size(), 2u);
    rows[0]->Select();
    rows[1]->Select();
    EXPECT_EQ(dialog->GetSelectedRow(), rows[1]);
    EXPECT_FALSE(rows[0]->GetCheckBox()->IsChecked());
    EXPECT_FALSE(rows[0]->IsSelected());
    EXPECT_TRUE(dialog->Update());

    ally->SetAbility(rows[1]->GetCategory().GetIndex(), CFixedPoint(4));
    dialog->Agree();
    EXPECT_TRUE(TakeNewCommands().empty()) << "a share the command would refuse is not posted";

    // A second dialog ends the first at its next update, and deleting it
    // clears the screen's handle.
    CShareTechnologyDialog* second = OpenShareDialog();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(dialog->Update());
    EXPECT_TRUE(second->Update());
    m_View->SelectCountry(stranger->GetTag());
    const std::vector<CDiplomaticActionItem*> strangerRows = ActionRows();
    second->Decline();
    EXPECT_EQ(ActionRows(), strangerRows) << "another country shown: the list stays";
    EXPECT_FALSE(second->Update());

    // Declined while the recipient is shown: the list is built again, here
    // from empty.
    m_View->SelectCountry(ally->GetTag());
    CShareTechnologyDialog* third = OpenShareDialog();
    ASSERT_NE(third, nullptr);
    m_View->GetActionList()->DeleteAllRows();
    third->Decline();
    EXPECT_FALSE(ActionRows().empty());
    EXPECT_FALSE(third->Update());

    CShareTechnologyDialog* fourth = OpenShareDialog();
    ASSERT_NE(fourth, nullptr);
    EXPECT_TRUE(fourth->Update());
    m_View->Hide();
    m_View->OnClose();
    EXPECT_FALSE(fourth->Update()) << "closing the screen ends the dialog";
    m_View->Show();
    m_View->SelectCountry(ally->GetTag());
    CShareTechnologyDialog* fifth = OpenShareDialog();
    ASSERT_NE(fifth, nullptr);
    fifth->Decline();
    m_Shell->COrvIdler::Update(false);
    for (const SUpdateableNode& node : m_Shell->GetUpdateables())
        EXPECT_EQ(dynamic_cast<CShareTechnologyDialog*>(node.m_Updateable), nullptr) << "every dialog ended";
    EXPECT_TRUE(m_View->GetRequestDialog().IsEmpty());
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Worlds, DiplomacyActionsTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
