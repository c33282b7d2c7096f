#pragma once
// The game side of a province: who owns and who holds it, its buildings, the
// goods flowing through it, its modifiers, its weather, the units based and
// present in it, and everything the simulation keeps per province. The map
// side (name, shape, neighbours) is its template, which it points to.

#include "core/list.h"
#include "institutions/goods_pool.h"
#include "map/selectable.h"
#include "map/weather.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "rules/date.h"
#include "rules/flags.h"
#include "rules/modifier.h"
#include "rules/timed_modifier.h"
#include "units/unit_list.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCombat;
class CCountry;
class CContinent;
class CConvoy;
class CPlayerScreen;
class CMap;
class CMessage;
class COwnerArea;
class CPort;
class CBuilding;
class CProvinceBuilding;
class CProvinceHistory;
class CProvinceTemplate;
class CRebelType;
class CRegion;
class CStateHash;
class CStaticModifier;
class CStrategicResource;
class CTerrain;
class CUnit;
class CUnitBaseProvince;
class CWeatherFront;
class CPressureWalk;
struct STooltip;

// What the underground movement of a province does.
enum EUndergroundAction
{
    UNDERGROUND_ACTION_PARTISAN = 0,
    UNDERGROUND_ACTION_SPREAD = 1,
    UNDERGROUND_ACTION_NONE = 2,
    MAX_UNDERGROUND_ACTION = 3,
};

class CProvince : public CPersistent, public CSelectable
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
    void PrefetchTemplateLink() const { __builtin_prefetch(&m_Template); }
    // A unit arriving reads the store and its country's intelligence level:
    // the first asks for the store and the lines leading to the levels, the
    // second, once those are at hand, for the country's level.
    void PrefetchForArrival() const
    {
        __builtin_prefetch(&m_Pool);
        __builtin_prefetch(&m_IntelLevels);
    }
    void PrefetchIntelLevel(int countryIndex) const
    {
        if (countryIndex >= 0 && countryIndex < static_cast<int>(m_IntelLevels.size()))
            __builtin_prefetch(m_IntelLevels.data() + countryIndex);
    }
    // The template's kind, which it never changes, read from the province's
    // own first line: the hour's steps and searches ask it of every province
    // they touch. Neither without a template.
    bool HasLandTemplate() const { return m_LandTemplate; }
    bool HasSeaTemplate() const { return m_SeaTemplate; }
    // A copy of the template's name; empty without a template.
    std::string GetName() const override;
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

    CPlayerScreen* GetIdler() const { return m_Idler; }
    void SetIdler(CPlayerScreen* idler) { m_Idler = idler; }

    // The selectable part: a province can always be selected; selecting it
    // clicks, and either change asks the shell to draw it again.
    int GetSelectableType() const override { return TYPE_PROVINCE; }
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection& selection) override;
    void OnDeselected() override;
    void Notify(int, int) override {}
    // The tooltip of the province under the pointer, pointed being that
    // province; without it the record stays empty (province_tooltip.cpp).
    void GetTooltip(STooltip& record, const CProvince* pointed) const;

    // The air base and the naval base, owned, made with the province.
    CUnitBaseProvince& GetAirBase() const { return *m_AirBase; }
    CUnitBaseProvince& GetNavalBase() const { return *m_NavalBase; }
    // Every unit located in the province, in arrival order (not owned).
    CUnitList& GetUnits() { return m_Units; }
    const CUnitList& GetUnits() const { return m_Units; }
    int GetNumberOfUnits() const { return m_Units.GetSize(); }
    // The map objects placed on the province (the air mode's range circles);
    // the map's own count, neither saved nor hashed.
    int GetPlacedObjectCount() const { return m_PlacedObjects; }
    void ChangePlacedObjectCount(int change) { m_PlacedObjects += change; }
    // The index of the owner of every unit listed here (those marked removed
    // passed over); -1 when they have several owners or there are none.
    // Kept through units listed and taken off; worked out again after any
    // other change of the list or the owner of a unit standing here.
    int GetSoleUnitOwner();
    void ForgetSoleUnitOwner() { m_SoleUnitOwner.m_ListChanges = UINT64_MAX; }
    // Asks the cache for what a unit standing here reads in its hour: the
    // province's identity, owner and controller, its units' count of
    // changes and sole owner, and its battles.
    void PrefetchForUnitStep() const
    {
        __builtin_prefetch(&m_Id);
        __builtin_prefetch(&m_Owner);
        __builtin_prefetch(&m_Controller);
        __builtin_prefetch(&m_Units);
        __builtin_prefetch(&m_SoleUnitOwner);
        __builtin_prefetch(&m_Battles);
    }
    // The units present that the map lists, always in display order, and
    // the others, in arrival order; the index of the stack's selected unit
    // among the shown ones (province_units.cpp).
    const std::vector<CUnit*>& GetShownUnits() const { return m_ShownUnits; }
    const std::vector<CUnit*>& GetHiddenUnits() const { return m_HiddenUnits; }
    int GetSelectedPosition() const { return m_SelectedPosition; }
    // A unit arrives: listed among the units present unless already listed,
    // a ship in a land province lies in its port, and the unit is shown or
    // hidden.
    void AddUnit(CUnit& unit, bool alreadyListed);
    // A unit leaves: out of the port and the units present unless already
    // removed, and out of the shown or hidden units; the selected unit stays
    // selected.
    void RemoveUnit(CUnit& unit, bool alreadyRemoved);
    // A saved game reads its units country by country: once all are read,
    // the units the province's block listed stand in its order again, after
    // any it did not list, and so do the units of its naval and air bases.
    void RestoreUnitOrder();
    // Air units resting at their base, ships in port and armies aboard them
    // are not listed.
    bool IsUnitShown(const CUnit& unit) const;
    // The stack's selected unit: the unit given when the map lists it; the
    // first one after a clear. Only this machine's selection sets it; no
    // save or hash holds it, and no stack drawing reads it yet.
    void SetSelectedUnit(const CUnit& unit);
    void ClearSelectedUnit() { m_SelectedPosition = 0; }
    // Whether unit a comes before unit b in the shown units.
    bool IsShownBefore(const CUnit& a, const CUnit& b) const;
    // The battles fought in the province, each once, in the order added.
    CList<CCombat*>& GetBattles() { return m_Battles; }
    const CList<CCombat*>& GetBattles() const { return m_Battles; }
    // Appends the battle unless listed; its entry either way.
    CList<CCombat*>::CNode* AddBattle(CCombat* battle);
    // How often, in all, a unit entered a province, a battle was added to
    // one or a province changed controller: what the units' hours read of
    // each other. Any thread.
    static std::uint64_t GetUnitFacingChangeCount();
    // Counts the changes of any province's owner, of the provinces made and
    // deleted and of the map's adjacencies: while it stands, whoever owns
    // each province and whom it borders stand. Any thread.
    static std::uint64_t GetOwnerMapRevision();
    static void NoteOwnerMapChange();
    // Counts the changes of what an owner sums over its provinces: victory
    // points, cores, ports, buildings made and deleted and building levels.
    // Any thread.
    static std::uint64_t GetHoldingsRevision();
    static void NoteHoldingsChange();
    // Counts the changes of control to or from the rebels. Any thread.
    static std::uint64_t GetRebelControlRevision();
    bool HasBattleOfKind(int kind) const;
    // The click actions of the battle messages (by message type) and of the
    // bombing messages: show the battle; false when there is none to show.
    bool OnBattleMessageClicked(const std::string& messageType);
    bool OnBombingMessageClicked();
    // The same as the callbacks of the messages that report them.
    bool OnBattleMessage(CMessage& message);
    bool OnBombingMessage(CMessage& message);
    CCombat* GetCurrentBattle() const { return m_CurrentBattle; }
    void SetCurrentBattle(CCombat* battle) { m_CurrentBattle = battle; }
    // The convoys whose route passes through the province (not owned).
    const std::vector<CConvoy*>& GetConvoys() const { return m_Convoys; }
    void ClearConvoys();
    // Appends the convoy unless it is listed already.
    void AddConvoy(CConvoy* convoy);
    // The same while every list, emptied, takes one convoy's provinces
    // after another's: a convoy listed already is the last one.
    void AddConvoyInTurn(CConvoy* convoy);
    // Every occurrence of the convoy out, the rest keeping their order.
    void RemoveConvoy(const CConvoy* convoy);
    // The first fleet of the air unit's owner in the list with a carrier
    // sub-unit that has room for it; null when none.
    static CUnit* FindCarrierWithSpace(const CList<CUnit*>& units, const CUnit& air);

    // The province's weather; the front that covers it, set and cleared by
    // the fronts as they move (not owned).
    CWeather& GetWeather() { return m_Weather; }
    const CWeather& GetWeather() const { return m_Weather; }
    CWeatherFront* GetWeatherFront() const { return m_WeatherFront; }
    void SetWeatherFront(CWeatherFront* front) { m_WeatherFront = front; }
    // The weather type the map draws (EWeatherType), and whether it changed
    // since the map last looked.
    int GetWeatherType() const { return m_WeatherType; }
    bool IsWeatherChanged() const { return m_WeatherChanged; }
    void SetWeatherChanged(bool changed) { m_WeatherChanged = changed; }
    // The hour's province pass: the night flag, the weather's hour and its
    // type key. Writes only this province (province_weather.cpp).
    void UpdateWeatherHour(int hour, int month);
    // From a high-pressure zone: raises the pressure of the provinces around
    // by their distance, walking first in first out.
    void SpreadHighPressure(CPressureWalk& walk);

    // The province's hour and day in a running game, and who takes it when a
    // unit arrives (province_hourly.cpp).
    void HourlyUpdate();
    // The parts of the hour that have anything to do, as EHourlyWork bits:
    // reads only, so the hourly scan may ask it of every province at once.
    // Carrying out exactly those parts, a hand-over to the taker found, is the
    // same as HourlyUpdate as long as no other province's hour has changed
    // control since the questions.
    enum EHourlyWork : std::uint8_t
    {
        HOURLY_NOTHING = 0,
        HOURLY_VICTORY_POINTS = 1,
        HOURLY_HAND_OVER = 2,
        HOURLY_MODIFIERS = 4,
    };
    std::uint8_t GetHourlyWork() const;
    void DoHourlyWork(std::uint8_t work, const CCountryTag& taker);
    // Who takes the province handed over for lying outside every owner area;
    // none when it stays. Reads only.
    CCountryTag FindIsolatedProvinceTaker() const;
    void DailyUpdate();
    // The same day with the province's total suppression already found, for
    // as long as no unit and no control has changed since. True when the day
    // reached beyond the province: an on-action fired or control changed.
    bool DailyUpdate(CFixedPoint totalSuppression);
    void ResolveOccupier(const CCountryTag& tag);
    // The date of the last change of control to the tag's country in the
    // province's own history; 1.1.1 when there is none.
    COrvDate GetControlDate(const CCountryTag& tag) const;

    // The combined modifier, rebuilt from the static modifiers that apply.
    CProvinceModifier& GetModifier() { return m_Modifier; }
    const CProvinceModifier& GetModifier() const { return m_Modifier; }
    // The modifiers with an end date, in the order added.
    const std::vector<CTimedModifier>& GetTimedModifiers() const { return m_TimedModifiers; }
    // Appends the entry; one whose modifier was not found is dropped.
    void AddTimedModifier(const CTimedModifier& modifier);
    // The named static or event modifier for the days (negative: for good),
    // and the modifier rebuilt; a name that names none adds nothing.
    void AddTimedModifier(const std::string& name, int days);
    // Takes every timed entry of the modifier away; the province modifier
    // keeps its values until the next rebuild.
    void RemoveTimedModifier(const CStaticModifier& modifier);
    // Rebuilds the province modifier from the buildings, the static modifiers
    // of the province's situation, the scaled ones and the timed ones, and
    // hands radar stations to the controller (province_modifiers.cpp).
    void UpdateStaticModifiers();
    // A saved game holds the province modifier's values as the running game
    // last summed them, and whether a building changed since (the sum then
    // follows in the next hour); a game taken up from it starts from them.
    // True once when the modifier holds a saved game's sum that no summing
    // has replaced since, the radar stations handed to the controller as
    // that sum has them; false for an older save's block.
    bool TakeSavedModifier();
    // What the province's later hours read, into the game's state hash
    // (province_hash.cpp); the local player's view stays out.
    void Hash(CStateHash& hash) const;
    // Asks for the memory that Hash reads, some objects ahead of it: stage 0
    // the object itself, each later stage what the one before brought points
    // to. Changes nothing.
    void PrefetchHashed(int stage) const;
    // The garrison's hold: the friendly units present, and with the nearby
    // provinces of the same controller.
    CFixedPoint GetLocalSuppression() const;
    CFixedPoint GetTotalSuppression() const;
    // The same from local suppression found before, by province id.
    CFixedPoint GetTotalSuppression(const std::vector<CFixedPoint>& localSuppression) const;
    // A unit's daily attrition in the province, and the text that explains it.
    CFixedPoint GetAttrition(const CUnit& unit) const;
    std::string GetAttritionTooltip(const CUnit& unit) const;
    // The copies of static modifiers scaled by a province value, owned.
    std::vector<std::unique_ptr<CStaticModifier>>& GetScaledModifiers() { return m_ScaledModifiers; }

    // The neighbours and their neighbours, each once, from the templates'
    // adjacency records and the map's provinces: built by the reset unless
    // the list is of the map's current neighbour revision. The province
    // itself is among them once a neighbour lists it.
    const std::vector<CProvince*>& GetNearbyProvinces() const { return m_NearbyProvinces; }
    void RebuildNearbyProvinces();

    // Infrastructure from the modifier: infrastructure scaled by the local
    // and global infrastructure percentages, kept within 0.010 and 1.000.
    CFixedPoint GetInfrastructure() const;
    // The modifier's fort levels, whole levels truncated toward zero.
    int GetFortLevel() const;
    int GetCoastalFortLevel() const;
    // Whether the underground building is built, and its level usable now.
    bool HasUnderGround() const;
    CFixedPoint GetUndergroundLevel() const;

    // Distance from the map's middle row towards the larger rows, as a
    // fraction 0 to 1; 0 on the middle row and above it.
    CFixedPoint GetLatitude() const { return m_Latitude; }
    void UpdateLatitude();
    void SetLatitude(CFixedPoint latitude) { m_Latitude = latitude; }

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
    // The province's building of the type has a size above 0.
    bool HasBuilding(const CBuilding& type) const;
    // The size of the owner's first construction of the type here; 0 for none.
    int GetCurrentConstructionLevel(const CBuilding& type) const;
    // Both sizes of the type's building (a level below 0 is logged and taken
    // as 0); a naval base needs a port. With recompute the owner areas follow
    // infrastructure across their threshold and the modifier is rebuilt.
    void SetBuildingLevel(const CBuilding& type, CFixedPoint level, bool recompute);
    // Goods a day the port takes in: the naval base's usable size with the
    // controller's technology and modifier.
    CFixedPoint GetPortCapacity() const;

    // The saved-game block: members left at their defaults are not written,
    // but for the flags, the points and the weather; the own history when it
    // holds an entry.
    void WriteMembers(CWriter& writer) const override;
    // The saved-game keys and those of the history files; a key that names a
    // building type reads that building, and a history block replaces the
    // own history's entries. Other keys are skipped silently.
    bool ReadMember(CReader& reader, int token) override;

    // The province's own dated changes, emptied by the reset; never executed
    // by the history database, which keeps the history files' entries.
    CProvinceHistory& GetHistory() { return *m_History; }
    const CProvinceHistory& GetHistory() const { return *m_History; }

    const CCountryTag& GetOwner() const { return m_Owner; }
    const CCountryTag& GetController() const { return m_Controller; }
    const CCountryTag& GetUndergroundOwner() const { return m_UndergroundOwner; }
    void SetUndergroundOwner(const CCountryTag& tag);
    // Every province that has had an underground owner since it was made,
    // in no order: a superset of the provinces that have one now, far
    // shorter than the map.
    static std::vector<CProvince*> GetUndergroundCandidates();
    // The underground's level and strength go to 0 and it has no owner; the
    // owner's list is the caller's.
    void ClearUnderground();
    // Founds an underground of the same runner in a neighbour of the same
    // owner without one, for this one's strength (province_underground.cpp).
    void SpreadUnderground();
    // The province view's texts for the two standing orders.
    std::string GetMobilizePartisansTooltip() const;
    std::string GetMobilizeUndergroundTooltip() const;
    const CList<CCountryTag>& GetCores() const { return m_Cores; }
    // Changes of hands (province_ownership.cpp). With record the change is
    // dated, entered in the province's history and has its consequences in
    // the running game; without (a save read, history applied) only the
    // state and what is derived from it change.
    // A new owner; rebels never own. An owner brings control to an
    // uncontrolled province.
    void ChangeOwner(const CCountryTag& tag, const COrvDate& date = COrvDate(), bool record = false);
    // A new controller; a country that takes an unowned province also owns it
    // (only before the game runs; rebels never own). Unless peaceful, a
    // recorded capture damages buildings and production and loots a capital;
    // bases of the old controller's side are evacuated.
    void ChangeController(const CCountryTag& tag, const COrvDate& date = COrvDate(), bool record = false,
                          bool rebuildAreaGroups = false, bool peaceful = true);
    // Both, controller first; the old owner's nationalism follows.
    void ChangeOwnerAndController(const CCountryTag& tag, const COrvDate& date, bool record, bool rebuildAreaGroups,
                                  bool peaceful);
    // A port with a naval base is blockaded while enemy ships lie in its sea.
    void UpdatePortBlockade();
    // The supply source from the access group of the owner area, or the
    // controller's own search; counts the days without one.
    void UpdateSupplySource();
    // Makes the province a core of the tag's country; a tag already among the
    // cores is not added twice. With record the history notes it.
    void AddCore(const CCountryTag& tag, bool record = false);
    // Takes the tag's core away; false, logged, when the province has no such core.
    bool RemoveCore(const CCountryTag& tag, bool record = false);
    bool HasCore(const CCountryTag& tag) const { return m_Cores.Contains(tag); }
    // The receiver the peace action hands the province to; set just before
    // the action reads it, so it is not saved.
    const CCountryTag& GetNewOwner() const { return m_NewOwner; }
    void SetNewOwner(const CCountryTag& tag) { m_NewOwner = tag; }

    // One level per country of the database, replacing any earlier levels:
    // 0 each while fog of war is on (the only mode so far), 9 (full
    // knowledge) once it can be switched off.
    void InitialiseIntelLevels(int countryCount);
    // The level of the tag's country; 0 for an index beyond the levels.
    int GetIntelLevel(const CCountryTag& tag) const { return GetIntelLevel(tag.GetIndex()); }
    void SetIntelLevel(const CCountryTag& tag, int level);
    // The same by country index; an index beyond the levels reads 0 and is
    // not written.
    int GetIntelLevel(int countryIndex) const
    {
        return countryIndex >= 0 && countryIndex < static_cast<int>(m_IntelLevels.size())
                   ? m_IntelLevels[static_cast<std::size_t>(countryIndex)]
                   : 0;
    }
    void SetIntelLevel(int countryIndex, int level);
    int GetIntelLevelCount() const { return static_cast<int>(m_IntelLevels.size()); }
    // Every country's level set to the one value.
    void FillIntelLevels(int level);

    // The null strategic resource when the province has none.
    CStrategicResource& GetStrategicResource() const { return *m_StrategicResource; }
    void SetStrategicResource(CStrategicResource& resource) { m_StrategicResource = &resource; }

    CFlags& GetFlags() { return m_Flags; }
    const CFlags& GetFlags() const { return m_Flags; }
    bool IsCapitalNear() const { return m_CapitalNear; }
    void SetCapitalNear(bool capitalNear) { m_CapitalNear = capitalNear; }
    // The stored values; the setters raise a negative value to 0. With
    // record the change also enters the province's history, dated today,
    // holding the value as a single-precision number brought to the nearest
    // thousandth and remembering the value it replaced.
    CFixedPoint GetBaseManpower() const { return m_Manpower; }
    void SetManpower(CFixedPoint manpower, bool record);
    CFixedPoint GetBaseLeadership() const { return m_Leadership; }
    void SetLeadership(CFixedPoint leadership, bool record);
    CFixedPoint GetBaseRevoltRisk() const { return m_RevoltRisk; }
    void SetRevoltRisk(CFixedPoint revoltRisk, bool record);
    CFixedPoint GetNationalism() const { return m_Nationalism; }
    void SetNationalism(CFixedPoint nationalism) { m_Nationalism = nationalism; }
    int GetVictoryPoints() const { return m_VictoryPoints; }
    // Keeps the map's total in step when this is one of its provinces.
    void SetVictoryPoints(int points);
    int GetOutOfSupplyDays() const { return m_OutOfSupplyDays; }
    void SetOutOfSupplyDays(int days) { m_OutOfSupplyDays = days; }
    int GetUnderGroundAction() const { return m_UndergroundAction; }
    void SetUnderGroundAction(int action) { m_UndergroundAction = action; }
    const COrvDate& GetLastConvoyAttack() const { return m_LastConvoyAttack; }
    void SetLastConvoyAttack(const COrvDate& date) { m_LastConvoyAttack = date; }
    // Size x value per level / 1000 of the infrastructure building.
    CFixedPoint GetMaxInfrastructure() const { return m_MaxInfrastructure; }
    // The infrastructure building's changes; the caller tells the owner
    // areas when the value crosses their threshold.
    void SetMaxInfrastructure(CFixedPoint value)
    {
        if (value != m_MaxInfrastructure)
            MarkAreaChanged();
        m_MaxInfrastructure = value;
    }
    // The maximum from the building when it is the infrastructure type:
    // its size times the type's value per level.
    void UpdateMaxInfrastructure(const CProvinceBuilding& building);

    CGoodsPool& GetPool() { return m_Pool; }
    const CGoodsPool& GetPool() const { return m_Pool; }
    CGoodsPool& GetDrawn() { return *m_Drawn; }
    const CGoodsPool& GetDrawn() const { return *m_Drawn; }
    CGoodsPool& GetLastDrawn() { return *m_LastDrawn; }
    const CGoodsPool& GetLastDrawn() const { return *m_LastDrawn; }
    CGoodsPool& GetThroughput() { return *m_Throughput; }
    const CGoodsPool& GetThroughput() const { return *m_Throughput; }
    CGoodsPool& GetLastThroughput() { return *m_LastThroughput; }
    const CGoodsPool& GetLastThroughput() const { return *m_LastThroughput; }
    CGoodsPool& GetCurrentProduction() { return m_CurrentProduction; }
    CGoodsPool& GetMaxProduction() { return m_MaxProduction; }
    const CGoodsPool& GetMaxProduction() const { return m_MaxProduction; }
    // The supplies and fuel the province needs, set by the daily supply pass.
    CGoodsPool& GetSupplyRequirement() { return m_SupplyRequirement; }
    // The stock snapshot: the pool as the daily supply pass's request step
    // last left it, which the next day's neighbours read as the most they
    // may take. Saved only where it differs from the pool; a save without it
    // and a reset take the pool and 0.
    CGoodsPool& GetPoolCopy() { return m_PoolCopy; }
    const CGoodsPool& GetPoolCopy() const { return m_PoolCopy; }
    // The daily supply pass turns today's drawn and throughput pools into
    // yesterday's, and yesterday's into today's.
    void SwapDailyPools();

    // Supply: the province supplies come from (0 none), the cost from there,
    // and the supply network's working value.
    int GetSupplySource() const { return m_SupplySource; }
    void SetSupplySource(int province);
    int GetSupplyDistance() const { return m_SupplyDistance; }
    void SetSupplyDistance(int distance) { m_SupplyDistance = distance; }
    int GetSupplyPassValue() const { return m_SupplyPassValue; }
    void SetSupplyPassValue(int value) { m_SupplyPassValue = value; }
    // The supply network's questions (province_supply.cpp). The most
    // supplies a day that may pass through; 99,999.000 beside the capital.
    CFixedPoint GetSupplyThroughput() const;
    // What passing through the province costs, as an amount, never below 0.
    CFixedPoint GetSupplyTax() const;
    // The day's supply and fuel use of the units present (while the game
    // runs without the enemies and the rebels) and of the units based here.
    void GetFriendlyUnitTotals(CFixedPoint& supply, CFixedPoint& fuel) const;
    // The good that convoys delivered into the province since the last daily
    // flow; 0 until convoys deliver.
    CFixedPoint GetLocalSupplyDeliveries(int good) const;

    CFixedPoint GetCachedTotalSuppression() const { return m_CachedTotalSuppression; }
    void SetCachedTotalSuppression(CFixedPoint value) { m_CachedTotalSuppression = value; }
    // 1 to 5 once computed; 0 after a reset.
    int GetSeason() const { return m_Season; }
    void SetSeason(int season) { m_Season = season; }
    bool IsPortBlockaded() const { return m_PortBlockaded; }
    void SetPortBlockaded(bool blockaded) { m_PortBlockaded = blockaded; }
    // The radar level last reported to the controller.
    CFixedPoint GetRadarLevel() const { return m_RadarLevel; }
    void SetRadarLevel(CFixedPoint level) { m_RadarLevel = level; }
    // The theatre the province belongs to; kept by the reset.
    const CID& GetTheatre() const { return m_Theatre; }
    void SetTheatre(const CID& theatre) { m_Theatre = theatre; }
    // The mark a saved game gave the province, which the theatres read after
    // it must not replace: put back once every country is read.
    void RestoreSavedTheatre();

    // The owner area the province belongs to; the null owner area when none.
    COwnerArea& GetOwnerArea() const { return *m_OwnerArea; }
    // Both the area left and the area joined count a change.
    void SetOwnerArea(COwnerArea& area);
    // Tells the province's area that what its group's choice of supply
    // source reads of the province has changed.
    void MarkAreaChanged() const;

    // What units ask of a province (province_reach.cpp).
    // Whether the unit may be ordered here; safe asks a fleet's path to
    // avoid enemies, refuseAtWar keeps an army out of enemy ground.
    bool CanBeReachedBy(const CUnit& unit, bool safe, bool refuseAtWar) const;
    // The sum of the adjacency distances along the unit's plain path to the
    // province; 0 when there is none.
    CFixedPoint GetPathLengthTo(const CProvince& to, const CUnit& unit) const;
    // The unit is a hostile army idle here: in no combat, not retreating,
    // with sub-units, its owner at war with the controller.
    bool IsThreatenedBy(const CUnit& unit) const;

    // The questions the game asks of a province (province_queries.cpp).
    // Effective values: the stored ones with the province's and the
    // country's modifiers.
    CFixedPoint GetRevoltRisk() const;
    // The revolt lines of the province panel, the likely rebels first; only
    // the fog's text while the player cannot see the province.
    std::string GetRevoltRiskTooltip() const;
    // Rebels a scenario places in the province at the start: the type (not
    // owned; null for none) and regiments per 1.000 of manpower.
    void SetInitialRebels(const CRebelType* type, int strength);
    const CRebelType* GetInitialRebelType() const { return m_InitialRebelType; }
    int GetInitialRebelStrength() const { return m_InitialRebelStrength; }
    // At the start of a game: a revolt risk of 0 takes the partisan support;
    // the history's rebels rise (joining or founding a faction, which takes
    // the province when the rebels already control it).
    void SetUpInitialRebels();
    // A rising of the given type (nothing at sea, without owner area or out
    // of play): reinforces the matching faction or founds one; the stored
    // revolt risk goes to 0. Fewer than 1 regiment raises 1.
    void StartRevolt(const CRebelType* type, int regiments, bool useTag, const CCountryTag& tag);
    // A rising of the type chosen for the province.
    void StartRandomRevolt(const CCountryTag& tag, int regiments);
    // The first rebel unit here whose faction does not hold the province
    // hands it to that faction (the rebels just took it).
    void HandToRebelFaction();
    CFixedPoint GetManpower() const;
    CFixedPoint GetLeadership() const;
    // Production of the good with technology and resource modifiers.
    CFixedPoint GetProduction(int good) const;
    // Squared centre distance x 16, across the map's east-west seam.
    std::int64_t GetSquaredDistance(const CProvince& other) const;
    // The sea distance between the two provinces' naval indices (a port's
    // sea zone standing in for a land province), x 1000; 0 without one.
    CFixedPoint GetNavalDistance(int otherId) const;
    // A passable land neighbour of a real area is held by a country at war
    // with this province's controller (with require armies: holding armies).
    bool IsFrontProvince(bool requireArmies) const;
    // A passable neighbour in play is held by a country the tag is at war with.
    bool HasAdjacentEnemyOrCB(const CCountryTag& tag) const;
    // Any neighbour, impassable ones too, that is land, in play and held by
    // another controller.
    bool HasForeignControlledNeighbour() const;
    bool HasNeighbourControlledBy(const CCountryTag& tag) const;
    bool HasNeighbourOwnedBy(const CCountryTag& tag) const;
    bool HasNeighbourInArea(const COwnerArea& area) const;
    // A lone-province area, not an island, with no friend of the tag's
    // country among its neighbouring areas.
    bool IsIsolatedPocket(const CCountryTag& tag) const;
    // The supply source while the controller holds it, else the first
    // province of the owner area (0 for none).
    int GetSupplySourceForController() const;
    CRegion* GetFirstRegion() const;
    // Day and night at a local hour of the month, by latitude.
    bool IsNight(int hour, int month) const;
    bool IsNightAtDate(const COrvDate& date) const;
    bool IsNightNow() const { return m_Night; }
    void SetNight(bool night) { m_Night = night; }
    // The night flag for the current date's hour and month.
    void UpdateNight();
    int GetSunsetHour(int month) const;
    int GetSunriseHour(int month) const;
    // Seasons 1 to 5 by latitude and the current date's day of the year.
    void UpdateSeason();
    // The province is a canal whose blocker is held by a country counting the
    // tag as an enemy. A canal or blocker id outside the map never closes.
    bool IsCanalClosedFor(const CCountryTag& tag) const;
    // The strait rule between the first regions of two sea provinces.
    static bool IsPassageOpen(const CProvince& from, const CCountryTag& tag, const CProvince& to);
    // The naval base's current size; 0 while its Baltic sea is closed to the owner.
    CFixedPoint GetUsableNavalBaseSize() const;
    // The province's weight in its owner's desperation sums, at least 1.
    int GetDesperationWeight() const;
    // Intelligence: the player sees less than units here (fog on, level < 2).
    bool IsUnderFogForPlayer() const;
    // Whether the local player's map shows the province under fog (1) or
    // clear (0): the in-game shell's display state, never saved or hashed.
    std::uint8_t GetHiddenByFog() const { return m_HiddenByFog; }
    void SetHiddenByFog(std::uint8_t hidden) { m_HiddenByFog = hidden; }
    // The province's radio factor for the intelligence update (1.000 when
    // nobody holds it or no unit is present).
    CFixedPoint GetRadioFactor() const;

private:
    static void CountUnitFacingChange();
    void UpdateSupplySourceValue();
    void ForgetUndergroundCandidate();
    // A building's changed mark turned on or off: only the building's own
    // SetChanged tells, so the count stays that of the marked buildings.
    friend class CProvinceBuilding;
    void CountChangedBuilding(bool changed) { m_ChangedBuildings += changed ? 1 : -1; }

    void SetBaseValue(CFixedPoint& field, int token, CFixedPoint value, bool record);
    void MakeBuildings();
    // Reads the building block of the type the key names; false when it names none.
    bool ReadBuilding(CReader& reader);
    void ReadTimedModifier(CReader& reader);
    // `country_intel`: the levels above 0 as pairs of a country index and its
    // level; read back over levels of 0. A pair outside the countries or the
    // levels 1 to 9 is reported as malformed.
    void WriteIntelLevels(CWriter& writer) const;
    void ReadIntelLevels(CReader& reader);
    void ClearModifiers();
    // Whether the nearby list was built under the current map's neighbour revision.
    bool HasCurrentNearbyProvinces() const;
    // The steps of a change of hands (province_ownership.cpp).
    void ApplyCaptureEffects(const CCountryTag& old, const CCountryTag& captor);
    void HandOverRadar(const CCountryTag& old, const CCountryTag& captor);
    void EvacuateBase(CUnitBaseProvince& base, const CCountryTag& old, const CCountryTag& captor, bool naval);
    void ChooseOccupationPolicy(const CCountryTag& old, const CCountryTag& captor);
    void TellOwnerAreas(const CCountryTag& old, const CCountryTag& captor, bool rebuildAreaGroups);
    // The strategies of both controllers and of the controllers around mark
    // their theatres for rebuilding.
    void MarkTheatresChanged(const CCountryTag& old, const CCountryTag& captor) const;
    void ApplyStaticModifier(int name);
    void ApplyScaledModifier(int name, CFixedPoint factor);
    void ApplyTimedModifiers();
    void MarkABuildingChanged();
    void UpdateRadar();
    bool IsOverseasFromActingCapital() const;
    // The steps of the hour and the day (province_hourly.cpp).
    bool HasChangedBuilding() const { return m_ChangedBuildings > 0; }
    // Production and buildings; true when a building gained a whole level.
    bool RepairDaily();
    bool RunDay(const CFixedPoint* totalSuppression);
    void UpdateCapitalNear();
    void UpdatePartisans();
    void FireEncirclement();
    // Back to the owner at peace with the holder; an ownerless one to nobody.
    void ReturnToOwner();
    CCountryTag ClimbToOverlord(const CCountryTag& tag) const;
    CCountryTag FindAllyToHandTo(const CCountryTag& candidate) const;
    bool HasOwnNavalBasePort() const;

    CPlayerScreen* m_Idler = nullptr;
    int m_Id;
    bool m_LandTemplate = false;
    bool m_SeaTemplate = false;
    CProvinceTemplate* m_Template;
    // Beside the template: the path searches and entry tests read the three
    // of every neighbour.
    CCountryTag m_Owner;
    CCountryTag m_Controller;
    std::unique_ptr<CPort> m_Port;
    CContinent* m_Continent = nullptr;
    CList<CRegion*> m_Regions;
    std::vector<std::unique_ptr<CProvinceBuilding>> m_Buildings;
    // How many of the buildings are marked changed.
    int m_ChangedBuildings = 0;
    CProvinceBuilding* m_NavalBaseBuilding = nullptr;
    CProvinceBuilding* m_AirBaseBuilding = nullptr;
    CProvinceBuilding* m_AntiAirBuilding = nullptr;
    CProvinceBuilding* m_UndergroundBuilding = nullptr;
    CFlags m_Flags;
    CCountryTag m_UndergroundOwner;
    bool m_UndergroundListed = false;
    CList<CCountryTag> m_Cores;
    CStrategicResource* m_StrategicResource = nullptr;
    std::vector<std::uint8_t> m_IntelLevels;
    bool m_CapitalNear = false;
    CFixedPoint m_Manpower;
    CFixedPoint m_Leadership;
    CFixedPoint m_RevoltRisk;
    CFixedPoint m_Nationalism;
    int m_VictoryPoints = 0;
    CCountryTag m_NewOwner;
    int m_OutOfSupplyDays = 0;
    int m_UndergroundAction = UNDERGROUND_ACTION_NONE;
    int m_PlacedObjects = 0;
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
    CGoodsPool m_SupplyRequirement;
    CGoodsPool m_PoolCopy;
    CWeatherFront* m_WeatherFront = nullptr;
    int m_WeatherType = 0;
    bool m_WeatherChanged = false;
    CWeather m_Weather{this};
    CProvinceModifier m_Modifier{this};
    std::vector<CTimedModifier> m_TimedModifiers;
    std::vector<std::unique_ptr<CStaticModifier>> m_ScaledModifiers;
    bool m_ModifierFromSave = false;
    std::vector<CProvince*> m_NearbyProvinces;
    // The map and its neighbour revision that the nearby list was built under.
    const CMap* m_NearbyMap = nullptr;
    std::uint64_t m_NearbyRevision = 0;
    std::unique_ptr<CUnitBaseProvince> m_AirBase;
    std::unique_ptr<CUnitBaseProvince> m_NavalBase;
    CUnitList m_Units;
    // What GetSoleUnitOwner counted and the list's change count it holds at:
    // the units listed of one owner and of any other, so that a unit listed
    // or taken off here keeps the counts; any other change asks again.
    struct SSoleUnitOwner
    {
        std::uint64_t m_ListChanges = UINT64_MAX;
        int m_Owner = -1;
        int m_OwnerUnits = 0;
        int m_OtherUnits = 0;
    };
    void KeepSoleUnitOwner(const CUnit& unit, std::uint64_t listChangesBefore, bool added);
    SSoleUnitOwner m_SoleUnitOwner;
    std::vector<CID> m_SavedUnitOrder;
    std::vector<CID> m_SavedNavalBaseOrder;
    std::vector<CID> m_SavedAirBaseOrder;
    std::vector<CUnit*> m_ShownUnits;
    std::vector<CUnit*> m_HiddenUnits;
    int m_SelectedPosition = 0;
    CList<CCombat*> m_Battles;
    CCombat* m_CurrentBattle = nullptr;
    std::vector<CConvoy*> m_Convoys;
    int m_SupplySource = 0;
    int m_SupplyDistance = 0;
    int m_SupplyPassValue = 0;
    CFixedPoint m_CachedTotalSuppression;
    int m_Season = 0;
    bool m_PortBlockaded = false;
    std::uint8_t m_HiddenByFog = 0;
    CFixedPoint m_RadarLevel;
    CID m_Theatre;
    std::unique_ptr<CID> m_SavedTheatre;
    CFixedPoint m_Latitude;
    COwnerArea* m_OwnerArea;
    bool m_Night = false;
    const CRebelType* m_InitialRebelType = nullptr;
    int m_InitialRebelStrength = 0;
    std::unique_ptr<CProvinceHistory> m_History;
};

// What a province asks of the running game: whether fog of war is on and the
// local player's country index, whether the game runs, and the game state's
// queues. The game state installs its answers; until then fog is on, there
// is no local player, no game runs and the queues take nothing. The rules
// of the units give them no suppression value, no attrition exemption and no
// terrain attrition entry of their own, so those answers stay 0 and false in
// every game; a battle is shown by the in-game shell's selection.
class CProvinceGameView
{
public:
    virtual ~CProvinceGameView();
    virtual bool IsFogOfWar() const;
    virtual int GetLocalCountryIndex() const;
    virtual bool IsGameRunning() const { return false; }
    // A province's intelligence to recompute; -1 for every province.
    virtual void QueueProvinceUpdate(int) const {}
    // The supply network must look at the sources again.
    virtual void SetSupplyChanged() const {}
    // A battle's kind (3 an air battle); -1 for none.
    virtual int GetBattleKind(const CCombat&) const { return -1; }
    // Selects the battle and centres the map on it.
    virtual void ShowBattle(CCombat&) const {}
    virtual CFixedPoint GetSuppressionValue(const CUnit&) const { return CFixedPoint(); }
    virtual bool SuffersNoAttrition(const CUnit&) const { return false; }
    // The attrition entry of the unit's terrain modifiers for the terrain.
    virtual CFixedPoint GetTerrainAttrition(const CUnit&, const CTerrain&) const { return CFixedPoint(); }
    // The country refreshes its relations, lists and pacts after a province
    // entered by a unit changed hands (the countries' pre-daily pass).
    virtual void RefreshRelationsAndLists(CCountry&) const {}
};
const CProvinceGameView& GetProvinceGameView();
void SetProvinceGameView(const CProvinceGameView* view);

// The localisation key's text of an intelligence level 0 to 9; empty for
// any other value.
std::string GetIntelLevelText(int level);

// Whether land units of the owner can reach one province from the other: in
// one owner area, or through a neighbour of from they may enter (or at once
// when outOfAccess) into neighbouring areas or by the owner's area path
// (safe with flag).
bool CanReachByLand(const CProvince& from, const CProvince& to, bool flag, bool outOfAccess, const CCountryTag& owner);
