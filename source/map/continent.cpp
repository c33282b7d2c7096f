// Continents of the map.

#include "map/continent.h"

#include "map/map_point.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "text/localised_text.h"

#include <cstdlib>
#include <memory>

// Reads named lists of province ids and settles which continent each province belongs to.
// CContinentList::Read makes one CContinent per top-level block, and the continent's own Read
// fills it with ids. The list owns the continents until Clear, so pointers handed out by
// FindContinentByKey and AssignProvinces end with it. CMap::AssignContinentsAndRegions copies the
// assignment into the provinces.
CContinent::CContinent(std::string key, int provinceLimit)
    : m_Key(std::move(key)), m_Name(GetLocalisedText(m_Key)), m_ProvinceLimit(provinceLimit)
{
}

CContinent::~CContinent() = default;

void CContinent::Read(CReader& reader)
{
    ReadTokenList(reader, [&](int, std::string_view text) {
        // strtol rather than atoi, so that a huge number cannot overflow.
        const long id = std::strtol(std::string(text).c_str(), nullptr, 10);
        // The test is made on the long, before the cast to int, so a huge number is refused rather
        // than cut down to some valid id. Text that is no number gives 0 and is refused too. With
        // a limit of 100, ids 1 to 99 pass.
        if (id <= 0 || id >= m_ProvinceLimit)
        {
            LOG(LOG_CATEGORY_ERROR) << "Continent " << m_Key << " names '" << text
                                    << "', which is no province id, in file " << reader.GetPath() << " near line "
                                    << reader.GetLine() << std::endl;
            return;
        }
        AddTail(static_cast<int>(id));
    });
    LogCollectedReaderErrors(reader);
}

bool CContinent::IsListed() const
{
    return m_Key != "lake" && m_Key != "greenland";
}

CContinentList::~CContinentList()
{
    Clear();
}

void CContinentList::Read(CReader& reader, int maxProvinces)
{
    std::string name;
    while (ReadNextNamedBlock(reader, name))
    {
        auto continent = std::make_unique<CContinent>(name, maxProvinces);
        // Making room first means that push_back below cannot throw after release() has given up
        // ownership, which would leak the continent.
        m_Continents.reserve(m_Continents.size() + 1);
        reader.ReadBlock(*continent);
        LOG(LOG_CATEGORY_SETUP) << "Continent #" << m_Continents.size() << " name = " << continent->GetName()
                                << " with " << continent->GetSize() << "province assigned." << std::endl;
        m_Continents.push_back(continent.release());
    }
}

void CContinentList::Clear()
{
    for (CContinent* continent : m_Continents)
        delete continent;
    m_Continents.clear();
}

CContinent* CContinentList::FindContinentByKey(std::string_view key) const
{
    for (CContinent* continent : m_Continents)
        if (continent->GetKey() == key)
            return continent;
    return nullptr;
}

std::vector<CContinent*> CContinentList::AssignProvinces(int provinceCount) const
{
    // A negative count would become a huge size when cast, so it gives an empty result.
    std::vector<CContinent*> assigned(provinceCount > 0 ? static_cast<std::size_t>(provinceCount) : 0, nullptr);
    for (CContinent* continent : m_Continents)
        for (const int id : *continent)
        {
            if (id < 0 || id >= provinceCount)
                continue;
            CContinent*& slot = assigned[static_cast<std::size_t>(id)];
            if (slot != nullptr)
                LOG(LOG_CATEGORY_ERROR) << "Province #" << id << " assigned to multiple continents." << std::endl;
            else
                slot = continent;
        }
    return assigned;
}
