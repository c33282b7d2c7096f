#pragma once
// The common part of the political definitions that are modifier value sets
// (ideologies, governments, laws, minister types, positions, occupation
// policies): a key from the file, registered as a keyword so that scripts and
// saved games can use it, an index in its database, and the texts named after
// the key.

#include "rules/modifier.h"

#include <string>

class CDefinitionModifier : public CModifier
{
public:
    // Registers the key as a dynamic keyword.
    CDefinitionModifier(std::string key, int index);
    ~CDefinitionModifier() override;

    const std::string& GetKey() const { return m_Key; }
    int GetIndex() const { return m_Index; }
    int GetToken() const { return m_Token; }

    // The rendered text of the key.
    std::string GetLocalisedName() const;
    // The rendered text of "<key>_desc".
    virtual std::string GetDescription() const;
    // The rendered text of "<key>_<suffix>", or the localised name when that
    // key has no text.
    std::string GetSuffixedName(const std::string& suffix) const;
    // Only the null definitions answer false.
    virtual bool IsValid() const { return true; }

    // Definitions are equal when their keywords are.
    bool operator==(const CDefinitionModifier& other) const { return m_Token == other.m_Token; }

private:
    std::string m_Key;
    int m_Index;
    int m_Token;
};

// The rendered text of a key, or fallback when the key has no text (its
// rendering is the key itself).
std::string GetLocalisedTextOr(const std::string& key, const std::string& fallback);
