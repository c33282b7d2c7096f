// The diplomacy screen's text of a country's drift across the alignment
// plane: the drift, the pull of every faction (strongest first) with its
// parts, and the strategic-resource bonus the country could give.

#include "country/country.h"

#include "country/alignment.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/province.h"
#include "rules/strategic_resource.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace
{
// From this distance on a faction's corner is too far to push the country.
constexpr int PUSH_DISTANCE_LIMIT = 200;

std::string FormatForCurrentText(const CLocalisedText& text)
{
    return text.Format(GetCurrentTextFormat());
}

std::string TwoDecimals(CFixedPoint value)
{
    return ThousandthsToString(value.GetRaw(), 2);
}

std::string SignedTwoDecimals(CFixedPoint value)
{
    // Only values above zero get a sign added here; zero is shown without one.
    return (value.GetRaw() > 0 ? "+" : "") + TwoDecimals(value);
}

// "A", "A AND B", "A, B AND C".
std::string JoinResourceNames(const std::vector<const CStrategicResource*>& resources)
{
    std::string text;
    for (std::size_t i = 0; i < resources.size(); ++i)
    {
        text += resources[i]->GetName();
        // The separator depends on how many names still follow. With three names, the first is
        // followed by a comma, the second by the localised AND, and the last by nothing.
        const std::size_t remaining = resources.size() - i - 1;
        if (remaining >= 2)
            text += ", ";
        else if (remaining == 1)
            text += " " + GetLocalisedText("AND") + " ";
    }
    return text;
}

// Counts provinces the country controls, whoever owns them. Each resource is listed once, in the
// order it is first met; sameness is judged by address, so it relies on provinces sharing one
// object per resource.
std::vector<const CStrategicResource*> GetControlledResources(const CCountry& country)
{
    std::vector<const CStrategicResource*> resources;
    for (const CProvince* province : country.GetControlledProvinces())
    {
        const CStrategicResource& resource = province->GetStrategicResource();
        if (resource.IsValid() && std::find(resources.begin(), resources.end(), &resource) == resources.end())
            resources.push_back(&resource);
    }
    return resources;
}

// The whole units between the country's point and the group's corner.
int GetCornerDistance(const CAlignment& alignment, const CIdeologyGroup& group)
{
    const std::int64_t dx = std::int64_t{group.GetX().GetRaw()} - alignment.GetX().GetRaw();
    const std::int64_t dy = std::int64_t{group.GetY().GetRaw()} - alignment.GetY().GetRaw();
    // Coordinates are raw thousandths, so each square is divided by 1000 once to return to
    // thousandths, and the sum once more to reach whole units. Differences of 120 and 160 give
    // 14400 + 25600 = 40000, whose root is 200. The squares need 64 bits: 120000 times 120000 is
    // already beyond 32.
    const std::int64_t whole = (dx * dx / 1000 + dy * dy / 1000) / 1000;
    // The sum is capped at INT_MAX before narrowing, so a huge distance stays huge and can't turn
    // negative.
    return IntegerSquareRoot(static_cast<int>(std::min<std::int64_t>(whole, INT_MAX)));
}

std::string ValueLine(const char* key, CFixedPoint value)
{
    // The parameter's name comes first and the text key second in this call, whereas
    // LocalizeWithTwoParams takes the text key first.
    return GetLocalisedTextWithParameter("VAL", key, TwoDecimals(value)) + "\n";
}

// One faction's share of the tooltip. The name and total are kept beside the finished texts
// because GetFactionDriftText sorts by the total and rewrites the summary of the strongest
// faction.
struct SFactionPull
{
    std::string m_Summary;
    std::string m_Detail;
    std::string m_Faction;
    CFixedPoint m_Total;
};

SFactionPull GetFactionPull(const CCountry& country, const CFaction& faction)
{
    const CAlignment& alignment = country.GetAlignment();
    // The group is dereferenced without a test, so callers must pass only factions that have an
    // ideology group, as GetFactionDriftText does.
    const CIdeologyGroup& group = *faction.GetIdeologyGroup();
    const CFixedPoint relations = alignment.GetRelationPull(group, country);
    const CFixedPoint proximity = alignment.GetProximityPull(group, country);
    const CFixedPoint ideology = alignment.GetIdeologyPull(group, country);
    const CFixedPoint influence = alignment.GetInfluencePull(group, country);
    // These three push the country away and stay zero unless the corner is nearer than the limit.
    // A distance of exactly 200 already leaves them out, both from the total and from the detail
    // lines.
    CFixedPoint revanchism;
    CFixedPoint threat;
    CFixedPoint repulsion;
    if (GetCornerDistance(alignment, group) < PUSH_DISTANCE_LIMIT)
    {
        revanchism = alignment.GetRevanchismPull(group, country);
        threat = alignment.GetThreatPull(group, country);
        repulsion = alignment.GetRepulsionPull(group, country);
    }

    SFactionPull pull;
    pull.m_Faction = faction.GetName();
    // Pulls add and pushes subtract. With relations 2, ideology 1, proximity 0.5, threat 1.25 and
    // the rest zero, the total is 2.25. It can fall below zero when the pushes outweigh the pulls.
    pull.m_Total = relations + ideology + proximity + influence - revanchism - threat - repulsion;
    CLocalisedText summary("FACTION_DRIFT_INSTANT");
    summary.SetParameter("VAL", TwoDecimals(pull.m_Total));
    summary.SetParameter("FACTION", pull.m_Faction);
    summary.SetParameter("NAME", country.GetTag().GetName());
    pull.m_Summary = FormatForCurrentText(summary) + "\n";

    pull.m_Detail = "(" + pull.m_Faction + ")\n";
    // Parts that are zero get no line. Pushes are shown with the value they had before being
    // subtracted, so a positive threat in the detail lowers the total.
    const auto line = [&pull](const char* key, CFixedPoint value) {
        if (value.GetRaw() != 0)
            pull.m_Detail += ValueLine(key, value);
    };
    line("FACTION_DRIFT_RELATIONS", relations);
    line("FACTION_DRIFT_PROXIMITY", proximity);
    line("FACTION_DRIFT_IDEOLOGY", ideology);
    // Revanchism is written out by hand because its text also takes the faction and the country,
    // which ValueLine can't pass.
    if (revanchism.GetRaw() != 0)
    {
        CLocalisedText text("FACTION_DRIFT_REVANCH_NEW");
        text.SetParameter("VAL", TwoDecimals(revanchism));
        text.SetParameter("FACTION", pull.m_Faction);
        text.SetParameter("COUNTRY", country.GetTag().GetName());
        pull.m_Detail += FormatForCurrentText(text) + "\n";
    }
    line("FACTION_DRIFT_THREAT", threat);
    line("FACTION_DRIFT_REPULSION", repulsion);
    line("FACTION_DRIFT_INFLUENCE", influence);
    return pull;
}

std::string GetResourceBonusText(const CFaction& faction, const std::string& resources)
{
    // The head of the member list is named as the leader.
    const std::string leader =
        faction.GetMembers().IsEmpty() ? std::string() : faction.GetMembers().GetHead()->GetValue().GetName();
    if (resources.empty())
        return GetLocalisedTextWithParameter("WHO", "CAN_GIVE_STRAT_BONUS_BUT_NONE", leader);
    return LocalizeWithTwoParams("CAN_GIVE_STRAT_BONUS", "WHO", leader, "RESOURCES", resources);
}
} // namespace

CPoint<CFixedPoint> CCountry::GetAlignmentPosition() const
{
    return CPoint<CFixedPoint>(m_Alignment.GetX(), m_Alignment.GetY());
}

void CCountry::SetAlignmentPosition(CFixedPoint x, CFixedPoint y)
{
    m_Alignment.SetPosition(x, y);
}

SFactionDriftText CCountry::GetFactionDriftText() const
{
    // The drift is figured on a copy: the text changes nothing of the game.
    CAlignment scratch = m_Alignment;
    const SDrift drift = scratch.ComputeDrift(*this);
    SFactionDriftText text;
    // The country's own drift opens the summary. For a faction member the whole line is replaced
    // further down.
    text.m_Summary = "(" + SignedTwoDecimals(drift.m_X) + " / " + SignedTwoDecimals(drift.m_Y) + ")\n";

    const std::string resources = JoinResourceNames(GetControlledResources(*this));
    std::string bonus;
    // A general bonus text for a country without a faction; the loop below replaces it if a
    // particular faction could receive the bonus.
    if (!resources.empty() && !m_Faction->IsValid())
        bonus = GetLocalisedTextWithParameter("RESOURCES", "RESOURCE_BONUS_ALIGNMENT_TT", resources);

    if (!m_Faction->IsValid())
    {
        std::vector<SFactionPull> pulls;
        for (const CFaction* faction : CCurrentGameState::Get().GetFactions())
        {
            // Factions without members or an ideology group are skipped, since GetFactionPull
            // needs the group and there would be nobody to name as leader.
            if (faction == nullptr || !faction->IsValid() || faction->GetMembers().IsEmpty() ||
                faction->GetIdeologyGroup() == nullptr)
                continue;
            SFactionPull pull = GetFactionPull(*this, *faction);
            // There is room for one bonus text, so if several factions qualify, the last in the
            // game state's order is the one shown.
            if (m_Alignment.CanGiveStrategicBonus(*faction))
                bonus = GetResourceBonusText(*faction, resources);
            // Ascending by total, a new one before the first that is not less.
            const auto place = std::find_if(pulls.begin(), pulls.end(), [&pull](const SFactionPull& other) {
                // Equal totals go in front of the older entry, and the list is later read
                // backwards, so ties come out in the order of the game state. With 3 and 5 in
                // place, a new 3 goes first, and the reading is 5, old 3, new 3.
                return other.m_Total >= pull.m_Total;
            });
            pulls.insert(place, std::move(pull));
        }
        for (auto pull = pulls.rbegin(); pull != pulls.rend(); ++pull)
        {
            // The first one read is the strongest and gets the top wording in place of its
            // ordinary summary. Its detail is unchanged.
            if (pull == pulls.rbegin())
            {
                CLocalisedText top("FACTION_DRIFT_TOP_INSTANT");
                top.SetParameter("NAME", m_Tag.GetName());
                top.SetParameter("VAL", TwoDecimals(pull->m_Total));
                top.SetParameter("FACTION", pull->m_Faction);
                pull->m_Summary = FormatForCurrentText(top) + "\n";
            }
            text.m_Summary += pull->m_Summary;
            text.m_Detail += pull->m_Detail;
        }
    }
    else
        text.m_Summary = LocalizeWithTwoParams("DIP_ALIGNED_DRIFT", "NAME", m_Tag.GetName(), "FACTION",
                                               m_Faction->GetName());
    // The summary of a country without a faction already begins with the drift figures, so this
    // fallback can only apply to a member whose aligned text came out empty.
    if (text.m_Summary.empty())
        text.m_Summary = GetLocalisedTextWithParameter("NAME", "NO_DRIFT", m_Tag.GetName());
    // The bonus is only ever filled for a country without a faction; for a member this adds
    // nothing.
    text.m_Summary += bonus;
    return text;
}
