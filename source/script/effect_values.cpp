// The value bases of the effect leaves: their readers and value texts.

#include "script/effect_values.h"

#include "core/string_helpers.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/static_modifier.h"
#include "script/event_scope.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <algorithm>
#include <limits>
#include <string_view>

const char* SignColour(std::int64_t value)
{
    // The escape \xA7 ends before G, R and Y because none of them is a hex digit; a colour letter
    // from A to F would be taken into it and need a split literal.
    return value > 0 ? "\xA7G" : value < 0 ? "\xA7R" : "\xA7Y";
}

namespace
{

CLocalisedText Direction(bool gain)
{
    return CLocalisedText(gain ? "GAIN" : "LOSE");
}

std::string Where(const CProvince* province)
{
    return std::string("\xA7Y") + (province != nullptr ? province->GetName() : std::string()) + COLOUR_WHITE;
}

// Both keywords give the null tag, as an unknown tag does; the flags set by the caller tell them
// apart.
CCountryTag ReadTarget(const CToken& token)
{
    if (token.Is(TOKEN_this) || token.Is(TOKEN_from))
        return CCountryTag();
    return CCountryTag::FromText(token.GetTextView());
}

const CStaticModifier* FindModifier(const std::string& name)
{
    const CStaticModifier* modifier = CStaticModifierDataBase::GetInstance().FindByName(name);
    if (modifier == nullptr)
        LOG(LOG_CATEGORY_ERROR) << "Unknown modifier-type '" << name << "'." << std::endl;
    return modifier;
}
} // namespace

void CIntEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    // Widened before the multiplication: 12 gives 12000, while 3000000 would give 3000000000,
    // which 32 bits cannot hold, and is kept at 2147483647.
    m_Value = IsThis() || IsFrom() ? 0 : SaturateToInt32(static_cast<std::int64_t>(token.GetInt()) * 1000);
}

std::string CIntEffect::GetValueDescription(const CEventScope& scope, const std::string& key) const
{
    // The division drops the fraction toward zero, while colour and direction use the full value:
    // -2500 shows a red 2 with LOSE, and -500 a red 0.
    const std::int64_t whole = m_Value / 1000;
    CLocalisedText text(key);
    text.SetParameter("VALUE", SignColour(m_Value) + std::to_string(whole < 0 ? -whole : whole) + COLOUR_WHITE);
    // Zero counts as a gain here, though its colour is yellow.
    text.SetParameter("DIRECTION", Direction(m_Value >= 0));
    text.SetParameter("WHERE", Where(GetScopeProvince(scope)));
    return text.Format(GetCurrentTextFormat());
}

void CValueEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    // Cleared first, because the result of ParseFixedPoint is not looked at and an unreadable text
    // has to leave zero.
    m_Value = CFixedPoint();
    if (!IsThis() && !IsFrom())
        token.ParseFixedPoint(m_Value);
}

std::string CValueEffect::GetValueDescription(const CEventScope& scope, const std::string& key) const
{
    // The raw value is in thousandths, and PERC shows its distance from 1. For 1.25 the raw value
    // is 1250 and percent is 250 * 100 = 25000, shown as a gain of 25 percent.
    const std::int64_t raw = m_Value.GetRaw();
    // Thousandths of a percent.
    const std::int64_t percent = (raw - 1000) * 100;
    CLocalisedText text(key);
    text.SetParameter("VALUE", SignColour(raw) + DoubleToString(static_cast<double>(raw < 0 ? -raw : raw) / 1000.0, 2) +
                                   COLOUR_WHITE);
    text.SetParameter("DIRECTION", Direction(raw >= 0));
    text.SetParameter("PERC", SignColour(raw) + std::string(percent > 0 ? "+" : "") +
                                  DoubleToString(static_cast<double>(percent) / 1000.0, 1) + "%" + COLOUR_WHITE);
    text.SetParameter("WHERE", Where(GetScopeProvince(scope)));
    return text.Format(GetCurrentTextFormat());
}

void CBoolEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Value = token.Is(TOKEN_yes);
}

std::string CBoolEffect::GetValueDescription(const CEventScope& scope, const std::string& key) const
{
    CLocalisedText text(key);
    text.SetParameter("DIRECTION", Direction(m_Value));
    text.SetParameter("WHERE", Where(GetScopeProvince(scope)));
    return text.Format(GetCurrentTextFormat());
}

void CStringEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Value = token.GetString();
}

std::string CStringEffect::GetValueDescription(const CEventScope&, const std::string&) const
{
    return "DON'T CALL THIS ONE";
}

void CFlagEffect::ReadValue(CToken token)
{
    m_Name = token.GetString();
}

void CCountryTargetEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Target = ReadTarget(token);
}

// Both words resolve against the root, so scope blocks around the leaf do not change their
// meaning. The result is the null tag when the tag read was unknown, and callers must expect that.
CCountryTag CCountryTargetEffect::GetTarget(const CEventScope& scope) const
{
    const CEventScope& root = *scope.GetRoot();
    if (IsThis())
        return root.GetCountry().IsValid() ? root.GetCountry() : GetProvinceOwner(root.GetProvince());
    if (IsFrom())
        return root.GetFromCountry().IsValid() ? root.GetFromCountry() : GetProvinceOwner(root.GetFromProvince());
    return m_Target;
}

void CDiplomaticEffect::ReadValue(CToken token)
{
    SetThisFlag(token.Is(TOKEN_this));
    SetFromFlag(token.Is(TOKEN_from));
    m_Target = ReadTarget(token);
}

// Replaces the reading of child effects in CEffect, so these members never reach the factory. A
// repeated key overwrites the earlier value, and a missing one leaves the default.
bool CVariableEffect::ReadMember(CReader& reader, int keyToken)
{
    if (!reader.IsValueBlock())
    {
        if (keyToken == TOKEN_which)
            m_Which = std::string(reader.GetValueText());
        else if (keyToken == TOKEN_value)
            m_Value = reader.GetValueToken().GetFixedPoint();
    }
    // Runs for used, unknown and block members alike, so the reader always moves past the value.
    reader.SkipValue();
    return true;
}

bool CAddModifierEffect::ReadMember(CReader& reader, int keyToken)
{
    if (!reader.IsValueBlock())
    {
        // The last name counts: an unknown one sets a modifier found earlier back to null.
        if (keyToken == TOKEN_name)
            m_Modifier = FindModifier(std::string(reader.GetValueText()));
        else if (keyToken == TOKEN_duration)
            m_Duration = StringToInt(std::string(reader.GetValueText()));
    }
    reader.SkipValue();
    return true;
}

void CRemoveModifierEffect::ReadValue(CToken token)
{
    // An unknown name leaves null, yet the effect stays in its list, so users have to test
    // GetModifier.
    m_Modifier = FindModifier(token.GetString());
}
