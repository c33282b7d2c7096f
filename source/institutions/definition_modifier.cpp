// The common part of the political definitions.

#include "institutions/definition_modifier.h"

#include "rules/data_file_reader.h"
#include "text/localised_text.h"

#include <utility>

// Derives a definition's texts from its key alone, adding "_desc" or a given suffix, and looks
// them up again at each call, so nothing rendered is stored.
CDefinitionModifier::CDefinitionModifier(std::string key, int index)
    : m_Key(std::move(key)), m_Index(index), m_Token(RegisterDataKeyword(m_Key))
{
}

CDefinitionModifier::~CDefinitionModifier() = default;

std::string CDefinitionModifier::GetLocalisedName() const
{
    return GetLocalisedText(m_Key);
}

std::string CDefinitionModifier::GetDescription() const
{
    return GetLocalisedText(m_Key + "_desc");
}

std::string CDefinitionModifier::GetSuffixedName(const std::string& suffix) const
{
    return GetLocalisedTextOr(m_Key + "_" + suffix, GetLocalisedName());
}

std::string GetLocalisedTextOr(const std::string& key, const std::string& fallback)
{
    std::string text = GetLocalisedText(key);
    // A text spelled exactly like its key counts as missing too and gives way to the fallback.
    return text == key ? fallback : text;
}
