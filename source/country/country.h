#pragma once
// A country of the game. The country database makes one per tag of the
// country list and owns it. The country holds its whole state: tag and
// colours, provinces, economy and sliders, government, laws and ministers,
// relations, research and espionage, flags and modifiers; it writes and
// reads its saved block, is reset before a scenario and set up after it was
// read. Units, leaders, constructions, deployments, diplomatic actions,
// missions, AI strategies, convoys and history join it with their own rooms.

#include "core/color.h"
#include "core/list.h"
#include "country/alignment.h"
#include "country/country_lists.h"
#include "country/owned_province_cache.h"
#include "institutions/goods_pool.h"
#include "institutions/ideology_data.h"
#include "institutions/spy_presence.h"
#include "institutions/strategic_warfare.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/persistent.h"
#include "persistence/point.h"
#include "rules/date.h"
#include "rules/flags.h"
#include "rules/modifier.h"
#include "rules/rule.h"
#include "rules/timed_modifier.h"
#include "rules/variables.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class CBuilding;
class CConstruction;
class CCommand;
class CConvoy;
class CCountryDayOperations;
class CDeployment;
class CCountryDate;
class CAIStrategy;
class CCountryHistory;
class CDiplomacyStatus;
class CDiplomaticAction;
class CDistributionSetting;
class CDistributeEspionage;
class CDivisionTemplate;
class CHistoricalModelDataBase;
class CGraphicalCultureType;
class CFaction;
class CGameState;
class CPlayerScreen;
class CStateHash;
class CMersenneTwister;
class CMessage;
class CGovernment;
class CID;
class CIdeology;
class CLaw;
class CLeader;
class CMinister;
class COwnedUnits;
class CSubUnitDefinition;
class CUnit;
class CProvince;
class CPassOutbox;
class CRebelFaction;
class CStaticModifier;
class CSubUnit;
class CWar;
class CTechnology;
class CTechnologyCategory;
class CTechnologyStatus;
class CWriter;
// The owner-area and access-area groups of the map's area builder.
class CActiveMission;
class CAreaGroup;
class COwnerArea;

// A technology in the research queue; a removed entry stays, marked, while
// the queue is being walked.
struct SResearchEntry
{
    const CTechnology* m_Technology = nullptr;
    bool m_Removed = false;
};

// Lend-lease this country gives: to whom, the share and how much arrives.
struct SLendLeaseGiven
{
    CCountryTag m_Target;
    CFixedPoint m_Share;
    CFixedPoint m_Effectiveness = CFixedPoint::FromRaw(1000);
};

// Lend-lease received from a country on one day.
struct SLendLeaseReceived
{
    CCountryTag m_Source;
    CFixedPoint m_Value;
};

// A research category whose ability another country draws from this one.
struct STechnologyShare
{
    CCountryTag m_Receiver;
    int m_Category = 0;
};

// The diplomacy screen's drift text: one line per faction, and the parts of
// each faction's pull.
struct SFactionDriftText
{
    std::string m_Summary;
    std::string m_Detail;
};

// The lowest, highest and average daily balance of a good.
struct SBalanceStatistics
{
    static constexpr int START_MINIMUM = 10000000;
    int m_Minimum = START_MINIMUM;
    int m_Maximum = -START_MINIMUM;
    int m_Average = 0;
};

// The goods blocks of a country: the day's flows and the exile pool.
enum ECountryGoods : int
{
    COUNTRY_GOODS_PRODUCED_TOTAL = 0,
    COUNTRY_GOODS_HOME_PRODUCED,
    COUNTRY_GOODS_CONVOYED_IN,
    COUNTRY_GOODS_CONVOYED_OUT,
    COUNTRY_GOODS_TRADED_AWAY,
    COUNTRY_GOODS_TRADED_AWAY_SANS_ALLIED,
    COUNTRY_GOODS_REPAID_DEBT,
    COUNTRY_GOODS_INCOMING_DEBT,
    COUNTRY_GOODS_TRADED_FOR,
    COUNTRY_GOODS_TRADED_FOR_SANS_ALLIED,
    COUNTRY_GOODS_CONVERTED_TO,
    COUNTRY_GOODS_CONVERTED_FROM,
    COUNTRY_GOODS_PUPPET_FROM,
    COUNTRY_GOODS_PUPPET_TO,
    COUNTRY_GOODS_DAILY_WORK,
    COUNTRY_GOODS_USED_INDUSTRY,
    COUNTRY_GOODS_USED_TROOPS,
    COUNTRY_GOODS_INTO_NETWORK,
    COUNTRY_GOODS_BACK_TO_STOCKPILE,
    COUNTRY_GOODS_EXILE_POOL,
    COUNTRY_GOODS_DAILY_WORK_2,
    COUNTRY_GOODS_DAILY_WORK_3,
    COUNTRY_GOODS_FROM_EXILES,
    COUNTRY_GOODS_COUNT  // 23
};

class CCountry : public CPersistent
{
public:
    static constexpr int COLOR_SET_SIZE = 3;
    static constexpr int PRODUCTION_SLIDER_COUNT = 6;
    static constexpr int LEADERSHIP_SLIDER_COUNT = 4;
    // Maintain convoys, supply convoys, resource convoys, assign leaders.
    static constexpr int AUTOMATION_COUNT = 4;
    static constexpr int MIN_SAVED_TEMPLATES = 12;
    enum EBattle : int
    {
        BATTLE_LAND = 0,
        BATTLE_AIR = 1,
        BATTLE_NAVAL = 2,
        BATTLE_COUNT = 3,
    };

    // Builds every member at its default and resets the country.
    CCountry(std::string_view letters, int index);
    CCountry(const CCountry&) = delete;
    CCountry& operator=(const CCountry&) = delete;
    // Deletes the country's own ministers and the objects it owns.
    ~CCountry() override;

    // The saved block.
    void WriteMembers(CWriter& writer) const override;
    // One key of the saved block or of the country's data file; a key the
    // country does not know is logged as an unknown tag and its value
    // skipped whole.
    bool ReadMember(CReader& reader, int token) override;
    // Repairs and derives what a read block leaves open.
    void PostRead() override { OnLoaded(); }
    void OnLoaded();

    // Back to the start state of a game, keeping the country's definition.
    void ResetFromHistory();
    // The saved division templates rebuilt from the default ones, filled up
    // with empty templates.
    void ResetSavedTemplates();
    // One relation, neighbour byte of each kind, counter and spy record per
    // country of the database; a second call makes them afresh.
    void InitRelations();

    const CCountryTag& GetTag() const { return m_Tag; }
    // The localised name of the tag.
    std::string GetName() const;

    // The map colour.
    CColor GetColor() const { return m_Color; }
    void SetColor(const CColor& color);
    // Entry 0 mirrors the map colour, entry 1 is `color2`, entry 2 the third.
    const CColor& GetColorSetEntry(int index) const;
    void SetColorSetEntry(int index, const CColor& color);
    // A colour was read from the definition.
    bool HasColor() const { return m_ColorGiven != 0; }
    // The major flag of the data, or a maximum IC above 100.
    bool IsMajor() const;

    // Never null: the null culture until one is read; "Generic" after a
    // read block named none.
    const CGraphicalCultureType& GetGraphicalCulture() const { return *m_GraphicalCulture; }

    // Keys whose values reading skips.
    void AddKeyToSkip(int token) { m_KeysToSkip.push_back(token); }
    const std::vector<int>& GetKeysToSkip() const { return m_KeysToSkip; }
    // While not empty, reading takes only these keys and skips every other.
    void SetMemberFilter(std::vector<int> keys) { m_MemberFilter = std::move(keys); }

    // Names in use by the country's units.
    void AddUsedUnitName(const std::string& name) { m_UsedUnitNames.insert(name); }
    void RemoveUsedUnitName(const std::string& name) { m_UsedUnitNames.erase(name); }
    // A read save's names in use replace those its units and constructions
    // added while they were read, once the whole save is read.
    void TakeSavedUsedUnitNames();
    bool IsUnitNameUsed(const std::string& name) const { return m_UsedUnitNames.count(name) != 0; }
    // A free name for a new formation of the level whose first sub-unit has
    // the type: from the name list for divisions, after the leading province
    // of the location's theatre for a theatre headquarters, else the level's
    // numbered pattern.
    std::string GenerateFormationName(const CSubUnitDefinition& type, int level, const CProvince* location);
    // A free name for a new sub-unit: ships and wings from the name list, else
    // the numbered pattern (with the home province for land types); with a
    // receiving unit the name is free when no land unit of its tree has a
    // sub-unit of that name.
    std::string GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home, const CUnit* receiving);
    // The same for the regiments of one rebel army, named one after another:
    // free when not among the names taken (the faction's regiments), to
    // which the name given is added. The search starts at the number given,
    // every lower one being taken, and leaves there the number it stopped at.
    std::string GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                    std::set<std::string, std::less<>>& taken, int& number);
    std::string GenerateSubUnitName(const CSubUnitDefinition& type, const CProvince* home,
                                    const std::function<bool(const std::string&)>& isTaken, int* number = nullptr);
    // The formation name for the unit's first sub-unit type; empty without
    // sub-units.
    std::string GetUnitName(const CUnit& unit);
    // The name pool of a sub-unit type; empty outside the types.
    const std::vector<std::string>& GetUnitNames(int subUnitType) const;
    int GetNameCounter(int subUnitType) const;
    void SetNameCounter(int subUnitType, int value);

    // Never null: the null faction outside every bloc.
    CFaction& GetFaction() const { return *m_Faction; }
    // Faction membership (country_factions.cpp).
    // Leaves the current faction for the given one; a null faction pointer or
    // the current faction is logged and changes nothing more, an invalid one
    // leaves the country outside every bloc. With joinWars the country enters
    // every war its new leader fights (as an attacker only in a war that is
    // not limited; a puppet only where its overlord fights) and loses
    // WARDEC_WAR_DIPLOMACY_HIT of relation towards each enemy. In a running
    // game the war status, modifiers and faction rules follow.
    void JoinFaction(CFaction* faction, bool recordHistory, bool joinWars);
    // Leaves a valid faction for none; nothing for a country outside every
    // faction. In a running game the modifiers and rules follow.
    void LeaveFaction(bool recordHistory);
    // The faction's first member is this country.
    bool IsFactionLeader() const;
    // In a valid faction, not its leader, and not a puppet whose overlord is
    // in a valid faction.
    bool CanLeaveFaction() const;
    // Why the country cannot leave: the keys for no faction and for the
    // leader (the screen localises them), the localised puppet text naming
    // the overlord; empty when it can.
    std::string GetLeaveFactionTooltip() const;

    // Capital and acting capital: province ids (country_capital.cpp). An id
    // the map does not reach becomes 0; with record the history notes the
    // new capital first.
    int GetCapital() const { return m_Capital; }
    void SetCapital(int id, bool record = false);
    int GetActingCapital() const { return m_ActingCapital; }
    void SetActingCapital(int id);
    // The first capital of the country's history; the capital without one.
    int GetHistoricalCapital() const;
    // A capital the country no longer owns is replaced by its best owned
    // province, a core by far before any other.
    void CheckCapital();
    // Governs from the historical capital when it holds it again, from its
    // faction leader's when it holds nothing, else from its best province.
    void UpdateActingCapital();
    // The share of the ports near the acting capital that are blockaded or
    // held by another country, in thousandths.
    void UpdateBlockadedPortShare();
    CFixedPoint GetBlockadedPortShare() const { return m_BlockadedPortShare; }
    // True once when the share is a saved game's figure that no update has
    // replaced since; false for an older save.
    bool TakeSavedBlockadedPortShare();
    // The provinces with a radar station the country holds, each once.
    const CList<CProvince*>& GetRadarProvinces() const { return m_RadarProvinces; }
    void AddRadarProvince(CProvince* province);
    void RemoveRadarProvince(CProvince* province);
    // A read save's radar provinces replace those its provinces listed as
    // they took up their saved modifiers.
    void TakeSavedRadarProvinces();
    // The country's own search for the province that supplies the province:
    // through the bordering areas of friends, the acting capital's area, the
    // best-connected province of a port area, or its first port; 0 for none
    // (country_supply.cpp). Each owner area is visited at most once per
    // search; visited gathers them, origin is the country asked on whose
    // behalf (null: this country).
    int FindSupplySource(const CProvince& province) const;
    int FindSupplySource(const CProvince& province, std::vector<const COwnerArea*>& visited,
                         const CCountry* origin) const;
    // The provinces of the map at those ids; null where the map has none.
    CProvince* GetCapitalLocation() const;
    CProvince* GetActingCapitalLocation() const;

    // Kept by the provinces' owner, controller and core changes.
    const CList<CProvince*>& GetOwnedProvinces() const { return m_OwnedProvinces; }
    const CList<CProvince*>& GetControlledProvinces() const { return m_ControlledProvinces; }
    const CList<CProvince*>& GetCoreProvinces() const { return m_CoreProvinces; }
    int GetNumberOfOwnedProvinces() const { return m_OwnedProvinces.GetSize(); }
    int GetNumberOfControlledProvinces() const { return m_ControlledProvinces.GetSize(); }
    bool Exists() const { return !m_OwnedProvinces.IsEmpty(); }
    // The victory points of the provinces controlled in the last hour (`prov_vp`).
    CFixedPoint GetProvinceVictoryPoints() const { return m_ProvinceVictoryPoints; }
    void SetProvinceVictoryPoints(CFixedPoint points) { m_ProvinceVictoryPoints = points; }
    // The victory points held off the map (`offmap_vp`), as read.
    CFixedPoint GetOffMapVictoryPoints() const { return m_OffMapVictoryPoints; }
    void SetOffMapVictoryPoints(CFixedPoint points) { m_OffMapVictoryPoints = points; }
    // The province lists are kept in province-id order: a saved game holds
    // no list of its own, and a loaded game rebuilds them province by
    // province in id order. Walks that draw random numbers or break ties by
    // list order then go alike in the running game and in the loaded one.
    void AddOwnedProvince(CProvince* province) { AddInProvinceOrder(m_OwnedProvinces, province); }
    void RemoveOwnedProvince(CProvince* province) { m_OwnedProvinces.RemoveValue(province); }
    void AddControlledProvince(CProvince* province) { AddInProvinceOrder(m_ControlledProvinces, province); }
    void RemoveControlledProvince(CProvince* province) { m_ControlledProvinces.RemoveValue(province); }
    void AddCoreProvince(CProvince* province) { AddInProvinceOrder(m_CoreProvinces, province); }
    void RemoveCoreProvince(CProvince* province) { m_CoreProvinces.RemoveValue(province); }

    // A group already listed is not added again; removing an absent one does nothing.
    void AddOwnerAreaGroup(CAreaGroup* group) { AddUnique(m_OwnerAreaGroups, group); }
    void RemoveOwnerAreaGroup(CAreaGroup* group);
    void AddAccessAreaGroup(CAreaGroup* group) { AddUnique(m_AccessAreaGroups, group); }
    void RemoveAccessAreaGroup(CAreaGroup* group);
    // The list becomes the groups, which are distinct, in their order.
    void SetOwnerAreaGroups(const std::vector<CAreaGroup*>& groups) { Relist(m_OwnerAreaGroups, groups); }
    void SetAccessAreaGroups(const std::vector<CAreaGroup*>& groups) { Relist(m_AccessAreaGroups, groups); }
    const CList<CAreaGroup*>& GetOwnerAreaGroups() const { return m_OwnerAreaGroups; }
    const CList<CAreaGroup*>& GetAccessAreaGroups() const { return m_AccessAreaGroups; }
    // The owner areas the country controls (not owned), ordered by their
    // lowest province id, so that a fresh build and the upkeep agree.
    const std::vector<COwnerArea*>& GetOwnerAreas() const { return m_OwnerAreas; }
    void AddOwnerArea(COwnerArea* area);
    void RemoveOwnerArea(const COwnerArea* area);
    void ClearOwnerAreaList() { m_OwnerAreas.clear(); }
    // Restores the order after areas changed their provinces.
    void SortOwnerAreas();

    // Friendship, hierarchy and access (country_friendship.cpp).
    // Same country, overlord, puppet, fellow puppet, faction member, ally,
    // co-belligerent at peace with us; with military access counted, also a
    // country that grants us access.
    bool IsFriend(const CCountryTag& tag, bool countMilitaryAccess) const;
    // The tag is this country, its overlord or puppet, or (for a puppet) a
    // puppet of the same overlord; never the null tag or the rebels.
    bool IsMasterOrPuppetOf(const CCountryTag& tag) const;
    // Master or puppet, or a co-belligerent that is not our enemy.
    bool IsWarPartnerOf(const CCountryTag& tag) const;
    // Whether the country's units may enter the province; with check straits,
    // a canal whose blocker an enemy holds bars the way.
    bool CanEnterProvince(const CProvince& province, bool checkStraits) const;
    // The two provinces lie in owner areas joined by a path of areas the
    // country may enter (safe: none of them an enemy's).
    bool HasAreaPath(const CProvince& from, const CProvince& to, bool safe) const;
    // The computer opponent's searches for the tag's country rather than for
    // a unit (country_paths.cpp): the provinces after the start up to the
    // goal, in order; false, the path empty, when there is none. The land
    // search finds nothing while the country fights the goal's owner; the
    // coastal search steps only out of land provinces.
    static bool FindLandPath(const CCountryTag& tag, const CProvince& start, const CProvince& goal,
                             std::vector<int>& path);
    static bool FindCoastalPath(const CCountryTag& tag, const CProvince& start, const CProvince& goal,
                                std::vector<int>& path);
    // A copy of the colour of that index; colour 0 outside 0 .. 2.
    CColor GetColorAt(int index) const { return GetColorSetEntry(index); }
    // A pact with the tag, past its unbreakable months, whose force balance
    // (from our side) is not below the threshold of the period we are in.
    bool CanBreakNAPWith(const CCountryTag& tag) const;

    // Hostility: a war with the country, or either side is the rebels.
    bool IsEnemy(const CCountryTag& other) const;
    bool IsAtWarWith(const CCountryTag& other, const CProvince* province) const;
    // The map distance between the two acting capitals, as a fixed-point value;
    // 0 without a map.
    CFixedPoint GetDiplomaticDistance(const CCountryTag& other) const;
    // The status towards the country of that index; null outside the table.
    CDiplomacyStatus* GetRelation(int countryIndex) const;
    // The spies in the country of that index; null outside the table.
    CSpyPresence* GetSpyPresence(int countryIndex);
    const CSpyPresence* GetSpyPresence(int countryIndex) const;
    // The day's espionage: every presence with spies in an existing country
    // runs its missions there, then the home presence hunts foreign spies
    // once more while counter-espionage has a priority. Writes to other
    // countries, so it runs in the serial part of the day.
    void UpdateEspionage();
    int GetSpiesCaught() const { return m_SpiesCaught; }
    bool IsNeighbour(int countryIndex) const;
    bool IsNonExileNeighbour(int countryIndex) const;
    void SetNeighbour(int countryIndex, bool neighbour, bool nonExileNeighbour);

    // The ministers of the country's definition, owned by the country.
    const CList<CMinister*>& GetHistoricalMinisters() const { return m_HistoricalMinisters; }
    // Ministers the country may appoint, by identity.
    const CList<CMinister*>& GetPossibleMinisters() const { return m_PossibleMinisters; }
    // Takes the minister out of the possible ministers when he is there (only
    // marked while the list is being walked).
    void RemovePossibleMinister(CMinister& minister) { m_PossibleMinisters.RemoveValue(&minister); }
    // Never null: the null minister in an empty position, the null law where
    // no law is in force.
    CMinister& GetMinister(int positionIndex) const;
    void SetMinister(int positionIndex, CMinister& minister);
    // Appoints from the minister pool to every position from 1 on: the first
    // minister of the ruling ideology who may hold it, else the last of its
    // ideology group, else the first who may. Filled positions are kept
    // unless replaceFilled; onlyAllowed skips the positions the government
    // does not allow. A position nobody may hold keeps its minister.
    void FillMinisterPositions(bool replaceFilled, bool onlyAllowed);
    CLaw& GetLaw(int groupIndex) const;
    void SetLaw(int groupIndex, CLaw& law);
    CGovernment& GetGovernment() const { return *m_Government; }
    void SetGovernment(CGovernment& government) { m_Government = &government; }
    CIdeology& GetRulingIdeology() const { return *m_RulingIdeology; }
    void SetRulingIdeology(CIdeology& ideology) { m_RulingIdeology = &ideology; }
    CIdeologyData& AccessIdeologyOrganization() { return m_Organization; }
    CIdeologyData& AccessIdeologyPopularity() { return m_Popularity; }
    const CIdeologyData& GetIdeologyOrganization() const { return m_Organization; }
    const CIdeologyData& GetIdeologyPopularity() const { return m_Popularity; }
    const std::vector<int>& GetCabinet() const { return m_Cabinet; }

    // Months of the country's own term of office; 0: the government's.
    int GetDuration() const { return m_Duration; }
    void SetDuration(int months);
    bool HoldsElections() const { return m_NoElections == 0; }
    const COrvDate& GetLastElection() const { return m_LastElection; }
    void SetLastElection(const COrvDate& date) { m_LastElection = date; }
    const COrvDate& GetElectionReference() const { return m_ElectionReference; }

    // Party politics and elections (country_parties.cpp).
    // The monthly step: every ideology's popularity drifts towards its
    // organisation, the ruling party gains its support, a random term (one
    // draw of the game's generator per ideology, in index order) and the
    // crowding of two or more ministers of one ideology are added; a result
    // below 0 keeps the old value. Both records become percentages again and
    // the cabinet seats follow.
    void UpdatePartyPopularity();
    // The government positions that are valid and changeable, shared among
    // the valid ideologies by popularity: shares below
    // PARTY_POPULARITY_CUTOFF get none, seats round half to even, the most
    // seats are served first (equal seats in index order) until the
    // positions run out.
    void DistributeCabinetSeats();
    // The politics screen's explanation of the ideology's monthly change.
    std::string GetPartyPopularityText(const CIdeology& ideology) const;
    // The government holds elections and the term since the last election
    // (the country's own, else the government's) has run out by today; a
    // country that never held one is due at once.
    bool IsElectionDue(const COrvDate& today) const;
    // A vote over the valid ideologies, each party's popularity weighted by
    // one draw of the game's generator (ELECTION_RANDOMNESS wide): the winner
    // rules, the posts are filled again and the seats follow. With
    // showMessage the local player reads the result.
    void HoldElection(bool showMessage);

    // Coups (country_coups.cpp). Support: the target's cabinet seats held by
    // ideologies of the group of the plotter's ruling ideology.
    static int GetCoupSupport(const CCountry& plotter, const CCountry& target);
    // Another ruling group, foreign cabinet members, and support above 0.
    static bool CanStageCoup(const CCountry& target, const CCountry& plotter);
    // COUP_CHANCE_PER_POSITION per supporting seat, scaled down by the
    // target's national unity; 0 against a faction leader, a third against
    // another faction member. In thousandths.
    static CFixedPoint GetCoupChance(const CCountry& target, const CCountry& plotter);
    // Spends the plotter's spies in the target and COUP_COVERT_OPS_COST of
    // its covert points there (never below 0), draws once from the game's
    // generator and fires "on_coup_success" or "on_coup_fail" with the
    // target as country and the plotter as from-country. Tests nothing: the
    // screens offer the coup only when CanStageCoup holds.
    static void StageCoup(const CCountry& target, CCountry& plotter);
    // The espionage screen's tooltip of the coup.
    static std::string GetCoupText(const CCountry& target, const CCountry& plotter);
    // The daily update's politics: the election when it is due (its result
    // shown to the local player), then the seats again when the ruling
    // party holds none.
    void UpdatePoliticsDaily(const COrvDate& today);
    // The monthly update's: the popularity step, then the month's breakdown
    // of both party records starts afresh.
    void UpdatePartyPoliticsMonthly();

    CFixedPoint GetNeutrality() const { return m_Neutrality; }
    CFixedPoint GetEffectiveNeutrality() const { return m_EffectiveNeutrality; }
    void SetEffectiveNeutrality(CFixedPoint value) { m_EffectiveNeutrality = value; }
    // Never below 0; the effective neutrality stays as it was.
    void SetNeutrality(CFixedPoint value);
    CFixedPoint GetOfficerRatio() const { return m_OfficerRatio; }

    // Forces (country_forces.cpp). Recounts the brigades, strength rating,
    // officer need and active army sub-units of the country's own units, the
    // units faction members lent it and its units awaiting placement, then
    // the officer ratio; writes only this country, safe in the parallel pass.
    void UpdateForceCounts();
    // Sub-units × 1000.
    CFixedPoint GetBrigadeTotal() const { return m_BrigadeTotal; }
    CFixedPoint GetStrengthRatingTotal() const { return m_StrengthRatingTotal; }
    // The next count replaces it.
    void SetStrengthRatingTotal(CFixedPoint total) { m_StrengthRatingTotal = total; }
    CFixedPoint GetOfficerNeed() const { return m_OfficerNeed; }
    int GetActiveArmyCount() const { return m_ActiveArmyCount; }

    // Historical unit models, one list per sub-unit type index
    // (historical_model.h). Makes the default lists of every type of the
    // unit database, replacing any the country had.
    void CreateDefaultModels();
    // Null for a type index without a list.
    CHistoricalModelDataBase* GetHistoricalModels(int typeIndex) const;
    // The statistics the type has for this country at its technology levels
    // today, copied into out, which is returned.
    CSubUnitDefinition& GetEffectiveSubUnitDefinition(const CSubUnitDefinition& type, CSubUnitDefinition& out) const;
    CFixedPoint GetManpower() const { return m_Manpower; }
    void SetManpower(CFixedPoint value) { m_Manpower = value; }
    CFixedPoint GetFreeManpower() const { return m_FreeManpower; }
    CFixedPoint GetDissent() const { return m_Dissent; }
    CFixedPoint GetNationalUnity() const { return m_NationalUnity; }
    CFixedPoint GetWarExhaustion() const { return m_WarExhaustion; }
    // Never below 0; no upper bound.
    void SetWarExhaustion(CFixedPoint value) { m_WarExhaustion = value.GetRaw() < 0 ? CFixedPoint() : value; }
    bool IsMobilized() const { return m_Mobilised != 0; }
    // Mobilising starts the "initial_mobilization" bonus for
    // MOBILIZATION_BONUS_DAYS whole days; demobilising ends every such
    // bonus. A request for the state the country is in changes nothing
    // (country_mobilization.cpp).
    void ToggleMobilization(bool mobilise);
    bool IsGovernmentInExile() const { return m_GovernmentInExile != 0; }
    void SetGovernmentInExileFlag(bool exile) { m_GovernmentInExile = exile ? 1 : 0; }
    // Cleared for a country that the game's scenario leaves out: taking the
    // game up does not prepare it. Set again by the reset.
    bool IsInPlay() const { return m_InPlay != 0; }
    void SetInPlay(bool inPlay) { m_InPlay = inPlay ? 1 : 0; }
    bool IsAtWar() const { return m_AtWar != 0; }
    void SetAtWar(bool atWar) { m_AtWar = atWar ? 1 : 0; }
    bool GetAutomation(int index) const;
    // Flips one of the automation switches; an index outside them is ignored.
    void FlipAutomation(int index);
    // The transports and escorts in the pool, not assigned to a convoy.
    int GetTransports() const { return m_Transports; }
    int GetEscorts() const { return m_Escorts; }
    void SetTransports(int transports) { m_Transports = transports; }
    void SetEscorts(int escorts) { m_Escorts = escorts; }
    int GetBattlesFought(int kind) const;
    void SetBattlesFought(int kind, int count);
    // The effective IC and the base IC, whole numbers, as the IC update
    // (UpdateIndustrialCapacity) last set them.
    int GetTotalIC() const { return m_TotalIC; }
    int GetMaxIC() const { return m_MaxIC; }
    void SetMaxIC(int ic) { m_MaxIC = ic; }
    void SetTotalIC(int ic) { m_TotalIC = ic; }
    const CCountryTag& GetHighestThreat() const { return m_HighestThreat; }
    const CList<CCountryTag>& GetHistoricalFriends() const { return m_HistoricalFriends; }
    CFixedPoint GetSpies() const { return m_Spies; }
    void SetSpies(CFixedPoint spies) { m_Spies = spies; }

    // A goods block; every block is zero after a reset.
    CGoodsPool& GetGoods(int block) { return m_Goods[static_cast<std::size_t>(block)]; }
    const CGoodsPool& GetGoods(int block) const { return m_Goods[static_cast<std::size_t>(block)]; }
    const std::vector<int>& GetSliderLocks() const { return m_SliderLocks; }
    // The lock flag of a slider by its place in the production screen's
    // list (the last setting first); nothing outside the vector.
    void SetSliderLock(int position, int locked);
    // The share of each production and leadership slider, in slider order.
    CDistributionSetting& GetProductionSlider(int slider) const;
    CDistributionSetting& GetLeadershipSlider(int slider) const;
    CDistributeEspionage& GetEspionageSetting() const;
    CAlignment& GetAlignment() { return m_Alignment; }
    const CAlignment& GetAlignment() const { return m_Alignment; }
    CStrategicWarfare& GetStrategicWarfare() { return m_StrategicWarfare; }
    const CStrategicWarfare& GetStrategicWarfare() const { return m_StrategicWarfare; }

    // The templates of the country's data, and the player's, at least 12
    // after a reset.
    const std::vector<std::unique_ptr<CDivisionTemplate>>& GetDefaultTemplates() const { return m_DefaultTemplates; }
    const std::vector<std::unique_ptr<CDivisionTemplate>>& GetSavedTemplates() const { return m_SavedTemplates; }

    // The units the country holds, top-level and attached alike.
    COwnedUnits& GetUnits() { return *m_Units; }
    const COwnedUnits& GetUnits() const { return *m_Units; }

    // The production queue and the finished products waiting to be placed
    // (country_constructions.cpp), both in the order added.
    // Clears the construction's location, refreshes it and stamps this
    // country as its owner, then appends it and counts the production need
    // again; one already listed stays where it is and the need stands.
    CConstruction& AddConstruction(std::unique_ptr<CConstruction> construction);
    // Deletes the construction; false when the list does not hold it.
    bool RemoveConstruction(const CConstruction& construction);
    // Moves the construction in the queue: below -1 to the head, -1 one place
    // up, 1 one place down, above 1 to the tail; 0, or a construction the
    // list does not hold, moves nothing.
    void MoveConstruction(const CConstruction& construction, int direction);
    // The production setting counts the daily IC of the list again.
    void RecountProductionNeed();
    const std::vector<std::unique_ptr<CConstruction>>& GetConstructions() const { return m_Constructions; }
    bool HasConstruction() const { return !m_Constructions.empty(); }
    CDeployment& AddDeployment(std::unique_ptr<CDeployment> deployment);
    // Deletes the deployment (an unplaced unit with it); false when the list
    // does not hold it.
    bool RemoveDeployment(const CDeployment& deployment);
    const std::vector<std::unique_ptr<CDeployment>>& GetDeployments() const { return m_Deployments; }
    // The levels of the building this country's constructions add in the
    // province.
    int GetQueuedBuildingLevels(const CBuilding& building, const CProvince& province) const;
    // The sub-units of the type still to come: the brigades of military
    // constructions, times their size, and those of units awaiting placement.
    int CountQueuedSubUnits(const CSubUnitDefinition& type) const;
    // Whether the identities the construction keeps for its items lie within
    // one type and the 31-bit range, and are free of every other object and
    // of every other construction's (of any country); otherwise the reason.
    bool CheckReservedIds(const CConstruction& construction, std::string& reason) const;

    const std::vector<SLendLeaseGiven>& GetLendLeaseGiven() const { return m_LendLeaseGiven; }
    std::vector<SLendLeaseGiven>& GetLendLeaseGiven() { return m_LendLeaseGiven; }
    const std::vector<SLendLeaseReceived>& GetLendLeaseReceived(bool yesterday) const;
    std::vector<SLendLeaseReceived>& GetLendLeaseReceived(bool yesterday);
    const SBalanceStatistics& GetSupplyBalance() const { return m_SupplyBalance; }
    const SBalanceStatistics& GetMoneyBalance() const { return m_MoneyBalance; }

    CFlags& GetFlags() { return m_Flags; }
    const CFlags& GetFlags() const { return m_Flags; }
    CVariables& GetVariables() { return m_Variables; }
    const CVariables& GetVariables() const { return m_Variables; }
    const CList<CTimedModifier*>& GetTimedModifiers() const { return m_TimedModifiers; }
    const CList<CCountryDate*>& GetRemoveFog() const { return m_RemoveFog; }
    // The fog of war lifted over other countries (country_fog.cpp): true
    // while today lies before the tag's entry's date.
    bool IsFoWRemovedFor(const CCountryTag& tag) const;
    // The tag's entry (appended when there is none) ends the months from
    // today; an existing entry's end is replaced, not extended.
    void RemoveFoWFor(const CCountryTag& tag, int months);
    // Deletes every entry whose end has come; the monthly update.
    void ExpireFoWRemovals();
    const std::vector<int>& GetStrategicResources() const { return m_StrategicResources; }
    // The country's scaled copy of each strategic resource it holds, as the
    // last modifier update made them.
    const std::vector<std::unique_ptr<CModifier>>& GetStrategicResourceModifiers() const
    {
        return m_StrategicResourceModifiers;
    }
    const std::vector<STechnologyShare>& GetTechnologyShares() const { return m_TechnologyShares; }

    // The number of countries the per-country tables hold.
    int GetPerCountryTableSize() const { return m_CountryCount; }

    // What the country knows of the technologies; made by the constructor.
    CTechnologyStatus& GetTechnologyStatus() { return *m_TechnologyStatus; }
    // The live strategy of the computer opponent, saved under `ai`; it keeps
    // the country's theatres.
    CAIStrategy& GetAIStrategy() { return *m_Strategy; }
    const CAIStrategy& GetAIStrategy() const { return *m_Strategy; }
    // The goals data fixes for the country (`ai_hard_strategy`) and those
    // events and decisions added (`ai_event_strategy`); the live strategy
    // merges both each time it is computed.
    CAIStrategy& GetHardAIStrategy() { return *m_HardStrategy; }
    const CAIStrategy& GetHardAIStrategy() const { return *m_HardStrategy; }
    CAIStrategy& GetEventAIStrategy() { return *m_EventStrategy; }
    const CAIStrategy& GetEventAIStrategy() const { return *m_EventStrategy; }
    const CTechnologyStatus& GetTechnologyStatus() const { return *m_TechnologyStatus; }

    const std::vector<SResearchEntry>& GetResearchQueue() const { return m_ResearchQueue; }
    void AddToResearchQueue(const CTechnology& technology);
    // True when a live entry was removed: while the queue is walked it is
    // only marked removed.
    bool RemoveFromResearchQueue(const CTechnology& technology);
    // Clearing the flag drops the entries marked while it was set.
    void SetWalkingResearchQueue(bool walking);

    // Convoys (country_convoys.cpp).
    // The country's convoys, in the order they were added.
    const std::vector<std::unique_ptr<CConvoy>>& GetConvoys() const { return m_Convoys; }
    // Takes the convoy into the list; the convoys-changed byte is set.
    CConvoy& AddConvoy(std::unique_ptr<CConvoy> convoy);
    bool HaveConvoysChanged() const { return m_ConvoysChanged != 0; }
    void SetConvoysChanged(bool changed) { m_ConvoysChanged = changed ? 1 : 0; }
    // The day's goods that convoys brought in and took out.
    const CGoodsPool& GetConvoyedIn() const { return GetGoods(COUNTRY_GOODS_CONVOYED_IN); }
    const CGoodsPool& GetConvoyedOut() const { return GetGoods(COUNTRY_GOODS_CONVOYED_OUT); }
    // The daily convoy work, in list order: a served convoy makes its
    // transport, a convoy whose route is only its start or is blocked plans
    // it again (an empty route waits for a war or faction change), and a
    // lend-lease convoy regains efficiency.
    void UpdateConvoysDaily();
    // Every convoy plans its route again.
    void ReplanConvoys();

    // Convoy making and its costs (country_convoy_creation.cpp).
    // A new convoy of the country from start to end under the identity,
    // listed on its route, both ports and both ports' valid areas. A target
    // of index above 0 makes a lend-lease convoy; otherwise the supply flag
    // chooses supplies and fuel, else the four raw resources. Empty outside
    // the start-up convoy pass, which mans it with its needed transports and
    // one escort.
    CConvoy& CreateConvoy(CProvince& start, CProvince& end, bool supply, const CID& id,
                          const CCountryTag& lendLeaseTarget);
    // Unlinks the convoy (only marked while the passes walk the list), sends
    // its transports and escorts back to the pools and deletes it.
    void RemoveConvoy(CConvoy& convoy);
    // The IC cost and days of one transport and one escort: the base of the
    // defines scaled by (1 + the technology effect), at least 0.010.
    CFixedPoint GetConvoyBuildCost() const;
    CFixedPoint GetConvoyBuildTime() const;
    CFixedPoint GetEscortBuildCost() const;
    CFixedPoint GetEscortBuildTime() const;

    // Automatic convoys (country_auto_convoys.cpp).
    // Supply convoys to the overseas areas' ports, and the surplus removed.
    void UpdateAutomaticSupplyConvoys();
    // Resource convoys home from the overseas areas and the vassals, and the
    // stale ones removed.
    void UpdateAutomaticResourceConvoys();
    // The transport and escort pools shared among the convoys.
    void MaintainConvoys();
    // The three passes, each when its automation flag is set.
    void UpdateAutomaticConvoys();
    // Every convoy whose route runs now wants the transports it needs.
    void UpdateConvoyShipNeeds();
    // The maintenance pass's transport figures (not saved).
    int GetTotalConvoyTransports() const { return m_TotalConvoyTransports; }
    int GetTotalNeededConvoyTransports() const { return m_ReportedNeededTransports; }
    int GetNeededTransportsOfKeptConvoys() const { return m_KeptNeededTransports; }
    // An index outside the automations is ignored.
    void SetAutomation(int index, bool on);

    // The day's trade along the routes (country_trade.cpp).
    void UpdateTrade();

    // Sea passages past the narrows of the inner seas (country_sea_passage.cpp).
    // The move between the two sea provinces is closed when it leaves or
    // enters the inner seas while enemies hold both the Gibraltar and the
    // Suez blocker, or the Black Sea while an enemy holds its blocker. A
    // missing blocker is held by no one.
    static bool IsPassageBlocked(const CCountry& country, const CProvince& from, const CProvince& to,
                                 const CProvince* gibraltar, const CProvince* suez, const CProvince* blackSea);
    // Open at peace; a land province stands for its port's sea zone. With
    // try neighbours a land destination is also reached through any open
    // sea neighbour in play.
    static bool CheckProvinceRegionBorder(const CCountry& country, const CProvince& from, const CProvince& to,
                                          bool tryNeighbours);
    // Some naval-base port of one area has an open passage to some
    // naval-base port of the other; always at peace or for one area.
    static bool CanReachAreaBySea(const CCountry& country, const COwnerArea& from, const COwnerArea& to);

    // The practical ability in a category: the higher of the country's own
    // and that of the country it draws the category from.
    CFixedPoint GetAbility(const CTechnologyCategory& category) const;
    CFixedPoint GetOwnAbility(int category) const;
    void SetAbility(int category, CFixedPoint ability);
    // A null tag: the country draws from no one.
    void SetAbilitySource(int category, const CCountryTag& source);
    const CCountryTag& GetAbilitySource(int category) const;

    // The sum of every modifier on the country; zero until the modifier update.
    const CModifier& GetCumulativeModifier() const { return m_CumulativeModifier; }
    CModifier& GetCumulativeModifier() { return m_CumulativeModifier; }

    // The country's modifier, its build costs, unit limits and manpower
    // (country_modifiers.cpp, country_build_costs.cpp, country_units.cpp,
    // country_manpower.cpp).
    // Rebuilds the global modifier from every source the country has now and
    // deletes the expired timed modifiers. Reads other countries: main thread
    // only, never inside a parallel pass.
    void UpdateModifiers();
    // The start of the country's day: the triggered modifiers switched, then
    // the global modifier summed afresh.
    void UpdateDailyModifiers();
    // A saved game holds the global modifier's values and the triggered
    // modifiers in force as the running game last found them, and a game
    // taken up from it starts from them (the sources follow at the next
    // summing). True once when the global modifier holds a saved game's sum
    // that no summing has replaced since; false for an older save's block.
    bool TakeSavedModifier();
    // What the country's later hours read, into the game's state hash, its
    // relations and convoys included and its units, which are hashed apart,
    // left out (country_hash.cpp).
    void Hash(CStateHash& hash) const;
    const CModifier& GetGlobalModifier() const { return m_CumulativeModifier; }
    // The decay of a research category's practical ability: the technology's
    // and the ministers'; 0 outside the categories.
    CFixedPoint GetDecay(int category) const;
    // Some valid ideology outside the ruling ideology's group holds seats
    // (country_parties.cpp).
    bool HasForeignCabinetMembers() const;
    // The triggered modifiers that hold for the country, in the order they
    // became active; the political update keeps the list.
    const std::vector<const CStaticModifier*>& GetActiveTriggeredModifiers() const { return m_ActiveTriggeredModifiers; }
    void SetTriggeredModifierActive(const CStaticModifier& modifier, bool active);
    // The level of a strategic resource the country can use (x 1000 scales
    // its modifier by 1); the resource access update sets it.
    void SetStrategicResourceLevel(int resource, int level);
    // Whether the country may draw on the strategic resources of provinces
    // the other country controls: itself always; never a country at war
    // with it; else a faction tie (a major in the same faction, or a faction
    // leader at war whose faction the other leans close to) and a link by
    // land (the acting capitals on one continent) or by sea (the waters
    // beside their naval bases in one coastline region).
    bool CanUseStrategicResourcesOf(const CCountry& controller) const;
    // The setters that also record a dated history entry (and apply it).
    void SetGovernment(CGovernment& government, bool record);
    void SetRulingIdeology(CIdeology& ideology, bool record);
    // The government's title for this country, in its vassal form for a puppet.
    std::string GetGovernmentName() const;
    // True until the day after the diplomat sent towards the other arrives.
    bool HasDiplomatEnroute(const CCountryTag& other) const;

    // Incoming proposals (country_proposals.cpp): copies of the actions
    // addressed to this country and of the answers sent back to it, in
    // arrival order. Every machine keeps them for every country, since they
    // are the record of the open offers that an answer must match; they
    // change only when a diplomatic command runs and in the daily pruning.
    // A new action of the type with this country as actor, the recipient and
    // the value, dated today; null for a type that names no action.
    std::unique_ptr<CDiplomaticAction> MakeDiplomaticAction(int type, const CCountryTag& recipient, bool value) const;
    // Takes the copy, dated today as its last command, at the end of the list.
    void AddIncomingProposal(std::unique_ptr<CDiplomaticAction> action);
    const std::vector<std::unique_ptr<CDiplomaticAction>>& GetIncomingProposals() const { return m_IncomingProposals; }
    // The first open offer of the list that the answer answers; null when none.
    const CDiplomaticAction* FindOpenOffer(const CDiplomaticAction& answer) const;
    // Deletes that entry of the list; nothing for null or an action not in it.
    void RemoveIncomingProposal(const CDiplomaticAction* action);
    // An unanswered trade offer is waiting, whoever sent it.
    bool HasIncomingTradeOffer() const;
    void ClearIncomingProposals();
    // The daily step: keeps only the open offers that are still valid and
    // younger than PROPOSAL_LIFE_MONTHS; answers and one-sided acts go.
    static constexpr int PROPOSAL_LIFE_MONTHS = 2;
    void PruneIncomingProposals();
    // The human's edge or handicap in combat from the difficulty; 0 for the AI.
    CFixedPoint GetDifficultyCombatBonus() const;
    // The level of a building type over the core provinces; 0 outside the types.
    int GetTotalCoreBuildingLevels(int buildingType) const;
    void SetTotalCoreBuildingLevels(int buildingType, int levels);
    void AddCurrentResearch(const CTechnology& technology) { AddToResearchQueue(technology); }
    void RemoveCurrentResearch(const CTechnology& technology) { RemoveFromResearchQueue(technology); }

    // Practical abilities and what they save; build costs and times.
    CFixedPoint GetPracticalBonus(const CTechnologyCategory& category) const;
    void AddAbility(int category, CFixedPoint amount);
    CFixedPoint GetBuildCost(const CBuilding& building) const;
    int GetBuildTimeWithPractical(const CBuilding& building) const;
    CFixedPoint GetBuildCostMP(const CSubUnitDefinition& type, bool reserve) const;
    CFixedPoint GetBuildCostIC(const CSubUnitDefinition& type, int count, bool reserve) const;
    int GetBuildTime(const CSubUnitDefinition& type, int count) const;
    // The manpower of count divisions of the template's types; registers
    // nothing, so asking moves no identity counter.
    CFixedPoint GetTemplateManpowerCost(const std::vector<const CSubUnitDefinition*>& types, int count) const;
    // The same in 64 bits, never saturated: a budget compared with it
    // cannot be fooled by a cost that overflowed.
    std::int64_t GetTemplateManpowerCostRaw(const std::vector<const CSubUnitDefinition*>& types, int count) const;
    int GetMaxSubUnitsInUnit() const;
    // How many more sub-units of the type the limits allow; 1,000,000 without limits.
    int CountMaxUnitsStillBuildable(const CSubUnitDefinition& type) const;
    bool IsUnitsAvailable(const CSubUnitDefinition& type, int count) const;
    bool CanBuildDivisionTemplate(const std::vector<const CSubUnitDefinition*>& types, int count) const;
    bool IsBuildingAllowed(const CBuilding& building, const CProvince& province) const;
    bool CanPlaceBuilding(const CBuilding& building, const CProvince& province) const;
    int GetAllowedResearchSlots() const;

    // The unit lists.
    // Takes the unit into the list (out of the selection first) as its owner.
    CUnit& AddUnit(std::unique_ptr<CUnit> unit);
    // Deletes the unit; false when the country does not hold it.
    bool RemoveUnit(const CUnit& unit);
    // Takes the unit out of the list without deleting it (it changes
    // country); null when the country does not hold it.
    std::unique_ptr<CUnit> ReleaseUnit(const CUnit& unit);
    // The units other countries lent to this one, each once, in identity
    // order; the units join and leave it themselves (CUnit::SetExpeditionary).
    const std::vector<CUnit*>& GetExpeditionaryUnits() const { return m_ExpeditionaryUnits; }
    CUnit* AddExpeditionaryUnit(CUnit& unit);
    void RemoveExpeditionaryUnit(const CUnit& unit);
    bool CanMergeUnits(const std::vector<const CUnit*>& units) const;
    // Two units of this country's of one kind, standing together and free to
    // hand sub-units to each other.
    bool CanReorganiseUnits(const std::vector<const CUnit*>& units) const;
    static bool CanMergeAsPair(const std::vector<const CUnit*>& units);
    bool CanAttachSubUnit(const CUnit& unit, const CSubUnit& subUnit, bool sameProvince) const;

    // Manpower.
    CFixedPoint GetMonthlyManpowerGain() const;
    // The gain the daily update pays out over the month, worked out when
    // asked: a kept copy would differ between a running game and the same
    // game loaded, which works it out anew.
    CFixedPoint GetManpowerIncrease() const { return GetMonthlyManpowerGain(); }
    CFixedPoint RecalculateMaxManpower();
    CFixedPoint GetMaxManpower() const { return m_MaxManpower; }
    void RecalculateFreeManpower();
    CFixedPoint GetReinforcementManpowerNeed() const;

    // War status, overlord, influence and timed modifiers, as the wars and
    // relations keep them (country_war.cpp).
    bool IsPuppet() const { return m_Puppet != 0; }
    const CCountryTag& GetOverlord() const { return m_Overlord; }
    // The puppet flag and overlord from the statuses: the last status in
    // database order whose vassal bond names its target as overlord.
    void UpdateOverlord();
    bool IsInfluenced() const { return m_Influenced; }
    void SetInfluenced(bool influenced) { m_Influenced = influenced; }
    // The countries at war with this one, in database order.
    const std::vector<CCountryTag>& GetCurrentAtWarWith() const { return m_AtWarWith; }
    bool IsInUndeclaredWar() const { return m_InUndeclaredWar; }
    const std::vector<CCountryTag>& GetUndeclaredWarWith() const { return m_UndeclaredWarWith; }
    // Rebuilds the at-war flag and list, stamps last_war towards every enemy
    // and mobilises or demobilises. release: the shell's start; loading: a
    // saved game is being read, which keeps a mobilisation.
    void UpdateWarStatus(bool release, bool loading);
    void UpdateUndeclaredWarStatus();
    // A war is given and the next-war-goal date towards the target has passed.
    bool CanAddWarGoal(const CCountryTag& target, const CWar* war) const;
    // The daily upkeep of the statuses towards every existing country.
    void UpdateDiplomaticRelations();
    // Appends the named static modifier for the days (a negative count never
    // ends it), then recomputes the modifier and the maximum manpower. A name
    // no static modifier has is appended too, adding nothing; false then.
    bool AddTimedModifier(const std::string& name, int days);
    // Removes every timed modifier of the static modifier (only marked while
    // the list is being walked).
    void RemoveTimedModifier(const CStaticModifier& modifier);
    bool HasTimedModifier(const CStaticModifier* modifier) const;
    // The values history sets directly.
    CFixedPoint GetNukes() const { return m_Nukes; }
    void SetNukes(CFixedPoint nukes) { m_Nukes = nukes; }
    CFixedPoint GetOfficers() const { return m_Officers; }
    void SetOfficers(CFixedPoint officers) { m_Officers = officers; }
    void SetOfficerRatio(CFixedPoint ratio) { m_OfficerRatio = ratio; }
    // Clamped to 1.000 .. 100.000.
    void SetNationalUnity(CFixedPoint unity);

    // National unity and dissent (country_unity.cpp).
    // Never below 0.
    void SetDissent(CFixedPoint value);
    // Dissent + delta in thousandths, held to the 32-bit range, then not
    // below 0: the consumer-goods shortfall's daily step.
    void AddDissent(std::int64_t delta);
    // unity + delta * (1000 + national_unity_effect) / 1000, the product in
    // 64 bits, clamped as SetNationalUnity clamps.
    void ChangeNationalUnity(CFixedPoint delta);
    // The day's step of the strategic-warfare tallies and of national unity:
    // impacts older than seven days go, the totals are summed again, and
    // unity moves by a thirtieth of the totals and the national_unity
    // modifier, slowed as it leaves 50 in either direction.
    void UpdateNationalUnityDaily(const COrvDate& today);
    // The top bar's tooltips of the two values.
    std::string GetNationalUnityText() const;
    std::string GetDissentText() const;
    // The country's own threat value.
    CFixedPoint GetThreat() const { return m_Threat; }
    void SetThreat(CFixedPoint threat) { m_Threat = threat; }
    void AddHistoricalFriend(const CCountryTag& tag) { m_HistoricalFriends.AddTail(tag); }
    // The first friend of the tag's country; false when there is none.
    bool RemoveHistoricalFriend(const CCountryTag& tag);
    // The names of the decisions taken, each once, in the order taken
    // (country_records.cpp). Adding a listed name or removing an absent
    // one changes nothing.
    const std::vector<std::string>& GetDecisions() const { return m_Decisions; }
    bool HasDecision(std::string_view name) const;
    void AddDecision(const std::string& name);
    void RemoveDecision(std::string_view name);
    // The date the country last accepted the rebels' demands becomes today.
    void StampRebelAcceptance();
    const COrvDate& GetLastRebelAcceptance() const { return m_LastRebelAcceptance; }
    CActiveMission& GetActiveMission() { return *m_ActiveMission; }
    const CActiveMission& GetActiveMission() const { return *m_ActiveMission; }

    // Missions and the pride of the fleet (country_missions.cpp).
    enum class EMissionOutcome
    {
        NONE,
        COMPLETED,
        FAILED,
        DRAWN,
    };
    // The day's mission step: a running mission completes (its effect runs)
    // or fails and leaves no mission until the next day; a country without
    // one draws a new one, leaving out the mission it cancelled within the
    // last five years. Only for a country that owns a province and is not
    // the rebels.
    EMissionOutcome UpdateMissions();
    // The message type an outcome shows, by whether the country is the local
    // player's; null for none.
    static const char* GetMissionMessageType(EMissionOutcome outcome, bool local);
    // The active mission's name becomes the last and the last cancelled
    // mission, the country holds no mission and the date is stamped.
    void CancelMission();
    // Whether the name is left out of today's draw.
    bool IsMissionExcluded(std::string_view name) const;
    const std::string& GetLastMission() const { return m_LastMission; }
    const std::string& GetLastCancelledMission() const { return m_LastCancelledMission; }
    const COrvDate& GetLastMissionCancel() const { return m_LastMissionCancel; }
    // The first ship marked as the pride of the fleet, in unit and ship
    // order; null for none.
    CSubUnit* FindPrideOfTheFleet() const;
    // What choosing the new pride ship over the current one costs in
    // dissent: the base cost, divided by one more than the upgrade levels
    // the new ship is ahead, halved when its hull is larger. 0 when either
    // ship is missing.
    static CFixedPoint CalcPrideRedesignationDissent(const CSubUnit* current, const CSubUnit* chosen);
    // The ship becomes the pride of the fleet; the former pride, if any,
    // loses the mark and the change costs its dissent.
    void MakePrideOfTheFleet(CSubUnit& ship);
    // The goods pool the country uses: its exile pool while in exile, else the
    // pool of its acting capital; the exile pool when the acting capital is
    // no province.
    CGoodsPool& GetPool();
    const CGoodsPool& GetPool() const;

    // The day's goods flow (country_goods.cpp). Every movement of goods is
    // booked in one block; the day's income, expense, balance and need are
    // sums over fixed sets of blocks, saturated to the fixed-point range.
    CFixedPoint GetDailyIncome(int goods) const;
    CFixedPoint GetDailyExpense(int goods) const;
    CFixedPoint GetDailyBalance(int goods) const;
    CFixedPoint GetDailyNeed(int goods) const;
    // The provinces' production of the day into the pool (goods of provinces
    // cut off from the acting capital wait in their own pools or go whole to
    // a delivery port), a puppet's tribute, then the debt repayments.
    void CollectDailyProduction();
    // A puppet keeps 2,000 of each of money and the raw materials and sends
    // the rest to its overlord; supplies and fuel are never sent.
    void SendTributeToOverlord();
    // Zeroes the blocks of the day's start: usage, into net, shipped back,
    // from exiles, from puppets and the two work blocks.
    void ResetDailyGoodsStatistics();
    // Zeroes the trade, convoy and debt blocks (the pre-daily pass).
    void ResetDailyTradeStatistics();
    // A government in exile hands its pool's supplies and fuel to the
    // controller of its acting capital, booked there as from exiles.
    void HandExileSuppliesToHost();
    // Each goods of the pool within 0 .. 999,999.000.
    void ClampPool();
    // The part of the consumer-goods demand caused by troops in peace, in
    // thousandths: a quarter of the brigades per IC, weighted by neutrality.
    CFixedPoint GetPeacetimeTroopDemand() const;
    // The war or peace demand modifier plus the troop demand, in 0.010 .. 0.990.
    CFixedPoint GetConsumerGoodsDemand() const;
    // The money that enacting the economic law costs: the consumer-goods
    // income of the whole base IC weighed by the law's cost; 0 for a country
    // not in the game.
    CFixedPoint GetConsumerGoodsNeed(const CLaw& law) const;
    // The resource tooltip of a goods: the day's change and its rows, then
    // the sources of the goods' global modifier.
    std::string GetResourceBalanceText(int goods) const;
    // The brigades that weigh on consumer demand (non-reserve ones, every
    // brigade while mobilised); the hourly force count keeps it.
    int GetConsumerDemandBrigades() const { return m_ConsumerDemandBrigades; }
    void SetConsumerDemandBrigades(int brigades) { m_ConsumerDemandBrigades = brigades; }

    // The active leaders of the country (not owned), each once, in the
    // order they took up service; saved as active_leaders.
    const std::vector<CLeader*>& GetLeaders() const { return m_Leaders; }
    // The leader serves (marked active) and joins the active leaders once;
    // recorded, the country's history gains the entry, dated today.
    void AddLeader(CLeader& leader, bool record = false);
    void RemoveLeader(const CLeader& leader);
    void ClearLeaders() { m_Leaders.clear(); }
    // Every leader the leader files give the country (not owned), in file
    // order, serving or not.
    const std::vector<CLeader*>& GetLeaderPool() const { return m_LeaderPool; }
    void AddToLeaderPool(CLeader& leader);
    void RemoveFromLeaderPool(const CLeader& leader);
    // The leaders of the pool marked active join the active leaders.
    void CollectActiveLeaders();
    // A leader of the pool whose first promotion falls on the day takes up
    // service (the daily update's step for leaders).
    void ActivateLeadersOn(const COrvDate& today);

    // The country's own dated changes: those of its definition's history
    // block, then those the game in play recorded. The reset goes back to the
    // definition's; a saved or data-file history block replaces them.
    CCountryHistory& GetHistory() { return *m_History; }
    const CCountryHistory& GetHistory() const { return *m_History; }

    // The unit file of the order of battle, below the history folder's "units".
    const std::string& GetOrderOfBattleFile() const { return m_OrderOfBattleFile; }
    void SetOrderOfBattleFile(const std::string& name) { m_OrderOfBattleFile = name; }
    // Reads the order-of-battle file as one of the country's own blocks: its
    // units join the country. Nothing when no file is named, when the
    // country owns no province and is not the rebels, or when the file is
    // missing; false when the file was read with errors.
    bool LoadOrderOfBattle();

    // Government, laws and the texts of messages (country_government.cpp).
    // (key, text) pairs that messages about the country put in as $KEY$.
    using CTextParameters = std::vector<std::pair<std::string, std::string>>;
    // For each law group from index 1 whose law in force is no longer
    // allowed, the first other valid law of the group that is allowed; a
    // group without one keeps its law and has no entry.
    std::vector<CLaw*> FindLawReplacements() const;
    // Asks for a law change for each replacement, on the machine that
    // controls the country.
    void ReplaceDisallowedLaws();
    // "COUNTRY", "MONARCHTITLE", "TITLE", then the minister entries.
    const CTextParameters& UpdateTextParameters();
    // The minister part alone: every entry after the first three is replaced
    // by one entry per government position from index 1.
    void UpdateMinisterTextParameters();
    const CTextParameters& GetTextParameters() const { return m_TextParameters; }
    // Switches the triggered modifiers on and off with their conditions, in
    // database order, and, when announcing, tells the local player of each
    // change.
    void UpdateTriggeredModifiers(bool announce = true);
    bool HasStaticModifier(const CStaticModifier& modifier) const { return HasTimedModifier(&modifier); }

    // A game started from history rather than a save (country_new_game.cpp):
    // laws back to the earliest allowed and free research for the years
    // since the scenario's nominal start; then elections, ministers, war
    // memory and exhaustion, stockpiles, influence and manpower.
    void PrepareLawsAndResearch();
    void PrepareForNewGame();
    // The six production settings of a new game: the consumer-goods demand
    // to consumer goods, a fifth of the rest to each of the others (each
    // truncated, so the six fall short of the whole by a little).
    void SetStartingProductionShares();
    // Every sub-unit whose experience is unset (negative) takes the
    // unit_start_experience modifier, a reserve one scaled by 1 +
    // reserves_penalty_size; at most 100.000. Set experience, 0 included,
    // is kept.
    void GiveSubUnitsStartExperience();

    // The country's calls into the AI scripts (country_script_calls.cpp). A
    // failed call is reported once and the caller goes on.
    // The start of a new game: the first relations and spy presences towards
    // every country with provinces from "AI_GenerateNonHistoricalRelation",
    // for a country with provinces that is not the rebels.
    void SetUpStartRelationsByScript();
    // "Laws" of the start of a new game, for every country.
    void CallLawsScript();
    // The day's "BalanceProductionSliders" and "BalanceLendLeaseSliders".
    void BalanceSlidersByScript();
    // "BalanceProductionSliders" for the local player's own country at the
    // given automation mode, whatever the player's automation (the
    // production screen's arrows); a missing AI is passed as nil. The script
    // draws from the caller's generator, so that a screen leaves the game's
    // generators alone.
    void BalanceSlidersForPlayer(int mode, CMersenneTwister& random);
    // The hour's "ProposeTrades" or "EvalutateExistingTrades", drawn from the
    // country's AI-trade stream; what the scripts post goes to the slot.
    void CallTradeScripts(CPassOutbox& outbox, unsigned slot);
    // The hour's AI trade (country_ai_trade.cpp): the automatic answers of
    // the local player's offers, then the trade scripts.
    void UpdateAITrade(CPassOutbox& outbox, unsigned slot);
    // For the local player who automated trade and kept diplomacy: the
    // answers to the waiting trade offers, posted into the slot.
    void AnswerTradeOffersAutomatically(CPassOutbox& outbox, unsigned slot);
    // From seed 1 on every call, two draws per open trade offer: declined
    // when their product mod 100 reaches its score, else the first such
    // accepted and the rest left waiting. The offers are not changed.
    std::vector<std::unique_ptr<CCommand>> MakeAutomaticTradeAnswers() const;

    // The actions this country is offered towards the target, in the
    // diplomacy screen's order, made new for the caller
    // (country_diplomatic_actions.cpp); a row whose action class is not
    // filed is left out.
    std::vector<std::unique_ptr<CDiplomaticAction>> GetPossibleDiplomaticActions(const CCountryTag& target) const;

    // The diplomacy screen's summary (country_diplomatic_status.cpp): one
    // localised line per kind of tie, and the lines joined, each after its
    // colour ("\xA7W" first, then "\xA7Y" and "\xA7W" in turn) and before "\n".
    std::vector<std::string> GetDiplomaticStatusLines() const;
    std::string GetDiplomaticStatusText() const;

    // The point on the alignment plane (the history's alignment entry).
    CPoint<CFixedPoint> GetAlignmentPosition() const;
    void SetAlignmentPosition(CFixedPoint x, CFixedPoint y);
    // The drift, the pull of each faction (strongest first) for a country
    // outside every faction, and the resource bonus it could give
    // (country_faction_drift.cpp).
    SFactionDriftText GetFactionDriftText() const;

    // The day's supply and money balance widen the window's extremes.
    void TrackDailyBalanceExtremes();
    // The window's averages from its extremes (0 when the high is not above
    // the low), then a new window.
    void AverageDailyBalances();
    // The units in ascending order of identity (id, then type), the order
    // of equal identities kept; then the modifiers anew.
    void SortUnits();
    // The effect of every decision the history took, in name order, in a
    // scope of the country; an unknown name is logged and skipped.
    void ApplyHistoricalDecisions();
    // The stored influence, or 100.000 whatever is stored while the game's
    // free-diplomacy switch is on.
    CFixedPoint GetDiplomaticInfluence() const;
    // Adds the delta (saturated); the influence never goes below 0.
    void ChangeDiplomaticInfluence(CFixedPoint delta);
    // The countries of the database this country influences, and their
    // daily upkeep (country_influence.cpp).
    int CalculateNumberOfActiveInfluences() const;
    CFixedPoint GetInfluenceUpkeep() const;
    // Pays each influence in database order; one the points cannot pay ends.
    void PayInfluenceUpkeep();
    // Ends this country's influence on the other, and tells the players
    // when this country's faction is valid.
    void EndInfluence(CCountry& influenced);
    // Ends this country's alignment towards the target, when there is one,
    // and tells the players unless the target's faction is not valid.
    void EndAlignment(CCountry& target);

    // Industrial capacity, raw materials and fuel (country_capacity.cpp).
    // Base IC from the controlled provinces and the base value, effective IC
    // with the bonuses (at least 1) and the raw materials it needs; with
    // daily set also energy turned into crude oil, the effective IC capped
    // by the raw materials in the pool and raised by the whole lend-lease
    // IC received, whose fraction waits for the next day.
    void UpdateIndustrialCapacity(bool daily);
    // Half a unit of crude oil per whole effective IC refined into fuel,
    // unless fuel is plentiful; the fuel goes to the core industry of the
    // capital's area and the rest to the pool.
    void RefineFuel();
    // The IC (thousandths) the pool's metal, energy and rare materials can
    // feed today, not below 0.
    CFixedPoint GetMaxSupportableIC() const;
    // Takes the raw materials for the IC (thousandths) from the pool and
    // books them as used; the pool may go below 0, so callers ask
    // GetMaxSupportableIC first.
    void ConsumeResourcesForIC(CFixedPoint ic);
    // Crude oil gained per unit of energy converted (thousandths).
    CFixedPoint GetEnergyToOilRate() const;
    // The metal, energy or rare materials the base value grants a day; 0 for
    // any other goods.
    CFixedPoint GetBaseResourceProduction(int good) const;
    // IC lost to the lack of raw materials on the last day of a shortage
    // (not above 0).
    CFixedPoint GetICLostToShortage() const { return m_ICLostToShortage; }
    // Whole IC taken from lend-lease today; the daily update sets it before
    // anything reads it.
    int GetLendLeaseICToday() const { return m_LendLeaseICToday; }
    // IC (thousandths) of the own core provinces in the acting capital's
    // owner area, as the last IC update summed it.
    CFixedPoint GetConnectedCoreIC() const { return m_ConnectedCoreIC; }
    CFixedPoint GetLendLeaseIncome() const { return m_LendLeaseIncome; }
    void SetLendLeaseIncome(CFixedPoint income) { m_LendLeaseIncome = income; }
    CFixedPoint GetLendLeaseIncomeYesterday() const { return m_LendLeaseIncomeYesterday; }

    // The distribution of the day (country_distribution.cpp).
    // The day's IC to the six production settings in order, then the
    // leadership to the four leadership settings; nothing for the null
    // country and the rebels. In a scenario the officers' share becomes 0.
    void DistributeDailyBudgets();
    // The start of play: every setting's day with a budget of 0.
    void StartDistributionSettings();
    // The recipient's part of the lend-lease IC, in thousandths: its weight
    // over the sum of all weights (64-bit); 0 for a negative weight, a
    // recipient not listed or a sum of 0 or less.
    CFixedPoint GetLendLeaseShare(int recipientIndex) const;
    // Credits IC (thousandths) from the giver to its received entry and the
    // received total; nothing without an entry for the giver.
    void AddLendLeaseReceived(CFixedPoint amount, int giverIndex);
    // The most of its IC the country may lend (thousandths): from the high
    // fraction at no neutrality down to the low one at the neutrality limit;
    // 0 while it lends to no one.
    CFixedPoint GetMaxLendLeaseFraction() const;
    // Today's IC times that fraction; 0 while it lends to no one.
    CFixedPoint GetMaxLendLease() const;

    // Lend-lease between a giver and a recipient (country_lend_lease.cpp).
    // Both sides' records are changed together; the giver's entry starts
    // with the weight 0.500 and nothing arriving. Nothing when listed.
    void StartLendLease(CCountry& recipient);
    // The giver's entry for the recipient goes and the recipient forgets
    // this giver (RemoveLendLeaseFrom); nothing without an entry.
    void RemoveLendLeaseTo(int recipientIndex);
    // Ends the lend-lease to the recipient on both sides and tells the
    // recipient's player; nothing when neither side lists it.
    void StopLendLease(CCountry& recipient);
    // Recipient side: an entry with nothing received, once per giver.
    void AddLendLeaseGiver(const CCountryTag& giver);
    // Recipient side: the lend-lease convoy from the giver is disbanded into
    // the pools, and the giver's received amount leaves the total.
    void RemoveLendLeaseFrom(const CCountryTag& giver);
    // Every lend-lease record of the country emptied.
    void ClearLendLease();
    bool IsGivingLendLeaseToTarget(const CCountryTag& recipient) const;
    bool HasActiveLendLeaseToAnyone() const { return !m_LendLeaseGiven.empty(); }
    bool HasActiveLendLeaseFromAnyone() const { return !m_LendLeaseReceived.empty(); }
    bool HasActiveLendLeaseFrom(const CCountryTag& giver) const;
    // The first given entry of the recipient takes the value, kept within
    // 0 to 1.000.
    void SetLendLeaseEffectiveness(const CCountryTag& recipient, CFixedPoint value);
    // The yesterday list's amount from the giver; 0 when none.
    CFixedPoint GetLendLeaseReceivedYesterday(const CCountryTag& giver) const;
    // The recipient's hourly step: every giver's route is tested; one that
    // can no longer deliver ends its lend-lease at once, a sea route keeps
    // its convoy (made when missing) and its efficiency, and the others
    // deliver in full without a convoy.
    void UpdateLendLeaseConvoys();
    // IC (thousandths) the production setting of the category (1 to 5, the
    // settings' order) is given but does not need; 0 for other categories.
    CFixedPoint GetUnusedIC(int category) const;
    // Whole spare IC over categories 1 to 5.
    int GetAvailableIC() const;
    // IC (thousandths) the construction list uses today.
    CFixedPoint GetUsedIC() const;
    // Spreads an amount (thousandths) of the good, refined fuel or the
    // supply setting's supplies, over the own core industry of the capital's
    // area by its share of the connected core IC; answers what is left for
    // the pool (country_capacity.cpp).
    std::int64_t SpreadToCoreIndustry(int good, std::int64_t amount);

    // The overlord takes the vassal (country_vassal.cpp): provinces, wars,
    // relations, faction, alignment and government put in order. False,
    // changing nothing, unless both tags name different real countries.
    static bool MakeVassal(const CCountryTag& overlord, const CCountryTag& vassal);

    // Units cut off and units on loan (country_relocation.cpp).
    // The unit of the country goes home: to the place its carrier stands, to
    // the port of its area when that is not hostile, else to the acting
    // capital, at a tenth of its strength; a unit with nowhere else to go is
    // queued for removal.
    static void RelocateUnit(CCountry& country, CUnit& unit);
    // The unit the owner lent to another country comes back to the owner.
    static void ReturnExpeditionaryForces(CCountry& owner, CUnit& unit);
    // A unit lent to its holder goes back to the country that lent it; the
    // lender when it holds the unit afterwards, else null.
    static CCountry* ReturnToLender(CUnit& unit);
    // The units of the country whose loan ended before today, in list order.
    std::vector<CUnit*> CollectExpiredLoans(const COrvDate& today) const;

    // Annexation (country_annex.cpp): the annexed country's provinces, units
    // and relations go to the annexer, to its occupiers or to nobody. With
    // partners the annexer's co-belligerents may take land and units they
    // stand on. The annexer itself and the null country annex nothing.
    static void Annex(CCountry& annexer, bool partners, const CCountryTag& annexed);

    // Government in exile (country_exile.cpp). Enters or leaves the state;
    // nothing when the country already is in it. The flag alone, for history
    // undone and for set-ups, is SetGovernmentInExileFlag.
    void SetGovernmentInExile(bool exile);
    // The exile returns home as the vassal of the holder of its capital when
    // the holder also holds half of what the exile owns.
    void SwapGovernmentInExile();
    // The daily test before the swap: no scenario, in exile, the holder of
    // the capital neither hostile, nor of our faction, nor under truce.
    bool MaySwapGovernmentInExile() const;

    // Surrender (country_surrender_level.cpp, country_surrender.cpp).
    // 0 to 1.000: the occupied core share over national unity.
    CFixedPoint GetSurrenderLevel() const;
    // The share of the owned core victory points held by others, 0 to 1.000.
    CFixedPoint GetOccupiedCoreShare() const;
    std::string GetSurrenderDetailsText() const;
    std::string GetSurrenderTitleText() const;
    // The occupied provinces that pass to the enemy's side at peace, each
    // once, with its new owner set.
    std::vector<CProvince*> GetProvincesLostAtPeace(const CCountryTag& enemy) const;
    const COrvDate& GetLastSurrender() const { return m_LastSurrender; }
    void SetLastSurrender(const COrvDate& date) { m_LastSurrender = date; }
    // The best-placed enemy receives the surrender; the war goals against
    // this country are carried out.
    void HandleSurrender();
    static void ApplySurrenderPeace(CCountry& loser, const CCountryTag& receiver);
    // The daily surrender step: a surrender when the level is full and the
    // last one is 30 days past; otherwise an exiled faction leader leaves its
    // faction and its exile.
    void RunDailySurrenderStep(const COrvDate& today);

    // Writes the map colour into the country's definition file, replacing its
    // `color` lines: a copy in the write folder, written through a temporary
    // file. False when the country has no file or it cannot be read or written.
    bool SaveColorToDefinitionFile() const;

    // The follow-up of a change of war, peace or faction (country_war.cpp):
    // battles, units outside their access, convoys and laws are settled
    // again through their owners and the changed flag is set.
    void OnWarStatusChanged();
    bool HasWarStatusChanged() const { return m_WarStatusChanged != 0; }
    void SetWarStatusChanged(bool changed) { m_WarStatusChanged = changed ? 1 : 0; }
    // Every province the country controls and the tag owns goes back to the
    // tag today; then every country's area groups are built again.
    static void ReturnControlTo(CCountry& country, const CCountryTag& tag);
    // Empty once a war goal may be added against the target; else when it may.
    std::string GetWarGoalWaitText(const CCountryTag& target) const;

    // Puppets, liberation and desperation (country_puppets.cpp). The lists
    // are new on every call, so that threads may ask at once; the tests
    // allocate nothing.
    std::vector<CCountryTag> GetPossiblePuppets() const;
    bool CanCreatePuppet() const;
    bool IsPossiblePuppet(const CCountryTag& tag) const;
    std::vector<CCountryTag> GetPossibleLiberations() const;
    bool MayLiberateCountries() const;
    // Countries our units may treat as friendly: our hierarchy, and war
    // partners that are not our enemies, in database order.
    std::vector<CCountryTag> GetFriendlyCountries() const;
    // 0 at peace; up to 1.100 with the core land and the capital lost.
    CFixedPoint CalcDesperation() const;

    // Relation values (country_relations.cpp).
    // Our value towards the tag plus the delta, clamped, written both ways.
    void ChangeRelation(const CCountryTag& tag, CFixedPoint delta);
    // The monthly drift towards the tag; changes nothing.
    CFixedPoint CalcRelationChange(const CCountryTag& tag) const;
    CFixedPoint GetMonthlyRelationDrift(const CCountryTag& tag) const { return CalcRelationChange(tag); }
    // The month's half drift towards every country that owns a province.
    void ApplyMonthlyRelationDrift();
    // One line per reason of the drift, or "RELATION_CAPPED" alone.
    std::string GetRelationChangeText(const CCountryTag& tag) const;
    // The tag is in the ally list.
    bool CalculateIsAllied(const CCountryTag& tag) const;
    // The country's relation statuses, one per country index.
    const std::vector<CDiplomacyStatus>& GetDiplomacy() const { return m_Relations; }

    // Neutrality, faction rules, threat and the war-entry limit
    // (country_neutrality.cpp, country_threat.cpp).
    // neutrality + delta, not below 0, then the effective neutrality again;
    // with record the history keeps the new value under today.
    void ChangeNeutrality(CFixedPoint delta, bool record);
    // Neutrality less the threat felt from the highest threat, in 0 .. 100.000.
    void UpdateEffectiveNeutrality();
    const CRule& GetRules() const { return m_Rules; }
    void UpdateRulesFromFaction();
    // The amount scaled by the distance of the capitals and the alignment.
    CFixedPoint GetThreatProximityFactor(const CCountryTag& tag, CFixedPoint amount) const;
    // Raises the threat we pose to every other country.
    void IncreaseThreat(CFixedPoint amount, CFixedPoint factor);
    // Raises the threat we pose to the controllers around the province,
    // fading with the distance walked over the map.
    void SpreadThreatFromProvince(CFixedPoint amount, CFixedPoint factor, const CProvince& start);
    CFixedPoint GetMaxNeutralityForWarWith(const CCountryTag& target) const;
    std::string GetMaxNeutralityForWarWithTooltip(const CCountryTag& target) const;
    bool GetAreActingCapitalsOnSameContinent(const CCountry* other) const;
    // Total IC times the production slider's share and factor.
    CFixedPoint GetICPart(int slider) const;
    const std::vector<CMinister*>& GetMinisters() const { return m_Ministers; }
    std::string GetGovernmentTitle() const;

    // The daily derived lists (country_pre_daily.cpp). Nothing for the null
    // country and the rebels.
    // Rebuilds every list and count of the day from the provinces, the other
    // countries and the relation records. Writes only this country, so the
    // daily pass runs it for all countries at once.
    void UpdateRelationsAndLists();
    // Evaluates again the force balance of the pacts this country heads (on
    // every seventh day, while the game is set up, or for a negative balance)
    // and has its strategy recomputed when it aged. Changes other countries'
    // pacts: serial only.
    void DailyPactAndStrategyCheck();

    // The country's day (country_daily_update.cpp), after its pact and
    // strategy check, serially in index order; the operations are the
    // country's own unless a test gives its own.
    void DailyUpdate();
    void DailyUpdate(CCountryDayOperations& day);
    // The month's work, serially from index 1 (country_monthly_update.cpp).
    void MonthlyUpdate();
    // The steps of the day that belong to no other file.
    // Neutrality within 0 to 100, and the effective neutrality anew.
    void ClampNeutrality();
    // The neutrality_change modifier added to neutrality, unrecorded.
    void DriftNeutrality();
    // The day's share of the month's manpower gain, by the month's length.
    void AddDailyManpower(const COrvDate& today);
    // Ministers whose service starts today become available.
    void TakeUpNewMinisters(const COrvDate& today);
    // The computer answers this country's offers: the controller table says
    // so, or its player handed diplomacy to the computer.
    bool MayDeleteStaleOffers() const;
    // Offers that have waited more than four days are dropped.
    void DeleteStaleOffers(const COrvDate& today);
    // Every unit's daily step, in list order.
    void UpdateUnitsDaily();
    // The units waiting to be deployed draw their day's supplies and fuel
    // (through the acting capital, where they stand in no province), in
    // queue order.
    void DrawDeploymentSupplies();
    // The units whose loan ran out go back to their lenders.
    void ReturnExpeditionaryForces(const std::vector<CUnit*>& units);
    // Steps from the supply source times the supply tax, over the controlled
    // provinces with units or with an idle naval base; zeroed each day with
    // the goods statistics and read within the day only.
    void AddDailySupplyNeed();
    CFixedPoint GetDailySupplyNeed() const { return m_DailySupplyNeed; }
    // The supplies drawn today, no more than the acting capital passes.
    void CapDailySupplies();
    // The alignment's drift step, and the date of the next one.
    void StepAlignment(const COrvDate& today);
    // The balance windows: averaged every fifth day of the month, widened daily.
    void TrackBalancesDaily(const COrvDate& today);
    // The ruling ideology holds no seat of the cabinet.
    bool IsCabinetEmpty() const;
    // Monthly steps (country_monthly_update.cpp).
    // The reinforcement and upgrade shares together, in thousandths.
    CFixedPoint GetRefitShare() const;
    // Practical abilities fall by the base decay, less the refit share.
    void DecayPracticalAbilities();
    // The month's war exhaustion; in peace it becomes neutrality.
    void AccumulateWarExhaustion();
    // The daily revolt step: each controlled province may rise from its
    // revolt risk (two draws), only while the game runs.
    void CheckRevolts();
    // The province defects to this country (nothing unless it owns a
    // province): a casus belli for the old owner, owner and control, message.
    void AcceptDefection(CProvince& province);
    // Both, after a change that makes the lists stale at once.
    void RefreshRelations();
    // The lists came with the country's saved block: the game taken up reads
    // them as the running game left them, until the next day rebuilds them.
    bool HasSavedLists() const { return m_ListsFromSave; }
    const SCountryLists& GetLists() const { return m_Lists; }
    const std::vector<CCountryTag>& GetNeighbours() const { return m_Lists.m_Neighbours; }
    const std::vector<CCountryTag>& GetControllerNeighbours() const { return m_Lists.m_ControllerNeighbours; }
    const std::vector<CCountryTag>& GetAllies() const { return m_Lists.m_Allies; }
    int GetNumOfAllies() const { return m_Lists.m_AllyCount; }
    int GetNumOfVassals() const { return m_Lists.m_VassalCount; }
    const std::vector<CCountryTag>& GetVassals() const { return m_Lists.m_Vassals; }
    const std::vector<CCountryTag>& GetSpyingOnUs() const { return m_Lists.m_SpyingOnUs; }
    const std::vector<CProvince*>& GetAirBases() const { return m_Lists.m_AirBases; }
    const std::vector<CProvince*>& GetNavalBases() const { return m_Lists.m_NavalBases; }
    int GetNumOfPorts() const { return m_Lists.m_PortCount; }

    // Undergrounds (country_undergrounds.cpp): the resistance the country runs
    // in provinces its enemies hold. The list is kept in province-id order,
    // so a game read from a save or joined holds the same list as the host.
    const std::vector<CProvince*>& GetUndergrounds() const { return m_Lists.m_UndergroundProvinces; }
    // Whether the country may support an underground in the province; with
    // requireNone the province must not have one yet.
    bool CanSupportUndergroundIn(const CProvince& province, bool requireNone) const;
    bool CanBuildUndergrounds() const;
    // Empty when the country may build, else why not.
    std::string GetUndergroundBuildTooltip() const;
    // The province id where the country should found its next underground,
    // 0 for none. Fixed for the same candidates: no draw is made.
    int GetRandomUnderGroundTarget() const;
    // The nearest of the country's and its allies' air bases within the
    // underground distance of the province; null for none.
    const CProvince* FindUndergroundSupportBase(const CProvince& province) const;
    CFixedPoint GetUndergroundInitialStrength(const CProvince& province) const;
    // Takes the province into the list at its place by id (once).
    void AddUnderground(CProvince& province);
    void RemoveUnderground(int provinceId);
    void ClearUndergrounds() { m_Lists.m_UndergroundProvinces.clear(); }
    // The list again from the provinces whose underground the country runs.
    void RebuildUndergrounds();
    // The day's growth, detection and standing orders of every underground.
    void UpdateUndergrounds();
    // Partisans and the rising (country_partisans.cpp). The province must be
    // in the list, with the strength the limit asks (or the game's
    // always-spawn switch on, for partisans).
    bool CanSpawnPartisans(const CProvince& province) const;
    bool CanSpreadUnderground(const CProvince& province) const;
    // A revolt on the country's behalf in a neighbour of the same owner, or
    // in the province itself when none; it costs the underground strength.
    void SpawnPartisans(CProvince& province);
    // A government in exile raises every ready underground it runs at home.
    bool CanRiseUndergrounds() const;
    std::string GetUndergroundRiseTooltip() const;
    void RiseUndergrounds();
    // The controller-neighbour flag of the country of that index.
    bool IsControllerNeighbour(int countryIndex) const;

    // The hour, leadership and the shell (country_hourly.cpp,
    // country_leadership.cpp).
    // The country's share of the hour, before the unit pass: each unit takes
    // its hourly step; an empty division of a computer-run country, and
    // every unit of a country that has left the game, is destroyed; the
    // others join the unit pass. Then lend-lease, the strategy, the acting
    // capital (a government in exile follows its faction leader's when an
    // enemy holds its own), and the province points back to 0.
    void HourlyStep(CGameState& game, std::vector<CUnit*>& unitPass);
    // The day's leadership from the controlled provinces, the modifiers and
    // technology, at least 1.000, less the upkeep of the shares given; the
    // shares it cannot pay for are withdrawn, the last receiver first.
    void RecalculateLeadership();
    CFixedPoint GetTotalLeadership() const { return m_TotalLeadership; }
    // True once when the leadership is a saved game's day figure that no
    // recalculation has replaced since; false for an older save.
    bool TakeSavedLeadership();
    // Technology sharing (country_technology_sharing.cpp).
    // The receiver draws the category from this country: the share is
    // listed in place (by receiver index, then category), the country the
    // receiver drew it from before stops sharing with it. Nothing for the
    // country itself or a category the receiver draws from here already.
    void AddTechnologyShare(CCountry& receiver, int category);
    // Withdraws every share given to the receiver; the receiver's categories
    // drawn from this country draw from no one.
    void StopSharingWith(const CCountryTag& receiver);
    // The category of the first share given to the receiver; null when none.
    const CTechnologyCategory* GetSharedCategory(const CCountryTag& receiver) const;
    // The daily check: a share whose receiver owns no province, whose
    // category is not theoretical (or not there), or whose receiver's own
    // ability has caught up ends every share with that receiver.
    void UpdateAbilitySharing();
    // The givers' share lists rebuilt from the receivers' sources, as a
    // loaded game holds only those.
    static void RebuildTechnologyShares(const std::vector<CCountry*>& countries);
    // The in-game shell the country's messages and views reach; null outside a game.
    void SetIdler(CPlayerScreen* idler);
    CPlayerScreen* GetIdler() const { return m_Idler; }
    // The go-to action of a message naming a country: the map centres on
    // that country's acting capital (not for the null country). Always true.
    bool GoToMessageCountryCapital(CMessage& message);

private:
    // One unit of a loan and the units under it the same lender lent go home.
    static void ReturnLentUnit(CCountry& owner, CCountry& borrower, CUnit& unit);
    // The local player hears of his own missions and of those others complete.
    void ShowMissionMessage(EMissionOutcome outcome);
    void StepUnits(CGameState& game, std::vector<CUnit*>& unitPass);
    // The other countries that take part in the lists, taken again when a
    // revision they were taken at moved (country_pre_daily.cpp).
    const std::vector<SOtherCountries::SOther>& RefreshOtherCountries();
    CUnit* StillListedUnit(CUnit* held, const CID& id, std::uint64_t leaveCount) const;
    bool HandOverForeignUnit(CUnit& unit);
    void FollowLeaderInExile();
    // The steps of entering exile and of the return home (country_exile.cpp).
    void LeaveEnemyGroundForExile();
    void HandOverExiledFactionLead();
    void ShowExileSwapMessage(CCountry& holder);
    // The steps of annexation and of the peace after a surrender
    // (country_annex.cpp, country_surrender.cpp).
    static void AnnexProvinces(CCountry& annexer, CCountry& annexed, const std::vector<CCountryTag>& partners);
    static void AnnexUnits(CCountry& annexed, const std::vector<CCountryTag>& partners);
    static void AnnexRelations(CCountry& annexed);
    static bool ReleaseSurrenderVassals(CCountry& loser, const CCountryTag& receiver, CWar& war,
                                        const std::vector<CCountryTag>& vassals);
    static bool ReturnOccupiedAfterSurrender(CCountry& loser, const CWar& war);
    // A province already listed is not added again.
    static void AddInProvinceOrder(CList<CProvince*>& list, CProvince* province);
    template <class T>
    static void AddUnique(CList<T>& list, const T& value)
    {
        if (!list.Contains(value))
            list.AddTail(value);
    }
    static void Relist(CList<CAreaGroup*>& list, const std::vector<CAreaGroup*>& groups);

    // Enters the wars the leader fights (JoinFaction).
    void JoinFactionWars(const CCountryTag& leader);
    // A puppet whose overlord is in a valid faction: it stays where the
    // overlord leads it.
    bool IsHeldInFactionByOverlord() const;
    // The number of government positions (from 1) whose minister is of the
    // ideology, and the monthly popularity terms of party politics.
    int CountMinistersOfIdeology(const CIdeology& ideology) const;
    CFixedPoint GetPartyOrganisationPull(int ideologyIndex) const;
    CFixedPoint GetCabinetCrowdingPenalty(const CIdeology& ideology) const;

    // The save block's parts.
    void WriteGoodsAndBattles(CWriter& writer) const;
    void ReadDailyGoods(CReader& reader);
    void WriteTechnology(CWriter& writer) const;
    void WritePolitics(CWriter& writer) const;
    void WriteRelations(CWriter& writer) const;
    // `ministers`: the ids of the pool, in pool order.
    void WriteMinisterPool(CWriter& writer) const;
    void WriteUnitNaming(CWriter& writer) const;
    void WriteRadarProvinces(CWriter& writer) const;
    void WriteLists(CWriter& writer) const;
    // The top-level units, each under its level's key; armies aboard a fleet
    // of their own subtree are written inside that fleet.
    void WriteUnits(CWriter& writer) const;
    void ReadUnit(CReader& reader, int token);
    // `active_leaders`: each leader's play state under its id, in list order.
    void WriteActiveLeaders(CWriter& writer) const;
    // The saved leaders replace the list; an id that names no leader is
    // logged and its block skipped whole.
    void ReadActiveLeaders(CReader& reader);
    // `leader`: a leader's identity block; the leader joins the list.
    void ReadLeaderReference(CReader& reader);
    // `derived_lists`, with the neighbour flags built with them.
    void ReadDerivedLists(CReader& reader);
    // The own history as the definition gave it, kept as its text, which the
    // reset reads back.
    void KeepDefinedHistory();
    void RestoreDefinedHistory();
    // The first free name of the type's list from its cursor, which stays on
    // it; empty when every name is taken or the list is empty.
    std::string SearchNameList(const CSubUnitDefinition& type);
    bool ReadStateMember(CReader& reader, int token);
    bool ReadPoliticalMember(CReader& reader, int token);
    bool ReadListMember(CReader& reader, int token);
    // The keys whose names come from the data: tags, practical categories,
    // law groups and government positions.
    void ReadNamedMember(CReader& reader);
    void ReadMinisters(CReader& reader);
    // The block of one of the country's own ministers, its "{" taken.
    void ReadMinisterDefinition(CReader& reader, const std::string& key);
    void ReadUnitNames(CReader& reader);
    void ReadSliderShares(CReader& reader, bool production);
    // `default_templates` and `saved_templates`: quoted names with their blocks.
    void ReadTemplates(CReader& reader, std::vector<std::unique_ptr<CDivisionTemplate>>& templates);
    void WriteForceCounts(CWriter& writer) const;
    void ReadForceCounts(CReader& reader);
    // A `convoy` block: the convoy joins the list and its route provinces'
    // lists; a refused block is dropped (the reader holds the error).
    void ReadConvoy(CReader& reader);
    void WriteModifiersInPlay(CWriter& writer) const;
    void ReadTriggeredModifiers(CReader& reader);
    void HashEconomy(CStateHash& hash) const;
    void HashLeaders(CStateHash& hash) const;
    void HashProduction(CStateHash& hash) const;
    // The day's whole lend-lease IC, taken from the senders' amounts.
    int TakeLendLeaseIC();
    bool HasLendLeaseReceivedEntry(int giverIndex) const;
    // The recipient's convoy carrying the giver's lend-lease, made in the
    // last place of the list; null without a home port on either side.
    CConvoy* CreateLendLeaseConvoy(const CCountry& giver);
    void HashPolitics(CStateHash& hash) const;
    void DeleteConvoys();
    // The daily convoy step's tests whether a convoy is disbanded.
    bool IsConvoyToDisband(const CConvoy& convoy) const;
    bool IsOwnOrVassalController(const CCountryTag& controller) const;
    // The relation towards the other country lists a trade route of the convoy.
    bool IsTradeConvoyListed(const CConvoy& convoy, const CCountryTag& other) const;
    // Visits the convoys in list order; a convoy removed meanwhile is only
    // marked, skipped, and deleted after the outermost walk.
    template <class TVisit>
    void WalkConvoys(TVisit visit)
    {
        const bool outer = !m_WalkingConvoys;
        m_WalkingConvoys = true;
        std::vector<CConvoy*> walked;
        walked.reserve(m_Convoys.size());
        for (const std::unique_ptr<CConvoy>& held : m_Convoys)
            walked.push_back(held.get());
        for (CConvoy* convoy : walked)
            if (!IsConvoyRemoved(*convoy))
                visit(*convoy);
        if (outer)
        {
            m_WalkingConvoys = false;
            PurgeRemovedConvoys();
        }
    }
    // The supply pass's convoys to one overseas area; answers the need left.
    std::int64_t CreateSupplyConvoysTo(COwnerArea& area, const COwnerArea& home);
    bool IsSurplusSupplyConvoy(const CConvoy& convoy, const COwnerArea& home,
                               const std::map<int, std::int64_t>& remaining) const;
    void CreateResourceConvoyFrom(COwnerArea& area, const COwnerArea& home);
    void CreateVassalResourceConvoy(const CCountryTag& vassal, const COwnerArea& home);
    void ShareEscorts(std::int64_t escortTotal, std::int64_t escortNeed, std::int64_t escortPool);
    // Deletes the convoys marked removed during a walk.
    void PurgeRemovedConvoys();
    bool IsConvoyRemoved(const CConvoy& convoy) const;
    void WriteSpyPresence(CWriter& writer) const;
    // The missions of one presence in the target, in their daily order.
    void RunSpyMissions(CSpyPresence& presence, CCountry& target);
    void BoostPartyBySpies(CCountry& target, const CIdeology& ideology, std::int64_t amount);
    // Our presence in the target hunts the other countries' spies there.
    void HuntForeignSpies(const CSpyPresence& presence, CCountry& target);
    void CatchSpy(CSpyPresence& spies, CCountry& spying, const CCountry& target);
    void StealTechnology(CSpyPresence& presence, CCountry& target);
    void GatherMilitaryIntelligence(CSpyPresence& presence, CCountry& target);
    // Raises our level of the technology to the target's at once, with the
    // effects of every level gained, and tells the local player.
    void TakeTechnology(const CTechnology& technology, CCountry& target);
    bool ReadSpyPresence(CReader& reader, int token);
    void ReadSpyCursors(CReader& reader);
    int CheckedSpyPriority(CReader& reader, const char* key, int value, int highest) const;
    // One share to every slider of the group, running its change operation where it changes.
    static void SetEqualShares(std::vector<std::unique_ptr<CDistributionSetting>>& sliders);
    // A strategy block; any other value is reported and skipped.
    static void ReadStrategyBlock(CReader& reader, CAIStrategy& strategy);
    void ReadIncomingProposal(CReader& reader, int token);
    // The saved production queue and deployments (country_constructions.cpp).
    void WriteConstructions(CWriter& writer) const;
    void WriteDeployments(CWriter& writer) const;
    // A refused or malformed block leaves nothing in the lists and fails the read.
    void ReadConstruction(CReader& reader, int token);
    void ReadDeployment(CReader& reader, int token);
    void DeleteConstructionsAndDeployments();
    // The null government, null ministers and laws and the definition-sized vectors.
    void ResetPolitics();
    void ResetEconomy();

    CCountryTag m_Tag;
    CColor m_Color;
    std::uint8_t m_ColorGiven = 0;
    std::array<CColor, COLOR_SET_SIZE> m_ColorSet{};
    std::uint8_t m_Major = 0;
    const CGraphicalCultureType* m_GraphicalCulture;
    std::vector<int> m_KeysToSkip;
    std::vector<int> m_MemberFilter;
    std::unordered_set<std::string> m_UsedUnitNames;
    std::vector<std::vector<std::string>> m_UnitNames;
    std::vector<int> m_NameCounters;
    // The names in use a save held, taken up once every unit is read.
    std::optional<std::vector<std::string>> m_ReadUsedUnitNames;
    std::optional<std::vector<int>> m_ReadRadarProvinces;

    int m_Capital = 0;
    int m_ActingCapital = 0;
    CFixedPoint m_BlockadedPortShare;
    CList<CProvince*> m_RadarProvinces;
    CList<CProvince*> m_OwnedProvinces;
    CList<CProvince*> m_ControlledProvinces;
    CList<CProvince*> m_CoreProvinces;
    CList<CAreaGroup*> m_OwnerAreaGroups;
    CList<CAreaGroup*> m_AccessAreaGroups;
    std::vector<COwnerArea*> m_OwnerAreas;
    CFixedPoint m_ProvinceVictoryPoints;
    CFixedPoint m_OffMapVictoryPoints;

    std::array<std::uint8_t, AUTOMATION_COUNT> m_Automation{};
    std::vector<std::unique_ptr<CConvoy>> m_Convoys;
    std::uint8_t m_ConvoysChanged = 1;
    // While set, a removed convoy is only marked; the walk deletes it after.
    bool m_WalkingConvoys = false;
    std::vector<CConvoy*> m_RemovedConvoys;
    int m_TotalConvoyTransports = 0;
    int m_ReportedNeededTransports = 0;
    int m_KeptNeededTransports = 0;
    int m_Transports = 0;
    int m_Escorts = 0;
    std::array<int, 3> m_TransportNeeds{};
    CFixedPoint m_Nukes;
    std::array<int, BATTLE_COUNT> m_BattlesFought{};
    std::vector<std::unique_ptr<CDivisionTemplate>> m_DefaultTemplates;
    std::vector<std::unique_ptr<CDivisionTemplate>> m_SavedTemplates;
    std::unique_ptr<COwnedUnits> m_Units;
    // After the units: an upgrade construction leaves its target unit as it goes.
    std::vector<std::unique_ptr<CConstruction>> m_Constructions;
    std::vector<std::unique_ptr<CDeployment>> m_Deployments;

    int m_TotalIC = 0;
    int m_MaxIC = 0;
    std::vector<std::unique_ptr<CDistributionSetting>> m_ProductionSliders;
    std::vector<std::unique_ptr<CDistributionSetting>> m_LeadershipSliders;
    std::vector<int> m_SliderLocks;
    std::array<CGoodsPool, COUNTRY_GOODS_COUNT> m_Goods;
    std::vector<SLendLeaseGiven> m_LendLeaseGiven;
    std::vector<SLendLeaseReceived> m_LendLeaseReceived;
    std::vector<SLendLeaseReceived> m_LendLeaseReceivedYesterday;
    CFixedPoint m_LendLeaseIncome;
    CFixedPoint m_LendLeaseIncomeYesterday;
    CFixedPoint m_ICLostToShortage;
    CFixedPoint m_ConnectedCoreIC;
    int m_LendLeaseICToday = 0;
    SBalanceStatistics m_SupplyBalance;
    SBalanceStatistics m_MoneyBalance;

    CFixedPoint m_Manpower;
    CFixedPoint m_DailySupplyNeed;
    CFixedPoint m_TotalLeadership;
    CFixedPoint m_FreeManpower;
    CFixedPoint m_Officers;
    CFixedPoint m_OfficerRatio = CFixedPoint::FromRaw(1000);
    CFixedPoint m_BrigadeTotal;
    CFixedPoint m_StrengthRatingTotal;
    CFixedPoint m_OfficerNeed;
    int m_ActiveArmyCount = 0;
    std::vector<std::unique_ptr<CHistoricalModelDataBase>> m_HistoricalModels;
    std::uint8_t m_Mobilised = 0;
    std::uint8_t m_GovernmentInExile = 0;
    std::uint8_t m_InPlay = 1;

    CGovernment* m_Government;
    std::vector<CMinister*> m_Ministers;
    std::vector<CLaw*> m_Laws;
    CList<CMinister*> m_PossibleMinisters;
    CList<CMinister*> m_HistoricalMinisters;
    CIdeology* m_RulingIdeology;
    CIdeologyData m_Organization;
    CIdeologyData m_Popularity;
    std::vector<int> m_Cabinet;
    std::uint8_t m_NoElections = 0;
    int m_Duration = 0;
    COrvDate m_ElectionReference;
    COrvDate m_LastElection;
    CFixedPoint m_Dissent;
    CFixedPoint m_NationalUnity;
    CFixedPoint m_Neutrality = CFixedPoint::FromRaw(50000);
    CFixedPoint m_EffectiveNeutrality;
    CFixedPoint m_DiploInfluence;
    CFixedPoint m_WarExhaustion;
    std::uint8_t m_AtWar = 0;
    std::uint8_t m_Puppet = 0;
    int m_ConsumerDemandBrigades = 0;
    CCountryTag m_Overlord;
    COrvDate m_LastRebelAcceptance;
    COrvDate m_LastSurrender;
    CList<CCountryTag> m_HistoricalFriends;
    CCountryTag m_HighestThreat;
    int m_SpiesCaught = 0;

    CFaction* m_Faction;
    CAlignment m_Alignment;
    int m_CountryCount = 0;
    // One status per country of the database, by index, side by side.
    std::vector<CDiplomacyStatus> m_Relations;
    std::vector<std::uint8_t> m_Neighbours;
    std::vector<std::uint8_t> m_NonExileNeighbours;
    SBorderNeighbours m_BorderNeighbours;
    SOwnedProvinceSums m_OwnedSums;
    SOtherCountries m_OtherCountries;
    std::vector<int> m_PerCountryCounters;

    std::unique_ptr<CTechnologyStatus> m_TechnologyStatus;
    std::vector<SResearchEntry> m_ResearchQueue;
    bool m_WalkingResearchQueue = false;
    std::vector<CFixedPoint> m_Abilities;
    std::vector<CCountryTag> m_AbilitySources;
    std::vector<STechnologyShare> m_TechnologyShares;
    std::vector<int> m_PracticalWorkingValues;
    std::vector<CSpyPresence> m_SpyPresence;
    CFixedPoint m_Spies;
    CStrategicWarfare m_StrategicWarfare;

    CFlags m_Flags;
    CVariables m_Variables;
    CList<CTimedModifier*> m_TimedModifiers;
    CModifier m_CumulativeModifier;
    bool m_Influenced = false;
    std::vector<CCountryTag> m_AtWarWith;
    bool m_InUndeclaredWar = false;
    std::vector<CCountryTag> m_UndeclaredWarWith;
    COrvDate m_LastMissionCancel;
    std::string m_LastMission;
    std::string m_LastCancelledMission;
    CList<CCountryDate*> m_RemoveFog;
    std::vector<int> m_StrategicResources;
    CFixedPoint m_Threat;
    std::vector<std::string> m_Decisions;
    std::vector<CLeader*> m_Leaders;
    std::vector<CLeader*> m_LeaderPool;
    std::string m_OrderOfBattleFile;
    CTextParameters m_TextParameters;

    // What the modifier update rebuilds and the manpower derives.
    std::vector<CFixedPoint> m_Decay;
    std::unique_ptr<CStaticModifier> m_AttritionModifier;
    std::unique_ptr<CStaticModifier> m_WarExhaustionModifier;
    std::unique_ptr<CStaticModifier> m_DissentModifier;
    std::unique_ptr<CStaticModifier> m_NeutralityModifier;
    std::vector<std::unique_ptr<CModifier>> m_StrategicResourceModifiers;
    std::vector<const CStaticModifier*> m_ActiveTriggeredModifiers;
    bool m_ModifierFromSave = false;
    bool m_LeadershipFromSave = false;
    bool m_BlockadeShareFromSave = false;
    std::vector<int> m_CoreBuildingLevels;
    std::vector<CUnit*> m_ExpeditionaryUnits;
    SCountryLists m_Lists;
    bool m_ListsFromSave = false;
    std::vector<std::unique_ptr<CDiplomaticAction>> m_IncomingProposals;
    std::vector<std::uint8_t> m_DefinedHistory;
    CPlayerScreen* m_Idler = nullptr;
    CFixedPoint m_MaxManpower = CFixedPoint::FromRaw(1000);
    std::uint8_t m_WarStatusChanged = 0;
    CRule m_Rules;
    // Last: its leader entries leave the country's leaders as they go.
    std::unique_ptr<CCountryHistory> m_History;
    std::unique_ptr<CAIStrategy> m_HardStrategy;
    std::unique_ptr<CAIStrategy> m_EventStrategy;
    std::unique_ptr<CAIStrategy> m_Strategy;
    // The mission the country pursues; the null mission when none.
    std::unique_ptr<CActiveMission> m_ActiveMission;
};

// The replacement of a definition line that holds the key `color`:
// "color = { r g b }" with each channel x 255 in six significant digits.
std::string FormatColorLine(const CColor& color);
// Each line whose first word is the key `color` replaced by the colour's
// line; every other line as it was. Lines end in "\n".
std::string ReplaceColorLines(const std::string& text, const CColor& color);

// One line of the relation drift's text: the amount a year, coloured by its
// sign with two decimals, then the text of the key.
std::string FormatRelationChangeLine(const std::string& key, CFixedPoint amount);

// What the access group of the province's owner area needs to fill its pools
// for the supply-pool days: drawn today × days − stock, supplies and fuel; the
// port's capacity for a port of the acting capital's area that is not its
// own source. Both 0 outside an owner area.
void GetAreaSupplyNeed(const CCountry& country, const CProvince& province, CFixedPoint& supplies, CFixedPoint& fuel);
