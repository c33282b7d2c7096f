#pragma once
// The grammatical selector of localised texts (language, number, case and
// gender), the names of its values, and the current format that the settings
// hold for every text the program shows.

#include <cstdint>
#include <string>

class CTextFormat
{
public:
    enum ENumber : std::int32_t
    {
        NUMBER_SINGULAR = 0,
        NUMBER_PLURAL = 1,
    };
    enum ECase : std::int32_t
    {
        CASE_SUBJECT = 0,
        CASE_DIRECT_OBJECT = 1,
        CASE_INDIRECT_OBJECT = 2,
    };
    enum EGender : std::int32_t
    {
        GENDER_MASCULINE = 0,
        GENDER_FEMININE = 1,
        GENDER_NEUTER = 2,
    };

    // Language 0 is "any"; 1 "ENGLISH" to 13 "FINNISH" name the table columns.
    static constexpr std::int32_t LANGUAGE_ANY = 0;
    static constexpr std::int32_t LANGUAGE_ENGLISH = 1;
    static constexpr std::int32_t LANGUAGE_COUNT = 14;

    constexpr CTextFormat() = default;
    constexpr CTextFormat(std::int32_t language, std::int32_t number, std::int32_t grammaticalCase,
                          std::int32_t gender)
        : m_Language(language), m_Number(number), m_Case(grammaticalCase), m_Gender(gender)
    {
    }

    // Sets the field that a grammar word ("SINGULAR" .. "NEUTER", exact case)
    // names; answers false and changes nothing for any other word.
    bool ApplyGrammarWord(const std::string& word);

    // The names of the non-zero fields in the order number, gender, case,
    // joined with "|"; empty when all three are zero. The language is not part of it.
    std::string ToText() const;

    constexpr bool operator==(const CTextFormat&) const = default;

    std::int32_t m_Language = 0;
    std::int32_t m_Number = 0;
    std::int32_t m_Case = 0;
    std::int32_t m_Gender = 0;
};

// "CODE", "ENGLISH" .. "FINNISH" for 0 to 13; the empty name for any other index.
const char* GetLanguageName(std::int32_t language);

// Where the current text format comes from. The settings install their own
// source once they are read; until then the default answers language 1
// ("ENGLISH") with zero grammar fields.
class CTextSettings
{
public:
    virtual ~CTextSettings();
    virtual CTextFormat GetTextFormat() const = 0;
};

// Installs the source of the current format (not owned; it must outlive its
// use). Null restores the default.
void SetTextSettings(const CTextSettings* settings);
CTextFormat GetCurrentTextFormat();
