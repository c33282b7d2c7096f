// The texts of a sub-unit: its strength, its details, its tooltip and its
// upgrade levels.

#include "units/subunit.h"

#include "institutions/technology.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <cstdint>

namespace
{
// Up to three decimals, trailing zeros dropped: "12.5", "3".
std::string ShortDecimal(CFixedPoint value)
{
    std::string text = ThousandthsToString(value.GetRaw(), 3);
    if (text.find('.') == std::string::npos)
        return text;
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
    return GetLocalisedText(key) + " \xA7Y" + ThousandthsToString(value.GetRaw(), decimals) + "\xA7W " +
           GetLocalisedText(suffix) + " \n";
}

std::string LevelText(const SSubUnitUpgrade& upgrade)
{
    return GetLocalisedText(upgrade.m_Level < 1 ? "NO" : "YES");
}

std::string ValueText(const SSubUnitUpgrade& upgrade)
{
    if (upgrade.m_Value.GetRaw() <= 0)
        return std::string();
    return "\xA7W(+" + ThousandthsToString(ScaleSaturated(upgrade.m_Value, 100, 1).GetRaw(), 2) + "%)";
}
} // namespace

std::string FormatMenCount(CFixedPoint value)
{
    const float men = static_cast<float>(value.GetRaw()) / 1000.0f * 100.0f;
    const std::int64_t count = static_cast<std::int64_t>(men);
    if (count < 1000)
        return std::to_string(count);
    if (count < 100000)
    {
        const std::int64_t rest = count % 1000;
        return std::to_string(count / 1000) + "," + (rest < 10 ? "00" : rest < 100 ? "0" : "") + std::to_string(rest);
    }
    if (count < 2000000)
        return std::to_string(count / 1000) + "K";
    const std::int64_t millions = std::int64_t{value.GetRaw()} * 1000 / 10000000;
    return ThousandthsToString(static_cast<std::int32_t>(millions), 2) + "M";
}

std::string CRegiment::GetStrengthText() const
{
    return FormatMenCount(GetStrength());
}

std::string CShip::GetStrengthText() const
{
    return ThousandthsToString(GetStrength().GetRaw(), 0) + "%";
}

std::string CWing::GetStrengthText() const
{
    return ThousandthsToString(GetStrength().GetRaw(), 0) + "%";
}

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

std::string CSubUnit::GetModelLine() const
{
    // The countries keep no historical models yet: no model is named.
    return std::string();
}

std::string CSubUnit::GetTooltip() const
{
    std::string text = GetModelLine();
    if (m_Pride)
        text += GetLocalisedText("PRIDE_OF_FLEET") + "\n";
    text += GetLocalisedText("SUBTT_STRENGTH") + ": \xA7Y" + GetStrengthText() + "\xA7W/";
    if (IsRegiment())
        text += FormatMenCount(GetMaxStrength(false, false)) + "\n";
    else
        text += std::to_string(GetMaxStrength(false, false).GetRaw() / 1000) + "%\n";
    text += GetLocalisedText("SUBTT_ORG") + ": \xA7Y" + ShortDecimal(m_Organisation) + "\xA7W/" +
            ShortDecimal(CalculateMaxOrganisation(false, false, CFixedPoint())) + "\xA7W\n";
    text += GetLocalisedText("SUBTT_EXP") + ": \xA7Y" + ThousandthsToString(GetExperience().GetRaw(), 3) + "\xA7W%\n";
    if (IsShip())
    {
        text += NeutralLine("MAXIMUM_SPEED", m_Type->GetStatistic(STAT_MAXIMUM_SPEED), 2, "KPH");
        text += NeutralLine("RANGE", m_Type->GetStatistic(STAT_RANGE), 0, "KM");
    }
    return text + GetUpgradeText();
}

// Technologies with models name the model of the level once the countries
// keep their model names; until then they show as yes or no.
std::string CSubUnit::GetUpgradeText() const
{
    std::string text;
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
        text += upgrade.m_Technology->GetName() + " : \xA7Y" + LevelText(upgrade) + ValueText(upgrade) + "\xA7W\n";
    return text;
}

std::vector<std::string> CSubUnit::GetUpgradeLines() const
{
    std::vector<std::string> lines;
    for (const SSubUnitUpgrade& upgrade : m_Upgrades)
        lines.push_back(upgrade.m_Technology->GetName() + " : \xA7Y" + LevelText(upgrade) + ValueText(upgrade) + "\xA7W");
    return lines;
}
