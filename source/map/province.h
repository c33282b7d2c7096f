#pragma once
// The game side of a province, as far as the map load fills it: its id, its
// template, its continent, its regions, its port and the in-game shell. The
// province's state for play (owner, buildings, supply, weather, history)
// joins these fields with the game's provinces.

#include "core/list.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>

class CContinent;
class CInGameIdler;
class CPort;
class CProvinceTemplate;
class CRegion;

class CProvince : public CPersistent
{
public:
    // The province of that id; its template is the one the map holds for the
    // id (null when no map is loaded or the id has no template).
    explicit CProvince(int id);
    ~CProvince() override;
    CProvince(const CProvince&) = delete;
    CProvince& operator=(const CProvince&) = delete;

    int GetProvinceID() const { return m_Id; }
    CProvinceTemplate* GetTemplate() const { return m_Template; }
    // A copy of the template's name; empty without a template.
    std::string GetName() const;
    // Stores the text as the template's name.
    void SetName(const std::string& name);

    CContinent* GetContinent() const { return m_Continent; }
    void SetContinent(CContinent* continent) { m_Continent = continent; }
    // The regions the province belongs to, in the order of the region file.
    const CList<CRegion*>& GetRegions() const { return m_Regions; }
    void AddRegion(CRegion* region) { m_Regions.AddTail(region); }
    // The port of a coastal province, owned; null otherwise.
    CPort* GetPort() const { return m_Port.get(); }
    void SetPort(std::unique_ptr<CPort> port);

    CInGameIdler* GetIdler() const { return m_Idler; }
    void SetIdler(CInGameIdler* idler) { m_Idler = idler; }

private:
    CInGameIdler* m_Idler = nullptr;
    int m_Id;
    CProvinceTemplate* m_Template;
    std::unique_ptr<CPort> m_Port;
    CContinent* m_Continent = nullptr;
    CList<CRegion*> m_Regions;
};
