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

std::string BuildCountryCallsLua()
{
    return "-- The calls the game makes for each country. Each answers from the\n"
           "-- countries' tags and the game's figures only, so that it is the same on\n"
           "-- every machine; the sliders and laws change through commands, the\n"
           "-- trades are left as the game has them.\n\n"
           "-- The first relation of a new game towards the other country, -200 to\n"
           "-- 200: a country likes itself and is cool towards the rest.\n"
           "function AI_GenerateNonHistoricalRelation(country, other)\n"
           "\tlocal own = tostring(country:GetCountryTag())\n"
           "\tlocal them = tostring(other)\n"
           "\tif own == them then\n"
           "\t\treturn 100\n"
           "\tend\n"
           "\treturn (string.byte(own, 1) + string.byte(them, 2) + string.byte(them, 3)) % 61 - 30\n"
           "end\n\n"
           "-- The laws of a new game: a law the country no longer meets gives way\n"
           "-- to the first law of its group that it does.\n"
           "function Laws(country)\n"
           "\tlocal tag = country:GetCountryTag()\n"
           "\tfor group in CLawDataBase.GetGroups() do\n"
           "\t\tlocal law = country:GetLaw(group)\n"
           "\t\tif group:IsValid() and law ~= nil and law:IsValid() and not law:ValidFor(tag) then\n"
           "\t\t\tfor candidate in CLawDataBase.GetLawList() do\n"
           "\t\t\t\tlocal candidateGroup = candidate:GetGroup()\n"
           "\t\t\t\tif candidate:IsValid() and candidateGroup ~= nil\n"
           "\t\t\t\t\t\tand candidateGroup:GetIndex() == group:GetIndex() and candidate:ValidFor(tag) then\n"
           "\t\t\t\t\tCCurrentGameState.Post(CChangeLawCommand(tag, candidate, group))\n"
           "\t\t\t\t\tbreak\n"
           "\t\t\t\tend\n"
           "\t\t\tend\n"
           "\t\tend\n"
           "\tend\n"
           "end\n\n"
           "-- The day's balance of the IC sliders: the needs served in the order of\n"
           "-- the mode, what is left to production.\n"
           "function BalanceProductionSliders(ai, country, mode, lendLease, consumer, production, supply,\n"
           "\t\treinforcement, upgrade, reinforcementBonus)\n"
           "\tlocal level = math.max(0, math.min(mode, 4))\n"
           "\tlocal l, c, p, s, r, u, rest = CAI.FastNormalizeByPriority(level, lendLease, consumer, production,\n"
           "\t\tsupply, reinforcement, upgrade)\n"
           "\tCCurrentGameState.Post(CChangeInvestmentCommand(country:GetCountryTag(), l, c, p + rest, s, r, u))\n"
           "\treturn l + c + p + rest + s + r + u\n"
           "end\n\n"
           "-- The day's lend-lease weights, kept as they are.\n"
           "function BalanceLendLeaseSliders(ai, country, recipients, weights)\n"
           "\tlocal command = CChangeLendLeaseDistributionCommand(country:GetCountryTag())\n"
           "\tcommand:SetData(recipients, weights)\n"
           "\tCCurrentGameState.Post(command)\n"
           "\treturn recipients:GetSize()\n"
           "end\n\n"
           "-- The hour's trade: no offers yet.\n"
           "function ProposeTrades(ai, tag)\n"
           "\treturn 0\n"
           "end\n\n"
           "function EvalutateExistingTrades(ai, tag)\n"
           "\treturn 0\n"
           "end\n";
}

std::string BuildMinisterLua()
{
    return "-- The ministers' own calls, each with the minister first. They keep no\n"
           "-- state and answer from the game's figures only, so that every machine\n"
           "-- and every run agrees; what they change goes through the ministers.\n\n"
           "-- The foreign minister's day: the diplomatic decisions it scores.\n"
           "function ForeignMinister_Tick(minister)\n"
           "\tminister:ExecuteDiploDecisions()\n"
           "end\n\n"
           "-- Above 0 takes the decision: easing tension on the first of the month.\n"
           "function ForeignMinister_EvaluateDecision(minister, decision, scope)\n"
           "\tif tostring(decision:GetKey()) == \"sample_ease_tension\"\n"
           "\t\t\tand CCurrentGameState.GetCurrentDate():GetDayOfMonth() == 0 then\n"
           "\t\treturn 1\n"
           "\tend\n"
           "\treturn 0\n"
           "end\n\n"
           "-- A war began somewhere; the sample minister only takes note.\n"
           "function ForeignMinister_OnWar(minister, attacker, defender, war)\n"
           "\treturn 0\n"
           "end\n\n"
           "-- The espionage minister's day: the enemies' strength as our spies see it.\n"
           "function IntelligenceMinister_Tick(minister)\n"
           "\tlocal tag = minister:GetCountryTag()\n"
           "\tlocal ours = CAIIntel(tag, tag):CalculateOurMilitaryStrength()\n"
           "\tlocal theirs = 0\n"
           "\tfor enemy in minister:GetCountry():GetCurrentAtWarWith() do\n"
           "\t\ttheirs = theirs + CAIIntel(tag, enemy):CalculateTheirPercievedMilitaryStrengh()\n"
           "\tend\n"
           "\treturn ours - theirs\n"
           "end\n\n"
           "-- The politics minister's day: whether its own capital is safe.\n"
           "function PoliticsMinister_Tick(minister)\n"
           "\treturn minister:IsCapitalSafeToLiberate(minister:GetCountryTag())\n"
           "end\n\n"
           "-- The production minister's day: urgent constructions to the front.\n"
           "function ProductionMinister_Tick(minister)\n"
           "\tminister:PrioritizeBuildQueue()\n"
           "end\n";
}

std::string BuildAIScriptRequires()
{
    return std::string("\nrequire(\"") + DIPLO_SCORE_MODULE + "\")\nrequire(\"" + COUNTRY_CALLS_MODULE +
           "\")\nrequire(\"" + MINISTER_CALLS_MODULE + "\")\n";
}
