// The texts of a sub-unit: its strength, its details, its tooltip and its
// upgrade levels.

#include "units/subunit.h"

#include "country/country.h"
#include "country/historical_model.h"
#include "country/model_names.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <cstdint>

namespace
{
// Up to three decimals, trailing zeros dropped: "12.5", "3".
std::string ShortDecimal(CFixedPoint value)
{
    std::string text = ThousandthsToString(value.GetRaw(), 3);
    // Without a point the zeros belong to the number: stripping them would turn "100" into "1".
    if (text.find('.') == std::string::npos)
        return text;
    // The point found above stops this loop, so the text can't run empty.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// A statistic line in the neutral colour; nothing for a zero value.
std::string NeutralLine(const char* key, CFixedPoint value, int decimals, const char* suffix)
{
    if (value.GetRaw() == 0)
        return std::string();
    // The suffix is a text key like the first one, not the text itself.
    return GetLocalisedText(key) + " \xA7Y" + ThousandthsToString(value.GetRaw(), decimals) + "\xA7W " +
           GetLocalisedText(suffix) + " \n";
}

std::string LevelText(const SSubUnitUpgrade& upgrade)
{
    return GetLocalisedText(upgrade.m_Level < 1 ? "NO" : "YES");
}

// A country in exile names the levels it has not reached itself by the
// first member of its faction (the null country for an empty faction).
const CCountry* ModelNamingCountry(const CCountry* country, const CTechnology& technology, int level)
{
    if (country == nullptr || !country->IsGovernmentInExile() ||
        country->GetTechnologyStatus().GetLevel(technology) >= level)
        return country;
    const CList<CCountryTag>& members = country->GetFaction().GetMembers();
    // Null for an empty faction is passed on to the model name lookup as it is.
    return members.IsEmpty() ? nullptr : members.begin()->GetCountry();
}

std::string ModelText(const CCountry* country, const SSubUnitUpgrade& upgrade)
{
    return GetTechnologyModelName(ModelNamingCountry(country, *upgrade.m_Technology, upgrade.m_Level),
                                  *upgrade.m_Technology, upgrade.m_Level);
}

std::string ValueText(const SSubUnitUpgrade& upgrade)
{
    if (upgrade.m_Value.GetRaw() <= 0)
        return std::string();
    // The value is a share, shown as a percentage: 0.125 is scaled to 12.500 and printed as
    // "(+12.50%)".
    return "\xA7W(+" + ThousandthsToString(ScaleSaturated(upgrade.m_Value, 100, 1).GetRaw(), 2) + "%)";
}
} // namespace

// A strength of 1.000 stands for 100 men. The form shortens with size: 300 men read "300", 12005
// read "12,005", 250000 read "250K", and from two million on the text is in millions with two
// decimals.
std::string FormatMenCount(CFixedPoint value)
{
    const float men = static_cast<float>(value.GetRaw()) / 1000.0f * 100.0f;
    const std::int64_t count = static_cast<std::int64_t>(men);
    if (count < 1000)
        return std::to_string(count);
    if (count < 100000)
    {
        const std::int64_t rest = count % 1000;
        // The last three digits are padded by hand, or 12005 would read "12,5".
        return std::to_string(count / 1000) + "," + (rest < 10 ? "00" : rest < 100 ? "0" : "") + std::to_string(rest);
    }
    if (count < 2000000)
        return std::to_string(count / 1000) + "K";
    // Counts from the raw value, not from the men: 25000.000 gives 2500, which are the thousandths
    // of 2.5 million.
    const std::int64_t millions = std::int64_t{value.GetRaw()} * 1000 / 10000000;
    return ThousandthsToString(static_cast<std::int32_t>(millions), 2) + "M";
}

std::string CRegiment::GetStrengthText() const
{
    return FormatMenCount(GetStrength());
}

std::string CShip::GetStrengthText() const
{
    // A ship's strength is already a percentage, so it is printed without the conversion into men
    // that regiments need.
    return ThousandthsToString(GetStrength().GetRaw(), 0) + "%";
}

std::string CWing::GetStrengthText() const
{
    return ThousandthsToString(GetStrength().GetRaw(), 0) + "%";
}

// The number shown under CURRENT_MORALE is the organisation, not the morale. GetStrengthText is
// overridden, so the size comes out in men or in percent by kind.
std::string CSubUnit::GetSizeAndMoraleText() const
{
    return GetName() + "\n" + GetLocalisedTextWithParameter("SIZE", "REGIMENT_SIZE", GetStrengthText()) +
           GetLocalisedTextWithParameter("SIZE", "CURRENT_MORALE", ThousandthsToString(GetOrganisation().GetRaw(), 2));
}

std::string CRegiment::GetDetailsText() const
{
    return GetSizeAndMoraleText() + GetType().GetStatisticsText("", false);
}

std::string CShip::GetDetailsText() const
{
    return GetSizeAndMoraleText() + GetLocalisedTextWithParameter("TYPE", "CATEGORY", GetType().GetName());
}

// The builder's models, else the owner's.
const CCountry* CSubUnit::GetModelCountry() const
{
    // A builder index of 0 stands for no builder.
    return (m_Builder.GetIndex() != 0 ? m_Builder : m_Owner).GetCountry();
}

std::string CSubUnit::GetModelLine() const
{
    const CCountry* country = GetModelCountry();
    // Each step down to the nearest model may yield null, and the line is then left out
    // altogether.
    const CHistoricalModelDataBase* models =
        country != nullptr ? country->GetHistoricalModels(m_Type->GetIndex()) : nullptr;
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(*this) : nullptr;
    if (nearest == nullptr)
        return std::string();
    // The mark "+*" shows that the nearest model is not an exact match; the two searches are
    // compared by address.
    return "(\xA7Y" + nearest->GetName() + (nearest == models->FindExactModel(*this) ? "" : "+*") + "\xA7W)\n";
}

std::string CSubUnit::GetTooltip() const
{
    std::string text = GetModelLine();
    if (m_Pride)
        text += GetLocalisedText("PRIDE_OF_FLEET") + "\n";
    text += GetLocalisedText("SUBTT_STRENGTH") + ": \xA7Y" + GetStrengthText() + "\xA7W/";
    // The maximum must be in the same unit as GetStrengthText, men for regiments and percent for
    // the others.
    if (IsRegiment())
        text += FormatMenCount(GetMaxStrength(false, false)) + "\n";
    else
        text += std::to_string(GetMaxStrength(false, false).GetRaw() / 1000) + "%\n";
    text += GetLocalisedText("SUBTT_ORG") + ": \xA7Y" + ShortDecimal(m_Organisation) + "\xA7W/" +
            ShortDecimal(CalculateMaxOrganisation(false, false, CFixedPoint())) + "\xA7W\n";
    text += GetLocalisedText("SUBTT_EXP") + ": \xA7Y" + ThousandthsToString(GetExperience().GetRaw(), 3) + "\xA7W%\n";
    if (IsShip())
    {
        // A ship whose type has zero for either statistic gets no line for it.
        text += NeutralLine("MAXIMUM_SPEED", m_Type->GetStatistic(STAT_MAXIMUM_SPEED), 2, "KPH");
        text += NeutralLine("RANGE", m_Type->GetStatistic(STAT_RANGE), 0, "KM");
    }
    return text + GetUpgradeText();
}

// A technology of several levels names the model of the level; one of a
// single level says yes or no.
std::string CSubUnit::GetUpgradeText() const
{
    const CCountry* country = GetModelCountry();
    std::string text;
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
    {
        const std::string level = upgrade.m_Technology->IsOneLevelOnly() ? LevelText(upgrade) : ModelText(country, upgrade);
        text += upgrade.m_Technology->GetName() + " : \xA7Y" + level + ValueText(upgrade) + "\xA7W\n";
    }
    return text;
}

// Unlike GetUpgradeText this names the model for one-level technologies too, and the lines carry
// no line break.
std::vector<std::string> CSubUnit::GetUpgradeLines() const
{
    std::vector<std::string> lines;
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
        lines.push_back(upgrade.m_Technology->GetName() + " : \xA7Y" + ModelText(GetModelCountry(), upgrade) +
                        ValueText(upgrade) + "\xA7W");
    return lines;
}
