// The message types of the sample world and their texts.

#include "worldgen/message_type_writer.h"

#include "messagehandler/message_type.h"
#include "messagehandler/message_type_names.h"

#include <cstddef>
#include <cstring>

namespace
{
struct SMessageSample
{
    const char* m_Name;
    const char* m_Header;
    // What happened, with the parameters the game fills in.
    const char* m_Text;
    const char* m_Settings;
};

// The types the code raises, with the parameters it gives them. A type of
// the code's list that is missing here gets a plain text of its name.
const SMessageSample SAMPLES[] = {
    {MESSAGE_DIPLOEXPIRE, "Agreement expired", "The $ACTION$ of $ACTOR$ has expired.", "popup = yes option = yes"},
    {MESSAGE_MILALLWEBAN, "Alliance ended", "We have ended our alliance with $RECIPIENT$.", "onmap = yes"},
    {MESSAGE_MILALLBAN, "Alliance ended", "$ACTOR$ has ended its alliance with us.", "pausepopup = yes"},
    {MESSAGE_MILALLBANOTHER, "Alliance ended", "The alliance of $ACTOR$ and $RECIPIENT$ has ended.", ""},
    {MESSAGE_WEINFLUENCESTOP, "Influence ended",
     "We no longer influence $RECIPIENT$ towards the $FACTION$ ($VAL$ a day, $TIME$ days).", "onmap = yes"},
    {MESSAGE_THEYINFLUENCESTOP, "Influence ended", "$ACTOR$ no longer influences us towards the $FACTION$.",
     "popup = yes"},
    {MESSAGE_OTHERINFLUENCESTOP, "Influence ended", "$ACTOR$ no longer influences $RECIPIENT$.", "log = no"},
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
     "$OTHERRESULT$ for them. $OUREXHAUSTION$ $ENEMYEXHAUSTION$",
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
    {MESSAGE_OURUNDERGROUNDREMOVED, "Underground lost",
     "$MESSENGER$: our underground in $PROV$ of $COUNTRY$ was found and destroyed.", "popup = yes onmap = yes"},
    {MESSAGE_UNDERGROUNDREMOVED, "Underground destroyed",
     "$MESSENGER$: our garrison found and destroyed an underground in $PROV$ of $COUNTRY$.", "onmap = yes"},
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
    {MESSAGE_GIESWAPOTHER, "Exile returns", "The government of $VICTIM$ returns to $CAPITAL$ as a vassal of $BOSS$.",
     ""},
};

SMessageSample FindSample(const char* name)
{
    for (const SMessageSample& sample : SAMPLES)
        if (std::strcmp(sample.m_Name, name) == 0)
            return sample;
    return {name, name, name, ""};
}
} // namespace

std::string BuildMessageTypes()
{
    std::string text;
    for (std::size_t i = 0; i < MESSAGE_TYPE_NAMES.size(); ++i)
    {
        const SMessageSample sample = FindSample(MESSAGE_TYPE_NAMES[i]);
        std::string category = CMessageType::GetCategoryName(static_cast<int>(i % CMessageType::CATEGORY_COUNT));
        if (i + 1 == MESSAGE_TYPE_NAMES.size())
            category[0] = 'C';
        text += std::string(sample.m_Name) + " = {\n\tcategories = \"" + category + "\"\n";
        if (*sample.m_Settings != '\0')
            text += std::string("\t") + sample.m_Settings + "\n";
        text += "}\n";
    }
    return text;
}

std::vector<SLocalisationRow> GetMessageTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const char* name : MESSAGE_TYPE_NAMES)
    {
        const SMessageSample sample = FindSample(name);
        const std::string key = name;
        rows.push_back({key + "_HEADER", sample.m_Header});
        rows.push_back({key + "_1", sample.m_Text});
        rows.push_back({key + "_2", "Open the message log for earlier news."});
        rows.push_back({key + "_3", "*"});
        rows.push_back({key + "_BTN1", "OK"});
        rows.push_back({key + "_LOG", sample.m_Text});
        rows.push_back({key + "_MAP", sample.m_Header});
        rows.push_back({key + "_SETUP", sample.m_Header});
        if (std::strstr(sample.m_Settings, "option = yes") != nullptr)
        {
            rows.push_back({key + "_BTN2", "Accept"});
            rows.push_back({key + "_BTN3", "Open diplomacy"});
        }
    }
    return rows;
}
