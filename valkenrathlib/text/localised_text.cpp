// Localised texts: text objects with parameters, and the helpers for the
// common cases.

#include "text/localised_text.h"

#include "text/text_database.h"

// The database's entry is referred to and not owned, so copies of a text share one entry while
// having their own parameters.
CLocalisedText::CLocalisedText(const std::string& key) : m_Entry(&CTextDatabase::Get().GetEntryForText(key))
{
}

CLocalisedText::~CLocalisedText() = default;

void CLocalisedText::SetParameter(const std::string& name, const std::string& value)
{
    AddTextParameter(m_Parameters, name, std::make_unique<CStringTextParameter>(value));
}

void CLocalisedText::SetParameter(const std::string& name, const char* value)
{
    // Null counts as the empty string. The explicit std::string selects the string overload; a
    // bare pointer would call this same method again without end.
    SetParameter(name, std::string(value != nullptr ? value : ""));
}

void CLocalisedText::SetParameter(const std::string& name, std::int32_t value)
{
    AddTextParameter(m_Parameters, name, std::make_unique<CIntTextParameter>(value));
}

void CLocalisedText::SetParameter(const std::string& name, const CLocalisedText& value)
{
    // The nested text is passed as entry and parameters and not as a finished string, so no text
    // format is chosen for it yet. Later changes to value do not reach this text's copy.
    AddTextParameter(m_Parameters, name, std::make_unique<CLocalisedTextParameter>(value.m_Entry, value.m_Parameters));
}

std::string CLocalisedText::Format(const CTextFormat& requested) const
{
    return m_Entry->Format(m_Parameters, requested);
}

std::vector<std::string> CLocalisedText::GetParameterNames() const
{
    // The names come from this one variant; an entry without one gives an empty list.
    const CTextVariant* variant = m_Entry->ChooseDefaultVariant();
    if (variant == nullptr)
        return {};
    return variant->GetTemplate().GetParameterNames();
}

std::string GetLocalisedText(const std::string& key)
{
    // The format is taken at the time of the call, so a string obtained earlier does not follow a
    // later change of format.
    return CLocalisedText(key).Format(GetCurrentTextFormat());
}

std::string GetLocalisedTextWithParameter(const std::string& parameterName, const std::string& key,
                                          const std::string& value)
{
    CLocalisedText text(key);
    text.SetParameter(parameterName, value);
    return text.Format(GetCurrentTextFormat());
}

std::string LocalizeWithTwoParams(const std::string& key, const std::string& firstName, const std::string& firstValue,
                                  const std::string& secondName, const std::string& secondValue)
{
    CLocalisedText text(key);
    // If both names are equal, this first value is the one that counts.
    text.SetParameter(firstName, firstValue);
    text.SetParameter(secondName, secondValue);
    return text.Format(GetCurrentTextFormat());
}
