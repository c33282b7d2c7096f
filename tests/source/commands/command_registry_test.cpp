/*
 * Checks the command registry as a whole: which classes are registered under which keywords, and
 * that each of them survives writing, reading and cloning. One function makes a filled example of
 * every class, and the tests write these in text and binary form, read them back and compare the
 * bytes. The same examples are then damaged byte by byte to see that reading copes with bad
 * packets. The commands here are only carried and never executed, so their contents need not make
 * sense in a game. A newly registered class needs an example too, or the round trip test fails.
 */
#include "commands/command_registry.h"
#include "stagedsetup/staged_setup_commands.h"

#include "command_fixture.h"
#include "gamestate/battle_plan.h"
#include "commands/ai_war_target_command.h"
#include "commands/battle_plan_commands.h"
#include "commands/cancel_mission_command.h"
#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "commands/conquer_province_command.h"
#include "commands/console_cheat_command.h"
#include "commands/construction_commands.h"
#include "commands/convoy_commands.h"
#include "commands/covert_commands.h"
#include "commands/create_unit_command.h"
#include "commands/distribution_commands.h"
#include "commands/execute_decision_command.h"
#include "commands/tutorial_effect_command.h"
#include "commands/government_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/player_commands.h"
#include "commands/queue_commands.h"
#include "commands/rebel_commands.h"
#include "commands/record_commands.h"
#include "commands/research_commands.h"
#include "commands/select_event_option_command.h"
#include "commands/set_automation_command.h"
#include "commands/setup_commands.h"
#include "commands/spy_commands.h"
#include "commands/theatre_commands.h"
#include "commands/unit_construction_commands.h"
#include "units/brigade_construction_definition.h"
#include "commands/vassal_commands.h"
#include "country/convoy.h"
#include "diplomacy/diplomatic_action_command.h"
#include "institutions/leader.h"
#include "net/chat_commands.h"
#include "net/largefile_commands.h"
#include "net/net_message.h"
#include "persistence/keyword_table.h"
#include "support/command_streams.h"
#include "unitcommands/disband_commands.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/headquarters_commands.h"
#include "unitcommands/leader_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/plan_commands.h"
#include "unitcommands/split_command.h"
#include "unitcommands/transport_commands.h"
#include "unitcommands/upgrade_commands.h"
#include "units/division_template.h"
#include "units/subunit.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "valkenrathlib/lobby/lobby_filled_commands.h"

#include <iostream>
#include <set>

namespace
{
class CommandRegistryTest : public CommandFixture
{
};

// One command of every built class, every member away from its start value.
std::vector<std::unique_ptr<CCommand>> MakeFilledCommands()
{
    // Values are chosen to differ from the defaults and, where it matters, from each other: a
    // member that reading loses or swaps with its neighbour then changes the bytes written the
    // second time. The function runs once for each test that needs the commands, so objects with a
    // registered identity are static and shared by all the calls.
    std::vector<std::unique_ptr<CCommand>> commands;
    auto add = [&](std::unique_ptr<CCommand> command) { commands.push_back(std::move(command)); };
    const CCountryTag ger = CCountryTag::FromText("GER");
    const CCountryTag eng = CCountryTag::FromText("ENG");
    add(std::make_unique<CSetCountryControllerCommand>(ger, eng, 3));
    add(std::make_unique<CClearAllControllersCommand>());
    add(std::make_unique<CStartGame>());
    add(std::make_unique<CLobbyStartGame>());
    add(std::make_unique<CQuit>());
    // The quotes inside the name test that the text form escapes them and reads them back.
    add(std::make_unique<CSelectScenario>("the \"long\" war"));
    add(std::make_unique<CSaveLoadedReport>(true, -123456789));
    {
        // The bookmark is filled by reading text. It has quotes in its name, a start date with an
        // hour and two countries, so that a nested record with a repeated key is carried as well.
        CBookmark bookmark;
        bookmark.Read(*MakeCommandReader("name = \"BM_\"\"X\"\"\" desc = \"BM_D\" date = 1939.9.1.5 country = GER "
                                         "country = ENG is_cgm = yes cgm_folder = \"cgm/one\"",
                                         CStream::TYPE_TEXT, "bookmark"));
        add(std::make_unique<CSelectBookmark>(bookmark));
    }
    add(std::make_unique<CClearBookmark>());
    add(std::make_unique<CResetGame>(true));
    add(std::make_unique<CSetGamePlayOptions>(std::vector<int>{3, 1}));
    add(std::make_unique<CSetFreeDiplomacy>(true));
    add(std::make_unique<CSetHistoryDate>(COrvDate("1939.9.1.5")));
    add(std::make_unique<CAddPlayer>("Anna", 2, false, true));
    add(std::make_unique<CStartAICommand>(eng));
    add(std::make_unique<CPlayerConnected>("Bert", 3, false, CID(4713, 17)));
    // A negative seed shows that the sign survives both forms.
    add(std::make_unique<CSetRandomSeed>(-12345, 678));
    add(std::make_unique<CPauseGame>("Anna", true));
    add(std::make_unique<CReopenLobby>());
    add(std::make_unique<CAutosave>(true));
    add(std::make_unique<CConquerProvinceCommand>(1234, ger));
    add(std::make_unique<CCancelMissionCommand>(eng));
    add(std::make_unique<CAIWarTargetCommand>(ger, eng, 2.5f, "anschluss", true, false));
    add(std::make_unique<CSendCovertOpsMission>(eng, 1234, nullptr));
    add(std::make_unique<CPerformCoupCommand>(ger, eng));
    // The country commands; definitions that no database holds here travel
    // as their absence, which reads back the same.
    add(std::make_unique<CSpawnPartisanCommand>(1234));
    add(std::make_unique<CSpawnUndergroundCommand>(-5));
    add(std::make_unique<CSpawnFullRevoltCommand>(eng));
    add(std::make_unique<CChangeUndergroundMission>(1234, 1));
    add(std::make_unique<CSetAlwaysSpawnPartisans>(true));
    add(std::make_unique<CStartResearchCommand>(ger, nullptr));
    add(std::make_unique<CStopResearchCommand>(eng, nullptr));
    add(std::make_unique<CChangeTechPriorityCommand>(ger, nullptr, -7));
    add(std::make_unique<CChangeSpyPriority>(ger, eng, 2));
    add(std::make_unique<CChangeSpyMission>(ger, eng, 8, 300));
    add(std::make_unique<CSetFlagCommand>(ger, "a \"flag\"", true));
    // The value is given in raw fixed-point units, so it is compared exactly and no decimal
    // rounding comes into it.
    add(std::make_unique<CSetVariableCommand>(eng, "v", CFixedPoint::FromRaw(-2500)));
    add(std::make_unique<CChangeTemplateCommand>(ger, 3, CDivisionTemplate("Named")));
    add(std::make_unique<CChooseVictoryConditionsCommand>(nullptr, std::vector<std::string>{"take_paris", "1940.1.1.1"}));
    add(std::make_unique<CSetAlliedObjectiveCommand>(ger, eng, 42, true));
    add(std::make_unique<CToggleMobilizationCommand>(ger, true));
    add(std::make_unique<CChangeOccupationPolicyCommand>(ger, eng, nullptr));
    add(std::make_unique<CChangeFoG>(ger, nullptr));
    add(std::make_unique<CChangeMinisterCommand>(ger, nullptr, nullptr));
    add(std::make_unique<CChangeLawCommand>(nullptr, nullptr, true, true, eng));
    add(std::make_unique<CCreateVassalCommand>(ger, eng));
    add(std::make_unique<CLiberateCountryCommand>(eng, ger));
    add(std::make_unique<CChangeProvinceNameCommand>(42, "New \xA7Yname"));
    // This scope carries a rebel faction besides its country, which the scope for the events
    // further down does not.
    CEventScope acceptance(3, nullptr);
    acceptance.SetCountry(ger);
    acceptance.SetRebelFaction(CID(39, 5));
    add(std::make_unique<CExecuteRebelAcceptanceCommand>(acceptance));
    // The actions' own forms are the diplomacy tests' (no action class is built here).
    add(std::make_unique<CDiplomaticActionCommand>());
    // An event registered under its identity, as the event database does.
    static CEvent event;
    // Unlike the units below, which are registered in the initialiser of their static, this call
    // runs every time the function does, and then gives the same event the same identity again.
    event.RegisterId(CID(CEvent::ID_TYPE, 77));
    // The event option and the decision share this scope with both a country and a from-country,
    // so the nested scope is tested inside two different commands.
    CEventScope scope(-9, nullptr);
    scope.SetCountry(ger);
    scope.SetFromCountry(eng);
    add(std::make_unique<CSelectEventOptionCommand>(&event, scope, 2));
    add(std::make_unique<CExecuteDecisionCommand>("a \"quoted\" decision", scope));
    add(std::make_unique<CTutorialEffectCommand>(3, 2));
    add(std::make_unique<CHourlyTickCommand>(std::vector<int>{5, -6, 7}));
    add(std::make_unique<CIncreaseGameSpeedCommand>());
    add(std::make_unique<CDecreaseGameSpeedCommand>());
    add(std::make_unique<CClientPingCommand>(43800000 + 24 * 400, 2));
    add(std::make_unique<CChatMessageCommand>("hi there", 4, 2, 3, false, 5));
    add(std::make_unique<CChatUserJoinedCommand>("Carl", 6));
    add(std::make_unique<CChatUserLeftCommand>(6));
    add(std::make_unique<CChatUserJoinedChannelCommand>(6, 2));
    add(std::make_unique<CChatUserLeftChannelCommand>(6, 2, 4));
    add(std::make_unique<CChatNewChannelCommand>("general", std::vector<int>{1, 2}));
    // One channel has a member and the other has none, so the empty list has to survive the trip
    // as well as the filled one. The name "b c" does the same for a space inside a user name.
    CLobbyChat::SState state;
    state.m_UserNames = {"a", "b c"};
    state.m_UserIds = {1, 2};
    state.m_Channels = {{"one", {1}, 3}, {"two", {}, 4}};
    state.m_Counter = 5;
    add(std::make_unique<CChatSyncCommand>(state));
    add(std::make_unique<CChatRequestSyncCommand>());
    add(std::make_unique<CChatBuffer::CWriteToChatBuffer>(CChatBuffer::INGAME_ID, "text", "user"));
    // The buffer is static because the command refers to it and the commands are returned from
    // this function. Its id differs from the in-game buffer's, so the two chat commands have
    // different targets.
    static CChatBuffer chatBuffer(CID(CChatBuffer::INGAME_ID.GetType(), 27), nullptr);
    add(std::make_unique<CChatCommand>(
        std::make_unique<CCountryChatMessage>("hi", std::vector<std::string>{"a", "b"}, "Anna", false, 3, "Ger"),
        chatBuffer));
    // A unit registered under its identity, as a country's list does; kept
    // for the process, as the event is.
    static CUnit* const unit = [] {
        // The initialiser of the static runs on the first call only, so later calls share the unit
        // and do not register a second one under id 88. Releasing the pointer keeps the unit alive
        // to the end of the process.
        CUnit* made = CUnit::Create(LEVEL_DIVISION).release();
        made->RegisterId(CID(CUnit::ID_TYPE, 88));
        return made;
    }();
    add(std::make_unique<CMoveCommand>(*unit, 42, true, true, true));
    add(std::make_unique<CCancelMovementCommand>(*unit));
    // The constructor leaves several members at their start values, so the setters below fill them
    // in. The objectives name 42 twice: the list must keep its order and its repeats.
    auto order = std::make_unique<CSetOrderCommand>(CID(CUnit::ID_TYPE, 90), *unit, TOKEN_interdiction, 42,
                                                    COrvDate("1940.2.3.4"), COrvDate("1941.5.6.7"));
    order->SetObjectives({42, 7, 42});
    order->SetStop(CFixedPoint::FromRaw(1250));
    order->SetStance(0);
    order->SetTime(1);
    order->SetOrderDates(COrvDate("1940.3.1"), COrvDate("1940.4.1"));
    add(std::move(order));
    add(std::make_unique<CToggleReinforceCommand>(*unit));
    add(std::make_unique<CToggleUpgradeCommand>(*unit));
    add(std::make_unique<CTogglePrioritizeCommand>(*unit));
    add(std::make_unique<CToggleUnitAggressionCommand>(*unit, true));
    add(std::make_unique<CSetUnitAggressionCommand>(*unit, CFixedPoint::FromRaw(-500)));
    // Makes and registers a unit of the given level. It is called only from the initialisers of
    // the two statics below, so each identity is registered once; a direct call would register a
    // new unit on every run of this function.
    const auto carrier = [](int level, std::uint32_t id) {
        CUnit* made = CUnit::Create(level).release();
        made->RegisterId(CID(CUnit::ID_TYPE, id));
        return made;
    };
    static CUnit* const fleet = carrier(LEVEL_NAVY, 89);
    static CUnit* const air = carrier(LEVEL_AIR, 91);
    // The typed views are dereferenced without a test, so the levels chosen above matter: the unit
    // must be an army, the fleet a navy and the third one an air unit.
    add(std::make_unique<CLoadArmyCommand>(*unit->AsArmy(), *fleet->AsNavy()));
    add(std::make_unique<CUnloadArmyCommand>(*unit->AsArmy()));
    add(std::make_unique<CLoadOnPlaneCommand>(*unit->AsArmy(), *air->AsAir()));
    add(std::make_unique<CUnloadFromPlaneCommand>(*unit->AsArmy()));
    add(std::make_unique<CConstructBuildingCommand>(ger, nullptr, 17, 2));
    // No sub-unit type is loaded here: the unit orders travel without brigades
    // (the world tests carry them).
    add(std::make_unique<CConstructUnitCommand>(std::vector<const CSubUnitDefinition*>{}, 17, 2, true, true, ger,
                                                eng, CID(CUnit::ID_TYPE, 88)));
    // This command is made by reading its text form instead of calling a constructor. If the text
    // could no longer be read, a null would enter the list, and the loop at the end, which stamps
    // every command, would crash on it.
    add(ReadCommandBytes("construct_single_unit = { country = \"ENG\" province = 9 id = { id = 5 type = 4713 } "
                         "target = { id = 88 type = " + std::to_string(CUnit::ID_TYPE) +
                             " } buildunit = { id = 4 type = 4713 } amount = 3 is_cgm = yes }",
                         CStream::TYPE_TEXT, "filled"));
    add(std::make_unique<CCancelUnitConstructionCommand>(ger, CID(4713, 9)));
    add(std::make_unique<CChangePriorityCommand>(ger, CID(4713, 9), -5));
    add(std::make_unique<CDeployUnitCommand>(42, ger, CID(4713, 9), CID(CUnit::ID_TYPE, 88)));
    {
        // The plan holds one arrow, one icon and one text, so each kind of record is carried.
        // Every coordinate, such as 1.5 or 3.25, is exact as a float, so a difference in the bytes
        // cannot come from rounding.
        CBattlePlan plan;
        plan.SetTitle("Plan A");
        plan.SetCountry(ger);
        plan.SetShared(true);
        SBattlePlanArrowData arrow;
        arrow.m_Points = {{1.5f, -2.0f}, {4.0f, 3.25f}, {6.0f, 3.0f}};
        arrow.m_Type = "battle_plan_arrow";
        arrow.m_Text = "Go";
        arrow.m_IgnoreSmoothing = 1;
        arrow.m_Color = 2;
        arrow.m_TranslationX = 12.0f;
        plan.GetRecords().m_Arrows.push_back(arrow);
        plan.GetRecords().m_Icons.push_back({1.0f, 2.0f, "battle_plan_icon", 1, 0.5f, 3.0f, 4.0f});
        plan.GetRecords().m_Texts.push_back({1.0f, 2.0f, "Hold", 2.0f, 0.25f, 3.0f, 4.0f});
        add(std::make_unique<CBattlePlanSendCommand>(plan, 5));
    }
    add(std::make_unique<CBattlePlanDeleteCommand>(eng, 7));
    add(std::make_unique<CConstructConvoyCommand>(4, true, ger));
    add(std::make_unique<CCreateConvoyCommand>(42, 7, true));
    // Registered once and kept for the process like the units, so that the convoy commands below
    // have an identity to write.
    static CConvoy* const convoy = [ger] {
        auto* made = new CConvoy(ger);
        made->RegisterId(CID(42, 5));
        return made;
    }();
    add(std::make_unique<CCancelConvoyCommand>(convoy));
    add(std::make_unique<CChangeEscortsInConvoyCommand>(convoy, -3));
    add(std::make_unique<CChangeTransportsInConvoyCommand>(convoy, 6));
    // The entries are mixed on purpose, with zeros between the ones and the two, so a shifted or
    // shortened array would be noticed.
    add(std::make_unique<CChangeResourcesInConvoyCommand>(convoy, std::array<std::uint8_t, 7>{0, 1, 0, 2, 0, 0, 1}));
    add(std::make_unique<CToggleAutoSupplyConvoysCommand>(ger));
    add(std::make_unique<CToggleAutoResourceConvoysCommand>(ger));
    add(std::make_unique<CToggleAutoMaintainConvoysCommand>(ger));
    // The constructor sets only the country; the receivers and their shares come separately, as
    // two lists of the same length.
    auto lendLease = std::make_unique<CChangeLendLeaseDistributionCommand>("GER", ger.GetIndex());
    lendLease->SetData({eng}, {CFixedPoint::FromRaw(1250)});
    add(std::move(lendLease));
    add(std::make_unique<CRemoveLendLeaseCommand>("GER", ger.GetIndex(), "ENG", eng.GetIndex()));
    // Six different numbers, so two of them read in the wrong order would show.
    add(std::make_unique<CChangeInvestmentCommand>(std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}, ger));
    add(std::make_unique<CChangeLeadershipCommand>(1.0f, 2.0f, 3.0f, 4.0f, ger));
    // The client-only mark is not a constructor argument. It is set separately, here and for the
    // sub-unit transfer below, so that it is carried away from its start value too.
    auto created = std::make_unique<CCreateUnitCommand>(ger, 17, CCreateUnitCommand::KIND_NAVY, 17, true);
    created->SetClientOnly(true);
    add(std::move(created));
    add(std::make_unique<CAlterTheatreCommand>(CID(CTheatre::ID_TYPE, 3), CTheatre(ger)));
    add(std::make_unique<CAddTheatreCommand>(ger, std::make_unique<CTheatre>(ger)));
    add(std::make_unique<CRemoveTheatreCommand>(ger, CID(CTheatre::ID_TYPE, 3)));
    static CSubUnit* const brigade = [] {
        CSubUnit* made = CSubUnit::Create(TOKEN_regiment).release();
        // The brigade is registered under the same id type as the units, so its number must differ
        // from 88, 89 and 91, which they use.
        made->RegisterId(CID(CUnit::ID_TYPE, 92));
        return made;
    }();
    static CLeader* const leader = [] {
        auto* made = new CLeader();
        made->RegisterId(CID(CLeader::ID_TYPE, 93));
        return made;
    }();
    auto create = std::make_unique<CCreateLeaderCommand>();
    create->SetCountry(ger);
    create->SetTemplate(CLeader::TYPE_AIR, 3);
    add(std::move(create));
    add(std::make_unique<CAssignLeaderCommand>(*unit, leader, false));
    add(std::make_unique<CPromoteLeaderCommand>(*leader, true, 2));
    add(std::make_unique<CToggleAutoAssignLeadersCommand>(ger));
    add(std::make_unique<CRemoveAllLeadersCommand>(eng));
    add(std::make_unique<CDisbandCommand>(*unit));
    add(std::make_unique<CDisbandRegimentCommand>(*brigade));
    add(std::make_unique<CUpgradeRegimentCommand>(*brigade, 4));
    add(std::make_unique<CMakePrideCommand>(*brigade));
    // A division and a fleet could hardly be merged in a game, but the command is only written and
    // read here, and two different identities make a better list.
    add(std::make_unique<CMergeCommand>(std::vector<CUnit*>{unit, fleet}));
    add(std::make_unique<CReinforceCommand>(std::vector<CUnit*>{unit}));
    auto transfer = std::make_unique<CTransferSubUnitCommand>(*unit, *brigade);
    transfer->SetClientOnly(true);
    add(std::move(transfer));
    add(std::make_unique<CRenameUnitCommand>(*unit, "First Army"));
    add(std::make_unique<CRenameSubUnitCommand>(*brigade, "1st Rifles"));
    add(std::make_unique<CAttachUnitCommand>(*unit, *fleet));
    add(std::make_unique<CDetachUnitCommand>(*unit));
    add(std::make_unique<CCreateHigherCommand>(std::vector<CUnit*>{unit}));
    add(std::make_unique<CCreateNewHQCommand>(ger, 2, 1234, CID(4713, 40)));
    add(std::make_unique<CSetCommandLevel>(*unit, 3));
    add(std::make_unique<CUnitPlanCommand>());
    add(std::make_unique<CActivateUnitPlanCommand>(*unit, true, false));
    add(std::make_unique<CSetPlanAttributesCommand>(*unit, 5, 0, 3, CFixedPoint::FromRaw(1500), CFixedPoint(-1)));
    add(std::make_unique<CSetPlanOpsAreaCommand>(*unit, std::vector<int>{42, 7, 42}));
    add(std::make_unique<CSetPlanObjectivesCommand>(*unit, std::vector<CObjective>{CObjective(42, 900, 1, true)}));
    add(std::make_unique<CTogglePlanObjectiveCommand>(*unit, 17));
    add(std::make_unique<CSetPlanAxisCommand>(*unit, std::vector<int>{1, 2}, std::vector<int>{3}));
    add(std::make_unique<CSetPlanForcesCommand>(*unit, std::vector<int>{0, 3}));
    add(std::make_unique<CSetPlanTransportStateCommand>(*unit, 42, 0));
    add(std::make_unique<CUnitSplitCommand>(*unit, true, std::vector<CID>{CID(4714, 5), CID(4714, 6)}));
    add(std::make_unique<CSendExpeditionCommand>(*unit, eng));
    add(std::make_unique<CUpdateTheatreCommand>(CID(45, 3), std::vector<int>{10, 11}));
    add(std::make_unique<CSelectionGroupCommand>(ger, std::vector<CID>{CID(CUnit::ID_TYPE, 88)}, 3));
    add(std::make_unique<CSetAIParamCommand>(*unit, 42, 7));
    // The last value is larger than a signed 32-bit number can hold, so it survives only if it is
    // written and read as unsigned.
    add(std::make_unique<CStartFileTransfer>(3, CID(4713, 9), 77, "Game 1", 1, 4321, 0xDEADBEEF));
    // The bytes 01 and FF are not printable text. The chunk must come through the text form as
    // exactly as through the binary one, which is why it is passed with its size.
    const std::string chunkBytes = "chunk \x01\xFF bytes";
    add(std::make_unique<CSendChunkCommand>(CByteBuffer(chunkBytes.data(), chunkBytes.size()), CID(4713, 9)));
    add(std::make_unique<CChunkReceivedCommand>(2, 0.5, true));
    // The last word is empty and must stay a word of its own: if it were dropped in writing, the
    // list would come back with two words instead of three.
    add(std::make_unique<CConsoleCheatCommand>("setnationalunity", CConsoleWords{"GER", "55.5", ""},
                                               SConsoleCheatContext{ger, 12}));
    add(std::make_unique<CSetAutomationCommand>(CSetAutomationCommand::ForEntry(3, 1)));
    add(std::make_unique<CCgmSetStageCommand>(ger, 2));
    add(std::make_unique<CCgmOnPlayerDisconnectCommand>(4));
    add(std::make_unique<CCgmNeutralityChangeCommand>(eng, CFixedPoint::FromRaw(45500)));
    add(std::make_unique<CCgmAlignmentChangeCommand>(ger, CFixedPoint::FromRaw(-250), CFixedPoint::FromRaw(125)));
    add(std::make_unique<CCgmLeaveFactionCommand>(ger, false));
    add(std::make_unique<CCgmResetCurrentStageCommand>(eng));
    add(std::make_unique<CCgmTechResearchChangeCommand>(ger, nullptr, 3));
    add(std::make_unique<CCgmTechResearchResetCommand>(ger, nullptr));
    add(std::make_unique<CCgmTechResearchClearAllCommand>(eng));
    add(std::make_unique<CCgmTechResearchExecuteStackedCommand>(ger, nullptr));
    add(std::make_unique<CCgmTechResearchSetProgressCommand>(ger, nullptr, CFixedPoint64::FromRaw(777)));
    add(std::make_unique<CCgmTeleportUnitCommand>(*unit, 42));
    add(std::make_unique<CCgmSetBuildingLevelCommand>(nullptr, 42, 3));
    add(std::make_unique<CCgmSetUndergroundCommand>(eng, 42, false));
    add(std::make_unique<CCgmSetConvoyEscortCommand>(ger, false, 12));
    // The lobby keeps its own examples next to its other tests; they are moved into the same list,
    // so every test below covers them too.
    for (auto& lobbyCommand : LobbyTestRecords::MakeFilledLobbyCommands())
        add(std::move(lobbyCommand));
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        // The members shared by all commands get values that differ from a prototype's start
        // values and, for stamp and identity, from command to command. The command at index 2 has
        // stamp 102, identity 1002 and the asynchronous mark, and the one at index 3 goes without
        // the mark. A new command in the middle shifts the numbers of those behind it.
        commands[i]->SetTickStamp(static_cast<std::uint16_t>(100 + i));
        commands[i]->SetIdentity(static_cast<std::uint32_t>(1000 + i));
        commands[i]->SetSender(2);
        commands[i]->SetTargetAsynchronous(i % 2 == 0);
    }
    return commands;
}

// The kept classes among those of the registry's order.
const std::set<std::string>& KeptKeywords()
{
    // A class that is to be kept for later connections must be named here as well, since the
    // registry test compares the mark of each registered class with this list in both directions.
    static const std::set<std::string> kept = {
        "set_controller", "clear_all_controllers", "startgame", "lobby_startgame", "quit", "selectbookmark",
        "selectscenario", "clearbookmark", "resetgame", "setgameplayoptions", "free_diplomacy", "sethistoricaldate", "addplayer",
        "playerconnected", "setrandom", "pausegame", "reopen_lobby", "writetochatbuffer", "starttransfer",
        "sendchunk", "set_automation_command"};
    return kept;
}
} // namespace

TEST_F(CommandRegistryTest, EveryBuiltClassUnderItsOwnKeyword)
{
    const std::vector<int>& tokens = GetCommandTypeTokens();
    ASSERT_EQ(tokens.size(), 192u);
    // A set drops repeats, so the same count here shows that no two classes share a keyword.
    EXPECT_EQ(std::set<int>(tokens.begin(), tokens.end()).size(), 192u);
    // The lobby's commands (the last 35) are never kept: kept, a session would
    // replay every request, digests and all, to each later connection.

    std::vector<int> missing = GetMissingCommandTypeTokens();
    int registered = 0;
    for (const int token : tokens)
    {
        // A keyword without a prototype is passed over and is not an error by itself; the sum
        // after the loop makes sure that the registry then reports it as missing.
        const CCommand* prototype = CommandPrototypes::Find(token);
        if (prototype == nullptr)
            continue;
        ++registered;
        const std::string keyword = GetTokenText(token);
        // The prototype must name the very keyword it is filed under, because a command is written
        // under its own type and found again by that keyword when it is read.
        EXPECT_EQ(prototype->GetType(), token) << keyword;
        EXPECT_EQ(prototype->IsKeptForSynch(), KeptKeywords().count(keyword) > 0) << keyword;
        // The start values of a stamp and an identity that nobody has set. The filled commands use
        // others, so a value lost in reading would stand out.
        EXPECT_EQ(prototype->GetTickStamp(), 0xFFFF) << keyword;
        EXPECT_EQ(prototype->GetIdentity(), 0u) << keyword;
    }
    // Found and missing classes must add up to the whole list, so no class can be absent without
    // being named in the list of missing ones.
    EXPECT_EQ(registered + static_cast<int>(missing.size()), 192);
    // The fixture has already registered everything. Registering again must be harmless and return
    // the number of prototypes held.
    EXPECT_EQ(RegisterCommandPrototypes(), CommandPrototypes::GetCount());

    std::cout << "Registered " << registered << " of 192 command classes; missing:";
    for (const int token : missing)
        std::cout << ' ' << GetTokenText(token);
    std::cout << std::endl;
}

TEST_F(CommandRegistryTest, EveryRegisteredClassRoundTripsInBothForms)
{
    // Remembers which classes had a filled example, so the loop at the end can tell whether a
    // registered class was left out.
    std::set<int> covered;
    for (const auto& command : MakeFilledCommands())
    {
        const std::string keyword = GetTokenText(command->GetType());
        covered.insert(command->GetType());
        for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            // The bytes of the first writing are the yardstick: the command is read from them and
            // written again, and any member that reading drops or alters changes the second
            // result.
            const std::string written = WriteCommandBytes(*command, form);
            const auto read = ReadCommandBytes(written, form, "round trip");
            ASSERT_NE(read, nullptr) << keyword;
            // typeid gives the real class of an object only through a reference to it; applied to
            // the pointers it would compare the pointer types, which say nothing about the class.
            const CCommand& readCommand = *read;
            const CCommand& madeCommand = *command;
            EXPECT_EQ(typeid(readCommand), typeid(madeCommand)) << keyword;
            EXPECT_EQ(WriteCommandBytes(*read, form), written) << keyword << " form " << form;
            EXPECT_EQ(read->GetSourceName(), "round trip") << keyword;
            // All filled commands were stamped with sender 2, so this shows that the sender
            // travels in the bytes as well.
            EXPECT_EQ(read->GetSender(), 2) << keyword;
        }
        // A clone writes the same.
        EXPECT_EQ(WriteCommandText(*command->Clone("x")), WriteCommandText(*command)) << keyword;
    }
    for (const int token : GetCommandTypeTokens())
    {
        const bool registered = CommandPrototypes::Find(token) != nullptr;
        // A class that is not registered needs no example. One that is registered but has none
        // fails here with its keyword, which is the reminder to extend the function above.
        EXPECT_TRUE(!registered || covered.count(token)) << "no filled command for " << GetTokenText(token);
    }
}

TEST_F(CommandRegistryTest, AnEmptyTickListWritesNoValue)
{
    const std::string text = WriteCommandText(CHourlyTickCommand());
    EXPECT_EQ(text.find("value"), std::string::npos);
    // The counter-check: with one entry the key is written, so its absence above comes from the
    // empty list and not from a different spelling of the key.
    EXPECT_NE(WriteCommandText(CHourlyTickCommand({1})).find("value"), std::string::npos);
}

TEST_F(CommandRegistryTest, DamagedPacketsOfEveryClassAreReadSafelyOrDropped)
{
    for (const auto& command : MakeFilledCommands())
    {
        const CByteBuffer packet = WriteCommandPacket(*command);
        // The intact packet must be readable first; otherwise every damaged one could be dropped
        // for the wrong reason and the test would prove nothing.
        ASSERT_NE(ReadCommandPacket(packet.GetData(), packet.GetSize(), "peer"), nullptr);
        for (std::size_t at = 0; at < packet.GetSize(); ++at)
        {
            // Each byte is replaced in turn by 0, by FF and by its successor, which often turns a
            // length or a token into a neighbouring valid one: 41 becomes 42. The cast wraps FF to
            // 0, which only repeats the first case.
            const std::uint8_t next = static_cast<std::uint8_t>(packet.GetData()[at] + 1);
            for (const std::uint8_t value : {std::uint8_t{0}, std::uint8_t{0xFF}, next})
            {
                // A fresh copy for every trial, so exactly one byte is damaged at a time and the
                // damage does not pile up.
                CByteBuffer damaged = packet;
                damaged.GetData()[at] = value;
                // Whatever comes back must write itself again.
                const auto read = ReadCommandPacket(damaged.GetData(), damaged.GetSize(), "peer");
                // Dropping the packet is a good result. A command that does come back must be
                // whole enough to be written again, since its members may hold whatever the
                // damaged bytes produced.
                EXPECT_TRUE(read == nullptr || !WriteCommandPacket(*read).IsEmpty());
            }
        }
    }
}
