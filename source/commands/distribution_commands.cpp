// The lend-lease and slider commands.

#include "commands/distribution_commands.h"

#include "commands/command_members.h"
#include "commands/convoy_commands.h"
#include "country/country.h"
#include "country/distribution_setting.h"
#include "country/value_lists.h"
#include "map/map_point.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/token.h"
#include "persistence/writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

namespace
{
// The tag of the country at the index; the null tag outside the database.
// Tags compare by index, and only the index is used and written, so the
// letters are left unknown rather than read from the country.
CCountryTag DistributionTagOfIndex(int index)
{
    // Index 0 and below, an index without a country and a missing lookup all give the null tag.
    const CCountryLookup* lookup = CCountryTag::GetCountryLookup();
    if (lookup == nullptr || index <= 0 || lookup->GetCountryByIndex(index) == nullptr)
        return CCountryTag();
    return CCountryTag("---", index);
}
} // namespace

CChangeLendLeaseDistributionCommand::CChangeLendLeaseDistributionCommand(const char* letters, int index)
    : m_Country(letters != nullptr ? std::string_view(letters) : std::string_view("---"), index)
{
}

void CChangeLendLeaseDistributionCommand::SetData(const std::vector<CCountryTag>& recipients,
                                                  const std::vector<CFixedPoint>& weights)
{
    // Recipients and weights are paired by position, so unequal lengths are turned away whole and
    // the earlier data stays.
    if (recipients.size() != weights.size())
        return;
    m_Recipients = recipients;
    m_Weights = weights;
}

void CChangeLendLeaseDistributionCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    // Recipients are written as bare indexes, without letters; DistributionTagOfIndex rebuilds the
    // tags on reading.
    std::vector<int> indexes;
    for (const CCountryTag& recipient : m_Recipients)
        indexes.push_back(recipient.GetIndex());
    WriteIntVector(writer, TOKEN_target, indexes);
    WriteFixedPointVector(TOKEN_distribution, m_Weights, writer);
}

bool CChangeLendLeaseDistributionCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_target: ReadRecipients(reader); return true;
    case TOKEN_distribution:
        if (PersistentList::BeginSequence(reader))
            ReadFixedPointList(reader, m_Weights);
        else
            reader.SkipValue();
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

void CChangeLendLeaseDistributionCommand::ReadRecipients(CReader& reader)
{
    if (!PersistentList::BeginSequence(reader))
    {
        reader.SkipValue();
        return;
    }
    std::vector<int> indexes;
    ReadIntVector(reader, indexes);
    // An unknown index still adds a tag, the null one, so that the later recipients keep their
    // place beside their weights.
    for (const int index : indexes)
        m_Recipients.push_back(DistributionTagOfIndex(index));
}

bool CChangeLendLeaseDistributionCommand::IsValid() const
{
    // The lengths are compared first because the loop reads m_Weights by the recipient's position.
    if (m_Recipients.size() != m_Weights.size() || !IsCommandedCountry(*this, m_Country))
        return false;
    for (std::size_t i = 0; i < m_Recipients.size(); ++i)
    {
        const CCountryTag& recipient = m_Recipients[i];
        // One bad recipient refuses the whole command. A weight of exactly 0 is allowed, and the
        // weights need not add up to anything.
        if (!recipient.IsValid() || recipient.GetCountry() == nullptr || recipient == m_Country ||
            m_Weights[i].GetRaw() < 0)
            return false;
    }
    return true;
}

void CChangeLendLeaseDistributionCommand::Execute()
{
    CCountry* giver = m_Country.GetCountry();
    if (giver == nullptr || m_Recipients.size() != m_Weights.size())
        return;
    std::vector<SLendLeaseGiven>& given = giver->GetLendLeaseGiven();
    for (std::size_t i = 0; i < m_Recipients.size(); ++i)
    {
        // Matches by index alone, since tags read from text carry no real letters.
        const auto entry = std::find_if(given.begin(), given.end(), [&](const SLendLeaseGiven& candidate) {
            return candidate.m_Target.GetIndex() == m_Recipients[i].GetIndex();
        });
        // A recipient without an entry is passed over, so this command never starts a lend-lease.
        // If a recipient is named twice, the later weight stands.
        if (entry != given.end())
            entry->m_Share = m_Weights[i];
    }
}

CRemoveLendLeaseCommand::CRemoveLendLeaseCommand(const char* giverLetters, int giverIndex,
                                                 const char* recipientLetters, int recipientIndex)
    : m_Giver(giverLetters != nullptr ? std::string_view(giverLetters) : std::string_view("---"), giverIndex),
      m_Recipient(recipientLetters != nullptr ? std::string_view(recipientLetters) : std::string_view("---"),
                  recipientIndex)
{
}

void CRemoveLendLeaseCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Giver);
    WriteCountryMember(writer, TOKEN_target, m_Recipient);
}

bool CRemoveLendLeaseCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Giver); return true;
    case TOKEN_target: ReadCountryMember(reader, m_Recipient); return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CRemoveLendLeaseCommand::IsValid() const
{
    if (!m_Giver.IsValid() || !m_Recipient.IsValid() || m_Giver == m_Recipient || m_Giver.GetCountry() == nullptr ||
        m_Recipient.GetCountry() == nullptr)
        return false;
    // Either side may end the lend-lease, so acting for one of the two is enough.
    return SenderControls(*this, m_Giver) || SenderControls(*this, m_Recipient);
}

void CRemoveLendLeaseCommand::Execute()
{
    m_Giver.GetCountry()->StopLendLease(*m_Recipient.GetCountry());
}

void CChangeSlidersCommand::WriteMembers(CWriter& writer) const
{
    CCommand::WriteMembers(writer);
    WriteCountryMember(writer, TOKEN_country, m_Country);
    WriteFixedPoint64List(TOKEN_data, m_Shares, writer);
}

bool CChangeSlidersCommand::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_country: ReadCountryMember(reader, m_Country); return true;
    case TOKEN_data:
        if (!PersistentList::BeginSequence(reader))
        {
            reader.SkipValue();
            return true;
        }
        ReadTokenList(reader, [this, &reader](int type, std::string_view text) {
            // Binary data and tokens of the 64-bit type hold the raw integer itself; other tokens
            // go through CToken, which converts their text to fixed point.
            if (reader.IsBinary() || type == TOKEN_FIXED_POINT64)
            {
                std::int64_t raw = 0;
                // Text that does not parse leaves raw at 0 and still adds a share, so the number
                // of shares matches the number of tokens.
                std::from_chars(text.data(), text.data() + text.size(), raw);
                m_Shares.push_back(CFixedPoint64::FromRaw(raw));
            }
            else
                m_Shares.push_back(CToken(text, type).GetFixedPoint64());
        });
        return true;
    default: return CCommand::ReadMember(reader, token);
    }
}

bool CChangeSlidersCommand::IsValid() const
{
    // The exact count also rules out a command whose makers returned no shares, as they do when
    // the weights add up to nothing.
    if (static_cast<int>(m_Shares.size()) != m_SliderCount || !IsCommandedCountry(*this, m_Country))
        return false;
    std::int64_t sum = 0;
    for (const CFixedPoint64 share : m_Shares)
    {
        // Bounding each share first also keeps the sum small: it cannot pass the slider count
        // times ONE.
        if (share.GetRaw() < 0 || share.GetRaw() > CFixedPoint64::ONE)
            return false;
        sum += share.GetRaw();
    }
    // Rounding may leave the sum above or below ONE, hence the absolute value. With four sliders a
    // sum of ONE - 4 passes and ONE - 5 does not.
    return std::abs(sum - CFixedPoint64::ONE) <= m_SliderCount;
}

// Works in integers throughout. Weights {3, 1, 0, -5} are held as {3, 1, 0, 0} with sum 4, giving
// three quarters of ONE, one quarter, 0 and 0.
std::vector<CFixedPoint64> CChangeSlidersCommand::SharesFromWeights(const std::vector<std::int64_t>& weights)
{
    // Weights beyond 2^47 would overflow the product; they are held there.
    constexpr std::int64_t most = std::int64_t{1} << 47;
    std::vector<std::int64_t> held;
    std::int64_t sum = 0;
    for (const std::int64_t weight : weights)
    {
        // The sum is built from the held values, not the given ones, so that the shares still add
        // up to about ONE after clamping.
        held.push_back(std::clamp<std::int64_t>(weight, 0, most));
        sum += held.back();
    }
    std::vector<CFixedPoint64> shares;
    // Also keeps the division below from dividing by 0 when every weight is 0 or negative, or the
    // list is empty.
    if (sum <= 0)
        return shares;
    // Multiplying comes before dividing, as weight / sum alone would truncate to 0 for any weight
    // below the sum. Each share loses less than one raw unit, so n shares fall at most n - 1 short
    // of ONE, which is inside the slack of IsValid.
    for (const std::int64_t weight : held)
        shares.push_back(CFixedPoint64::FromRaw(weight * CFixedPoint64::ONE / sum));
    return shares;
}

// Weights {2, 1, -1, 1} are held as {2, 1, 0, 1} with sum 4, giving 0.5, 0.25, 0 and 0.25 of ONE.
std::vector<CFixedPoint64> CChangeSlidersCommand::SharesFromFloats(const std::vector<float>& weights)
{
    std::vector<float> held;
    float sum = 0.0f;
    for (const float weight : weights)
    {
        // Infinities and NaN count as 0 like negative weights; a single NaN would otherwise spoil
        // the sum and with it every share.
        held.push_back(std::isfinite(weight) && weight > 0.0f ? weight : 0.0f);
        sum += held.back();
    }
    std::vector<CFixedPoint64> shares;
    // Weights that are each finite can still add up to infinity, such as two of 3e38, so the sum
    // is tested as well.
    if (!(sum > 0.0f) || !std::isfinite(sum))
        return shares;
    for (const float weight : held)
    {
        const float scaled = weight / sum * static_cast<float>(CFixedPoint64::ONE);
        // Rounds to the nearest unit, so a share may come out slightly high as well as low, unlike
        // the truncated ones of SharesFromWeights.
        shares.push_back(CFixedPoint64::FromRaw(std::llround(scaled)));
    }
    return shares;
}

CChangeInvestmentCommand::CChangeInvestmentCommand() : CChangeSlidersCommand(TYPE, CCountry::PRODUCTION_SLIDER_COUNT)
{
}

// The list is not cut or filled to the slider count; a list of another length gives as many shares
// as weights, and IsValid then refuses the command.
CChangeInvestmentCommand::CChangeInvestmentCommand(const std::vector<std::int64_t>& weights,
                                                   const CCountryTag& country)
    : CChangeSlidersCommand(TYPE, CCountry::PRODUCTION_SLIDER_COUNT, country, SharesFromWeights(weights))
{
}

CChangeInvestmentCommand::CChangeInvestmentCommand(float lendLease, float consumer, float production, float supply,
                                                   float reinforcement, float upgrade, const CCountryTag& country)
    : CChangeSlidersCommand(TYPE, CCountry::PRODUCTION_SLIDER_COUNT, country,
                            SharesFromFloats({lendLease, consumer, production, supply, reinforcement, upgrade}))
{
}

std::unique_ptr<CCommand> CChangeInvestmentCommand::Clone(const std::string&) const
{
    // The copy keeps the country, the shares and the slider count; the string argument is not
    // used.
    return std::make_unique<CChangeInvestmentCommand>(*this);
}

void CChangeInvestmentCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    // More shares than sliders would index past the last one, so nothing is set in that case.
    if (country == nullptr || GetShares().size() > CCountry::PRODUCTION_SLIDER_COUNT)
        return;
    // A share's position is its slider's index, so the order in which the constructors list the
    // weights decides which slider gets which share.
    for (std::size_t i = 0; i < GetShares().size(); ++i)
        country->GetProductionSlider(static_cast<int>(i)).SetShare(GetShares()[i]);
}

CChangeLeadershipCommand::CChangeLeadershipCommand() : CChangeSlidersCommand(TYPE, CCountry::LEADERSHIP_SLIDER_COUNT)
{
}

namespace
{
// The first four weights, or none when fewer are given.
std::vector<std::int64_t> LeadershipFirstFour(const std::vector<std::int64_t>& weights)
{
    // An empty list adds up to 0, so SharesFromWeights returns no shares and IsValid refuses the
    // command.
    if (weights.size() < CCountry::LEADERSHIP_SLIDER_COUNT)
        return {};
    // Weights past the fourth are dropped before the sum is taken, so they do not shrink the four
    // shares: {1, 1, 1, 1, 4} gives a quarter each, not an eighth.
    return std::vector<std::int64_t>(weights.begin(), weights.begin() + CCountry::LEADERSHIP_SLIDER_COUNT);
}
} // namespace

CChangeLeadershipCommand::CChangeLeadershipCommand(const std::vector<std::int64_t>& weights,
                                                   const CCountryTag& country)
    : CChangeSlidersCommand(TYPE, CCountry::LEADERSHIP_SLIDER_COUNT, country,
                            SharesFromWeights(LeadershipFirstFour(weights)))
{
}

CChangeLeadershipCommand::CChangeLeadershipCommand(float officers, float diplomacy, float espionage, float research,
                                                   const CCountryTag& country)
    : CChangeSlidersCommand(TYPE, CCountry::LEADERSHIP_SLIDER_COUNT, country,
                            SharesFromFloats({officers, diplomacy, espionage, research}))
{
}

std::unique_ptr<CCommand> CChangeLeadershipCommand::Clone(const std::string&) const
{
    return std::make_unique<CChangeLeadershipCommand>(*this);
}

void CChangeLeadershipCommand::Execute()
{
    CCountry* country = GetCountry().GetCountry();
    // The same guard as for the investment sliders, against the smaller set's own count.
    if (country == nullptr || GetShares().size() > CCountry::LEADERSHIP_SLIDER_COUNT)
        return;
    for (std::size_t i = 0; i < GetShares().size(); ++i)
        country->GetLeadershipSlider(static_cast<int>(i)).SetShare(GetShares()[i]);
    // The open country screen of the local player is refreshed by the
    // in-game view once the shell has one.
}
