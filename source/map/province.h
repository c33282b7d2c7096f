#pragma once
// The game side of a province, as far as the map load fills it: its id, its
// template, its continent, its regions, its port and the in-game shell. The
// province's state for play (owner, buildings, supply, weather, history)
// joins these fields with the game's provinces.

#include "core/list.h"
#include "institutions/goods_pool.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "rules/date.h"
#include "rules/flags.h"
#include "persistence/persistent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CContinent;
class CInGameIdler;
class CPort;
class CProvinceBuilding;
class CProvinceTemplate;
class CRegion;
class CStrategicResource;

// What the underground movement of a province does.
enum EUndergroundAction
{
    UNDERGROUND_ACTION_PARTISAN = 0,
    UNDERGROUND_ACTION_SPREAD = 1,
    UNDERGROUND_ACTION_NONE = 2,
    MAX_UNDERGROUND_ACTION = 3,
};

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

    // Returns the province to its state before a scenario is applied. The
    // first reset makes one building per building type, later ones keep them.
    void Reset();

    // One building per building type, at the type's index in the building database.
    const std::vector<std::unique_ptr<CProvinceBuilding>>& GetBuildings() const { return m_Buildings; }
    // The building of the type at that index; null outside the array.
    CProvinceBuilding* GetBuilding(int index) const;
    CProvinceBuilding* GetNavalBaseBuilding() const { return m_NavalBaseBuilding; }
    CProvinceBuilding* GetAirBaseBuilding() const { return m_AirBaseBuilding; }
    CProvinceBuilding* GetAntiAirBuilding() const { return m_AntiAirBuilding; }
    CProvinceBuilding* GetUndergroundBuilding() const { return m_UndergroundBuilding; }

    // The saved-game block: members left at their defaults are not written,
    // but for the flags, the points and the weather.
    void WriteMembers(CWriter& writer) const override;
    // The saved-game keys and those of the history files; a key that names a
    // building type reads that building. Other keys are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    const CCountryTag& GetOwner() const { return m_Owner; }
    const CCountryTag& GetController() const { return m_Controller; }
    const CCountryTag& GetUndergroundOwner() const { return m_UndergroundOwner; }
    const CList<CCountryTag>& GetCores() const { return m_Cores; }
    // A new owner; rebels never own. An owner brings control to an
    // uncontrolled province. The countries' owned, controlled and core lists
    // follow; the history and the map follow with their own parts.
    void ChangeOwner(const CCountryTag& tag);
    // A new controller; a country that takes an unowned province also owns it
    // (only before the game runs; rebels never own).
    void ChangeController(const CCountryTag& tag);
    // Makes the province a core of the tag's country; a tag already among the
    // cores is not added twice.
    void AddCore(const CCountryTag& tag);

    // One level per country of the database, replacing any earlier levels:
    // 0 each while fog of war is on (the only mode so far), 9 (full
    // knowledge) once it can be switched off.
    void InitialiseIntelLevels(int countryCount);
    // The level of the tag's country; 0 for an index beyond the levels.
    int GetIntelLevel(const CCountryTag& tag) const;
    void SetIntelLevel(const CCountryTag& tag, int level);

    // The null strategic resource when the province has none.
    CStrategicResource& GetStrategicResource() const { return *m_StrategicResource; }
    void SetStrategicResource(CStrategicResource& resource) { m_StrategicResource = &resource; }

    CFlags& GetFlags() { return m_Flags; }
    const CFlags& GetFlags() const { return m_Flags; }
    bool IsCapitalNear() const { return m_CapitalNear; }
    void SetCapitalNear(bool capitalNear) { m_CapitalNear = capitalNear; }
    CFixedPoint GetManpower() const { return m_Manpower; }
    void SetManpower(CFixedPoint manpower) { m_Manpower = manpower; }
    CFixedPoint GetLeadership() const { return m_Leadership; }
    void SetLeadership(CFixedPoint leadership) { m_Leadership = leadership; }
    CFixedPoint GetRevoltRisk() const { return m_RevoltRisk; }
    void SetRevoltRisk(CFixedPoint revoltRisk) { m_RevoltRisk = revoltRisk; }
    CFixedPoint GetNationalism() const { return m_Nationalism; }
    void SetNationalism(CFixedPoint nationalism) { m_Nationalism = nationalism; }
    int GetVictoryPoints() const { return m_VictoryPoints; }
    void SetVictoryPoints(int points) { m_VictoryPoints = points; }
    int GetOutOfSupplyDays() const { return m_OutOfSupplyDays; }
    void SetOutOfSupplyDays(int days) { m_OutOfSupplyDays = days; }
    int GetUnderGroundAction() const { return m_UndergroundAction; }
    void SetUnderGroundAction(int action) { m_UndergroundAction = action; }
    const COrvDate& GetLastConvoyAttack() const { return m_LastConvoyAttack; }
    void SetLastConvoyAttack(const COrvDate& date) { m_LastConvoyAttack = date; }
    // Size x value per level / 1000 of the infrastructure building.
    CFixedPoint GetMaxInfrastructure() const { return m_MaxInfrastructure; }

    CGoodsPool& GetPool() { return m_Pool; }
    CGoodsPool& GetDrawn() { return *m_Drawn; }
    CGoodsPool& GetLastDrawn() { return *m_LastDrawn; }
    CGoodsPool& GetThroughput() { return *m_Throughput; }
    CGoodsPool& GetLastThroughput() { return *m_LastThroughput; }
    CGoodsPool& GetCurrentProduction() { return m_CurrentProduction; }
    CGoodsPool& GetMaxProduction() { return m_MaxProduction; }

private:
    void MakeBuildings();
    // Reads the building block of the type the key names; false when it names none.
    bool ReadBuilding(CReader& reader);

    CInGameIdler* m_Idler = nullptr;
    int m_Id;
    CProvinceTemplate* m_Template;
    std::unique_ptr<CPort> m_Port;
    CContinent* m_Continent = nullptr;
    CList<CRegion*> m_Regions;
    std::vector<std::unique_ptr<CProvinceBuilding>> m_Buildings;
    CProvinceBuilding* m_NavalBaseBuilding = nullptr;
    CProvinceBuilding* m_AirBaseBuilding = nullptr;
    CProvinceBuilding* m_AntiAirBuilding = nullptr;
    CProvinceBuilding* m_UndergroundBuilding = nullptr;
    CFlags m_Flags;
    CCountryTag m_Owner;
    CCountryTag m_Controller;
    CCountryTag m_UndergroundOwner;
    CList<CCountryTag> m_Cores;
    CStrategicResource* m_StrategicResource = nullptr;
    std::vector<std::uint8_t> m_IntelLevels;
    bool m_CapitalNear = false;
    CFixedPoint m_Manpower;
    CFixedPoint m_Leadership;
    CFixedPoint m_RevoltRisk;
    CFixedPoint m_Nationalism;
    int m_VictoryPoints = 0;
    int m_OutOfSupplyDays = 0;
    int m_UndergroundAction = UNDERGROUND_ACTION_NONE;
    COrvDate m_LastConvoyAttack;
    CFixedPoint m_MaxInfrastructure;
    CGoodsPool m_Pool;
    // Today's and yesterday's pools of each pair; the daily supply pass swaps
    // the pointers, which always point at two different pools of their pair.
    CGoodsPool m_DrawnPools[2];
    CGoodsPool* m_Drawn = &m_DrawnPools[0];
    CGoodsPool* m_LastDrawn = &m_DrawnPools[1];
    CGoodsPool m_ThroughputPools[2];
    CGoodsPool* m_Throughput = &m_ThroughputPools[0];
    CGoodsPool* m_LastThroughput = &m_ThroughputPools[1];
    CGoodsPool m_CurrentProduction;
    CGoodsPool m_MaxProduction;
};
