// Party politics of a country: the monthly drift of party popularity, the
// cabinet seats that follow it, and elections.

#include "country/country.h"

#include "country/country_game_state.h"
#include "gamestate/current_game_state.h"
#include "institutions/government.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "institutions/ideology_data.h"
#include "institutions/minister.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
// Moves each party's popularity by organisation, ruling-party modifier, crowded cabinet posts and
// random noise, turns the result into whole cabinet seats, and holds elections that weight
// popularity by chance. The monthly step writes m_Popularity first and derives m_Cabinet from it;
// an election picks a ruling ideology, refills the ministers, stamps the date and then shares out
// the seats again. The daily update triggers elections once the term has run out. Values are
// fixed-point thousandths, widened to 64 bits for products and saturated on the way back. The
// random draws come from the shared game generator, so their number and order are part of the game
// state.
CFixedPoint CountryDefine(ECountryDefine define)
{
    return CDefines::GetInstance().Get(define);
}

// x / 1000 rounded to the nearest whole number, a half to the even one; x >= 0.
int RoundThousandthsHalfEven(std::int64_t x)
{
    // With 10 positions, a share of 250 gives 2500, which stays at 2 because 2 is even, while 350
    // gives 3500, which rises to 4.
    std::int64_t whole = x / 1000;
    const std::int64_t rest = x % 1000;
    if (rest > 500 || (rest == 500 && whole % 2 != 0))
        ++whole;
    return static_cast<int>(std::min<std::int64_t>(whole, INT32_MAX));
}

// The positions a cabinet shares out: the valid, changeable ones.
int CountCabinetPositions()
{
    int count = 0;
    for (const CGovernmentPosition* position : CGovernmentPositionDataBase::GetInstance().GetEntries())
        if (position != nullptr && position->IsValid() && position->IsChangeable())
            ++count;
    return count;
}

// The noise of the monthly popularity step: a value in [-R/2, R/2) drawn
// from the game's generator.
CFixedPoint DrawPopularityNoise(CFixedPoint randomness)
{
    const std::int64_t fraction = GetRandomFraction().GetRaw();
    const std::int64_t width = randomness.GetRaw();
    // The second term centres the noise on zero: with a width of 2000, a fraction of 750 gives
    // 1500 - 1000 = 500, or +0.500.
    return SaturatedRaw(fraction * width / 1000 - width * 1000 / 2000);
}

// The weight of one party's votes: 1.000 plus whole steps of 1.000 up to
// ELECTION_RANDOMNESS. A draw is made even when the randomness is too small
// to widen the weight, so that every election draws alike.
CFixedPoint DrawElectionFactor(CFixedPoint randomness)
{
    // The spread is in hundredths: a randomness of 3000 gives 300, so draw % 300 / 100 is 0, 1 or
    // 2 and the factor 1.000, 2.000 or 3.000.
    const std::int64_t spread = std::int64_t{100000} * randomness.GetRaw() / 1000 / 1000;
    // The unsigned cast keeps the remainder below from turning negative, which would push the
    // factor under 1.000.
    const std::int64_t draw = static_cast<std::uint32_t>(GetRandom());
    if (spread <= 0)
        return CFixedPoint::FromRaw(1000);
    return SaturatedRaw(1000 * (draw % spread / 100) + 1000);
}

COrvDate CurrentDate()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetDate() : DEFAULT_DATE;
}
} // namespace

// Ideologies are compared by address, so the argument must be the very object the ministers refer
// to, not a copy. Position 0 is left out, and unlike CountCabinetPositions this also counts posts
// that cannot be changed.
int CCountry::CountMinistersOfIdeology(const CIdeology& ideology) const
{
    const int positions = CGovernmentPositionDataBase::GetInstance().GetCount();
    int count = 0;
    for (int index = 1; index < positions; ++index)
        if (&GetMinister(index).GetIdeology() == &ideology)
            ++count;
    return count;
}

// Popularity closes on organisation by a fraction of the gap, so the pull is positive while
// organisation is the larger. With organisation 30.000, popularity 20.000 and a rate of 50.000,
// the step is 10000 * 1000 / 50000 = 200, or +0.200.
CFixedPoint CCountry::GetPartyOrganisationPull(int ideologyIndex) const
{
    const CFixedPoint rate = CountryDefine(ECountryDefine::PARTY_POP_CHANGE_RATE);
    // A rate of 0 takes the quotient rule of the fixed-point division.
    if (rate.GetRaw() == 0)
        return CFixedPoint::FromRaw(-1);
    const std::int64_t distance = std::int64_t{m_Organization.GetValueAt(ideologyIndex).GetRaw()} -
                                  m_Popularity.GetValueAt(ideologyIndex).GetRaw();
    return SaturatedRaw(distance * 1000 / rate.GetRaw());
}

// Below two ministers there is no penalty; from two on, every one of them counts, the first
// included. The caller adds the result, so with positive dissent its direction comes from the sign
// of the define: 3 ministers, dissent 2.000 and a define of -0.100 give -0.600.
CFixedPoint CCountry::GetCabinetCrowdingPenalty(const CIdeology& ideology) const
{
    const int ministers = CountMinistersOfIdeology(ideology);
    if (ministers < 2)
        return CFixedPoint();
    const std::int64_t penalty = CountryDefine(ECountryDefine::ELECTION_MINISTER_DISSENT_PENALTY).GetRaw();
    return SaturatedRaw(std::int64_t{ministers} * m_Dissent.GetRaw() * penalty / 1000);
}

void CCountry::UpdatePartyPopularity()
{
    const CFixedPoint randomness = CountryDefine(ECountryDefine::POPULARITIY_RANDOMNESS);
    // One draw per ideology in index order, the null ideology included, so
    // that every machine draws the same numbers.
    for (const CIdeology* ideology : CIdeologyDataBase::GetInstance().GetIdeologies())
    {
        const int index = ideology->GetIndex();
        const CFixedPoint ruling = ideology == m_RulingIdeology
                                       ? m_CumulativeModifier.GetValue(MODIFIER_RULING_PARTY_SUPPORT)
                                       : CFixedPoint();
        const CFixedPoint noise = DrawPopularityNoise(randomness);
        const CFixedPoint change =
            SaturatedRaw(std::int64_t{GetPartyOrganisationPull(index).GetRaw()} + ruling.GetRaw() + noise.GetRaw() +
                         GetCabinetCrowdingPenalty(*ideology).GetRaw());
        // The change is recorded even when the check below rejects it.
        m_Popularity.SetLastChange(index, change);
        const std::int64_t value = std::int64_t{m_Popularity.GetValueAt(index).GetRaw()} + change.GetRaw();
        // A step that would end below zero is dropped rather than clamped: 1.000 with a change of
        // -1.500 stays at 1.000 until the normalising.
        if (value >= 0)
            m_Popularity.SetValueAt(index, SaturatedRaw(value), CIdeologyData::KIND_PARTY);
    }
    // Normalising waits until every party has moved, so that no party's step is measured against
    // already rescaled figures. The seats come last because they are read from the new popularity.
    m_Popularity.NormaliseToPercent();
    m_Organization.NormaliseToPercent();
    DistributeCabinetSeats();
}

void CCountry::DistributeCabinetSeats()
{
    // The work is done on a copy, so the cutoff costs a small party its seats but not its
    // popularity.
    CIdeologyData shares = m_Popularity;
    shares.Normalise();
    const int positions = CountCabinetPositions();
    const CFixedPoint cutoff = CountryDefine(ECountryDefine::PARTY_POPULARITY_CUTOFF);
    for (int index = 1; index < shares.GetCount(); ++index)
        if (shares.GetValueAt(index) < cutoff)
            shares.SetValueAt(index, CFixedPoint(), 0);
    // The second pass hands the share of the parties cut off to the remaining ones, so the seats
    // are again measured against a full total.
    shares.Normalise();

    struct SSeats
    {
        int m_Ideology;
        int m_Seats;
    };
    std::vector<SSeats> seats;
    for (const CIdeology* ideology : CIdeologyDataBase::GetInstance().GetIdeologies())
    {
        const int index = ideology->GetIndex();
        if (!ideology->IsValid() || index < 0 || index >= static_cast<int>(m_Cabinet.size()))
            continue;
        const std::int64_t share = std::max(shares.GetValueAt(index).GetRaw(), 0);
        seats.push_back({index, RoundThousandthsHalfEven(std::int64_t{positions} * share)});
    }
    // The largest parties are served first, and the stable sort leaves equal ones in database
    // order, which keeps the outcome the same on every machine.
    std::stable_sort(seats.begin(), seats.end(),
                     [](const SSeats& a, const SSeats& b) { return a.m_Seats > b.m_Seats; });
    // Rounding can promise more seats than exist: shares of 350, 350 and 300 over 10 positions ask
    // for 4, 4 and 3, and the last party gets 2. It can also promise fewer: four shares of 250
    // take 2 each and leave two seats unassigned.
    int remaining = positions;
    for (const SSeats& entry : seats)
    {
        const int given = std::min(entry.m_Seats, remaining);
        // Zeros are written too, which clears the seats a party held before.
        m_Cabinet[static_cast<std::size_t>(entry.m_Ideology)] = given;
        remaining -= given;
    }
}

// Shows the same terms UpdatePartyPopularity adds up, apart from the random noise, so a new term
// there needs a line here as well.
std::string CCountry::GetPartyPopularityText(const CIdeology& ideology) const
{
    std::string text;
    if (&ideology == m_RulingIdeology)
        text = m_CumulativeModifier.GetBreakdownText(MODIFIER_RULING_PARTY_SUPPORT, CFixedPoint::FromRaw(1000));
    if (CountMinistersOfIdeology(ideology) >= 2)
        text += "\n" + GetLocalisedText("POL_PARTY_MINISTER_DISSENT") +
                ThousandthsToString(GetCabinetCrowdingPenalty(ideology).GetRaw(), 2);
    if (!text.empty())
        text += "\n";
    text += GetLocalisedText("POL_PARTY_DISTANCE_FROM_ORG") +
            ThousandthsToString(GetPartyOrganisationPull(ideology.GetIndex()).GetRaw(), 2);
    return text;
}

// The due day itself counts. A country with no recorded election keeps DEFAULT_DATE without a term
// added, so it is due at once rather than after a full term. A nonzero m_Duration overrides the
// government's own term.
bool CCountry::IsElectionDue(const COrvDate& today) const
{
    if (!m_Government->HoldsElections())
        return false;
    COrvDate next = m_LastElection;
    if (next != DEFAULT_DATE)
        next.AddMonths(m_Duration != 0 ? m_Duration : m_Government->GetDuration());
    return !(today < next);
}

void CCountry::HoldElection(bool showMessage)
{
    const CFixedPoint randomness = CountryDefine(ECountryDefine::ELECTION_RANDOMNESS);
    auto tally = std::make_shared<CIdeologyData>();
    for (const CIdeology* ideology : CIdeologyDataBase::GetInstance().GetIdeologies())
    {
        if (!ideology->IsValid())
            continue;
        const CFixedPoint factor = DrawElectionFactor(randomness);
        // Chance can overturn a lead: 30.000 at a factor of 2.000 makes 60.000 and beats 40.000 at
        // 1.000.
        const std::int64_t votes = std::int64_t{m_Popularity.GetValue(*ideology).GetRaw()} * factor.GetRaw() / 1000;
        tally->SetValue(*ideology, SaturatedRaw(votes), 0);
    }
    tally->NormaliseToPercent();

    // Taken before SetRulingIdeology, since the message below names both the old and the new
    // party.
    CIdeology& previous = *m_RulingIdeology;
    CIdeology* winner = tally->GetLeadingIdeology();
    // Without a leading ideology the ruling one stays, yet the ministers are still refilled and
    // the date still moves, so the next election waits a whole term.
    if (winner != nullptr)
        SetRulingIdeology(*winner, true);
    FillMinisterPositions(true, true);
    m_LastElection = CurrentDate();
    DistributeCabinetSeats();
    // Everything that changes the country is done by here; what follows only builds the message,
    // so the outcome does not depend on who is watching.
    if (!showMessage)
        return;

    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessageType* type = handler.GetMessageType(MESSAGE_ELECTIONRESULTS);
    if (type == nullptr)
        return;
    type->SetPopupStyle(CMessageType::POPUP_STYLE_ELECTION);
    const std::string suffix = m_Tag.ToString();
    const double days = static_cast<double>(m_LastElection.GetHours() - COrvDate::YEAR_ZERO_HOURS) / 24;
    CMessage::CTextValues values = {
        {"PREVIOUS_PARTY", previous.GetSuffixedName(suffix)},
        {"WINNING_PARTY", m_RulingIdeology->GetSuffixedName(suffix)},
        {"ELECTION_YEAR", std::to_string(static_cast<int>(days / 365))},
    };
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CCountryTag player = state != nullptr ? state->GetLocalTag() : CCountryTag();
    ShowMessage<CMessageHandler>(handler, &handler, nullptr,
                                 CMessage(type, std::move(values), nullptr, {}, tally, player, CCountryTag()));
}

void CCountry::UpdatePoliticsDaily(const COrvDate& today)
{
    if (IsElectionDue(today))
        HoldElection(GetCountryGameState().IsLocalPlayer(m_Tag));
    // Read after the election, which may have changed the ruling ideology. The seats follow
    // popularity alone, so a ruling party under the cutoff can still end up with none.
    const int ruling = m_RulingIdeology->GetIndex();
    if (m_RulingIdeology->IsValid() && ruling >= 0 && ruling < static_cast<int>(m_Cabinet.size()) &&
        m_Cabinet[static_cast<std::size_t>(ruling)] == 0)
        DistributeCabinetSeats();
}

void CCountry::UpdatePartyPoliticsMonthly()
{
    UpdatePartyPopularity();
    m_Organization.ResetBreakdown();
    m_Popularity.ResetBreakdown();
}

// Looks at seats, not at appointed ministers. Another party of the ruling ideology's own group
// does not count as foreign.
bool CCountry::HasForeignCabinetMembers() const
{
    const CIdeologyGroup* rulingGroup = m_RulingIdeology->GetGroup();
    const CIdeologyDataBase& ideologies = CIdeologyDataBase::GetInstance();
    for (std::size_t i = 0; i < m_Cabinet.size(); ++i)
    {
        const CIdeology* ideology = ideologies.GetIdeology(static_cast<int>(i));
        if (m_Cabinet[i] > 0 && ideology != nullptr && ideology->IsValid() && ideology->GetGroup() != rulingGroup)
            return true;
    }
    return false;
}
