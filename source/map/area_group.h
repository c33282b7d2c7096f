#pragma once
// Area groups join owner areas across country lines. An owner-area group
// joins a country's areas with the neighbouring areas of its overlord,
// puppets and co-belligerents; an access-area group joins its areas with its
// hierarchy's and with port-less areas of war partners, and chooses one
// supply source province for all of them. Groups are thrown away and built
// again whole after every change that can affect them; each kind is owned by
// its clearing operation.

#include <vector>

class COwnerArea;

class CAreaGroup
{
public:
    // The member areas, in the order the fill met them.
    const std::vector<COwnerArea*>& GetAreas() const { return m_Areas; }
    std::vector<COwnerArea*>& GetAreas() { return m_Areas; }
    // Access-area groups: the supply source province, 0 for none.
    int GetSupplySource() const { return m_SupplySource; }
    void SetSupplySource(int province) { m_SupplySource = province; }
    // Marks the group while its kind's clearing gathers what to delete.
    bool IsCollected() const { return m_Collected; }
    void SetCollected(bool collected) { m_Collected = collected; }

private:
    std::vector<COwnerArea*> m_Areas;
    int m_SupplySource = 0;
    bool m_Collected = false;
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
