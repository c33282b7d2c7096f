// The minister, national unity, neutrality and party block effects.

#include "script/minister_effects.h"

#include "country/country.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "rules/modifier_key.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace
{
// The list is unfiltered, so its entries may be invalid; each walk below tests IsValid itself
// before it counts a position.
const std::vector<CGovernmentPosition*>& Positions()
{
    return CGovernmentPositionDataBase::GetInstance().GetEntries();
}

bool IsChangeablePosition(const CGovernmentPosition& position)
{
    return position.IsValid() && position.IsChangeable();
}

// The minister holds a position other than the one given that cannot change.
bool HoldsFixedPositionBesides(const CCountry& country, const CMinister& minister, const CGovernmentPosition* besides)
{
    // Ministers are matched by address, not by id, which relies on GetMinister handing out a
    // reference to the same object that the caller holds. Pass null as besides to exclude no
    // position.
    for (const CGovernmentPosition* position : Positions())
    {
        if (position != besides && position->IsValid() && !position->IsChangeable() &&
            &country.GetMinister(position->GetIndex()) == &minister)
            return true;
    }
    return false;
}

// Only a minister answers under the minister type; any other object is none.
CMinister* FindMinister(std::int32_t value)
{
    // The value is in thousandths, so 1234000 is id 1234. Anything under 1000, negative numbers
    // included, gives less than 1 and finds nobody.
    const std::int32_t id = value / 1000;
    if (id < 1)
        return nullptr;
    // The cast turns both an unknown id and an object of another class into null, so callers need
    // just one test.
    return dynamic_cast<CMinister*>(
        CIdRegistry::GetInstance().FindById(CID(CMinister::ID_TYPE, static_cast<std::uint32_t>(id))));
}

CFixedPoint Saturated(std::int64_t raw)
{
    // Clamped while still 64 bits wide, because the narrowing cast alone would not keep the
    // amount: 3000000000 becomes 2147483647.
    return CFixedPoint::FromRaw(static_cast<std::int32_t>(
        std::clamp<std::int64_t>(raw, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
}

// The ideology selects an entry of the party records.
bool HasPartyEntry(const CIdeology& ideology, const CCountry& country)
{
    // Both records are checked because Execute writes to both. Index 0 is refused along with
    // anything at or past either count.
    return ideology.IsValid() && ideology.GetIndex() > 0 &&
           ideology.GetIndex() < country.GetIdeologyOrganization().GetCount() &&
           ideology.GetIndex() < country.GetIdeologyPopularity().GetCount();
}

// A change that would take the value below 0 is dropped whole, not cut down to 0: 5000 with -6000
// stays 5000, while 5000 with -5000 is stored as 0.
void AddIfNotNegative(CIdeologyData& data, const CIdeology& ideology, CFixedPoint change)
{
    if (change.GetRaw() == 0)
        return;
    // Summed in 64 bits so that two large values cannot overflow before Saturated brings the
    // result back into range.
    const std::int64_t sum = std::int64_t{data.GetValue(ideology).GetRaw()} + change.GetRaw();
    if (sum >= 0)
        data.SetValue(ideology, Saturated(sum), CIdeologyData::KIND_EVENTS);
}

std::string PartyAmount(CFixedPoint amount, bool colourLosses)
{
    const std::string text = FixedToStringTrimmed(amount.GetRaw());
    return colourLosses && amount.GetRaw() < 0 ? COLOUR_RED + text + COLOUR_WHITE : text;
}
} // namespace

void CRemoveMinisterEffect::ReadValue(CToken token)
{
    // Whatever an earlier read left is cleared first. GetMinister tries the id before the position
    // and the position before the draw, so a leftover id would hide a newly read name or "yes".
    SetThisFlag(false);
    SetFromFlag(false);
    SetValue(0);
    m_Random = token.Is(TOKEN_yes);
    m_Position = nullptr;
    if (m_Random)
        return;
    // A name is looked up before the text is taken as a number; only text that names no valid
    // position goes on to the base class as an id.
    m_Position = CGovernmentPositionDataBase::GetInstance().FindByName(token.GetTextView());
    if (m_Position != nullptr && m_Position->IsValid())
        return;
    CIntEffect::ReadValue(token);
}

CMinister* CRemoveMinisterEffect::DrawMinister(const CEventScope& scope, const CCountry& country) const
{
    std::vector<CMinister*> candidates;
    for (const CGovernmentPosition* position : Positions())
    {
        if (!IsChangeablePosition(*position))
            continue;
        CMinister& holder = country.GetMinister(position->GetIndex());
        // A holder who also has a post that cannot change is left out. One who holds two
        // changeable posts is entered twice and so is twice as likely to be drawn.
        if (holder.IsValid() && !HoldsFixedPositionBesides(country, holder, position))
            candidates.push_back(&holder);
    }
    // Must come before the draw, since the remainder below would otherwise divide by zero.
    if (candidates.empty())
        return nullptr;
    const CEventScope copy(scope);
    const std::int32_t draw = copy.GetSeededRandom();
    // The remainder picks the entry: a draw of 17 among 5 candidates gives 2, the third. The
    // result depends on the cabinet as it stands, so the text and the deed agree only while the
    // cabinet is unchanged between them.
    return candidates[static_cast<std::size_t>(draw % static_cast<std::int32_t>(candidates.size()))];
}

CMinister* CRemoveMinisterEffect::GetMinister(const CEventScope& scope) const
{
    // An id needs no country, so it is resolved before the scope is asked for one.
    if (GetValue() / 1000 >= 1)
        return FindMinister(GetValue());
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr)
        return nullptr;
    if (m_Position != nullptr)
    {
        // An empty position names nobody.
        CMinister& holder = country->GetMinister(m_Position->GetIndex());
        return holder.IsValid() ? &holder : nullptr;
    }
    return m_Random ? DrawMinister(scope, *country) : nullptr;
}

std::string CRemoveMinisterEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CMinister* minister = GetMinister(scope);
    if (minister == nullptr)
        return std::string();
    CLocalisedText text("REMOVE_MINISTER_EFFECT");
    text.SetParameter("NAME", minister->GetMinisterName());
    return text.Format(GetCurrentTextFormat());
}

void CRemoveMinisterEffect::Execute(CEventScope& scope, int) const
{
    // Resolved once, before anything changes: vacating a post alters the candidate list, and a
    // second call could draw somebody else.
    CMinister* minister = GetMinister(scope);
    CCountry* country = GetScopeCountry(scope);
    if (minister == nullptr || country == nullptr)
        return;
    for (const CGovernmentPosition* position : Positions())
    {
        // The walk follows the order of the position list and stops at the first changeable post
        // he holds; any further changeable post is not vacated.
        if (&country->GetMinister(position->GetIndex()) != minister || !IsChangeablePosition(*position))
            continue;
        // A vacancy is stored as the null minister, because GetMinister returns a reference and
        // its callers test IsValid.
        country->SetMinister(position->GetIndex(), CNullMinister::GetInstance());
        if (HoldsFixedPositionBesides(*country, *minister, position))
            return;
        break;
    }
    // Reached after a post was vacated with no fixed one left to him, and also for a minister
    // named by id who held no post at all.
    country->RemovePossibleMinister(*minister);
}

// Both the text and the deed go through here, so a description appears just when Execute would
// change the holder.
CMinister* CReplaceMinisterEffect::FindNewHolder(const CCountry& country) const
{
    CMinister* minister = FindMinister(GetValue());
    if (minister == nullptr || !minister->IsValid() || !minister->CanTakePosition(*m_Position))
        return nullptr;
    // Compared by id. The reference is usable for a vacant post too, so no separate test for a
    // vacancy is made.
    if (country.GetMinister(m_Position->GetIndex()).GetId() == minister->GetId())
        return nullptr;
    return minister;
}

std::string CReplaceMinisterEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    const CMinister* minister = country != nullptr ? FindNewHolder(*country) : nullptr;
    if (minister == nullptr)
        return std::string();
    CLocalisedText text("REPLACE_MINISTER_EFFECT");
    text.SetParameter("NAME", minister->GetMinisterName());
    text.SetParameter("POSITION", m_Position->GetName());
    return text.Format(GetCurrentTextFormat());
}

void CReplaceMinisterEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (CMinister* minister = country != nullptr ? FindNewHolder(*country) : nullptr)
        country->SetMinister(m_Position->GetIndex(), *minister);
}

std::string CNationalUnityEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    const std::int64_t effect =
        country != nullptr ? country->GetCumulativeModifier().GetValue(MODIFIER_NATIONAL_UNITY_EFFECT).GetRaw() : 0;
    // The modifier is a fraction in thousandths added to 1: a value of 5000 with an effect of 100
    // gives 5000 * 1100 / 1000 = 5500, and the text then shows the whole part, 5. Without a
    // country the effect is 0 and the value stays as scripted.
    const std::int64_t shown = std::int64_t{GetValue()} * (1000 + effect) / 1000;
    CLocalisedText text(shown > 0 ? "ADD_UNITY_EFFECT" : "REMOVE_UNITY_EFFECT");
    text.SetParameter("VALUE", Saturated(shown / 1000).GetRaw());
    return text.Format(GetCurrentTextFormat());
}

// Hands over the scripted amount, without the scaling that GetDescription works out for its text.
void CNationalUnityEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (GetValue() != 0 && country != nullptr)
        country->ChangeNationalUnity(CFixedPoint::FromRaw(GetValue()));
}

std::string CNeutralityEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    // A change of 0 takes the "ADD" text here, whereas the unity text above puts 0 under "REMOVE".
    CLocalisedText text(GetValue().GetRaw() < 0 ? "REMOVE_NEUTRALITY_EFFECT" : "ADD_NEUTRALITY_EFFECT");
    text.SetParameter("COUNTRY", scope.GetCountry().GetName());
    text.SetParameter("VALUE", FixedToStringTrimmed(GetValue().GetRaw()));
    return text.Format(GetCurrentTextFormat());
}

void CNeutralityEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    // A change of 0 stops here and never reaches ChangeNeutrality.
    if (GetValue().GetRaw() != 0 && country != nullptr)
        country->ChangeNeutrality(GetValue(), true);
}

bool CAllOrganisationPopularityEffect::ReadMember(CReader& reader, int keyToken)
{
    // A key whose value is a block leaves both amounts as they were. If a key is repeated, the
    // last plain value stands.
    if (!reader.IsValueBlock())
    {
        if (keyToken == TOKEN_organisation)
            m_Organisation = reader.GetValueToken().GetFixedPoint();
        else if (keyToken == TOKEN_popularity)
            m_Popularity = reader.GetValueToken().GetFixedPoint();
    }
    // Runs for recognised keys as well, since reading the token is not what moves the reader past
    // the value.
    reader.SkipValue();
    return true;
}

std::string CAllOrganisationPopularityEffect::GetDescription(const CEventScope& scope, std::string, int) const
{
    const CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || !HasPartyEntry(*m_Ideology, *country))
        return std::string();
    // Mixed signs use the "ADD" text with the loss in red: -2 and 3 show a red -2 beside a plain
    // 3. With two losses the text itself says removal, so neither is coloured.
    const bool removal = m_Organisation.GetRaw() < 0 && m_Popularity.GetRaw() < 0;
    CLocalisedText text(removal ? "REMOVE_ORGANISATION_POPULARITY_EFFECT" : "ADD_ORGANISATION_POPULARITY_EFFECT");
    text.SetParameter("IDEOLOGY", m_Ideology->GetSuffixedName(scope.GetCountry().ToString()));
    text.SetParameter("ORGANISATION", PartyAmount(m_Organisation, !removal));
    text.SetParameter("POPULARITY", PartyAmount(m_Popularity, !removal));
    return text.Format(GetCurrentTextFormat());
}

void CAllOrganisationPopularityEffect::Execute(CEventScope& scope, int) const
{
    CCountry* country = GetScopeCountry(scope);
    if (country == nullptr || !HasPartyEntry(*m_Ideology, *country))
        return;
    // The two changes are judged separately, so one that is refused for going below 0 does not
    // hold back the other.
    AddIfNotNegative(country->AccessIdeologyOrganization(), *m_Ideology, m_Organisation);
    AddIfNotNegative(country->AccessIdeologyPopularity(), *m_Ideology, m_Popularity);
}
