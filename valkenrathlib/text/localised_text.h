#pragma once
// CLocalisedText: a text key with named parameters, rendered for a text format
// into what the player reads. A key missing from the tables renders as itself.
// Text objects refer to entries of the text database and must not outlive it.

#include "text/text_format.h"
#include "text/text_parameter.h"

#include <cstdint>
#include <string>
#include <vector>

class CTextEntry;

class CLocalisedText
{
public:
    explicit CLocalisedText(const std::string& key);
    CLocalisedText(const CLocalisedText& other) = default;  // parameters are cloned
    CLocalisedText& operator=(const CLocalisedText& other) = default;
    CLocalisedText(CLocalisedText&&) noexcept = default;
    CLocalisedText& operator=(CLocalisedText&&) noexcept = default;
    ~CLocalisedText();

    // Each call appends a parameter; a name set twice keeps its first value.
    void SetParameter(const std::string& name, const std::string& value);
    void SetParameter(const std::string& name, const char* value);
    void SetParameter(const std::string& name, std::int32_t value);
    // The nested text's entry and a copy of its parameters.
    void SetParameter(const std::string& name, const CLocalisedText& value);

    // The best variant for the format, with the parameters filled in; a
    // result of exactly "*" is the empty text.
    std::string Format(const CTextFormat& requested) const;
    // The names of the parameters that the plainest variant uses, in order,
    // duplicates included.
    std::vector<std::string> GetParameterNames() const;

    CTextEntry* GetEntry() const { return m_Entry; }
    const CTextParameterTable& GetParameters() const { return m_Parameters; }
    CTextParameterTable& GetParameters() { return m_Parameters; }

private:
    CTextEntry* m_Entry;
    CTextParameterTable m_Parameters;
};

// The key rendered for the current text format.
std::string GetLocalisedText(const std::string& key);
// The key with one string parameter, rendered for the current text format.
std::string GetLocalisedTextWithParameter(const std::string& parameterName, const std::string& key,
                                          const std::string& value);
// The key with two string parameters (the first appended first), rendered for
// the current text format.
std::string LocalizeWithTwoParams(const std::string& key, const std::string& firstName, const std::string& firstValue,
                                  const std::string& secondName, const std::string& secondValue);
