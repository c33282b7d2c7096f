// The game side of a province as the map load fills it.

#include "map/province.h"

#include "map/map.h"
#include "map/port.h"
#include "map/province_template.h"

CProvince::CProvince(int id) : m_Id(id), m_Template(nullptr)
{
    if (const CMap* map = CMap::GetInstance())
        m_Template = map->GetProvinceTemplate(id);
}

CProvince::~CProvince() = default;

std::string CProvince::GetName() const
{
    return m_Template != nullptr ? m_Template->GetName() : std::string();
}

void CProvince::SetName(const std::string& name)
{
    if (m_Template != nullptr)
        m_Template->SetName(name);
}

void CProvince::SetPort(std::unique_ptr<CPort> port)
{
    m_Port = std::move(port);
}
