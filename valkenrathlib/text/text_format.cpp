// The grammatical selector of texts and the current format.

#include "text/text_format.h"

#include <atomic>

namespace
{
const char* const LANGUAGE_NAMES[CTextFormat::LANGUAGE_COUNT] = {
    "CODE",   "ENGLISH", "FRENCH", "GERMAN",    "POLISH", "SPANISH",   "ITALIAN",
    "SWEDISH", "CZECH",  "HUNGARIAN", "DUTCH", "PORTUGESE", "RUSSIAN", "FINNISH",
};

const char* const NUMBER_NAMES[] = {"SINGULAR", "PLURAL"};
const char* const CASE_NAMES[] = {"SUBJECT", "DIRECT_OBJECT", "INDIRECT_OBJECT"};
const char* const GENDER_NAMES[] = {"MASCULINE", "FEMININE", "NEUTER"};

template <std::size_t N>
int FindName(const char* const (&names)[N], const std::string& word)
{
    for (std::size_t i = 0; i < N; ++i)
        if (word == names[i])
            return static_cast<int>(i);
    return -1;
}

// A format field holds whatever the code put there; only known values have names.
template <std::size_t N>
const char* NameOf(const char* const (&names)[N], std::int32_t value)
{
    return value >= 0 && static_cast<std::size_t>(value) < N ? names[value] : "";
}

class CDefaultTextSettings : public CTextSettings
{
public:
    CTextFormat GetTextFormat() const override { return CTextFormat(CTextFormat::LANGUAGE_ENGLISH, 0, 0, 0); }
};

const CDefaultTextSettings DEFAULT_SETTINGS;
std::atomic<const CTextSettings*> g_Settings{nullptr};
} // namespace

bool CTextFormat::ApplyGrammarWord(const std::string& word)
{
    if (const int number = FindName(NUMBER_NAMES, word); number >= 0)
        m_Number = number;
    else if (const int grammaticalCase = FindName(CASE_NAMES, word); grammaticalCase >= 0)
        m_Case = grammaticalCase;
    else if (const int gender = FindName(GENDER_NAMES, word); gender >= 0)
        m_Gender = gender;
    else
        return false;
    return true;
}

std::string CTextFormat::ToText() const
{
    std::string text;
    auto add = [&text](const char* name) {
        if (*name == '\0')
            return;
        if (!text.empty())
            text += '|';
        text += name;
    };
    if (m_Number != 0)
        add(NameOf(NUMBER_NAMES, m_Number));
    if (m_Gender != 0)
        add(NameOf(GENDER_NAMES, m_Gender));
    if (m_Case != 0)
        add(NameOf(CASE_NAMES, m_Case));
    return text;
}

const char* GetLanguageName(std::int32_t language)
{
    if (language < 0 || language >= CTextFormat::LANGUAGE_COUNT)
        return "";
    return LANGUAGE_NAMES[language];
}

CTextSettings::~CTextSettings() = default;

void SetTextSettings(const CTextSettings* settings)
{
    g_Settings.store(settings);
}

CTextFormat GetCurrentTextFormat()
{
    const CTextSettings* settings = g_Settings.load();
    return (settings != nullptr ? settings : &DEFAULT_SETTINGS)->GetTextFormat();
}
