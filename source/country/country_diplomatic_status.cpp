// The diplomacy screen's summary of what binds a country to others: one
// localised line per kind of tie, joined with alternating colours.

#include "country/country.h"

#include "country/name_lists.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "stagedsetup/staged_setup_manager.h"
#include "institutions/faction.h"
#include "persistence/keywords.h"
#include "script/active_mission.h"
#include "script/mission.h"
#include "text/localised_text.h"

#include <algorithm>
#include <array>

namespace
{
// The ties gathered over the countries, in the order of the lines.
enum ETieList : int
{
    // Has no entry in TIE_LINES: the truce line is written separately, ahead of the faction's
    // line.
    TIE_TRUCE,
    TIE_INFLUENCE,
    TIE_ALIGNMENT,
    TIE_PACT,
    TIE_ALLIES,
    TIE_VASSALS,
    TIE_OVERLORD,
    TIE_GUARANTORS,
    TIE_GUARANTEED,
    TIE_EMBARGOING,
    TIE_EMBARGOED,
    TIE_GIVING_ACCESS,
    TIE_HAVING_ACCESS,
    TIE_DEBT,
    // Sizes the array of lists, so it must stay last.
    TIE_COUNT
};

// The line's key of each list after the faction's line, in line order.
struct STieLine
{
    ETieList m_List;
    const char* m_Key;
};
// The order of this table decides the order of the lines, not that of the enumeration: embargoed
// comes before embargoing here. A list without an entry is gathered but not shown by the loop over
// this table.
constexpr STieLine TIE_LINES[] = {
    {TIE_INFLUENCE, "INFLUENCEFROM"}, {TIE_ALIGNMENT, "ALIGNINGTOWARDS"}, {TIE_PACT, "NAPWITH"},
    {TIE_ALLIES, "ALLIEDWITH"},       {TIE_VASSALS, "LEADVASSAL"},        {TIE_OVERLORD, "AMVASSAL"},
    {TIE_GUARANTORS, "GUARANTEED"},   {TIE_GUARANTEED, "GUARANTING"},     {TIE_EMBARGOED, "CD_ISEMBARGOED"},
    {TIE_EMBARGOING, "CD_ISEMBARGOING"}, {TIE_GIVING_ACCESS, "CD_GIVESACCESS"}, {TIE_HAVING_ACCESS, "CD_HASACCESS"},
    {TIE_DEBT, "CD_DEBT"},
};

using CTieLists = std::array<std::vector<CCountryTag>, TIE_COUNT>;

bool IsVassalTie(const CDiplomacyStatus& status)
{
    const CDependency* dependency = status.GetDependency();
    // A dependency of another type gives neither a vassal nor an overlord line.
    return dependency != nullptr && dependency->GetType() == TOKEN_vassal;
}

// Files one other country under every tie it has with this one, so the same tag may end up in
// several lists. The lists keep the order in which the countries are visited.
void GatherTies(const CDiplomacyStatus& ours, const CDiplomacyStatus* theirs, const CCountryTag& self,
                const CCountryTag& other, const COrvDate& now, CTieLists& lists)
{
    // The condition is evaluated before the call, so a record that may be null has to be tested
    // within the argument itself.
    const auto add = [&lists, &other](ETieList list, bool when) {
        if (when)
            lists[list].push_back(other);
    };
    add(TIE_TRUCE, ours.HasTruce(now));
    add(TIE_INFLUENCE, ours.IsBeingInfluenced());
    add(TIE_ALIGNMENT, ours.IsAligning());
    add(TIE_PACT, ours.HasNap());
    add(TIE_ALLIES, ours.HasAlliance());
    if (IsVassalTie(ours))
    {
        // The first party of a dependency is the overlord and the second the vassal: with the
        // other country second, it is our vassal.
        add(TIE_VASSALS, ours.GetDependency()->GetSecond() == other);
        add(TIE_OVERLORD, ours.GetDependency()->GetFirst() == other);
    }
    if (const CGuarantee* guarantee = ours.GetGuarantee())
    {
        // A guarantee falls into exactly one of the two lists: the other country guarantees us if
        // it stands first, otherwise we guarantee it.
        add(TIE_GUARANTORS, guarantee->GetFirst() == other);
        add(TIE_GUARANTEED, !(guarantee->GetFirst() == other));
    }
    if (const CEmbargo* embargo = ours.GetEmbargo())
    {
        add(TIE_EMBARGOING, embargo->GetFirst() == self);
        add(TIE_EMBARGOED, !(embargo->GetFirst() == self));
    }
    // Access and debts the other country enjoys from us stand in its record, which may be missing;
    // what we enjoy stands in ours.
    add(TIE_GIVING_ACCESS, theirs != nullptr && theirs->HasMilitaryAccess());
    add(TIE_HAVING_ACCESS, ours.HasMilitaryAccess());
    add(TIE_DEBT, theirs != nullptr && theirs->AllowDebts());
}

// While the staged setup runs, the wars of a faction its country leaves, and
// their enemies, stay out of the summary.
bool IsHiddenByStagedSetup(const CCountryTag& tag, const CWar& war)
{
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    return setup.IsActive() && setup.IsLeavingFactionWar(war, tag);
}

std::string ListLine(const char* key, const std::vector<CCountryTag>& tags, const std::vector<CCountryTag>& marked)
{
    return GetLocalisedTextWithParameter("LIST", key, FormatTagList(tags, marked));
}
} // namespace

// Works in two passes: first the wars and ties are gathered over all existing countries, then the
// lines are written in a fixed order. Empty lists give no line.
std::vector<std::string> CCountry::GetDiplomaticStatusLines() const
{
    CCurrentGameState& state = CCurrentGameState::Get();
    const COrvDate now = state.GetDate();
    std::vector<const CWar*> wars;
    CTieLists ties;
    for (const CCountry* other : state.GetCountries())
    {
        if (other == nullptr || !other->Exists())
            continue;
        const CDiplomacyStatus* ours = GetRelation(other->GetTag().GetIndex());
        if (ours == nullptr)
            continue;
        const CWar* war = ours->GetWar();
        // The same war is met once for each enemy in it. Comparing addresses keeps it to a single
        // entry, so a war against three countries gives one line with three names.
        if (war != nullptr && std::find(wars.begin(), wars.end(), war) == wars.end() &&
            !IsHiddenByStagedSetup(m_Tag, *war))
            wars.push_back(war);
        GatherTies(*ours, other->GetRelation(m_Tag.GetIndex()), m_Tag, other->GetTag(), now, ties);
    }

    std::vector<std::vector<CCountryTag>> enemies;
    std::vector<CCountryTag> leaders;
    for (const CWar* war : wars)
    {
        // A country that is not among the attackers is taken to defend, so its enemies are the
        // attackers.
        const std::vector<CCountryTag>& side = war->IsAttacker(m_Tag) ? war->GetDefenders() : war->GetAttackers();
        // The reference stays valid while this war is handled because the outer vector grows only
        // at the next war.
        std::vector<CCountryTag>& listed = enemies.emplace_back();
        for (std::size_t i = 0; i < side.size(); ++i)
        {
            if (IsHiddenByStagedSetup(side[i], *war))
                continue;
            listed.push_back(side[i]);
            // The position is that in the full side, not in the filtered list. If the first
            // country is hidden, the next one is not marked in its place.
            if (i == 0)
                leaders.push_back(side[i]);
        }
    }

    std::vector<std::string> lines;
    // A war whose enemies were all hidden leaves an empty list and no line. The leaders of all
    // wars are passed with each line.
    for (const std::vector<CCountryTag>& listed : enemies)
        if (!listed.empty())
            lines.push_back(ListLine("ATWARWITH", listed, leaders));
    if (!ties[TIE_TRUCE].empty())
        lines.push_back(ListLine("TRUCEWITH", ties[TIE_TRUCE], {}));
    if (m_Faction->IsValid())
        lines.push_back(LocalizeWithTwoParams("FACTION_MEMBER_OF", "NAME", m_Tag.GetName(), "FACTION",
                                              m_Faction->GetName()));
    for (const STieLine& line : TIE_LINES)
    {
        const std::vector<CCountryTag>& tags = ties[line.m_List];
        if (tags.empty())
            continue;
        // Alignment is shown by faction names, so its tags go through another formatter than the
        // other ties.
        if (line.m_List == TIE_ALIGNMENT)
            lines.push_back(GetLocalisedTextWithParameter("LIST", line.m_Key, FormatFactionNameList(tags, {})));
        else
            lines.push_back(ListLine(line.m_Key, tags, {}));
    }
    // Lend-lease is kept in the country's own lists, not in the relation records, and is therefore
    // gathered apart from the ties.
    std::vector<CCountryTag> recipients;
    for (const SLendLeaseGiven& given : m_LendLeaseGiven)
        recipients.push_back(given.m_Target);
    std::vector<CCountryTag> givers;
    for (const SLendLeaseReceived& received : GetLendLeaseReceived(false))
        givers.push_back(received.m_Source);
    if (!recipients.empty())
        lines.push_back(GetLocalisedTextWithParameter("COUNTRIES", "LEND_LEASE_TO_LIST",
                                                      FormatTagArray(recipients.data(), recipients.size(), {})));
    if (!givers.empty())
        lines.push_back(GetLocalisedTextWithParameter("COUNTRIES", "LEND_LEASE_FROM_LIST",
                                                      FormatTagArray(givers.data(), givers.size(), {})));
    if (GetActiveMission().IsOrdinary())
        lines.push_back(GetLocalisedText("ON_MISSION") + "'" + GetActiveMission().GetMission().GetName() + "'");
    return lines;
}

std::string CCountry::GetDiplomaticStatusText() const
{
    std::string text;
    bool white = true;
    for (const std::string& line : GetDiplomaticStatusLines())
    {
        // The first line is white and the colours then alternate. W and Y are not hexadecimal
        // digits, so the escape ends after A7; a letter from A to F would be swallowed by it and
        // need a split literal.
        text += white ? "\xA7W" : "\xA7Y";
        text += line;
        text += "\n";
        white = !white;
    }
    return text;
}
