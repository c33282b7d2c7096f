#pragma once
// The outliner's raid and allied-objective rows. A raid row names the
// province a bombing raid strikes, among the raids the player's country
// flies or those flown against it; a click selects the raid. An objective
// row names a province the player's allies asked it about, or it asked them
// about; its tooltip tells who asked and whether to hold or take it.

#include "gui/observers.h"
#include "screens/outliner_member.h"

class CCombat;
class CProvince;

class CBombCombatMember : public COutLinerMember
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_combat_entry";

    CBombCombatMember(CInGameIdler& shell, CCombat& raid);
    ~CBombCombatMember() override;

    void Update() override {}
    // By the raid's attacking side, whichever list the row was made from.
    int GetSection() const override { return m_PlayerAttacks ? OUTLINER_WE_BOMB : OUTLINER_BOMB_ON_US; }
    STooltip GetTooltip(const CGuiObject*) const override { return {}; }
    bool OwnsElement(const CGuiObject* element) const override { return IsTitleOrBattleElement(element, true); }
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;
    // The raid while its province still names it as its current raid.
    const void* GetCurrentObject() const override { return CurrentRaid(); }
    void OnClick();

private:
    CCombat* CurrentRaid() const;

    CCombat* m_Raid;
    CProvince* m_Province;
    CButtonObserverGlue<CBombCombatMember> m_Glue;
    bool m_PlayerAttacks = false;
};

class CAlliedObjectiveMember : public COutLinerMember
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_allied_objective_entry";

    // From the list of objectives the allies request of the player's
    // country (requested true) or of those it requests of them.
    CAlliedObjectiveMember(CInGameIdler& shell, int provinceId, bool requested);
    ~CAlliedObjectiveMember() override;

    void Update() override {}
    int GetSection() const override { return OUTLINER_ALLIED_OBJECTIVES; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    // Only the entry text: the row's button explains nothing.
    bool OwnsElement(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection&) const override {}
    int GetProvinceId() const { return m_ProvinceId; }
    void OnClick();

private:
    int m_ProvinceId;
    CButtonObserverGlue<CAlliedObjectiveMember> m_Glue;
    bool m_Requested;
};
