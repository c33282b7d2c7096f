// The options of the battle plan drawing tools.

#include "screens/battle_plan_tool_options.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"

// Each ReadMember offers the key to ReadName first, which consumes the value only when it returns
// true, then reads its own keys and skips the rest, so every key has its value consumed once.
bool CBattlePlanToolOption::ReadName(CReader& reader, int token)
{
    if (token != TOKEN_name)
        return false;
    reader.ReadString(m_Name);
    return true;
}

bool CBattlePlanToolOption::ReadMember(CReader& reader, int token)
{
    if (ReadName(reader, token))
        return true;
    if (token == TOKEN_type)
        reader.ReadString(m_Type);
    else
        reader.SkipValue();
    return true;
}

bool CBattlePlanToolColorOption::ReadMember(CReader& reader, int token)
{
    if (ReadName(reader, token))
        return true;
    switch (token)
    {
    case TOKEN_red: reader.ReadFixedPoint(m_Red); break;
    case TOKEN_green: reader.ReadFixedPoint(m_Green); break;
    case TOKEN_blue: reader.ReadFixedPoint(m_Blue); break;
    // A type key ends here too, so GetType stays empty for a colour.
    default: reader.SkipValue(); break;
    }
    return true;
}
