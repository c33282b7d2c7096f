#pragma once
// The commands that hand out a country's means: the weights of its
// lend-lease recipients, the end of one lend-lease, and the shares of its IC
// and leadership sliders. The sliders' shares come from weights turned into
// fractions of 1.0 by the makers; every machine checks them again.

#include "maths/fixed_point.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

#include <array>
#include <cstdint>
#include <vector>

class CChangeLendLeaseDistributionCommand
    : public TCommand<CChangeLendLeaseDistributionCommand, TOKEN_change_lendlease, false>
{
public:
    CChangeLendLeaseDistributionCommand() = default;
    CChangeLendLeaseDistributionCommand(const char* letters, int index);
    explicit CChangeLendLeaseDistributionCommand(const CCountryTag& country) : m_Country(country) {}

    // Vectors of different lengths change nothing.
    void SetData(const std::vector<CCountryTag>& recipients, const std::vector<CFixedPoint>& weights);

    // The base members, then country, target = { indexes } and
    // distribution = { weights }, the two blocks only when not empty.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // As many weights as recipients, each at least 0; each recipient a
    // country other than the giver.
    bool IsValid() const override;
    int GetControllingCountry() const override { return m_Country.GetIndex(); }
    // Each named recipient's entry takes its new weight; others stay.
    void Execute() override;

    const CCountryTag& GetCountry() const { return m_Country; }
    const std::vector<CCountryTag>& GetRecipients() const { return m_Recipients; }
    const std::vector<CFixedPoint>& GetWeights() const { return m_Weights; }

private:
    void ReadRecipients(CReader& reader);

    CCountryTag m_Country;
    std::vector<CCountryTag> m_Recipients;
    std::vector<CFixedPoint> m_Weights;
};

class CRemoveLendLeaseCommand : public TCommand<CRemoveLendLeaseCommand, TOKEN_lendlease_cancel, false>
{
public:
    CRemoveLendLeaseCommand() = default;
    CRemoveLendLeaseCommand(const char* giverLetters, int giverIndex, const char* recipientLetters,
                            int recipientIndex);

    // The base members, then country (the giver) and target (the recipient).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Two countries, the sender acting for the giver or for the recipient.
    bool IsValid() const override;
    // The giver ends its lend-lease to the recipient.
    void Execute() override;

    const CCountryTag& GetGiver() const { return m_Giver; }
    const CCountryTag& GetRecipient() const { return m_Recipient; }

private:
    CCountryTag m_Giver;
    CCountryTag m_Recipient;
};

// The IC and leadership sliders share the members, the text and the rule
// that turns weights into shares.
class CChangeSlidersCommand : public CCommand
{
public:
    // The slack of a sum of shares against 1.0, in raw units per share:
    // each share may be one unit off by rounding.
    CChangeSlidersCommand(int type, int sliderCount) : CCommand(type), m_SliderCount(sliderCount) {}

    // The base members, then country and data = { shares } (only when there
    // is a share).
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Exactly one share per slider, each 0 to 1.0, adding up to 1.0 within
    // one raw unit per share; the sender acts for the country.
    bool IsValid() const override;
    bool MayBePreparedOffThread() const override { return true; }
    int GetControllingCountry() const override { return m_Country.GetIndex(); }

    const CCountryTag& GetCountry() const { return m_Country; }
    const std::vector<CFixedPoint64>& GetShares() const { return m_Shares; }

    // weight x 1.0 / sum for each weight, truncated; no shares when the sum
    // is not above 0.
    static std::vector<CFixedPoint64> SharesFromWeights(const std::vector<std::int64_t>& weights);
    // weight / sum x 1.0 in single precision, to the nearest raw unit;
    // negative weights count as 0, and no shares when the sum is 0.
    static std::vector<CFixedPoint64> SharesFromFloats(const std::vector<float>& weights);

protected:
    CChangeSlidersCommand(int type, int sliderCount, const CCountryTag& country, std::vector<CFixedPoint64> shares)
        : CCommand(type), m_Country(country), m_Shares(std::move(shares)), m_SliderCount(sliderCount)
    {
    }

private:
    CCountryTag m_Country;
    std::vector<CFixedPoint64> m_Shares;
    int m_SliderCount;
};

class CChangeInvestmentCommand : public CChangeSlidersCommand
{
public:
    static constexpr int TYPE = TOKEN_change_investment;

    CChangeInvestmentCommand();
    // Negative weights count as 0; one share per weight.
    CChangeInvestmentCommand(const std::vector<std::int64_t>& weights, const CCountryTag& country);
    CChangeInvestmentCommand(float lendLease, float consumer, float production, float supply, float reinforcement,
                             float upgrade, const CCountryTag& country);

    int GetType() const override { return TYPE; }
    bool IsKeptForSynch() const override { return false; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override;
    // Each slider takes its share; a changed share runs the slider's hook.
    void Execute() override;
};

class CChangeLeadershipCommand : public CChangeSlidersCommand
{
public:
    static constexpr int TYPE = TOKEN_change_leadership;

    CChangeLeadershipCommand();
    // The first four weights, a negative one counting as 0; fewer than four
    // give no shares (an invalid command).
    CChangeLeadershipCommand(const std::vector<std::int64_t>& weights, const CCountryTag& country);
    CChangeLeadershipCommand(float officers, float diplomacy, float espionage, float research,
                             const CCountryTag& country);

    int GetType() const override { return TYPE; }
    bool IsKeptForSynch() const override { return false; }
    std::unique_ptr<CCommand> Clone(const std::string&) const override;
    // As the IC sliders; the research share re-divides the research points.
    void Execute() override;
};
