#pragma once
// Owner areas: the connected sets of land provinces that one controller
// holds, the coarse graph on which supply, theatres and the computer
// opponent reason. Every province in play with maximum infrastructure above
// 0.100 belongs to exactly one area of its controller; every other province
// points at the null owner area. The areas are built when a game is taken up
// and kept current province by province; nothing of them is saved.
//
// A fresh build and the incremental upkeep give the same areas: each area
// keeps its provinces in id order, its neighbour links in the order of the
// neighbours' lowest province ids, and each country its areas ordered by
// their lowest province id.

#include "map/area_border.h"
#include "persistence/country_tag.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class CAreaGroup;
class CConvoy;
class CCountry;
class CIdMarks;
class CProvince;

class COwnerArea
{
public:
    // The number of adjacency records leading from this area's provinces to
    // one neighbouring area; a link exists only while its count is above 0.
    struct SNeighbourLink
    {
        COwnerArea* m_Area = nullptr;
        int m_Count = 0;
    };

    // The area takes the next serial of the running counter.
    COwnerArea();
    // Leaves every country's area list and both groups, then frees its
    // border sections.
    virtual ~COwnerArea();
    COwnerArea(const COwnerArea&) = delete;
    COwnerArea& operator=(const COwnerArea&) = delete;

    virtual bool IsValid() const { return true; }
    // A province already held is not added twice; the base lists and flags
    // follow. Neither changes the province's owner-area pointer.
    void AddProvince(CProvince& province);
    void RemoveProvince(CProvince& province);

    const std::vector<CProvince*>& GetProvinces() const { return m_Provinces; }
    int GetProvinceCount() const { return static_cast<int>(m_Provinces.size()); }
    bool IsEmpty() const { return m_Provinces.empty(); }
    bool Contains(const CProvince& province) const;
    // The lowest province id; 0 for an empty area.
    int GetFirstProvinceId() const;
    const std::vector<SNeighbourLink>& GetNeighbourLinks() const { return m_Links; }
    // The link count towards the area; 0 when there is no link.
    int GetLinkCount(const COwnerArea& area) const;
    // Ports with a naval base, by descending usable size; air bases of at
    // least 1.000 by descending whole size; ties in province order.
    const std::vector<CProvince*>& GetNavalBasePorts() const { return m_NavalBasePorts; }
    const std::vector<CProvince*>& GetAirBases() const { return m_AirBases; }
    bool IsPortLess() const { return m_PortLess; }
    bool IsSupplyAnchor() const { return m_SupplyAnchor; }
    CAreaGroup* GetOwnerAreaGroup() const { return m_OwnerAreaGroup; }
    void SetOwnerAreaGroup(CAreaGroup* group) { m_OwnerAreaGroup = group; }
    CAreaGroup* GetAccessAreaGroup() const { return m_AccessAreaGroup; }
    void SetAccessAreaGroup(CAreaGroup* group) { m_AccessAreaGroup = group; }
    // The area groups' marks, one per kind of group: the number of the
    // kind's build for which the area counts as changed (area_group.cpp).
    std::uint32_t GetGroupMark(int kind) const { return m_GroupMarks[kind]; }
    void SetGroupMark(int kind, std::uint32_t build) { m_GroupMarks[kind] = build; }
    // What the last build of each kind of group read of the area itself
    // (area_group.cpp): a change that leaves it as it was changes no group.
    // The linked areas are compared, never followed.
    struct SGroupFacts
    {
        bool m_Taken = false;
        bool m_PortLess = false;
        bool m_CapitalArea = false;
        int m_Controller = -1;
        int m_FirstProvince = 0;
        std::vector<const COwnerArea*> m_Links;
        // The build for which the area counts as changed whatever its facts.
        std::uint32_t m_ForcedFor = 0;
    };
    SGroupFacts& GetGroupFacts(int kind) { return m_GroupFacts[kind]; }
    const std::vector<std::unique_ptr<CAreaBorder>>& GetLandBorders() const { return m_LandBorders; }
    const std::vector<std::unique_ptr<CAreaBorder>>& GetSeaBorders() const { return m_SeaBorders; }
    int GetSerial() const { return m_Serial; }
    // Changes whenever what an access group's choice of supply source reads
    // of the area may have changed: its provinces, their buildings, maximum
    // infrastructure, owners and supply sources. No two areas, nor one area
    // at two moments between such changes, share a stamp.
    std::uint64_t GetStamp() const { return m_Stamp.load(std::memory_order_relaxed); }
    void MarkChanged();
    // The flags again, unless neither the stamp nor the controller's acting
    // capital has moved since they were last taken.
    void UpdateFlagsIfChanged();
    // The same where the caller knows the controller's acting capital, as a
    // walk over a country's own areas does.
    void UpdateFlagsIfChanged(int controllerCapital);

    // Marks that the country's theatres or computer opponent may keep the
    // area; safe from any thread. An area is forgotten only by the countries
    // marked. Marks stay until the area goes.
    void NoteHeldBy(int countryIndex) const;
    bool MayBeHeldBy(int countryIndex) const;

    // The convoys that leave from and arrive in the area (not owned), each
    // listed once; the game state rebuilds them every hour and a convoy
    // leaves them when it is deleted.
    const std::vector<CConvoy*>& GetDepartingConvoys() const { return m_DepartingConvoys; }
    const std::vector<CConvoy*>& GetArrivingConvoys() const { return m_ArrivingConvoys; }
    void AddDepartingConvoy(CConvoy& convoy);
    void AddArrivingConvoy(CConvoy& convoy);
    // Out of both lists.
    void RemoveConvoy(const CConvoy& convoy);
    void ClearConvoys();

    // The controller of the first province; "---" for an empty area.
    CCountryTag GetOwnerTag() const;
    bool IsNeighbourOf(const COwnerArea& area) const { return GetLinkCount(area) > 0; }
    bool BordersCountry(const CCountryTag& tag) const;
    // A neighbour's owner is at war with this area's owner, or either is
    // the rebels.
    bool BordersEnemy() const;
    // The first province, in province order, that is not blockaded and has
    // an owner, a port and a naval base; 0 when none.
    int GetFirstOpenPort() const;
    // The naval-base port of highest value; 0 when there is none.
    int GetFirstPort() const;
    // The smallest map distance from a province of the area; 1,000,000 for an
    // empty area.
    int GetDistanceTo(const CProvince& province) const;
    // The smallest map distance between naval-base ports of the two areas;
    // 1,000,000 when either has none.
    int GetPortDistanceTo(const COwnerArea& area) const;
    // The naval bases' current sizes per province above 0.500.
    bool HasLargeNavalBases() const;
    // The land border sections cut into fronts against the country: the
    // caller owns what is put into the list, which is emptied first.
    void GetFronts(std::vector<std::unique_ptr<CAreaBorder>>& fronts, const CCountryTag& country) const;

    // The upkeep's steps (owner_area_update.cpp).
    void UpdateBaseLists();
    void UpdateFlags();
    void UpdateNeighbourLinks();
    // Adds the amount to the link towards the neighbour, dropping a link
    // that falls to 0 and making one only for an amount of at least 1.
    void AdjustNeighbourLink(COwnerArea& neighbour, int amount);
    // Puts the links in the order of their areas' lowest province ids.
    void SortNeighbourLinks();
    void UpdateBorders();
    // Takes every province the joining rule allows, from the province on.
    void FloodFill(CProvince& province);
    // Every province points at the null area again; the lists are emptied.
    void ReleaseProvinces();
    // Adds the province to the list without refreshing anything, for the
    // fills and the upkeep, which refresh once at their end.
    void InsertQuietly(CProvince& province) { InsertProvince(province); }
    // Re-claims what is still connected after a province left and gives
    // every other piece an area of its own, appended to the country; answers
    // the new areas. Their links and borders are left to the caller.
    std::vector<COwnerArea*> Split(const CCountryTag& oldTag);
    // Takes the other area's provinces and links over.
    void Absorb(COwnerArea& other);
    // Drops the link towards the area, if any.
    void RemoveLink(const COwnerArea& neighbour);

protected:
    // The null owner area's constructor: a serial, nothing else.
    struct SNullArea
    {
    };
    explicit COwnerArea(SNullArea);

private:
    // The province joins the sorted list; false when it was held already.
    bool InsertProvince(CProvince& province);
    // The place of the link towards the neighbour, made with no count.
    std::size_t FindOrAddLink(COwnerArea& neighbour);
    // The land masses' checks of what joins an area and of a link about to
    // be made (owner_area_update.cpp).
    void NoteJoiningProvince(const CProvince& province) const;
    void NoteNewLink(const COwnerArea& neighbour) const;
    void UpdateFlagValues();
    void ClaimFrom(CProvince& start, const CCountryTag& tag);
    void FillBorder(CAreaBorder& section, CProvince& start, CIdMarks& held);
    int IndexOf(const CProvince& province) const;

    std::vector<CProvince*> m_Provinces;
    // Beside the provinces: what the builds of the groups ask of every area.
    std::atomic<std::uint64_t> m_Stamp;
    // What the flags were last taken from.
    std::uint64_t m_FlagsStamp = 0;
    int m_FlagsCapital = -1;
    int m_Serial;
    std::vector<SNeighbourLink> m_Links;
    std::vector<CProvince*> m_NavalBasePorts;
    std::vector<CProvince*> m_AirBases;
    bool m_PortLess = false;
    bool m_SupplyAnchor = false;
    CAreaGroup* m_OwnerAreaGroup = nullptr;
    CAreaGroup* m_AccessAreaGroup = nullptr;
    std::uint32_t m_GroupMarks[2] = {0, 0};
    SGroupFacts m_GroupFacts[2];
    std::vector<std::unique_ptr<CAreaBorder>> m_LandBorders;
    std::vector<std::unique_ptr<CAreaBorder>> m_SeaBorders;
    std::vector<CConvoy*> m_DepartingConvoys;
    std::vector<CConvoy*> m_ArrivingConvoys;
    // One bit a country by tag index; the last word's top bit stands for
    // every country, for indices beyond the others.
    static constexpr int HELD_WORDS = 4;
    mutable std::atomic<std::uint64_t> m_HeldBy[HELD_WORDS] = {};
};

// The one area of every province outside the areas; it never holds a
// province and lives as long as the program.
class CNullOwnerArea : public COwnerArea
{
public:
    CNullOwnerArea() : COwnerArea(SNullArea{}) {}
    bool IsValid() const override { return false; }
};

COwnerArea& GetNullOwnerArea();

// The joining rule: in play, maximum infrastructure above 0.100.
bool CanHoldOwnerArea(const CProvince& province);

// Building and keeping the areas (owner_area_update.cpp).
void BuildOwnerAreas();
void ClearOwnerAreas();
// Between a build and the next clear the areas follow every controller change.
bool AreOwnerAreasBuilt();
// Every area links to each area that links to it, as often: the adjacency
// records of the map run both ways alike.
bool AreOwnerAreaLinksMutual();
// True only when no chain of neighbour links can join the two areas while
// the areas stay built: they lie on two land masses of the map, which no
// adjacency record between land provinces joins. False when not known: the
// areas are not built, either area is empty, or something joined an area
// that the land masses do not cover.
bool AreOnSeparateLandMasses(const COwnerArea& a, const COwnerArea& b);
// One province changed controller (or crossed the infrastructure threshold,
// then the new tag is the controller or the null tag).
void UpdateOwnerAreas(CProvince& province, const CCountryTag& newTag, const CCountryTag& oldTag);

// The province of the port sea zone's id, or null.
CProvince* GetPortSeaProvince(const CProvince& province);
// The naval-base port of the area nearest by sea to the province's port sea
// zone that the country may sail to; 0 when none.
int FindNearestReachableProvince(int provinceId, const COwnerArea& area, const CCountryTag& country);
// A land province is encircled for the country when its owner area has fewer
// than two neighbouring areas, it is no island, and no neighbouring area is
// held by a friend of the country. False while the areas are not built.
bool IsEncircled(const CProvince& province, const CCountryTag& country);

// What GetFronts asks of the computer opponent's strategy: whether the
// country counts the other as hostile. The AI strategy installs its answer;
// until then no country is counted hostile.
class CFrontHostility
{
public:
    virtual ~CFrontHostility();
    virtual bool IsEnemy(const CCountry& country, const CCountryTag& other) const;
};
// Installs the test (not owned); null installs the default again.
void SetFrontHostility(const CFrontHostility* hostility);
// The test installed now; the default when none is.
const CFrontHostility& GetFrontHostility();
