// Governments, their texts and their database.

#include "institutions/government.h"

#include "country/country.h"
#include "institutions/government_position.h"
#include "institutions/ideology.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "rules/date_text.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <charconv>
#include <utility>

namespace
{

// The text of key + "_vassal" when asked and the texts have one, else of key.
std::string VassalForm(const std::string& key, bool vassal)
{
    // The plain text is looked up for a vassal too, as it is the fallback.
    const std::string plain = GetLocalisedText(key);
    return vassal ? GetLocalisedTextOr(key + "_vassal", plain) : plain;
}

// The value is the word yes, in any case.
bool IsYes(const CReader& reader)
{
    const std::string_view text = reader.GetValueText();
    // The length is tested before the letters, so a shorter value is never indexed past its end.
    // Setting bit 0x20 folds capitals into small letters.
    return !reader.IsValueBlock() && text.size() == 3 && (text[0] | 0x20) == 'y' && (text[1] | 0x20) == 'e' &&
           (text[2] | 0x20) == 's';
}
} // namespace

CGovernment::CGovernment(std::string key, int index) : CDefinitionModifier(std::move(key), index)
{
}

CGovernment::~CGovernment() = default;

bool CGovernment::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_duration:
    {
        const std::string_view text = reader.GetValueText();
        int months = 0;
        // Leading digits are enough, so "48x" gives 48. Text that starts with no number, or a
        // number too large for an int, gives 0, which GetTermText shows as a term for life.
        if (std::from_chars(text.data(), text.data() + text.size(), months).ec != std::errc())
            months = 0;
        m_Duration = months;
        reader.SkipValue();
        return true;
    }
    case TOKEN_valid_for_new_country:
        m_ValidForNewCountry = IsYes(reader);
        reader.SkipValue();
        return true;
    case TOKEN_election:
        reader.ReadBool(m_Elections);
        return true;
    default:
        break;
    }
    // Other keys are tried as an ideology, then as a position, and last as a modifier, so both
    // databases have to be filled before governments are read. An ideology hides a position of the
    // same name.
    const std::string_view key = reader.GetKeyText();
    if (CIdeology* ideology = CIdeologyDataBase::GetInstance().FindByName(key))
    {
        // Only yes adds the ideology; a later no for the same key does not take it out again.
        if (IsYes(reader))
            m_Ideologies.AddTail(ideology);
        reader.SkipValue();
        return true;
    }
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    if (const CGovernmentPosition* position = positions.FindByName(key))
    {
        // The flags are made at the first position key, one for each position known by then. A
        // government that names no position keeps an empty vector and allows none.
        if (m_AllowedPositions.empty())
            m_AllowedPositions.assign(static_cast<std::size_t>(positions.GetCount()), false);
        const std::size_t bit = static_cast<std::size_t>(position->GetIndex());
        // For a repeated position the last value counts.
        if (bit < m_AllowedPositions.size())
            m_AllowedPositions[bit] = IsYes(reader);
        reader.SkipValue();
        return true;
    }
    return CModifier::ReadMember(reader, token);
}

bool CGovernment::IsPositionAllowed(int positionIndex) const
{
    return positionIndex >= 0 && static_cast<std::size_t>(positionIndex) < m_AllowedPositions.size() &&
           m_AllowedPositions[static_cast<std::size_t>(positionIndex)];
}

std::string CGovernment::GetTitle(bool vassal) const
{
    return VassalForm(GetKey(), vassal);
}

std::string CGovernment::GetRulerTitle(bool female, bool vassal) const
{
    // A female ruler of a vassal is looked up under the key with "_ruler_female_vassal", falling
    // back to "_ruler_female" and not to the male form.
    return VassalForm(GetKey() + "_ruler" + (female ? "_female" : ""), vassal);
}

std::string CGovernment::GetTermText(const CCountryTag& country) const
{
    std::string text;
    if (m_Duration == 0)
        text = GetLocalisedText("TERM_FOR_LIFE") + "\n";
    else
    {
        const CCountry* owner = country.GetCountry();
        int months = m_Duration;
        // A country's own duration replaces the government's only where there are elections, and
        // its 0 means that it has none of its own.
        if (m_Elections && owner != nullptr && owner->GetDuration() != 0)
            months = owner->GetDuration();
        CLocalisedText term("TERM_DURATION");
        // The parameter is called YEARS, but the number passed is in months.
        term.SetParameter("YEARS", months);
        text = term.Format(GetCurrentTextFormat()) + "\n";
        if (m_Elections && owner != nullptr)
        {
            COrvDate next = owner->GetLastElection();
            next.AddMonths(months);
            // The hour count runs in years of 365 days, and 43800000 hours are 5000 of them. Hour
            // 60794400 leaves 16994400, which is 708100 days or the year 1940.
            const int year = (next.GetHours() - 43800000) / 24 / 365;
            text += GetLocalisedText("NEXT_ELECTION") + ": \xA7Y" +
                    ToMonthText(next, false).Format(GetCurrentTextFormat()) + " " +
                    std::to_string(next.GetDayOfMonth() + 1) + ", " + std::to_string(year);
        }
    }
    return text + GetTooltip();
}

// The ordinary constructor runs here too, so "nogovernment" becomes a keyword like any other
// government's key.
CNullGovernment::CNullGovernment() : CGovernment("nogovernment", 0)
{
}

CNullGovernment& CNullGovernment::GetInstance()
{
    static CNullGovernment* const instance = new CNullGovernment();
    return *instance;
}

void CGovernmentDataBase::Load(std::unique_ptr<CReader> reader)
{
    // The null government is made here at the latest, so its keyword is registered before those of
    // the governments this load creates.
    LoadDefinitions(*this, static_cast<CGovernment&>(CNullGovernment::GetInstance()), std::move(reader),
                    [](const std::string& key, int index) { return new CGovernment(key, index); });
    LogDefinitions(*this, "Government");
}
