#pragma once
// The outliner's battle rows: a land, naval or air battle of the player's
// country, named by its province, with the state of the fight beside it; a
// click selects the battle (which opens its battle window) and brings the
// camera to it.

#include "gui/observers.h"
#include "screens/outliner_member.h"

#include <cstdint>
#include <string>

class CCombat;
class CFixedPoint;
class CProvince;

// What the three kinds share: the battle as made, its province, the click
// glue, whether the player attacks and the counts last shown. A battle ends
// and is deleted between two refreshes, so the row never reads the battle
// it was made for: it finds it again in its province's list of battles by
// address and kind, and only a battle found there is used.
class COutLinerBattleMember : public COutLinerMember
{
public:
    static constexpr const char* WINDOW_TYPE = "outliner_combat_entry";

    ~COutLinerBattleMember() override;

    bool OwnsElement(const CGuiObject* element) const override { return IsTitleOrBattleElement(element, true); }
    // The battle while it is still in its province's list; else null.
    const void* GetCurrentObject() const override { return CurrentBattle(); }
    CProvince* GetProvince() const { return m_Province; }
    bool IsPlayerAttacking() const { return m_PlayerAttacks; }

protected:
    // A kind other than the expected leaves the row without a battle.
    COutLinerBattleMember(CInGameIdler& shell, CCombat& battle, int expectedKind);
    // Ends the construction once the derived row stands: the name, the
    // glue and the first Update.
    void Start();
    CCombat* CurrentBattle() const;
    // Selects the current battle and centres on its province; the queued
    // deselection of the naval and air rows, or the land row's clearing.
    void SelectAndCentre(CCombat& battle, bool queueDeselection) const;
    // The naval and air rows' "§Gattacker§W - §Rdefender§W", the player's
    // side in green; written only when a count changed.
    void ShowCounts(int attacker, int defender);
    // The naval and air tooltip, with the counts last shown.
    STooltip CountsTooltip(const char* unitKey) const;
    virtual void OnClick() = 0;

    // Only compared with the province's battles, never dereferenced.
    const CCombat* m_Battle = nullptr;
    int m_Kind = 0;
    CProvince* m_Province = nullptr;
    bool m_PlayerAttacks = false;
    std::int32_t m_AttackerCount = 0;
    std::int32_t m_DefenderCount = 0;

private:
    CButtonObserverGlue<COutLinerBattleMember> m_Glue;
    void HandleClick() { OnClick(); }
};

class CCombatMember : public COutLinerBattleMember
{
public:
    CCombatMember(CInGameIdler& shell, CCombat& battle);

    // The row's "§G62%§W" to an attacking player, "§R-62%§W" to a defending
    // one, at an attacker's share of 0.625.
    static std::string ShareText(const CFixedPoint& share, bool playerAttacks);
    // The tooltip's progress, "62.5" from either side.
    static std::string ProgressText(const CFixedPoint& share);

    void Update() override;
    int GetSection() const override { return OUTLINER_LAND_COMBATS; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;

protected:
    void OnClick() override;
};

class CNavalCombatMember : public COutLinerBattleMember
{
public:
    CNavalCombatMember(CInGameIdler& shell, CCombat& battle);

    void Update() override;
    int GetSection() const override { return OUTLINER_NAVAL_COMBATS; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;

protected:
    void OnClick() override;
};

class CAirCombatMember : public COutLinerBattleMember
{
public:
    CAirCombatMember(CInGameIdler& shell, CCombat& battle);

    void Update() override;
    int GetSection() const override { return OUTLINER_AIR_COMBATS; }
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool IsStillListed(const COutLinerCollection& collection) const override;
    void AddToList(COutLinerCollection& collection) const override;

protected:
    // Nothing while the shell's battle window already shows this battle.
    void OnClick() override;
};
