// Message types: their settings, read and written key by key.

#include "messagehandler/message_type.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <utility>

namespace
{
// A message type's settings are read and written key by key, with the category stored in files by
// name and in memory as an index into this table. The order of the names must therefore match the
// category values, since GetCategoryName and FindCategory both convert by position. CopySettings
// carries the settings from a freshly read type to one already held.
const char* const CATEGORY_NAMES[CMessageType::CATEGORY_COUNT] = {
    "cat_combat", "cat_diplomacy", "cat_units", "cat_province", "cat_events", "cat_other",
};
} // namespace

const char* CMessageType::GetCategoryName(int category)
{
    // An index such as -1 is turned into CATEGORY_OTHER before it can reach past the table.
    if (category < 0 || category >= CATEGORY_COUNT)
        category = CATEGORY_OTHER;
    return CATEGORY_NAMES[category];
}

int CMessageType::FindCategory(std::string_view name)
{
    // The match is exact: "cat_units" gives 2, while an unknown or differently cased name falls
    // back to CATEGORY_OTHER.
    for (int category = 0; category < CATEGORY_COUNT; ++category)
        if (name == CATEGORY_NAMES[category])
            return category;
    return CATEGORY_OTHER;
}

CMessageType::CMessageType(std::string name) : m_Name(std::move(name))
{
}

// The name is left out because the handler finds types by it.
void CMessageType::CopySettings(const CMessageType& other)
{
    m_Category = other.m_Category;
    m_OnMap = other.m_OnMap;
    m_Log = other.m_Log;
    m_Popup = other.m_Popup;
    m_Idle = other.m_Idle;
    m_PausePopup = other.m_PausePopup;
    m_PopupStyle = other.m_PopupStyle;
    m_Option = other.m_Option;
}

bool CMessageType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_log: reader.ReadBool(m_Log); return true;
    case TOKEN_onmap: reader.ReadBool(m_OnMap); return true;
    case TOKEN_popup: reader.ReadBool(m_Popup); return true;
    case TOKEN_idle: reader.ReadBool(m_Idle); return true;
    case TOKEN_pausepopup: reader.ReadBool(m_PausePopup); return true;
    case TOKEN_option: reader.ReadBool(m_Option); return true;
    case TOKEN_categories:
    {
        std::string name;
        // If no string can be read, the category keeps its value.
        if (reader.ReadString(name))
            m_Category = FindCategory(name);
        return true;
    }
    // Keys not handled here go to the base class, whose result tells the reader whether the key
    // was taken.
    default: return CPersistent::ReadMember(reader, token);
    }
}

// Each key written here is one that ReadMember accepts, so a written block can be read back.
void CMessageType::WriteMembers(CWriter& writer) const
{
    writer.WriteBool(TOKEN_log, m_Log);
    writer.WriteBool(TOKEN_onmap, m_OnMap);
    writer.WriteBool(TOKEN_popup, m_Popup);
    writer.WriteBool(TOKEN_idle, m_Idle);
    writer.WriteBool(TOKEN_option, m_Option);
    writer.WriteBool(TOKEN_pausepopup, m_PausePopup);
    writer.WriteStringMember(TOKEN_categories, GetCategoryName(m_Category));
}

// Failed lookups all share this one object, so a setting changed on it would affect each of them.
CNullMessageType& CNullMessageType::GetInstance()
{
    static CNullMessageType instance;
    return instance;
}

CNullMessageType::CNullMessageType() : CMessageType(NAME)
{
}
