// The casus belli types of the sample world and the diplomacy texts.

#include "worldgen/diplomacy_writer.h"

namespace
{
struct SCasusBelliType
{
    const char* m_Name;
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
     "on_add = {\n\tdissent = 1\n}\n"
     "on_completion = {\n\tdissent = -1\n}\n"},
    {"demand_territory", "Demand Territory",
     "sprite_index = 2\n"
     "always = yes\n"
     "is_valid = {\n}\n"
     "allowed_regions = {\n\towner = {\n\t\twar = yes\n\t}\n\tor = {\n\t\tregion = $REGION$\n\t\tcontinent = $CONTINENT$\n\t}\n}\n"
     "po_demand_region = yes\n"
     "threat = 2.000\n"
     "peace_cost_factor = 0.500\n"
     "prov_desc = DEMAND_TERRITORY_PROVINCE\n"
     "on_add = {\n\tdissent = 1\n}\n"},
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
     "on_completion = {\n\tdissent = 1\n}\n"},
    // Claims: the target owns land on which the actor has a core.
    {"aquire_all_cores", "Acquire All Cores",
     "sprite_index = 6\n"
     "always = yes\n"
     "is_valid = {\n\tany_owned_province = {\n\t\tany_core = {\n\t\t\ttag = this\n\t\t}\n\t}\n}\n"
     "po_demand_provinces = yes\n"},
    {"civil_war", "Civil War",
     "sprite_index = 5\n"
     "is_triggered_only = yes\n"
     "is_civil_war = yes\n"
     "po_annex = yes\n"},
};

std::string Indent(const char* lines)
{
    std::string text;
    bool lineStart = true;
    for (const char* c = lines; *c != '\0'; ++c)
    {
        if (lineStart)
            text += '\t';
        text += *c;
        lineStart = *c == '\n';
    }
    return text;
}
} // namespace

std::string BuildCasusBelliTypes()
{
    // Conquest runs last among the goals of a surrender.
    std::string text = "peace_order = {\n\tcivil_war\n\tinstall_government\n\tpuppet\n\taquire_all_cores\n\tdemand_territory\n\tconquer\n}\n";
    for (const SCasusBelliType& type : CASUS_BELLI_TYPES)
        text += std::string(type.m_Name) + " = {\n" + Indent(type.m_Lines) + "}\n";
    return text;
}

std::vector<SLocalisationRow> GetDiplomacyTextRows()
{
    std::vector<SLocalisationRow> rows;
    for (const SCasusBelliType& type : CASUS_BELLI_TYPES)
        rows.push_back({type.m_Name, type.m_English});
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
    };
    rows.insert(rows.end(), std::begin(texts), std::end(texts));
    return rows;
}
