// The saved form of an owner area's border section.

#include "map/area_border.h"

#include "map/map.h"
#include "map/map_province.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <algorithm>

// Answers membership by address and carries a border section to and from its saved form. Provinces
// are written as ids in list order and turned back into pointers through the map, so the map must
// exist before a section is read. Reading appends to the list and handles each key on its own,
// which leaves a missing key's member as it was. The faced area takes no part in saving and has to
// be set again after a load.
bool CAreaBorder::Contains(const CProvince& province) const
{
    return std::find(m_Provinces.begin(), m_Provinces.end(), &province) != m_Provinces.end();
}

void CAreaBorder::WriteMembers(CWriter& writer) const
{
    std::vector<int> ids;
    ids.reserve(m_Provinces.size());
    for (const CProvince* province : m_Provinces)
        ids.push_back(province->GetProvinceID());
    WriteIntVector(writer, TOKEN_provinces, ids);
    if (m_LocalEnemy.IsValid())
        writer.WriteStringMember(TOKEN_local_enemy, m_LocalEnemy.GetLetters());
    writer.WriteBool(TOKEN_front, m_Front);
    writer.WriteBool(TOKEN_sea, m_Sea);
}

bool CAreaBorder::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_provinces:
    {
        std::vector<int> ids;
        ReadIntVector(reader, ids);
        const CMap* map = CMap::GetInstance();
        for (int id : ids)
        {
            // Without a map every id ends up null, so each one is logged and dropped while the
            // rest of the section is still read.
            CProvince* province = map != nullptr ? map->GetProvince(id) : nullptr;
            if (province == nullptr)
            {
                LOG(LOG_CATEGORY_ERROR) << "Border section names province " << id
                                        << ", which the map does not have; dropped" << std::endl;
                continue;
            }
            m_Provinces.push_back(province);
        }
        return true;
    }
    case TOKEN_local_enemy:
    {
        std::string letters;
        if (reader.ReadString(letters))
        {
            // The member is overwritten even when the text names no country; the invalid tag then
            // counts as no local enemy, and WriteMembers leaves the key out.
            m_LocalEnemy = CCountryTag::FromText(letters);
            if (!m_LocalEnemy.IsValid())
                LOG(LOG_CATEGORY_ERROR) << "Border section names country '" << letters
                                        << "', which the game does not have; no local enemy in " << reader.GetPath()
                                        << " # " << reader.GetLine() << std::endl;
        }
        return true;
    }
    case TOKEN_front: reader.ReadBool(m_Front); return true;
    case TOKEN_sea: reader.ReadBool(m_Sea); return true;
    default:
        // Other keys are passed over without a message.
        reader.SkipValue();
        return true;
    }
}
