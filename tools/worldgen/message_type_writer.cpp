// The message types of the sample world and their texts.

#include "worldgen/message_type_writer.h"

#include "messagehandler/message_type.h"
#include "messagehandler/message_type_names.h"

#include <cctype>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

namespace
{
// Pairs each message type with its texts and its settings line, and turns the list of type names
// into two outputs: the script that declares the types and the localisation rows they show. Both
// builders walk MESSAGE_TYPE_NAMES, not this table, and look up a sample by name, so the name list
// decides which types appear and in what order. A table row whose name is not in that list
// produces nothing. The helpers between them reword a sample's text for the popup and its header
// for the settings window. Nothing is shared or changed between calls, so the builders can run in
// either order.
struct SMessageSample
{
    // One of the MESSAGE_ names, compared by its characters and then used as the block's name and
    // the prefix of its text keys. It must match the entry in MESSAGE_TYPE_NAMES exactly, or the
    // type falls back to the generic news text. The rows of SAMPLES are filled by position and all
    // four fields have the same type, so swapping two fields here still compiles and silently
    // mixes up the texts.
    const char* m_Name;
    // Becomes the popup's title and the map text, both with their $...$ parameters left in. It
    // also steers two choices: a header that is exactly "$EVENT$" makes PopupText look for a
    // shorter first line, and a header with a dollar sign anywhere makes SetupText look for other
    // words.
    const char* m_Header;
    // What happened, with the parameters the game fills in.
    const char* m_Text;
    // Script text pasted unchanged into the type's block, so it must already be valid "key =
    // value" pairs, and several pairs share one line, as in "popup = yes onmap = yes". Use "" for
    // a type that needs none, not a null pointer, because BuildMessageTypes reads the first
    // character to see whether there is anything to write.
    const char* m_Settings;
};

// The types the code raises, with the parameters it gives them. A type of
// the code's list that is missing here gets a plain text of its name.
const SMessageSample SAMPLES[] = {
    {MESSAGE_WEDECLWAR, "War declared",
     "$MESSENGER$: we have declared $LIM$war on $DEFENDER$, those $BADWORD$.", "popup = yes onmap = yes"},
    {MESSAGE_DECLWAR, "War!", "$MESSENGER$: $AGRESSOR$ has declared $LIM$war on us, the $BADWORD$!",
     "pausepopup = yes onmap = yes"},
    {MESSAGE_DECLWAROTHER, "War declared", "$AGRESSOR$ has declared $LIM$war on $DEFENDER$.", "popup = yes"},
    {MESSAGE_FACTIONWAROFF, "The $FACTION$ at war",
     "$MONARCHTITLE$, as a member of the $FACTION$ the $COUNTRY$ nation joins the war of $ACTOR$ against $VICTIM$.",
     "popup = yes"},
    {MESSAGE_FACTIONWARDEF, "The $FACTION$ defends",
     "As a member of the $FACTION$ we join $ACTOR$ in its defence against $VICTIM$.", "popup = yes"},
    {MESSAGE_MILALLHONOUR, "Call answered", "$RECIPIENT$ has joined our war against $TARGETLIST$.", "popup = yes"},
    {MESSAGE_WEMILALLHONOUR, "We join the war", "We have joined $ACTOR$ in its war against $TARGETLIST$.", ""},
    {MESSAGE_OTHERMILALLHONOUR, "Call answered", "$RECIPIENT$ has joined $ACTOR$ against $TARGETLIST$.", "log = no"},
    {MESSAGE_MILALLDISHONOUR, "Call refused",
     "$RECIPIENT$ refused to join our war against $TARGETLIST$, and our alliance is over.", "popup = yes"},
    {MESSAGE_WEMILALLDISHONOUR, "Call refused", "We refused the call of $ACTOR$, and our alliance is over.", ""},
    {MESSAGE_OTHERMILALLDISHONOUR, "Call refused", "$RECIPIENT$ refused the call of $ACTOR$ to arms.", "log = no"},
    {MESSAGE_WENAP, "Pact signed", "$MONARCHTITLE$, $RECIPIENT$ has signed our non-aggression pact.", "popup = yes"},
    {MESSAGE_THEYNAP, "Pact signed", "We have signed a non-aggression pact with $ACTOR$.", ""},
    {MESSAGE_OTHERNAP, "Pact signed", "$ACTOR$ and $RECIPIENT$ have signed a non-aggression pact.", "log = no"},
    {MESSAGE_THEYREJECTNAP, "Pact refused", "$RECIPIENT$ refuses our non-aggression pact.", "popup = yes"},
    {MESSAGE_WEREJECTNAP, "Pact refused", "We have refused the non-aggression pact of $ACTOR$.", ""},
    {MESSAGE_OTHERREJECTNAP, "Pact refused", "$RECIPIENT$ refuses the non-aggression pact of $ACTOR$.", "log = no"},
    {MESSAGE_WECANCELNAP, "Pact cancelled", "We have cancelled our non-aggression pact with $RECIPIENT$.", ""},
    {MESSAGE_THEYCANCELNAP, "Pact cancelled", "$ACTOR$ has cancelled its non-aggression pact with us.",
     "pausepopup = yes"},
    {MESSAGE_OTHERCANCELNAP, "Pact cancelled", "$ACTOR$ has cancelled its non-aggression pact with $RECIPIENT$.",
     "log = no"},
    {MESSAGE_MILALLACCEPT, "Alliance made", "$RECIPIENT$ has accepted our alliance.", "popup = yes"},
    {MESSAGE_MILALLWEACCEPT, "Alliance made", "We have allied ourselves with $ACTOR$.", ""},
    {MESSAGE_MILLALLINVACCEPTOTHER, "Alliance made", "$ACTOR$ and $RECIPIENT$ are now allies.", "log = no"},
    {MESSAGE_MILALLREJECT, "Alliance refused", "$RECIPIENT$ refuses our alliance.", "popup = yes"},
    {MESSAGE_MILALLWEREJECT, "Alliance refused", "We have refused the alliance of $ACTOR$.", ""},
    {MESSAGE_MILLALLJOINREJECTOTHER, "Alliance refused", "$RECIPIENT$ refuses the alliance of $ACTOR$.", "log = no"},
    {MESSAGE_WEGUARAT, "Guarantee given", "We guarantee the independence of $RECIPIENT$.", ""},
    {MESSAGE_GUARATOUS, "Guarantee given", "$ACTOR$ guarantees our independence.", "popup = yes"},
    {MESSAGE_GUARATOOTHER, "Guarantee given", "$ACTOR$ guarantees the independence of $RECIPIENT$.", "log = no"},
    {MESSAGE_ACCMILUS, "Access granted", "$RECIPIENT$ grants us military access.", "popup = yes"},
    {MESSAGE_WEACCMIL, "Access granted", "We have granted $ACTOR$ military access.", ""},
    {MESSAGE_ACCMILOTHER, "Access granted", "$RECIPIENT$ grants $ACTOR$ military access.", "log = no"},
    {MESSAGE_DECMILUS, "Access refused", "$RECIPIENT$ refuses us military access.", "popup = yes"},
    {MESSAGE_WEDECMIL, "Access refused", "We have refused $ACTOR$ military access.", ""},
    {MESSAGE_DECMILOTHER, "Access refused", "$RECIPIENT$ refuses $ACTOR$ military access.", "log = no"},
    {MESSAGE_WECANMIL, "Access ended", "The military access between us and $RECIPIENT$ has ended.", ""},
    {MESSAGE_CANCMILUS, "Access ended", "$ACTOR$ has ended the military access between us.", "popup = yes"},
    {MESSAGE_CANMILOTHE, "Access ended", "$ACTOR$ has ended the military access with $RECIPIENT$.", "log = no"},
    {MESSAGE_OFFACCMILUS, "Access accepted", "$RECIPIENT$ accepts military access to our land.", "popup = yes"},
    {MESSAGE_WEOFFACCMIL, "Access accepted", "We have accepted military access to the land of $ACTOR$.", ""},
    {MESSAGE_OFFACCMILOTHER, "Access accepted", "$RECIPIENT$ accepts military access to the land of $ACTOR$.",
     "log = no"},
    {MESSAGE_OFFDECMILUS, "Access declined", "$RECIPIENT$ declines military access to our land.", "popup = yes"},
    {MESSAGE_WEDECOFFMIL, "Access declined", "We have declined military access to the land of $ACTOR$.", ""},
    {MESSAGE_DECOFFMILOTHER, "Access declined", "$RECIPIENT$ declines military access to the land of $ACTOR$.",
     "log = no"},
    {MESSAGE_WEINFLUENCE, "Influence",
     "$MONARCHTITLE$, we influence $RECIPIENT$ towards the $FACTION$ ($VAL$ a day, $TIME$ days).", ""},
    {MESSAGE_THEYINFLUENCE, "Influence", "$MONARCHTITLE$, $ACTOR$ influences us towards the $FACTION$.",
     "popup = yes"},
    {MESSAGE_OTHERINFLUENCE, "Influence", "$ACTOR$ influences $RECIPIENT$ towards the $FACTION$.", "log = no"},
    {MESSAGE_WEALIGN, "Alignment", "We align ourselves towards the $FACTION$ ($VAL$ a day, $TIME$ days).", ""},
    {MESSAGE_THEYALIGN, "Alignment", "$ACTOR$ aligns itself towards our $FACTION$.", "popup = yes"},
    {MESSAGE_OTHERALIGN, "Alignment", "$ACTOR$ aligns itself towards the $FACTION$.", "log = no"},
    {MESSAGE_WEEMBARGO, "Embargo", "We have imposed an embargo on $RECIPIENT$.", ""},
    {MESSAGE_THEYEMBARGO, "Embargo", "$MONARCHTITLE$, $ACTOR$ has imposed an embargo on us.", "popup = yes"},
    {MESSAGE_OTHEREMBARGO, "Embargo", "$ACTOR$ has imposed an embargo on $RECIPIENT$.", "log = no"},
    {MESSAGE_WECANCELEMBARGO, "Embargo lifted", "We have lifted our embargo on $RECIPIENT$.", ""},
    {MESSAGE_THEYCANCELEMBARGO, "Embargo lifted", "$ACTOR$ has lifted its embargo on us.", "popup = yes"},
    {MESSAGE_OTHERCANCELEMBARGO, "Embargo lifted", "$ACTOR$ has lifted its embargo on $RECIPIENT$.", "log = no"},
    {MESSAGE_DIPLOEXPIRE, "Agreement expired", "The $ACTION$ of $ACTOR$ has expired.", "popup = yes option = yes"},
    {MESSAGE_MILALLWEBAN, "Alliance ended", "We have ended our alliance with $RECIPIENT$.", "onmap = yes"},
    {MESSAGE_MILALLBAN, "Alliance ended", "$ACTOR$ has ended its alliance with us.", "pausepopup = yes"},
    {MESSAGE_LENDREVOKE, "Lend-lease ended", "$RECIPIENT$ no longer sends lend-lease to $ACTOR$.", "popup = yes"},
    {MESSAGE_FACTIONJOINACCEPT, "$FACTION$", "$JOINER$ has joined the $FACTION$. $COMMENT$", "popup = yes"},
    {MESSAGE_FACTIONINVITEACCEPT, "$FACTION$", "$RECIPIENT$ has accepted our invitation into the $FACTION$.",
     "popup = yes"},
    {MESSAGE_FACTIONJOINACCEPTOTHER, "$FACTION$", "$JOINER$ has joined the $FACTION$.", "log = no"},
    {MESSAGE_FACTIONJOINDECLINCE, "$FACTION$", "$RECIPIENT$ will not let us into the $FACTION$. $BAD_COMMENT$",
     "popup = yes"},
    {MESSAGE_FACTIONINVITEDECLINCE, "$FACTION$", "$RECIPIENT$ declines to join the $FACTION$. $COMMENT_BAD$",
     "popup = yes"},
    {MESSAGE_LENDACCEPT, "Lend-lease granted", "$RECIPIENT$ sends us lend-lease.", "popup = yes"},
    {MESSAGE_LENDDECLINE, "Lend-lease refused", "$RECIPIENT$ refuses to send us lend-lease.", "popup = yes"},
    {MESSAGE_LENDOFFERACCEPT, "Lend-lease accepted", "$RECIPIENT$ accepts our lend-lease.", "popup = yes"},
    {MESSAGE_LENDOFFERREFUSED, "Lend-lease refused", "$ACTOR$ and $RECIPIENT$: the lend-lease is not wanted.",
     "popup = yes"},
    {MESSAGE_OUREXPACC, "Expeditionary force", "$MESSENGER$: $RECIPIENT$ has taken $UNIT$ under its command.",
     "popup = yes"},
    {MESSAGE_OUREXPDEC, "Expeditionary force", "$MESSENGER$: $RECIPIENT$ does not want $UNIT$.", "popup = yes"},
    {MESSAGE_EXPOTHER, "Expeditionary force", "$MESSENGER$: $ACTOR$ has lent $UNIT$ to $RECPIENT$.", ""},
    {MESSAGE_LICBUYACCEPT, "Licence bought",
     "$MESSENGER$: $RECIPIENT$ has $ACCEPTED$ to sell us the licence for $NUM$ units of $NAME$", "popup = yes"},
    {MESSAGE_LICBUYDECLINE, "Licence refused",
     "$MESSENGER$: $RECIPIENT$ has $DECLINED$ to sell us the licence for $NUM$ units of $NAME$", "popup = yes"},
    {MESSAGE_DEBTREVOKE, "Credit withdrawn", "$ACTOR$ no longer lets us run debts with it.", "popup = yes"},
    {MESSAGE_DEBTALLOWACCEPT, "Credit granted", "$RECIPIENT$ lets us run debts with it.", "popup = yes"},
    {MESSAGE_DEBTALLOWDECLINE, "Credit refused", "$RECIPIENT$ will not let us run debts with it.", "popup = yes"},
    {MESSAGE_WESURRENDER, "We surrender", "We surrender to $AGRESSOR$, who claims $WARGOAL$.", "popup = yes"},
    {MESSAGE_THEYSURRENDERUS, "Surrender", "$TARGET$ surrenders to us: $WARGOAL$.", "popup = yes"},
    {MESSAGE_THEYSURRENDER, "Surrender", "$TARGET$ surrenders to $AGRESSOR$: $WARGOAL$.", ""},
    {MESSAGE_PEACEACCEPT, "Peace", "$RECIPIENT$ has made peace with $ACTOR$.", "popup = yes"},
    {MESSAGE_PEACEDECLINE, "Peace refused", "$RECIPIENT$ refuses to make peace with us.", "popup = yes"},
    {MESSAGE_MILALLBANOTHER, "Alliance ended", "The alliance of $ACTOR$ and $RECIPIENT$ has ended.", ""},
    {MESSAGE_WEINFLUENCESTOP, "Influence ended",
     "We no longer influence $RECIPIENT$ towards the $FACTION$ ($VAL$ a day, $TIME$ days).", "onmap = yes"},
    {MESSAGE_THEYINFLUENCESTOP, "Influence ended", "$ACTOR$ no longer influences us towards the $FACTION$.",
     "popup = yes"},
    {MESSAGE_OTHERINFLUENCESTOP, "Influence ended", "$ACTOR$ no longer influences $RECIPIENT$.", "log = no"},
    {MESSAGE_WEALIGNSTOP, "Alignment ended",
     "$MONARCHTITLE$, we no longer align towards the $FACTION$ of $RECIPIENT$ ($VAL$ a day, $TIME$ days).",
     "onmap = yes"},
    {MESSAGE_THEYALIGNSTOP, "Alignment ended", "$ACTOR$ no longer aligns towards our $FACTION$.", "popup = yes"},
    {MESSAGE_OTHERALIGNSTOP, "Alignment ended", "$ACTOR$ no longer aligns towards the $FACTION$.", "log = no"},
    {MESSAGE_WELOSECB, "Casus belli lost", "We have lost our $CASUS$ against $ENEMY$.", "onmap = yes"},
    {MESSAGE_ALLYTAKEOVER, "New war leader", "$ACTOR$ has taken the lead of our war against $TARGETLIST$.",
     "popup = yes"},
    {MESSAGE_ALLYTAKEOVERWE, "We lead the war", "We have taken the lead of the war against $TARGETLIST$.", "idle = yes"},
    {MESSAGE_ATTACKTHEM, "We attack",
     "$MESSENGER$: $ATTACKER$ attacks $DEFENDER$ in $PROV$.$ATTTOTAL$ against$DEFTOTAL$ $ATTDETAIL$ $DEFDETAIL$",
     "popup = yes"},
    {MESSAGE_ATTACKUS, "We are attacked",
     "$MESSENGER$: $ATTACKER$ attacks $DEFENDER$ in $PROV$.$ATTTOTAL$ against$DEFTOTAL$ $ATTDETAIL$ $DEFDETAIL$",
     "pausepopup = yes onmap = yes"},
    {MESSAGE_AIRATTACKTHEM, "Our planes attack", "$MESSENGER$: our planes attack $DEFENDER$ over $PROV$.$ATTUNIT$$DEFUNIT$",
     "log = no"},
    {MESSAGE_AIRATTACKUS, "Enemy planes attack", "$MESSENGER$: planes of $ATTACKER$ attack over $PROV$.$ATTUNIT$$DEFUNIT$", ""},
    {MESSAGE_NAVALATTACKTHEM, "Our fleet attacks",
     "$MESSENGER$: our fleet attacks $DEFENDER$ at $PROV$.$ATTUNIT$$DEFUNIT$ $DEFDETAIL$", ""},
    {MESSAGE_NAVALATTACKUS, "Our fleet is attacked",
     "$MESSENGER$: $ATTACKER$ attacks our fleet at $PROV$.$ATTUNIT$$DEFUNIT$ $ATTDETAIL$", "onmap = yes"},
    {MESSAGE_BOMBENDTHEM, "Bombing over", "Our $ORDER$ over $PROV$ is over: $DAMAGE$", ""},
    {MESSAGE_BOMBENDUS, "Bombed", "$ATTACKER_ADJ$ bombers struck $PROV$: $DAMAGE_SHORT$", "onmap = yes"},
    {MESSAGE_BOMBTHEM, "We bomb", "$MESSENGER$: our bombers fly $ORDER$ over $PROV$ against $DEFENDER$.$ATTUNIT$$DEFUNIT$",
     ""},
    {MESSAGE_PROVINCELOST, "Province lost", "$MESSENGER$: $COUNTRY$ has taken $PROV$.", "onmap = yes"},
    {MESSAGE_BOMBUS, "We are bombed", "$MESSENGER$: bombers of $ATTACKER$ fly $ORDER$ over $PROV$.$ATTUNIT$$DEFUNIT$",
     "onmap = yes"},
    {MESSAGE_LANDBATTLEOVER, "$NAME$",
     "$MESSENGER$: $WINORLOSE$ We lost $USLOSS$ of $USNUM$, $OTHER$ lost $THEIRLOST$ of $THEIRNUM$: $RESULT$ for us, "
     "$OTHERRESULT$ for them.",
     "popup = yes"},
    {MESSAGE_AIRBATTLEOVER, "$NAME$",
     "$MESSENGER$: $WINORLOSE$ We lost $USLOSS$ of $USNUM$ wings, $OTHER$ lost $THEIRLOST$ of $THEIRNUM$: $RESULT$.",
     ""},
    {MESSAGE_NAVALBATTLEOVER, "$NAME$",
     "$MESSENGER$: $WINORLOSE$ $RESULT$ against $OTHER$, $OTHERRESULT$. $WINNER$ Our ships lost:$SHIPS$ Theirs:$THEIRSHIP$",
     "popup = yes"},
    {MESSAGE_EVENTHAPPENUS, "$EVENT$", "$EVENT$: we chose $OPTION$.", "onmap = yes"},
    {MESSAGE_EVENTHAPPENOTHER, "$EVENT$", "$COUNTRY$: $EVENT$.", ""},
    {MESSAGE_EVENTHAPPENOTHEROPTION, "$EVENT$", "$COUNTRY$: $EVENT$, they chose $OPTION$.", ""},
    {MESSAGE_MAJOREVENTHAPPENOTHER, "$EVENT$", "$COUNTRY$: $EVENT$.", "popup = yes"},
    {MESSAGE_MAJOREVENTHAPPENOTHEROPTION, "$EVENT$", "$COUNTRY$: $EVENT$, they chose $OPTION$.", "popup = yes"},
    {MESSAGE_DECISIONUS, "$EVENT$", "We decided: $EVENT$. $DESC$", "onmap = yes"},
    {MESSAGE_PROVDECISIONUS, "$EVENT$", "We decided in $PROVINCENAME$: $EVENT$.", "onmap = yes"},
    {MESSAGE_DECISIONOTHER, "$EVENT$", "$COUNTRY$ decided: $EVENT$.", ""},
    {MESSAGE_PROVDECISIONOTHER, "$EVENT$", "$COUNTRY$ decided in $PROVINCENAME$: $EVENT$.", ""},
    {MESSAGE_MAJORDECISIONOTHER, "$EVENT$", "$COUNTRY$ decided: $EVENT$.", "popup = yes"},
    {MESSAGE_MISSIONDONEUS, "$MISSION$", "Mission accomplished: $MISSION$. $DESC$", "popup = yes"},
    {MESSAGE_MISSIONDONEOTHER, "$MISSION$", "$COUNTRY$ has accomplished its mission: $MISSION$.", ""},
    {MESSAGE_MISSIONFAILEDUS, "$MISSION$", "Mission failed: $MISSION$.", "popup = yes"},
    {MESSAGE_NEWMISSIONUS, "$HEADER$", "$HEADER$: our new mission is $MISSION$. $DESC$", "popup = yes"},
    {MESSAGE_TRIGMOD, "$NAME$", "$MESSENGER$: $NAME$ is in force ($EFFECT$). $EXPLANATION$", "popup = yes"},
    {MESSAGE_TRIGMODLOST, "$NAME$", "$MESSENGER$: $NAME$ has lapsed ($EFFECT$).", ""},
    {MESSAGE_UNITARRIVED_LAND, "$NAME$ arrived", "$MESSENGER$: our $TYPE$ $NAME$ has arrived in $PROV$.", "onmap = yes"},
    {MESSAGE_UNITARRIVED_NAVAL, "$NAME$ arrived", "$MESSENGER$: our $TYPE$ $NAME$ has arrived in $PROV$.", "onmap = yes"},
    {MESSAGE_UNITARRIVED_AIR, "$NAME$ arrived", "$MESSENGER$: our $TYPE$ $NAME$ has arrived in $PROV$.", "onmap = yes"},
    {MESSAGE_CONVOY_ATTACK_ON_US, "Convoy attacked",
     "$TITLE$, $EVIL$ raided our convoy $CONVOY$ in $PROV$: $TRANSPORTS$ transports and $ESCORTS$ escorts lost.",
     "onmap = yes"},
    {MESSAGE_WE_ATTACK_CONVOY, "Convoy raided",
     "$TITLE$, we raided the convoy $CONVOY$ in $PROV$: $TRANSPORTS$ transports and $ESCORTS$ escorts sunk.",
     ""},
    {MESSAGE_CONVOY_TOO_STRONG, "Convoy too strong",
     "$UNIT$ spotted the convoy $CONVOY$ of $EVIL$ in $LOCATION$, too strongly escorted to attack.", "onmap = yes"},
    {MESSAGE_INVADEDUS, "Invasion", "$ENEMY$ is landing troops in $PROV$.", "popup = yes onmap = yes"},
    {MESSAGE_PATROLTRACK, "Fleet shadowed",
     "$MONARCHTITLE$, our fleet $OUR_FLEET$ shadows the $OTHER$ fleet $OTHERS$ in $PROV$.", ""},
    {MESSAGE_PARATROOPEDUS, "Paratroopers", "$ENEMY$ dropped paratroopers on $PROV$.", "popup = yes onmap = yes"},
    {MESSAGE_NUKE_ON_US, "Nuclear attack", "$TITLE$, $EVIL$ dropped a nuclear weapon on $PROV$: unity -$IMPACT$.",
     "popup = yes"},
    {MESSAGE_WE_NUKE, "Nuclear strike", "$TITLE$, we dropped a nuclear weapon on $PROV$ of $TARGET$.", "popup = yes"},
    {MESSAGE_NUKE_ON_OTHER, "Nuclear strike", "$EVIL$ dropped a nuclear weapon on $PROV$ of $TARGET$.",
     "popup = yes"},
    {MESSAGE_REINFORCE_AIR, "Air reserve", "$RESERVE$ gave $NUM$ fresh wings to $TARGET$.", ""},
    {MESSAGE_REVOLT, "Revolt", "$MESSENGER$: the $REBELS$ rose in $PROV$. $REBELDESC$", "popup = yes onmap = yes"},
    {MESSAGE_PARTISANS, "Partisans", "$MESSENGER$: our partisans rose against $EVIL$ in $PROV$.", "onmap = yes"},
    {MESSAGE_REVOLTSIEGE, "Rebels take a province", "$MESSENGER$: the $REBELS$ took $PROV$: $EFFECT$", "onmap = yes"},
    {MESSAGE_INDEPENDANCE, "Independence", "$MESSENGER$: $ACTOR$ broke free of $OPRESSOR$.", "popup = yes"},
    {MESSAGE_ACTRAWITHUS, "Trade agreed", "$RECIPIENT$ accepts our trade: we give $ACT_TRADE$for $REC_TRADE$.",
     "popup = yes"},
    {MESSAGE_WETRADEAG, "Trade agreed", "We trade with $ACTOR$: we give $ACT_TRADE$for $REC_TRADE$.", "popup = yes"},
    {MESSAGE_OTHERTRADEAG, "Trade agreed", "$ACTOR$ and $RECIPIENT$ trade $ACT_TRADE$for $REC_TRADE$.", "log = no"},
    {MESSAGE_DETRAWITHUS, "Trade declined", "$RECIPIENT$ declines our trade offer.", "popup = yes"},
    {MESSAGE_WEDETRA, "Trade declined", "We have declined the trade offer of $ACTOR$.", ""},
    {MESSAGE_DETRAWITHOTHER, "Trade declined", "$RECIPIENT$ declines the trade offer of $ACTOR$.", "log = no"},
    {MESSAGE_WEBRKTRADE, "Trade cancelled", "We have cancelled our trade with $RECIPIENT$.", ""},
    {MESSAGE_BRKTRADEUS, "Trade cancelled",
     "$ACTOR$ has cancelled our trade: we gave $ACT_TRADE$for $REC_TRADE$.", "popup = yes"},
    {MESSAGE_BRKTRADEOTH, "Trade cancelled", "$ACTOR$ has cancelled its trade with $RECIPIENT$.", "log = no"},
    {MESSAGE_THEYDEFECT, "Province defects", "$PROV$ defected to us.", "onmap = yes"},
    {MESSAGE_WEDEFECT, "Province defects", "$PROV$ defected from us to $COUNTRY$.", "popup = yes"},
    {MESSAGE_OTHERDEFECT, "Province defects", "$PROV$ defected to $COUNTRY$.", ""},
    {MESSAGE_ELECTIONRESULTS, "Election results",
     "The $ELECTION_YEAR$ election is over: $WINNING_PARTY$ takes over from $PREVIOUS_PARTY$.", "popup = yes"},
    {MESSAGE_TECH_ONCE, "$TYPE$", "$TITLE$, our scientists have completed $TYPE$. $EFFECT$", "popup = yes"},
    {MESSAGE_TECH_REPEAT, "$TYPE$ $LEVEL$", "$TITLE$, our scientists have completed level $LEVEL$ of $TYPE$. $EFFECT$",
     ""},
    {MESSAGE_TRANSFEREDSUBUNIT, "Reinforcements joined", "$SUB$ of $OLD$ has joined $NEW$.", "onmap = yes"},
    {MESSAGE_ATTACHEDUNIT, "Unit attached", "$UNIT$ is now attached to $PARENT$.", ""},
    {MESSAGE_DETACHEDUNIT, "Unit detached", "$UNIT$ no longer answers to a headquarters.", ""},
    {MESSAGE_DISBAND, "Unit disbanded", "$UNIT$ has been disbanded.", ""},
    {MESSAGE_OURUNDERGROUNDREMOVED, "Underground lost",
     "$MESSENGER$: our underground in $PROV$ of $COUNTRY$ was found and destroyed.", "popup = yes onmap = yes"},
    {MESSAGE_UNDERGROUNDREMOVED, "Underground destroyed",
     "$MESSENGER$: our garrison found and destroyed an underground in $PROV$ of $COUNTRY$.", "onmap = yes"},
    {MESSAGE_MINISTER_APPOINTED, "New minister", "$MINISTERNAME$ ($PERSONALITY_DESC$) is our new $POSITION$.", ""},
    {MESSAGE_LAW_APPOINTED, "New law", "$LAWNAME$ is now our $POSITION$. $DESC$ $EFFECT$", ""},
    {MESSAGE_WE_MOBILIZE, "Mobilisation", "$COUNTRY$ has mobilised its reserves.", "popup = yes"},
    {MESSAGE_OTHER_MOBILIZE, "Mobilisation", "$COUNTRY$ has mobilised its reserves.", ""},
    {MESSAGE_WE_DEMOBILIZE, "Demobilisation", "$COUNTRY$ has sent its reserves home.", "popup = yes"},
    {MESSAGE_OTHER_DEMOBILIZE, "Demobilisation", "$COUNTRY$ has sent its reserves home.", ""},
    {MESSAGE_NEWFOGWE, "New government", "$MESSENGER$: $COUNTRY$ is now a $FOG$.", "popup = yes"},
    {MESSAGE_NEWFOGOTHER, "New government", "$MESSENGER$: $COUNTRY$ is now a $FOG$.", ""},
    {MESSAGE_WE_RETURN_EXILE, "Exile returns", "We have returned the government of $FREE$ to $FCAPITAL$.", "popup = yes"},
    {MESSAGE_RETURN_EXILE, "Exile returns", "$FROM$ has returned the government of $FREE$ to $FCAPITAL$.", ""},
    {MESSAGE_REBELACCEPTANCEUS, "Rebels heard", "$COUNTRY$ has accepted the demands of the $REBELS$.", "popup = yes"},
    {MESSAGE_REBELACCEPTANCEOTHER, "Rebels heard", "$COUNTRY$ has accepted the demands of the $REBELS$.", ""},
    {MESSAGE_SPIESFOUNDUS, "Spies caught", "$TITLE$, our counter-espionage caught a spy of $WHERE$.", ""},
    {MESSAGE_SPIESFOUNDTHEM, "Spy lost", "$TITLE$, one of our spies in $WHERE$ was caught.", ""},
    {MESSAGE_WE_STEAL_TECH_ONCE, "$TYPE$ stolen", "Our spies brought us the $TARGET_ADJ$ $TYPE$. $EFFECT$",
     "popup = yes"},
    {MESSAGE_WE_STEAL_TECH_REPEAT, "$TYPE$ $LEVEL$ stolen",
     "Our spies brought us level $LEVEL$ of the $TARGET_ADJ$ $TYPE$. $EFFECT$", "popup = yes"},
    {MESSAGE_TECH_STOLEN, "Technology stolen", "Spies of $RESPONSIBLE$ stole level $LEVEL$ of our $TYPE$.", ""},
    {MESSAGE_TECH_STOLEN_BY_UNKNOWN, "Technology stolen", "Unknown spies stole level $LEVEL$ of our $TYPE$.", ""},
    {MESSAGE_ANNEX, "Country annexed", "$ACTOR$ has annexed $RECIPIENT$.", "popup = yes"},
    {MESSAGE_SHATTERED, "Unit cut off",
     "$MESSENGER$: $UNIT$ was cut off in $LOCATION$ and falls back to $NEWHOME$.", "onmap = yes"},
    {MESSAGE_EXPRETURNEDWE, "Expeditionary force home", "$MESSENGER$: $NAME$ has come home from $RECIPIENT$.",
     "onmap = yes"},
    {MESSAGE_EXPRETURNED, "Expeditionary force left", "$MESSENGER$: $NAME$ of $ACTOR$ has left us for home.",
     "onmap = yes"},
    {MESSAGE_GIESWAP, "Exile returns", "The government of $VICTIM$ returns to $CAPITAL$ as our vassal.",
     "popup = yes"},
    {MESSAGE_GIESWAPFORUS, "We return home", "Our government returns to $CAPITAL$ as a vassal of $BOSS$.",
     "popup = yes"},
    {MESSAGE_CHATMESSAGE, "Chat", "$TEXT$", ""},
    {MESSAGE_GIESWAPOTHER, "Exile returns", "The government of $VICTIM$ returns to $CAPITAL$ as a vassal of $BOSS$.",
     ""},
};

// Returns a copy of the matching row, or a generic one built on the spot. The copy is needed
// because the generic row is a temporary and a reference to it would dangle. Only four pointers
// are copied, so the characters stay where they are: in string literals, or for the generic row's
// name wherever the caller's name lives. That name must therefore outlive the returned sample. It
// must not be null either, since strcmp reads through it.
SMessageSample FindSample(const char* name)
{
    // A plain scan from the top, so if two rows carry the same name the first one wins and the
    // later one is never used. strcmp compares the characters; comparing the pointers would depend
    // on both names being the same object in memory.
    for (const SMessageSample& sample : SAMPLES)
        if (std::strcmp(sample.m_Name, name) == 0)
            return sample;
    // A name without a row still gives a complete sample, so a type added to the name list works
    // in both builders before anyone writes its texts. It gets a block with no settings line, the
    // header "News" and this sentence in both the popup and the log. The name itself serves only
    // as block name and key prefix. The header has no dollar sign, so SetupText returns "News" for
    // it as well.
    return {name, "News", "Something has happened; the message log tells more.", ""};
}

// The popup's first line where the header already names the event or the
// decision: what the log line says without saying the name twice.
const char* PopupText(const SMessageSample& sample)
{
    // Each pair holds a log text and the text the popup shows in its place. The left side has to
    // equal the m_Text of a SAMPLES row character for character, full stop included. If a text is
    // reworded there but not here, nothing fails: the popup simply goes back to showing the log
    // text. One pair can serve several types, as "$COUNTRY$: $EVENT$." does for both ordinary and
    // major events abroad. The right side may use parameters the log text lacks, such as
    // $EVENTDESC$, so the game has to fill those in for every type that shares the pair.
    static const std::pair<const char*, const char*> LINES[] = {
        {"$COUNTRY$: $EVENT$.", "$EVENTDESC$"},
        {"$COUNTRY$: $EVENT$, they chose $OPTION$.", "$EVENTDESC$ $COUNTRY$ chose: $OPTION$"},
        {"$EVENT$: we chose $OPTION$.", "We chose: $OPTION$"},
        {"$COUNTRY$ decided: $EVENT$.", "$COUNTRY$ has taken this decision."},
        {"$COUNTRY$ decided in $PROVINCENAME$: $EVENT$.", "$COUNTRY$ has taken this decision in $PROVINCENAME$."},
    };
    // Only a header that consists of nothing but $EVENT$ is considered, because only then does the
    // title already show the name that the log text repeats. For MESSAGE_EVENTHAPPENUS the title
    // is "$EVENT$" and the log text "$EVENT$: we chose $OPTION$.", so the third pair matches and
    // the popup reads "We chose: $OPTION$".
    if (std::strcmp(sample.m_Header, "$EVENT$") == 0)
        for (const auto& [logged, shown] : LINES)
            if (std::strcmp(sample.m_Text, logged) == 0)
                return shown;
    // The normal result: popup and log show the same text. It also covers "$EVENT$" headers whose
    // text has no pair, such as "We decided: $EVENT$. $DESC$". Whichever way the function returns,
    // the pointer leads to a string literal and not into the sample, so it stays valid after the
    // caller's copy is gone.
    return sample.m_Text;
}

// The settings window names a type whose header carries values by what it
// tells of, in words.
std::string SetupText(const SMessageSample& sample)
{
    // A header without a dollar sign has no parameter to fill in and can stand in the settings as
    // it is: "Trade agreed" is returned unchanged. A single dollar sign anywhere is enough to go
    // on, so "$NAME$ arrived" is replaced as a whole and not just stripped of its parameter.
    if (std::strchr(sample.m_Header, '$') == nullptr)
        return sample.m_Header;
    // Keyed by type name and not by header, because one header can serve many types: ten of them
    // use plain "$EVENT$", and the settings window has to tell them apart. When a row in SAMPLES
    // gets a header with a parameter, add its words here too, or the type is listed under the name
    // built at the end of this function. Entries for types with a plain header would have no
    // effect, since those have already returned.
    static const std::pair<const char*, const char*> NAMES[] = {
        {MESSAGE_FACTIONWAROFF, "Faction at war"},
        {MESSAGE_FACTIONWARDEF, "Faction defends"},
        {MESSAGE_FACTIONJOINACCEPT, "Faction joined"},
        {MESSAGE_FACTIONINVITEACCEPT, "Faction invitation accepted"},
        {MESSAGE_FACTIONJOINACCEPTOTHER, "Faction joined by others"},
        {MESSAGE_FACTIONJOINDECLINCE, "Faction entry refused"},
        {MESSAGE_FACTIONINVITEDECLINCE, "Faction invitation refused"},
        {MESSAGE_LANDBATTLEOVER, "Land battle over"},
        {MESSAGE_AIRBATTLEOVER, "Air battle over"},
        {MESSAGE_NAVALBATTLEOVER, "Naval battle over"},
        {MESSAGE_EVENTHAPPENUS, "Our events"},
        {MESSAGE_EVENTHAPPENOTHER, "Events abroad"},
        {MESSAGE_EVENTHAPPENOTHEROPTION, "Events abroad, with their choice"},
        {MESSAGE_MAJOREVENTHAPPENOTHER, "Major events abroad"},
        {MESSAGE_MAJOREVENTHAPPENOTHEROPTION, "Major events abroad, with their choice"},
        {MESSAGE_DECISIONUS, "Our decisions"},
        {MESSAGE_PROVDECISIONUS, "Our decisions in provinces"},
        {MESSAGE_DECISIONOTHER, "Decisions abroad"},
        {MESSAGE_PROVDECISIONOTHER, "Decisions abroad in provinces"},
        {MESSAGE_MAJORDECISIONOTHER, "Major decisions abroad"},
        {MESSAGE_MISSIONDONEUS, "Our missions done"},
        {MESSAGE_MISSIONDONEOTHER, "Missions done abroad"},
        {MESSAGE_MISSIONFAILEDUS, "Our missions failed"},
        {MESSAGE_NEWMISSIONUS, "New missions"},
        {MESSAGE_TRIGMOD, "Modifiers in force"},
        {MESSAGE_TRIGMODLOST, "Modifiers lapsed"},
        {MESSAGE_UNITARRIVED_LAND, "Armies arrived"},
        {MESSAGE_UNITARRIVED_NAVAL, "Fleets arrived"},
        {MESSAGE_UNITARRIVED_AIR, "Air wings arrived"},
        {MESSAGE_TECH_ONCE, "Technology researched"},
        {MESSAGE_TECH_REPEAT, "Technology level researched"},
        {MESSAGE_WE_STEAL_TECH_ONCE, "Technology stolen by us"},
        {MESSAGE_WE_STEAL_TECH_REPEAT, "Technology level stolen by us"},
    };
    // Compares the characters, as FindSample does, and stops at the first match. The literal is
    // turned into a std::string on return, which is why this function returns a string by value
    // while PopupText can hand out a pointer.
    for (const auto& [name, words] : NAMES)
        if (std::strcmp(sample.m_Name, name) == 0)
            return words;
    // Reached when the header carries a parameter and the type has no entry above. The label is
    // then made from the type's name, so that the settings window still shows something distinct
    // for it and no raw $...$ parameter.
    std::string words;
    // The first character is kept as it is and the rest go to lower case; whether the result is
    // still empty tells the two cases apart. A name "ABC_DEF" would come out as "Abc_def", with
    // the underscore untouched. The cast to unsigned char matters because tolower is undefined for
    // negative values, which a plain char can hold for characters outside ASCII.
    for (const char* c = sample.m_Name; *c != '\0'; ++c)
        words.push_back(words.empty() ? *c : static_cast<char>(std::tolower(static_cast<unsigned char>(*c))));
    // The prefix marks a label built from a name, so "ABC_DEF" would be listed as "Messages:
    // Abc_def". An empty name gives just the prefix.
    return "Messages: " + words;
}
} // namespace

// Builds the script that declares the message types, one block for each entry of
// MESSAGE_TYPE_NAMES and in that order. It writes no display text; the game finds that through the
// keys of GetMessageTextRows, which start with the same names. The two results therefore belong
// together and should come from the same name list.
std::string BuildMessageTypes()
{
    std::string text;
    // Counts by index and not by element because the position decides two things below: which
    // category a type gets, and whether it is the last. Inserting or removing a name in the middle
    // of the list thus shifts the category of each type after it.
    for (std::size_t i = 0; i < MESSAGE_TYPE_NAMES.size(); ++i)
    {
        // Takes the name from the list and all else from the sample. For a name without a row the
        // sample carries that same name back, so the block below can use m_Name in both cases.
        const SMessageSample sample = FindSample(MESSAGE_TYPE_NAMES[i]);
        // Categories are dealt out in turn by position, not by what the message is about. If
        // CATEGORY_COUNT were 4, the types at 0 to 3 would get categories 0 to 3, and the type at
        // 5 would get 5 % 4 = 1. The remainder keeps the index below the count, so the cast to int
        // loses nothing. The name is held in a local string because the next step may change it.
        std::string category = CMessageType::GetCategoryName(static_cast<int>(i % CMessageType::CATEGORY_COUNT));
        // For the last type of the list alone, the first character of the category name is
        // overwritten with a capital C; the other types keep the name as given. The change touches
        // this local copy, so later lookups still return the original name. It needs a category
        // name of at least one character. Appending a type to the list moves this special case to
        // the new one.
        if (i + 1 == MESSAGE_TYPE_NAMES.size())
            category[0] = 'C';
        // Opens the block and writes its categories line, which each type has. The name is wrapped
        // in a std::string first because two plain character pointers cannot be joined with +. The
        // category goes between quotes without any escaping, so it must not contain a quote
        // itself.
        text += std::string(sample.m_Name) + " = {\n\tcategories = \"" + category + "\"\n";
        // An empty settings text is skipped so that the block does not get a line holding only a
        // tab. For "popup = yes onmap = yes" the block has one further line with both pairs on it;
        // for "" it holds the categories line alone.
        if (*sample.m_Settings != '\0')
            text += std::string("\t") + sample.m_Settings + "\n";
        // Written outside the condition above, since a block without settings has to be closed
        // too. The newline puts the next type's name on a line of its own.
        text += "}\n";
    }
    // An empty name list gives an empty string, as there is no header or footer around the blocks.
    return text;
}

// Collects the texts for the same types in the same order as BuildMessageTypes. Each type yields
// thirteen rows: the header, six popup lines, three buttons, the log line, the map text and the
// settings label. For MESSAGE_EVENTHAPPENUS the header is "$EVENT$", the first popup line "We
// chose: $OPTION$", the log line "$EVENT$: we chose $OPTION$." and the settings label "Our
// events".
std::vector<SLocalisationRow> GetMessageTextRows()
{
    std::vector<SLocalisationRow> rows;
    // The position is not needed here, since no text depends on it. A name that stood twice in the
    // list would yield its thirteen keys twice, so the names have to be unique.
    for (const char* name : MESSAGE_TYPE_NAMES)
    {
        const SMessageSample sample = FindSample(name);
        // A std::string, so that the suffixes can be appended with +. Each suffix is part of the
        // key the text is looked up by, and the spelling and the leading underscore have to stay
        // as they are.
        const std::string key = name;
        // The header keeps its parameters here because a popup is shown for a real message, whose
        // values can be filled in.
        rows.push_back({key + "_HEADER", sample.m_Header});
        // The one popup line that differs from type to type. It goes through PopupText and not
        // straight to m_Text, so that a title made of the event's name is not followed by a
        // sentence repeating it.
        rows.push_back({key + "_1", PopupText(sample)});
        // The same second line for all types. A type that needs its own would need a further field
        // in SMessageSample, as the table holds just one text per type.
        rows.push_back({key + "_2", "Open the message log for earlier news."});
        // The empty text: the popup leaves no gap for the lines it does not use.
        for (const char* line : {"_3", "_4", "_5", "_6"})
            rows.push_back({key + line, "*"});
        // The three button labels are written for each type, whatever its settings, so a window
        // that shows any of the buttons finds a text for it. Like the second line they are the
        // same throughout and do not come from the sample.
        rows.push_back({key + "_BTN1", "OK"});
        rows.push_back({key + "_BTN2", "Accept"});
        rows.push_back({key + "_BTN3", "Go there"});
        // The log gets the full text and not the popup's version, because a log line stands
        // without the title and has to name the event itself. This is also the text that PopupText
        // compares with its pairs, so a change of wording in SAMPLES shows up here at once but may
        // switch off the popup's shorter form.
        rows.push_back({key + "_LOG", sample.m_Text});
        // The map text reuses the header, parameters included, since it too belongs to a message
        // that has happened. It is written for types without "onmap = yes" as well, so turning
        // that setting on needs no new text.
        rows.push_back({key + "_MAP", sample.m_Header});
        // The settings show the type without a message, so without its values.
        rows.push_back({key + "_SETUP", SetupText(sample)});
    }
    // The rows stay grouped by type in the order of the name list, unsorted. An empty list gives
    // an empty vector.
    return rows;
}
