#pragma once
// Area groups join owner areas across country lines. An owner-area group
// joins a country's areas with the neighbouring areas of its overlord,
// puppets and co-belligerents; an access-area group joins its areas with its
// hierarchy's and with port-less areas of war partners, and chooses one
// supply source province for all of them. Groups are built whole after a
// change of diplomacy; after a change of the areas alone only the groups
// that hold or border what changed are filled again. Each kind is owned by
// its clearing operation.

#include <atomic>
#include <cstdint>
#include <vector>

class CCountry;
class COwnerArea;

class CAreaGroup
{
public:
    // The member areas, in the order the fill met them.
    const std::vector<COwnerArea*>& GetAreas() const { return m_Areas; }
    // The first of them, null for none; kept beside the build's marks, which
    // the builds read of every group.
    COwnerArea* GetFront() const { return m_Front; }
    void AddArea(COwnerArea* area)
    {
        m_Areas.push_back(area);
        m_Front = m_Areas.front();
    }
    void RemoveArea(const COwnerArea* area);
    void ClearAreas()
    {
        m_Areas.clear();
        m_Front = nullptr;
    }
    // Access-area groups: the supply source province, 0 for none.
    int GetSupplySource() const { return m_SupplySource; }
    void SetSupplySource(int province) { m_SupplySource = province; }
    // Marks the group while its kind's clearing gathers what to delete.
    bool IsCollected() const { return m_Collected; }
    void SetCollected(bool collected) { m_Collected = collected; }
    // The number of the kind's build that made the group, or that kept it
    // walking every area; 0 once released. A walk over the changes keeps
    // groups without writing them.
    std::uint32_t GetBuild() const { return m_Build; }
    void SetBuild(std::uint32_t build) { m_Build = build; }
    // Its place in the kind's list as the walk over every area that made or
    // kept it left it; a walk over the changes orders by seed instead.
    std::uint32_t GetPlace() const { return m_Place; }
    void SetPlace(std::uint32_t place) { m_Place = place; }
    // Where its seed stood in the order of the fills: the seed's controller
    // and lowest province id when the group was filled.
    int GetSeedCountry() const { return m_SeedCountry; }
    int GetSeedProvince() const { return m_SeedProvince; }
    void SetSeed(int country, int province)
    {
        m_SeedCountry = country;
        m_SeedProvince = province;
    }
    // The countries that list the group, in the order the fill met them.
    const std::vector<CCountry*>& GetCountries() const { return m_Countries; }
    std::vector<CCountry*>& GetCountries() { return m_Countries; }
    // The number of the kind's build in which an area it holds or borders
    // was marked changed.
    std::uint32_t GetTouched() const { return m_Touched; }
    void SetTouched(std::uint32_t build) { m_Touched = build; }
    // A member area was destroyed since the group was filled.
    bool HasLostArea() const { return m_LostArea; }
    void SetLostArea(bool lost) { m_LostArea = lost; }
    // Access-area groups: the stamp of the first area under which the last
    // choice of supply source is remembered, 0 for none, and whether the
    // stamp of some member moved since. The areas raise the flag, from any
    // thread, whenever their stamps move.
    std::uint64_t GetChoiceStamp() const { return m_ChoiceStamp; }
    void SetChoiceStamp(std::uint64_t stamp) { m_ChoiceStamp = stamp; }
    bool IsChoiceStale() const { return m_ChoiceStale.load(std::memory_order_relaxed); }
    void SetChoiceStale(bool stale) { m_ChoiceStale.store(stale, std::memory_order_relaxed); }

private:
    COwnerArea* m_Front = nullptr;
    std::uint32_t m_Build = 0;
    std::uint32_t m_Touched = 0;
    std::uint32_t m_Place = 0;
    int m_SeedCountry = -1;
    int m_SeedProvince = 0;
    bool m_Collected = false;
    bool m_LostArea = false;
    std::atomic<bool> m_ChoiceStale{true};
    int m_SupplySource = 0;
    std::uint64_t m_ChoiceStamp = 0;
    std::vector<COwnerArea*> m_Areas;
    std::vector<CCountry*> m_Countries;
};

// The groups of each kind, in the order they were built.
const std::vector<CAreaGroup*>& GetOwnerAreaGroupList();
const std::vector<CAreaGroup*>& GetAccessAreaGroupList();

void ClearOwnerAreaGroups();
void BuildOwnerAreaGroups();
void ClearAccessAreaGroups();
void BuildAccessAreaGroups();
// The four in the one order every caller uses: clear and build the owner-area
// groups, then the access-area groups.
void RebuildAreaGroups();
// The groups again after changes of the areas alone (their provinces, links
// and flags, as a capture makes them) and of the countries' acting capitals:
// a group is kept where nothing it holds or borders changed and no group
// filled before it changed what it took, and every other is filled again.
// The groups, their orders, the countries' lists and the supply sources are
// those RebuildAreaGroups gives; when a join answer of the last build no
// longer stands, or there was none, it is RebuildAreaGroups.
void UpdateAreaGroups();
// Called by the areas whenever their provinces, links or port flag change.
void NoteAreaChangedForGroups(COwnerArea& area);
// Called by an area that is destroyed.
void ForgetAreaForGroups(const COwnerArea& area);
// A build that keeps groups knows the groups to fill again from the marks
// as they are made. With the checks on, it asks every group's members and
// links as well, and an answer that differs counts a fault.
void SetGroupKeepChecks(bool check);
int GetGroupKeepFaults();

// An area that is destroyed leaves its group; a group left empty is dropped
// by every country and its list, and deleted.
void RemoveAreaFromOwnerGroup(CAreaGroup* group, COwnerArea& area);
void RemoveAreaFromAccessGroup(CAreaGroup* group, COwnerArea& area);

// Scores every province of the group and stores the best as the supply
// source of the group and of each member province.
void ChooseAccessGroupSupplySource(CAreaGroup& group);
// A build of the access groups takes a group's last choice again where its
// areas and all the choice reads are unchanged. With the checks on, every
// such group is scored anew as well, and a choice that differs counts a
// fault.
void SetSupplyChoiceChecks(bool check);
int GetSupplyChoiceFaults();
// The provinces of the group's real areas.
int GetGroupProvinceCount(const CAreaGroup& group);
// Some member area borders an enemy of its owner.
bool GroupBordersEnemy(const CAreaGroup& group);
