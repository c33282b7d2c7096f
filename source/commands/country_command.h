/*
 * Carries one country tag through a command's text in both directions, so that a derived class
 * adds only its own rules and effect; its type, token and synch flag pass unchanged to TCommand.
 */
#pragma once
// The pattern of the commands whose only member is one country: the base keys,
// then country = "TAG".

#include "commands/command_members.h"
#include "net/command.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"

template <class TDerived, int TOKEN, bool KEPT_FOR_SYNCH>
class TCountryCommand : public TCommand<TDerived, TOKEN, KEPT_FOR_SYNCH>
{
public:
    TCountryCommand() = default;
    explicit TCountryCommand(const CCountryTag& country) : m_Country(country) {}

    void WriteMembers(CWriter& writer) const override
    {
        CCommand::WriteMembers(writer);
        WriteCountryMember(writer, TOKEN_country, m_Country);
    }
    bool ReadMember(CReader& reader, int token) override
    {
        // Keys other than country go on to the base, whose members were written ahead of this one.
        if (token != TOKEN_country)
            return CCommand::ReadMember(reader, token);
        ReadCountryMember(reader, m_Country);
        return true;
    }
    const CCountryTag& GetCountry() const { return m_Country; }

private:
    CCountryTag m_Country;
};
