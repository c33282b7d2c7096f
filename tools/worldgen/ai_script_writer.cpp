// The sample world's acceptance scores of diplomatic offers.

#include "worldgen/ai_script_writer.h"

#include <iterator>

namespace
{
struct SScore
{
    const char* m_Name;
    int m_Base;
    // The function takes the offered object as its fifth argument.
    bool m_WithObject;
};

// Every score the actions ask for by name but the trade offer's, which
// BuildDiploScoreLua writes with its two goods records.
const SScore SCORES[] = {
    {"DiploScore_OfferLendLease", 60, false},
    {"DiploScore_Alliance", 35, false},
    {"DiploScore_DemandMilitaryAccess", 25, false},
    {"DiploScore_OfferMilitaryAccess", 55, false},
    {"DiploScore_NonAgression", 45, false},
    {"DiploScore_InviteToFaction", 40, false},
    {"DiploScore_SendExpeditionaryForce", 50, false},
    {"DiploScore_Debt", 30, false},
    {"DiploScore_PeaceAction", 20, false},
    {"DiploScore_RequestLendLease", 35, true},
    {"DiploScore_CallAlly", 45, true},
    {"DiploScore_LicenceTechnology", 40, true},
    {"DiploScore_JoinFactionGoal", 50, true},
};
} // namespace

std::string BuildDiploScoreLua()
{
    std::string out;
    out += "-- The computer's willingness, in per cent, to accept a diplomatic offer.\n";
    out += "-- Each score is its offer's base plus a spread of 0 to 20 taken from the\n";
    out += "-- two countries' tags, so that it is the same on every machine and in\n";
    out += "-- every run. The AI object comes first; it is nil where there is none.\n\n";
    out += "local function Spread(actor, recipient)\n";
    out += "\tlocal a = tostring(actor)\n";
    out += "\tlocal r = tostring(recipient)\n";
    out += "\treturn (string.byte(a, 1) + string.byte(a, 3) + string.byte(r, 2)) % 21\n";
    out += "end\n";
    for (const SScore& score : SCORES)
    {
        out += "\nfunction ";
        out += score.m_Name;
        out += score.m_WithObject ? "(ai, actor, recipient, third, object)\n" : "(ai, actor, recipient, third)\n";
        out += "\treturn " + std::to_string(score.m_Base) + " + Spread(actor, recipient)\n";
        out += "end\n";
    }
    out += "\n-- A trade offer: what the actor gives (from) and what the recipient gives\n";
    out += "-- (to), each a CGoodsValues; a buyer who pays is welcome.\n";
    out += "function DiploScore_OfferTrade(ai, actor, recipient, third, action, from, to)\n";
    out += "\tlocal score = 35 + Spread(actor, recipient)\n";
    out += "\tif from.vMoney > 0 then\n";
    out += "\t\tscore = score + 10\n";
    out += "\tend\n";
    out += "\treturn score\n";
    out += "end\n";
    return out;
}

std::string BuildAIScriptRequires()
{
    return std::string("\nrequire(\"") + DIPLO_SCORE_MODULE + "\")\n";
}
