// Member forms that many game commands share.

#include "commands/command_members.h"

#include "persistence/reader.h"
#include "persistence/writer.h"

#include <string>

void WriteCountryMember(CWriter& writer, int key, const CCountryTag& country)
{
    writer.WriteStringMember(key, country.GetLetters());
}

void ReadCountryMember(CReader& reader, CCountryTag& country)
{
    std::string text;
    if (reader.ReadString(text))
        country = CCountryTag::FromText(text);
}
