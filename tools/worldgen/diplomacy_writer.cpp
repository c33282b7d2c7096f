// The casus belli types of the sample world and the diplomacy texts.

#include "worldgen/diplomacy_writer.h"

namespace
{
// One row of the table that feeds both builders below: BuildCasusBelliTypes turns the name and the
// lines into a script block, and GetDiplomacyTextRows turns the name and the English text into a
// localisation row. A new type therefore gets its block and its title from a single row. Two
// things are still spelled by hand and have to be added with it: its place in the peace order and
// its "_setup" sentence among the texts. The members are plain pointers to string literals, which
// live as long as the program, so nothing here owns or frees memory.
struct SCasusBelliType
{
    // The script key of the type, and at the same time the key of its title text. The same
    // spelling stands in the peace order, in the "_setup" text key (conquer gives conquer_setup)
    // and, for conquer and demand_territory, in the sample war event of the diplomatic effects. A
    // rename has to reach all of these places, because they are separate literals and the compiler
    // cannot notice a difference. "aquire_all_cores" is spelled that way in every one of them.
    const char* m_Name;
    // The title shown for the type. It goes only into the localisation row and never into the
    // script block, so it can be reworded freely, while the name cannot.
    const char* m_English;
    // The lines of the type's block, each indented by one tab when written.
    const char* m_Lines;
};

// Every form the type's reader knows stands in at least one type: the
// condition blocks, the effect blocks, the peace options and the flags. The
// validity conditions test how the target stands towards the user ("this").
const SCasusBelliType CASUS_BELLI_TYPES[] = {
    {"conquer", "Conquest",
     "sprite_index = 1\n"
     "is_valid = {\n\twar_with = this\n}\n"
     "po_annex = yes\n"
     "threat = 5.000\n"
     "truce_months = 60\n"
     "war_name = CONQUER_WAR\n"
     "on_add = {\n\tchange_variable = {\n\t\twhich = war_goals_stated\n\t\tvalue = 1\n\t}\n}\n"
     "on_completion = {\n\tchange_variable = {\n\t\twhich = wars_lost\n\t\tvalue = 1\n\t}\n}\n"},
    {"demand_territory", "Demand Territory",
     "sprite_index = 2\n"
     "always = yes\n"
     "is_valid = {\n}\n"
     "allowed_regions = {\n\towner = {\n\t\twar = yes\n\t}\n\tor = {\n\t\tregion = $REGION$\n\t\tcontinent = $CONTINENT$\n\t}\n}\n"
     "po_demand_region = yes\n"
     "threat = 2.000\n"
     "peace_cost_factor = 0.500\n"
     "prov_desc = DEMAND_TERRITORY_PROVINCE\n"
     "on_add = {\n\tchange_variable = {\n\t\twhich = war_goals_stated\n\t\tvalue = 1\n\t}\n}\n"},
    {"install_government", "Install Government",
     "sprite_index = 3\n"
     "is_valid = {\n\tai = no\n\tneighbour = this\n\trelation = {\n\t\twho = this\n\t\tvalue = -50\n\t}\n}\n"
     "allowed_countries = {\n\tai = no\n\tis_subject = no\n\tnum_of_allies = 0\n}\n"
     "po_install_government = yes\n"
     "po_change_government = yes\n"
     "handles_peace = yes\n"
     "penalty_factor = 2.000\n"
     "months = 24\n"
     "country_desc = INSTALL_GOVERNMENT_COUNTRY\n"},
    {"puppet", "Puppet",
     "sprite_index = 4\n"
     "prerequisites = {\n}\n"
     "is_valid = {\n\tnot = {\n\t\ttruce_with = this\n\t}\n\tthreat = {\n\t\twhich = this\n\t\tvalue = 0\n\t}\n}\n"
     "is_valid_join = {\n\twar = yes\n}\n"
     "allowed_province = {\n\towner = {\n\t\tai = no\n\t}\n}\n"
     "po_puppet = yes\n"
     "po_demand_provinces = yes\n"
     "mutual = no\n"
     "on_completion = {\n\tset_variable = {\n\t\twhich = puppet_of_war\n\t\tvalue = 1\n\t}\n}\n"},
    // Claims: the target owns land on which the actor has a core.
    {"aquire_all_cores", "Acquire All Cores",
     "sprite_index = 6\n"
     "always = yes\n"
     "is_valid = {\n\tany_owned_province = {\n\t\tany_core = {\n\t\t\ttag = this\n\t\t}\n\t}\n}\n"
     "allowed_province = {\n\tis_core = this\n}\n"
     "po_demand_provinces = yes\n"},
    {"civil_war", "Civil War",
     "sprite_index = 5\n"
     "is_triggered_only = yes\n"
     "is_civil_war = yes\n"
     "po_annex = yes\n"},
};

// Puts one tab before each line of a type's block, so that the table can hold the lines as if they
// stood at the top level. Tabs already in the text stay and add up: "is_valid = {\n\twar_with =
// this\n}\n" becomes "\tis_valid = {\n\t\twar_with = this\n\t}\n". The argument must be a
// terminated string and not null, since the loop reads until the terminator. An empty string gives
// an empty result, without a lone tab.
std::string Indent(const char* lines)
{
    std::string text;
    // Starts as true because the first line has no newline before it that could ask for its tab.
    bool lineStart = true;
    // Goes through the text one character at a time and stops at the terminator, which is not
    // copied. No length is needed, and the rows of the table can differ in size.
    for (const char* c = lines; *c != '\0'; ++c)
    {
        // The tab is written when the first character of a line arrives, not when the newline
        // before it is copied. This matters at the end: every block in the table ends with a
        // newline, no character follows it, and so no tab is left over. The closing brace the
        // caller appends then stands in the first column. A blank line inside a block would still
        // get a tab, as its newline counts as its first character.
        if (lineStart)
            text += '\t';
        // Every character is kept, newlines and "$REGION$" style placeholders included, so the
        // result differs from the input only by the added tabs.
        text += *c;
        // Set again for each character, so the flag is true only directly after a newline. For
        // "a\nb" it is false after "a", true after the newline, which brings the tab before "b",
        // and false again after "b".
        lineStart = *c == '\n';
    }
    return text;
}
} // namespace

// Builds the text in two parts: the peace order first, then one block for each row of the table,
// in table order. The two orders are independent. The table begins with conquer, while the peace
// order ends with it, so moving a row in the table does not change the order of the peace. The
// names in the peace order are a literal and are not taken from the table: a type added or renamed
// there must be changed here too. The result still holds the placeholders of demand_territory,
// which the caller has to replace before the text is used as script.
std::string BuildCasusBelliTypes()
{
    // Conquest runs last among the goals of a surrender.
    std::string text = "peace_order = {\n\tcivil_war\n\tinstall_government\n\tpuppet\n\taquire_all_cores\n\tdemand_territory\n\tconquer\n}\n";
    // The row of civil_war comes out as "civil_war = {", its four lines with a tab each, and "}"
    // on a line of its own. That last brace relies on the row's lines ending with a newline;
    // without one it would be joined to the last setting. The name is made a std::string first
    // because two plain literals or pointers cannot be added with "+". The braces inside a row are
    // not checked, so an unbalanced row would spoil the blocks after it as well.
    for (const SCasusBelliType& type : CASUS_BELLI_TYPES)
        text += std::string(type.m_Name) + " = {\n" + Indent(type.m_Lines) + "}\n";
    // The text ends with the newline of the last block, so more script can be appended without a
    // separator.
    return text;
}

// Collects the titles of the casus belli types and then the fixed texts, and returns them as one
// list built anew on each call. A key is what the reader of a text looks it up by, so the keys
// must stay exactly as they are, odd spellings such as FACTIONJOINDECLINCE included; only the
// English side is free to change. Nothing here looks for a key that occurs twice, so check the
// list before adding one. The words between dollar signs are names of values to be filled in later
// and are passed on untouched.
std::vector<SLocalisationRow> GetDiplomacyTextRows()
{
    std::vector<SLocalisationRow> rows;
    // The titles come from the same table as the script blocks, so each type that is written also
    // has a title. The first row is conquer with "Conquest". The sentences with "_setup" keys are
    // not made here: they differ in wording and in the values they use, and stand in the list
    // below.
    for (const SCasusBelliType& type : CASUS_BELLI_TYPES)
        rows.push_back({type.m_Name, type.m_English});
    // Spaces and newlines at the ends of these texts are part of them, because several are
    // fragments that get joined. TRADENEWDESCTWO has no space between $SELL$ and "for", so
    // "nothing " must bring its own: put in there, it gives "we give nothing for". In the same way
    // "$ORDER$$FIRST$" leaves any gap to the value of $ORDER$, and the WARNE_ rows each end their
    // own line. Trimming such a text would run words or lines together. When rewording, keep the
    // names between dollar signs as they are, since a changed name no longer matches the value
    // meant for it.
    const SLocalisationRow texts[] = {
        {"NORMAL_WAR_NAME", "$ORDER$$FIRST$-$SECOND$ War"},
        {"AGRESSION_WAR_NAME", "$ORDER$$FIRST$ War against $SECOND$"},
        {"ST", "st"},
        {"ND", "nd"},
        {"RD", "rd"},
        {"TH", "th"},
        {"DIPLOEXPIRE_ALIGN", "alignment towards $FACTION$"},
        {"MESSAGE_HEAD_CHAN", "Chancellery"},
        {"UNLIMITED", "unlimited"},
        {"MESSAGE_HEAD_MARS", "Marshal"},
        {"SURRENDER_DETAILS", "The enemy holds $OCCUPATION$% of our core victory points, national unity is $UNITY$."},
        {"SURRENDER_DETAILS_THEY", "Their enemies hold $OCCUPATION$% of their core points, national unity is $UNITY$."},
        {"SURRENDER_TITLE", "Surrender progress: $VAL$%"},
        {"WE_ARE_GOV_EXILE", "We are a government in exile and cannot surrender."},
        {"ANNEX", "$ACTOR$ has annexed $RECIPIENT$."},
        {"SHATTERED", "$MESSENGER$: $UNIT$ was cut off in $LOCATION$ and falls back to $NEWHOME$."},
        {"EXPRETURNEDWE", "$MESSENGER$: $NAME$ has come home from $RECIPIENT$."},
        {"EXPRETURNED", "$MESSENGER$: $NAME$ of $ACTOR$ has left us for home."},
        {"GIESWAP", "The government of $VICTIM$ returns to $CAPITAL$ as our vassal in the $FACTION$."},
        {"GIESWAPFORUS", "Our government returns to $CAPITAL$ as a vassal of $BOSS$."},
        {"GIESWAPOTHER", "The government of $VICTIM$ returns to $CAPITAL$ as a vassal of $BOSS$."},
        {"ACT_NO_SELF", "A country cannot do this to itself."},
        {"ENROUTE", "Our diplomat is still on his way. He arrives on$DATE$."},
        {"WEWAR", "We are at war with them."},
        {"LENDREVOKE", "Lend-lease ended"},
        {"LEND_LEASE_NOT_ALLOWED", "Lend-lease cannot reach them: no common border, continent or naval bases."},
        {"ACT_LENDLEASE_ANY_GOI", "No lend-lease between $ACTOR$ and $RECIPIENT$ while either is a government in exile."},
        {"ACT_LENDLEASE_NEUTRALITY", "Their neutrality of $VAL$ is above the lend-lease limit of $LIMIT$."},
        {"ACT_LENDLEASE_OUR_NEUTRALITY", "Our neutrality of $VAL$ is above the lend-lease limit of $LIMIT$."},
        {"ACT_LENDLEASE_ONLY_AT_WAR", "Only a country at war may receive lend-lease."},
        {"ACT_LENDLEASE_THEM_ONLY_AT_WAR", "They may receive lend-lease only while at war."},
        {"LEND_LEASE_ALLOWED_NEIGHBOUR", "Lend-lease goes across our common border."},
        {"LEND_LEASE_ALLOWED_TELEPORT", "Lend-lease goes overland on our continent."},
        {"LEND_LEASE_ALLOWED_CONVOY", "Lend-lease to $COUNTRY$ goes by convoy."},
        {"DIP_NO_INFL", "We need $INF$ diplomatic influence."},
        {"DIP_INFLUENCECOST", "It costs $COST$ diplomatic influence."},
        {"TRADETITLE", "Offer trade"},
        {"CANCELTRADETITLE", "Cancel trade"},
        {"TRADEDESC", "Offer them a trade agreement."},
        {"CANCELTRADEDESC", "Cancel our trade agreement with them."},
        {"TRADENEWDESCTWO", "We $TYPE$ with $COUNTRY$: we give $SELL$for $BUY$."},
        {"CANCELTRADENEWDESC", "Cancel our trade with $COUNTRY$."},
        {"TRADE_TRADE", "trade"},
        {"TRADE_SELL", "sell"},
        {"TRADE_BUY", "buy"},
        {"TRADE_NOTHING", "nothing "},
        {"NO_TRADE_RULE", "Goods may go both ways only under $RULE$."},
        {"CDIP_EMBARGO", "$LIST$ holds an embargo against us."},
        {"TRADENO_PORTS", "Trade by sea needs a port on both sides."},
        {"TRADE_INACTIVE_CONVOY", "The trade waits for a convoy of $COUNTRY$."},
        {"TRADE_INACTIVE_NO_RES", "The trade waits: $COUNTRY$ lacks $RES$."},
        {"DIPRELCH_DEPENDENCY", "Dependency"},
        {"DIPRELCH_WAR", "At war"},
        {"DIPRELCH_NBOR_PEACE", "Peaceful neighbours"},
        {"DIPRELCH_GUARANTEE", "Guarantee"},
        {"DIPRELCH_HASACCESS", "Military access"},
        {"RELATION_CAPPED", "Relations no longer improve by themselves."},
        {"CAN_NOT_ADD_WARGOAL_UNTIL", "No new war goal can be added before $DATE$."},
        {"WARNE_THREAT", "Threat between us: $VAL$\n"},
        {"WARNE_CLAIMS", "Claims on their land: +$VAL$\n"},
        {"WARNE_CONTINENT", "Another continent: -$VAL$\n"},
        {"WARNE_FACTION", "$NAME$: $VAL$\n"},
        {"conquer_setup", "$ACTOR$ conquers $RECIPIENT$."},
        {"demand_territory_setup", "$ACTOR$ demands $STATE$ from $RECIPIENT$."},
        {"install_government_setup", "$ACTOR$ installs the friends of $THIRD$ in $RECIPIENT$."},
        {"puppet_setup", "$ACTOR$ makes $RECIPIENT$ a puppet."},
        {"aquire_all_cores_setup", "$ACTOR$ takes its cores back from $RECIPIENT$."},
        {"civil_war_setup", "$ACTOR$ fights $RECIPIENT$ for the country."},
        {"WARDIALOG_SELECT_COUNTRY", "Select a country."},
        {"WARDIALOG_SELECT_STATE", "Select a state."},
        {"WARTITLE", "Declare war"},
        {"LIMWARTITLE", "Declare limited war"},
        {"DECLARE_WAR_NAP_LIMIT_DATE", "Our non-aggression pact cannot be broken before $DATE$."},
        {"DECLARE_WAR_NAP_LIMIT_TROOPS_BALANCE",
         "Our forces must reach $LIMIT_PERC$% of theirs to break the pact, and they are at $CURR_PERC$%."},
        {"DECLARE_WAR_NAP_BREAKABLE", "Declaring war breaks our non-aggression pact."},
        {"NO_WAR_ALLIED", "We cannot declare war on an ally."},
        {"DIP_WAR_NEUTR", "Our neutrality of $NEUT$ is above the $THREAT$ that war on $THEM$ allows."},
        {"NO_WAR_MILITARY_ACCESS", "Our troops have military access to their land."},
        {"ACT_WARDESC", "Declare war on them."},
        {"LIMITED_WARDESC", "A limited war calls neither our allies nor our faction."},
        {"DECWARREQDESC2", "We declare war on $COUNTRY$."},
        {"LIM_WARDESC", "The war is limited."},
        {"CW_WARNALLIES", "Their allies $COUNTRY$ may join them. "},
        {"CW_WARNGUARANTEED", "$COUNTRY$ guarantee their independence. "},
        {"DIP_THREAT", "Threat rises by $AMOUNT$ around $PROV$."},
        {"MESS_BADWORDS1", "warmongers"},
        {"MESS_BADWORDS2", "scoundrels"},
        {"MESS_BADWORDS3", "villains"},
        {"MESS_BADWORDS4", "brigands"},
        {"DECLWAR_LIMITED", "limited "},
        {"CALLTITLE", "Call to arms"},
        {"CALLDESC", "Call them to arms."},
        {"CALLNEWDESC", "We call $COUNTRY$ to arms."},
        {"CAN_NOT_JOIN_WAR_NAP", "They have a non-aggression pact with $COUNTRY$."},
        {"NAPTITLE", "Offer a non-aggression pact"},
        {"CANCELNAPTITLE", "Cancel the non-aggression pact"},
        {"NAPEDESC", "Offer them a non-aggression pact."},
        {"NAPNEWDESC", "We offer $COUNTRY$ a non-aggression pact."},
        {"BREAKNAPNEWDESC", "We break our non-aggression pact with $COUNTRY$."},
        {"CANCELNAPDESC", "Cancel our non-aggression pact with them."},
        {"CANCELNAP_TOO_SOON_DESC", "A pact cannot be broken in its first $MONTHS$ months."},
        {"CANCELNAP_TOO_LOW_BALANCE",
         "Our forces must reach $LIMIT_PERC$% of theirs to break the pact, and they are at $CURR_PERC$%."},
        {"SUBJECT", "A puppet cannot do this."},
        {"ALLIANCETITLE", "Offer an alliance"},
        {"CANCELALIANCETITLE", "Cancel the alliance"},
        {"OFFERALLIANCEDESC", "Offer them an alliance."},
        {"CANCELALLIANCEDESC", "Cancel our alliance with them."},
        {"ALLIANCENEWDESC", "We offer $COUNTRY$ an alliance."},
        {"BREAKALLIANCENEWDESC", "We end our alliance with $COUNTRY$."},
        {"DIP_TO_NEUTR_THREAT", "Our neutrality of $VAL$ is above the limit of $LIM$."},
        {"DIP_THEY_TO_NEUTR_THREAT", "Their neutrality of $VAL$ is above the limit of $LIM$."},
        {"DIP_TO_NEUTR", "Our neutrality of $VAL$ is above the limit of $LIM$."},
        {"GUARANTTITLE", "Guarantee independence"},
        {"GUARANTDESC", "Guarantee their independence."},
        {"GUARANTNEWDESC", "We guarantee the independence of $COUNTRY$."},
        {"ALLIES_GUARANT", "Every member of our faction guarantees them too."},
        {"THEYGUARANT", "They guarantee our independence."},
        {"HASGUARANT", "We guarantee their independence already."},
        {"MILACCTITLE", "Request military access"},
        {"CANCELMILACCTITLE", "Give up military access"},
        {"MILACCDESC", "Ask them for military access."},
        {"CANCELMILACCDESC", "Give up our military access to their land."},
        {"CANCELMILACCDESC_NOPES_TROOPS", "Our troops still stand in their land."},
        {"ISATWAR", "We are at war with them."},
        {"MILACCNEWDESC", "We ask $COUNTRY$ for military access."},
        {"CANCELMILACCNEWDESC", "We give up our military access to $COUNTRY$."},
        {"OFFERMILACCTITLE", "Offer military access"},
        {"REVOKEMILACCTITLE", "Revoke military access"},
        {"OFFERMILACCDESC", "Offer them military access to our land."},
        {"OFFERMILACCNEWDESC", "We offer $COUNTRY$ military access to our land."},
        {"REVOKEMILACCNEWDESC", "We revoke the military access of $COUNTRY$."},
        {"INFLTITLE", "Influence"},
        {"STOPINFLTITLE", "Stop influencing"},
        {"INFLDESC", "Influence them towards our faction."},
        {"STOPNFLDESC", "Stop influencing them."},
        {"INFLNEWDESC", "We influence $RECIPIENT$ towards the $FACTION$ by $VAL$ a day for $TIME$ days."},
        {"STOPINFLNEWDESC", "We stop influencing $RECIPIENT$."},
        {"THEY_AT_WAR_WITH_FACTION", "They are at war with our faction."},
        {"DIP_ALLREADY_INF", "$NATION$ influences $RECIPIENT$ already, until $DATE$."},
        {"ERROR", "Error"},
        {"ALIGNTITLE", "Align"},
        {"STOPALIGNTITLE", "Stop aligning"},
        {"ALIGNDESC", "Align ourselves towards their faction."},
        {"ALIGNNEWDESC", "We align towards the $FACTION$ of $RECIPIENT$ by $VAL$ a day for $TIME$ days."},
        {"STOPALIGNNEWDESC", "We stop aligning towards $RECIPIENT$."},
        {"ALIGN_NO_FACTION", "They lead no faction."},
        {"ALIGN_NOT_LEADER", "Only $LEADER$ speaks for the $FACTION$."},
        {"ALIGN_ALLREADY_ALL", "We align towards the $FACTION$ already, until $DATE$."},
        {"AT_WAR_WITH_FACTION", "We are at war with their faction."},
        {"EMBARGOTITLE", "Impose an embargo"},
        {"CANCELEMBARGOTITLE", "Lift the embargo"},
        {"EMBARGODESC", "Impose a trade embargo on them."},
        {"CANCELEMBARGODESC", "Lift our embargo on them."},
        {"EMBARGONEWDESC", "We impose an embargo on $RECIPIENT$."},
        {"CANCELEMBARGONEWDESC", "We lift our embargo on $RECIPIENT$."},
        {"JOINFACTIONTITLE", "Ask to join their faction"},
        {"INVITEFACTIONTITLE", "Invite into our faction"},
        {"JOINFACTIONDESC", "Ask their leader to let us join their faction."},
        {"INVITEFACTIONDESC", "Invite them into our faction."},
        {"JOINFACTIONNEWDESC", "We ask to join the $FACTION$."},
        {"INVITEFACTIONNEWDESC", "We invite $COUNTRY$ to join the $FACTION$."},
        {"DIP_THEY_PUPPET", "They follow their overlord $OVERLORD$."},
        {"FACTION_DISTANCE", "We stand $VALC$ from the $FACTION$, we must be closer than $VAL$."},
        {"FACTION_DISTANCE_2", "They stand $VALC$ from the $FACTION$, they must be closer than $VAL$."},
        {"FACTIONJOINACCEPT", "$JOINER$ has joined the $FACTION$."},
        {"FACTIONINVITEACCEPT", "$RECIPIENT$ has accepted our invitation into the $FACTION$."},
        {"FACTIONJOINACCEPTOTHER", "$JOINER$ has joined the $FACTION$."},
        {"FACTIONJOINDECLINCE", "$RECIPIENT$ will not let us into the $FACTION$."},
        {"FACTIONINVITEDECLINCE", "$RECIPIENT$ declines to join the $FACTION$."},
        {"REQLENDTITLE", "Request lend-lease"},
        {"CANCELLENDTITLE", "Stop receiving lend-lease"},
        {"OFFERLLTITLE", "Offer lend-lease"},
        {"STOPLLTITLE", "Stop giving lend-lease"},
        {"LEND_LEASE_DESC", "Ask them to send us part of their production."},
        {"LEND_LEASE_CANCEL_DESC", "We no longer want their lend-lease."},
        {"LEND_LEASE_DESCRIPTION", "We ask for lend-lease."},
        {"LEND_LEASE_BREAK_DESCRIPTION", "We stop receiving their lend-lease."},
        {"OFFERLL_DESCRIPTION", "We offer them lend-lease."},
        {"STOPLL_DESCRIPTION", "We stop our lend-lease to them."},
        {"LENDACCEPT", "Lend-lease granted"},
        {"LENDDECLINE", "Lend-lease refused"},
        {"LENDOFFERACCEPT", "Lend-lease offer accepted"},
        {"LENDOFFERREFUSED", "Lend-lease offer refused"},
        {"SENDEXPEDTITLE", "Send an expeditionary force"},
        {"RESENDEXPEDTITLE", "Send the expeditionary force back"},
        {"RETRIEVEEXPEDTITLE", "Take our expeditionary force back"},
        {"SENDEXPEDDESC", "Lend them one of our units with everything under it."},
        {"RESENDEXPEDDESC", "Send a unit they lent us back home."},
        {"RETRIEVEEXPEDDESC", "Call home a unit we lent them."},
        {"OUREXPACC", "$MESSENGER$: $RECIPIENT$ has taken $UNIT$ under its command."},
        {"OUREXPDEC", "$MESSENGER$: $RECIPIENT$ does not want $UNIT$."},
        {"EXPOTHER", "$MESSENGER$: $ACTOR$ has lent $UNIT$ to $RECPIENT$."},
        {"BUYLICENCETITLE", "Buy a production licence"},
        {"SELLLICENCETITLE", "Sell a production licence"},
        {"BUYLICENCEDESC", "Buy the right to build one of their unit designs."},
        {"SELLLICENCEDESC", "Sell them the right to build one of our unit designs."},
        {"ALLOWDEBTTITLE", "Ask for credit"},
        {"REVOKEDEBTTITLE", "Withdraw credit"},
        {"ALLOWDEBTDESC", "Ask them to let us run debts with them while we are at war."},
        {"REVOKEDEBTDESC", "No longer let them run debts with us."},
        {"ALLOWDEBTNEWDESC", "We ask the $NAME$ for credit, to be repaid over $YEAR$ years. It costs $COST$ influence."},
        {"REVOKEDEBTNEWDESC", "$NAME$ may no longer run debts with us. It costs $COST$ influence."},
        {"SHARE_TECHTITLE", "Share research"},
        {"CANCEL_SHARE_TECHTITLE", "Stop sharing research"},
        {"SHARE_TECH_DESC", "Lend them our knowledge of one field of theory."},
        {"CANCEL_SHARE_TECH_DESC", "Stop lending them our knowledge."},
        {"CANCEL_SHARE_TECH_INFO", "We stop sharing $TECH$ and every other field with $COUNTRY$."},
        {"CANCEL_SHARE_TECH_INFO_NO", "We share nothing with $COUNTRY$."},
        {"ACCEPTED", "agreed"},
        {"DECLINED", "refused"},
        {"LICBUYACCEPT", "Licence bought"},
        {"LICBUYDECLINE", "Licence refused"},
        {"DEBTREVOKE", "Credit withdrawn"},
        {"DEBTALLOWACCEPT", "Credit granted"},
        {"DEBTALLOWDECLINE", "Credit refused"},
        {"WARGOALTITLE", "Add a war goal"},
        {"JOIN_WARGOALTITLE", "Join the war with a war goal"},
        {"WARGOALDESC", "State a further war goal against $COUNTRY$."},
        {"DIPL_NOT_AT_WAR", "We are not at war with them."},
        {"PEACETITLE", "Offer peace"},
        {"PEACEDESC", "Offer them peace."},
        {"PEACE_FACTION", "Both of us belong to a faction: the faction leaders make the peace."},
        {"PEACE_NOT_LEADER", "Only the leader of a side can make peace."},
        {"PEACENEWDESC", "We offer peace to $COUNTRY$. $SELF$\n$RESULT$"},
        {"PEACENEWALLY", "The whole side makes peace."},
        {"PEACESELF", "Only they leave the war."},
        {"PEACENEWWITHE", "Every occupied province goes back to its owner."},
        {"PEACENEWPROVUS", "We ($NATION$) hand over "},
        {"PEACENEWPROVTHEM", "$NATION$ hands over "},
        {"PEACETO", "to $REC$."},
        {"PEACEACCEPT", "Peace accepted"},
        {"PEACEDECLINE", "Peace refused"},
        {"WESURRENDER", "We surrender"},
        {"THEYSURRENDERUS", "They surrender to us"},
        {"THEYSURRENDER", "A country surrenders"},
    };
    // Appends behind the type titles, so these keep the front of the list. The range is taken from
    // the array itself, so a text added above is included without a count to update. The elements
    // are copied into the vector, because the array is local and ends with this call.
    rows.insert(rows.end(), std::begin(texts), std::end(texts));
    return rows;
}
