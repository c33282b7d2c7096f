// The registry of command classes.

#include "commands/command_registry.h"

#include "commands/ai_war_target_command.h"
#include "commands/battle_plan_commands.h"
#include "commands/cancel_mission_command.h"
#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "commands/clock_commands.h"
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
#include "commands/vassal_commands.h"
#include "diplomacy/diplomatic_action_command.h"
#include "lobby/lobby_commands.h"
#include "net/chat_commands.h"
#include "net/largefile_commands.h"
#include "persistence/keywords.h"
#include "stagedsetup/staged_setup_commands.h"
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
#include "units/brigade_construction_definition.h"

#include <memory>

namespace
{
using CMaker = std::unique_ptr<CCommand> (*)();

// Makes a command of class T without data and hands it over as its base class, so that each
// instantiation has the signature of CMaker and fits in one table. T needs a default constructor
// for this: CPauseGame, for one, keeps CPauseGame() = default beside the constructor that takes
// data, and its fields hold their initial values until ReadMember fills them. The caller owns the
// result.
template <class T>
std::unique_ptr<CCommand> Make()
{
    return std::make_unique<T>();
}

// One row of the lookup table: the token that FindMaker compares and the function that builds the
// class. ClassesOf fills the rows by position, so the order of the two fields must match the
// braces there.
struct SCommandClass
{
    // Comes from the class's TYPE and need not resemble its name: CHourlyTickCommand is filed
    // under TOKEN_daily_tick.
    int m_Token;
    CMaker m_Make;
};

// The classes that exist, each under its own token.
template <class... T>
std::vector<SCommandClass> ClassesOf()
{
    // The pack expands to one row per class in the order of the template arguments, so
    // ClassesOf<CPauseGame, CSetRandomSeed>() gives two rows, CPauseGame's first. Only the
    // addresses of the makers are stored; no command is built here. A class without TYPE or a
    // default constructor stops the build instead of failing at run time.
    return {SCommandClass{T::TYPE, &Make<T>}...};
}

// Joins tokens to classes for both registration and the search for missing classes, which reach it
// through FindMaker and so agree on what exists. A new game command needs two entries: its class
// here and its token in GetCommandTypeTokens. With the class alone, the registration loop never
// asks for it; with the token alone, the loop passes it over and GetMissingCommandTypeTokens lists
// it, unless the lobby can make it.
const std::vector<SCommandClass>& GetBuiltClasses()
{
    // Filled on the first call and kept for the rest of the run, so the reference returned stays
    // good. The order here does not set the registration order, which follows
    // GetCommandTypeTokens; it would matter only if two classes shared a TYPE, since FindMaker
    // takes the first match.
    static const std::vector<SCommandClass> classes = ClassesOf<
        CSetCountryControllerCommand, CClearAllControllersCommand, CStartGame, CLobbyStartGame, CQuit,
        CSelectScenario, CSelectBookmark, CClearBookmark, CResetGame, CSetGamePlayOptions, CSetFreeDiplomacy, CSetHistoryDate, CAddPlayer,
        CStartAICommand, CPlayerConnected, CSetRandomSeed, CPauseGame, CReopenLobby, CAutosave, CSaveLoadedReport,
        CCreateLeaderCommand, CAssignLeaderCommand, CPromoteLeaderCommand, CToggleAutoAssignLeadersCommand,
        CRemoveAllLeadersCommand,
        CConquerProvinceCommand, CSendCovertOpsMission, CPerformCoupCommand, CDiplomaticActionCommand, CCancelMissionCommand, CSelectEventOptionCommand, CExecuteDecisionCommand, CHourlyTickCommand, CIncreaseGameSpeedCommand,
        CDecreaseGameSpeedCommand, CClientPingCommand, CChatMessageCommand, CChatUserJoinedCommand,
        CChatUserLeftCommand, CChatUserJoinedChannelCommand, CChatUserLeftChannelCommand, CChatNewChannelCommand,
        CChatSyncCommand, CChatRequestSyncCommand, CChatBuffer::CWriteToChatBuffer, CChatCommand, CMoveCommand,
        CCancelMovementCommand, CDisbandCommand, CDisbandRegimentCommand, CRenameUnitCommand, CRenameSubUnitCommand,
        CUpgradeRegimentCommand, CMakePrideCommand,
        CMergeCommand, CReinforceCommand, CTransferSubUnitCommand, CAttachUnitCommand, CDetachUnitCommand,
        CCreateHigherCommand, CCreateNewHQCommand, CSetCommandLevel,
        CUnitPlanCommand, CActivateUnitPlanCommand, CSetPlanAttributesCommand, CSetPlanOpsAreaCommand,
        CSetPlanObjectivesCommand, CTogglePlanObjectiveCommand, CSetPlanAxisCommand, CSetPlanForcesCommand,
        CSetPlanTransportStateCommand, CUnitSplitCommand, CSendExpeditionCommand, CUpdateTheatreCommand,
        CSelectionGroupCommand, CSetAIParamCommand,
        CSetOrderCommand, CToggleReinforceCommand, CToggleUpgradeCommand,
        CTogglePrioritizeCommand, CToggleUnitAggressionCommand, CSetUnitAggressionCommand,
        CLoadArmyCommand, CUnloadArmyCommand, CLoadOnPlaneCommand, CUnloadFromPlaneCommand,
        CConstructBuildingCommand, CConstructUnitCommand, CConstructSingleUnitCommand,
        CCreateUnitCommand, CCancelUnitConstructionCommand, CChangePriorityCommand, CDeployUnitCommand, CConstructConvoyCommand,
        CCreateConvoyCommand, CCancelConvoyCommand, CChangeEscortsInConvoyCommand, CChangeTransportsInConvoyCommand,
        CChangeResourcesInConvoyCommand, CToggleAutoSupplyConvoysCommand, CToggleAutoResourceConvoysCommand,
        CToggleAutoMaintainConvoysCommand, CAlterTheatreCommand, CAddTheatreCommand, CRemoveTheatreCommand,
        CChangeLendLeaseDistributionCommand, CRemoveLendLeaseCommand,
        CChangeInvestmentCommand, CChangeLeadershipCommand,
        CSpawnPartisanCommand,
        CSpawnUndergroundCommand, CSpawnFullRevoltCommand, CChangeUndergroundMission, CExecuteRebelAcceptanceCommand,
        CSetAlwaysSpawnPartisans, CStartResearchCommand, CStopResearchCommand, CChangeTechPriorityCommand,
        CChangeSpyPriority, CChangeSpyMission, CSetFlagCommand, CSetVariableCommand, CChangeTemplateCommand,
        CChooseVictoryConditionsCommand, CSetAlliedObjectiveCommand, CToggleMobilizationCommand,
        CChangeOccupationPolicyCommand, CChangeFoG, CChangeMinisterCommand, CChangeLawCommand, CCreateVassalCommand,
        CLiberateCountryCommand, CChangeProvinceNameCommand, CStartFileTransfer, CSendChunkCommand,
        CChunkReceivedCommand, CAIWarTargetCommand, CConsoleCheatCommand, CSetAutomationCommand,
        CBattlePlanSendCommand, CBattlePlanDeleteCommand, CCgmSetStageCommand, CCgmOnPlayerDisconnectCommand,
        CCgmNeutralityChangeCommand, CCgmAlignmentChangeCommand, CCgmLeaveFactionCommand, CCgmResetCurrentStageCommand,
        CCgmTechResearchChangeCommand, CCgmTechResearchResetCommand, CCgmTechResearchClearAllCommand,
        CCgmTechResearchExecuteStackedCommand, CCgmTechResearchSetProgressCommand, CCgmTeleportUnitCommand,
        CCgmSetBuildingLevelCommand, CCgmSetUndergroundCommand, CCgmSetConvoyEscortCommand, CTutorialEffectCommand>();
    return classes;
}

// Searches the built classes from front to back. The answer is a plain function pointer, so a
// lookup makes no command and the caller decides whether to call it. Null is an ordinary answer
// and no error, because the token list also names commands that the lobby makes.
CMaker FindMaker(int token)
{
    // The scan runs once per listed token, in registration and in the search for missing classes,
    // and not for each command that arrives, so a linear search is enough.
    for (const SCommandClass& entry : GetBuiltClasses())
        if (entry.m_Token == token)
            return entry.m_Make;
    return nullptr;
}
} // namespace

// Fixes the order in which the loop registers prototypes and in which missing tokens are reported.
// A token needs to stand here only once: a second mention would make RegisterCommandPrototypes
// build an object that the table does not keep, and GetMissingCommandTypeTokens would list an
// unbuilt token twice. A token may be listed before its class exists.
const std::vector<int>& GetCommandTypeTokens()
{
    // Battle plans, staged setup, production, controllers, country commands,
    // session and setup, leaders to the clock, units and plans, the chats,
    // the chat buffer, the large-file transfer and the lobby server.
    static const std::vector<int> tokens = {
        TOKEN_battle_plan_send, TOKEN_battle_plan_delete, TOKEN_cgm_set_stage_command, TOKEN_cgm_on_player_disconnect,
        TOKEN_cgm_set_neutrality, TOKEN_cgm_change_alignment, TOKEN_leave_faction, TOKEN_cgm_reset_current_stage,
        TOKEN_cgm_research_change, TOKEN_cgm_research_reset, TOKEN_cgm_research_clear_all,
        TOKEN_cgm_research_execute_stacked, TOKEN_cgm_research_set_progress, TOKEN_cgm_teleport_unit,
        TOKEN_cgm_change_building_level, TOKEN_cgm_set_underground, TOKEN_cgm_set_convoy_escort,
        TOKEN_constructbuilding, TOKEN_buildunit, TOKEN_construct_single_unit, TOKEN_create_unit, TOKEN_cancel_unit,
        TOKEN_priority, TOKEN_deploy_unit, TOKEN_construct_convoy, TOKEN_set_controller, TOKEN_clear_all_controllers,
        TOKEN_create_convoy, TOKEN_cancel_convoy, TOKEN_modify_escorts, TOKEN_modify_transports,
        TOKEN_change_resources_in_convoy, TOKEN_auto_supply_convoy, TOKEN_auto_resource_convoy,
        TOKEN_auto_maintain_convoy, TOKEN_createvassal, TOKEN_perform_coup, TOKEN_liberate_country,
        TOKEN_change_province_name, TOKEN_change_minister, TOKEN_alter_theatre_command, TOKEN_add_theatre_command,
        TOKEN_remove_theatre_command, TOKEN_change_law, TOKEN_change_occupation_policy, TOKEN_mobilize,
        TOKEN_change_template, TOKEN_set_country_flag, TOKEN_set_variable, TOKEN_choose_victory_conditions,
        TOKEN_set_allied_objective, TOKEN_execute_decision_command, TOKEN_diplomaticactioncommand,
        TOKEN_change_lendlease, TOKEN_lendlease_cancel, TOKEN_change_investment, TOKEN_change_leadership,
        TOKEN_start_research, TOKEN_stop_research, TOKEN_change_tech_priority, TOKEN_spy_priority, TOKEN_spy_mission,
        TOKEN_send_covert_ops_mission, TOKEN_select_event_option, TOKEN_startgame, TOKEN_lobby_startgame, TOKEN_quit,
        TOKEN_selectbookmark, TOKEN_selectscenario, TOKEN_clearbookmark, TOKEN_resetgame, TOKEN_setgameplayoptions, TOKEN_free_diplomacy,
        TOKEN_sethistoricaldate, TOKEN_addplayer, TOKEN_ai_will_do, TOKEN_playerconnected, TOKEN_setrandom,
        TOKEN_pausegame, TOKEN_reopen_lobby, TOKEN_doautosave, TOKEN_loadgame, TOKEN_create_leader, TOKEN_assign_leader,
        TOKEN_promote_leader, TOKEN_auto_assign_leaders, TOKEN_remove_all_leaders, TOKEN_conquercommand,
        TOKEN_cancel_mission_command, TOKEN_changefog, TOKEN_execute_rebel_acceptance_command, TOKEN_spawn_partisan,
        TOKEN_spawn_underground, TOKEN_spawn_full_revolt, TOKEN_change_underground_action, TOKEN_alwayspartisants, TOKEN_daily_tick,
        TOKEN_increase_game_speed, TOKEN_decrease_game_speed, TOKEN_client_ping, TOKEN_move_order,
        TOKEN_cancel_movement, TOKEN_disband_unit, TOKEN_disband_regiment, TOKEN_upgrade_regiment, TOKEN_make_pride,
        TOKEN_merge_units, TOKEN_reinforce, TOKEN_transfer_subunit, TOKEN_rename_unit, TOKEN_rename_sub_unit,
        TOKEN_attach_unit, TOKEN_detach_unit, TOKEN_create_higher, TOKEN_create_new_hq, TOKEN_set_command_level,
        TOKEN_set_order, TOKEN_toggle_reinforce, TOKEN_toggle_upgrade, TOKEN_toggle_prioritize, TOKEN_unload_unit,
        TOKEN_load_unit, TOKEN_unload_from_plane, TOKEN_load_on_plane, TOKEN_unit_plan_command,
        TOKEN_activate_unit_plan_command, TOKEN_set_unit_aggression_command, TOKEN_toggle_unit_aggression_command,
        TOKEN_set_plan_ops_area_command, TOKEN_set_plan_objectives_command, TOKEN_toggle_plan_objective_command,
        TOKEN_set_plan_attributes_command, TOKEN_set_plan_axis_command, TOKEN_set_plan_forces_command,
        TOKEN_set_plan_transport_state_command, TOKEN_set_ai_param_command, TOKEN_send_expedition_command,
        TOKEN_update_theatre_command, TOKEN_selection_group_command, TOKEN_unit_split_command, TOKEN_chat_message,
        TOKEN_chat_user_joined, TOKEN_chat_user_left, TOKEN_chat_user_joined_channel, TOKEN_chat_user_left_channel,
        TOKEN_chat_new_channel, TOKEN_chat_sync, TOKEN_chat_request_sync, TOKEN_chatmessage, TOKEN_writetochatbuffer,
        TOKEN_starttransfer, TOKEN_sendchunk, TOKEN_chunkreceived, TOKEN_ai_war_target, TOKEN_console_cheat, TOKEN_set_automation_command, TOKEN_tutorial, TOKEN_registeruser, TOKEN_registerresponce,
        TOKEN_requestlogin, TOKEN_ingamelogin, TOKEN_loginresponce, TOKEN_logout, TOKEN_request,
        TOKEN_channellistreply, TOKEN_channeluserlist, TOKEN_joinchannel, TOKEN_message, TOKEN_distributechat,
        TOKEN_chatuserschange, TOKEN_gamelist, TOKEN_announce, TOKEN_announcedone, TOKEN_removegame, TOKEN_joingame,
        TOKEN_launch, TOKEN_gamelaunched, TOKEN_keepalive, TOKEN_updategame, TOKEN_alluserlist, TOKEN_finduser,
        TOKEN_finduserresponce, TOKEN_banuser, TOKEN_notconnected, TOKEN_motd, TOKEN_updategamestatus,
        TOKEN_requeststartown, TOKEN_startown, TOKEN_changeowner, TOKEN_requestusersgames, TOKEN_requestgame,
        TOKEN_sendgame,
    };
    return tokens;
}

// Walks the token list, builds one object for each token with a maker and gives it to the
// prototype table, then lets the lobby add its own. Tokens without a maker are skipped silently;
// GetMissingCommandTypeTokens is the way to learn of them. It has to run before the first command
// is read, since reading re-makes commands from these prototypes.
int RegisterCommandPrototypes()
{
    // The maker is tested before the call because FindMaker may answer null. On a repeated call
    // the objects are built again, but the table keeps the earlier ones.
    for (const int token : GetCommandTypeTokens())
        if (const CMaker make = FindMaker(token))
            CommandPrototypes::Register(make());
    RegisterLobbyCommandPrototypes();
    // Taken after the lobby's turn, so its prototypes are counted too. This is the size of the
    // whole table and not the number added now: calling again straight away answers the same
    // number, not 0.
    return CommandPrototypes::GetCount();
}

// Checks the token list against both sources of classes, the table above and the lobby's maker,
// and registers nothing itself. An empty answer means that each listed token has a class. A class
// whose token is absent from the list goes unnoticed, since only listed tokens are examined.
std::vector<int> GetMissingCommandTypeTokens()
{
    std::vector<int> missing;
    // Both lookups have to fail before a token counts as missing; the lobby is asked only when
    // FindMaker answers null.
    for (const int token : GetCommandTypeTokens())
        if (FindMaker(token) == nullptr && MakeLobbyCommand(token) == nullptr)
            missing.push_back(token);
    return missing;
}
