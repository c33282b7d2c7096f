#pragma once
// An adjacency row of the province window: the kind of crossing to one
// neighbour (strait, river, impassable, or open land or sea) and the
// neighbour's name. The row keeps the position of its record among the
// province's adjacencies and is filled again for each province shown.

#include "gui/listbox_item.h"

#include <string>

class C3dObjectGroup;
class CGui;
class CProvince;

class CAdjMember : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "adj_member";
    static constexpr const char* ICON = "adj_icon";
    static constexpr const char* TEXT = "adj_text";

    CAdjMember(CGui* gui, C3dObjectGroup* parent, int recordIndex);

    // A record index outside the province's records, or a neighbour that is
    // not in the game, leaves the row empty (no name, the icon as it was).
    void Set(const CProvince& province);

    int GetRecordIndex() const { return m_RecordIndex; }
    // The neighbour's id of the last record read; 0 for none.
    int GetOtherProvince() const { return m_OtherProvince; }
    // The sprite type of the record's kind.
    static std::string GetSpriteType(int adjacencyType, bool neighbourIsLand);

private:
    int m_ProvinceId = 0;
    int m_OtherProvince = 0;
    int m_RecordIndex;
};
