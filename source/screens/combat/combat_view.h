#pragma once
// CCombatView: the battle window the shell keeps open while the player has a
// battle selected. It shows the two sides (their divisions, ships or wings,
// on a bombed side the bombing's targets), commanders, flags and tactics,
// the balance of the fight, the frontage, the terrain, the modifiers active
// on either side, plays the battle's sound loop and offers a retreat to the
// player's own units. It reads what the battle's last hour left (modifier
// flags, the units' battle modifiers) and never recomputes it; it changes
// the game only by the retreat's move commands. The sound is chosen by the
// window's own generator, seeded from the clock, never the game's.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "maths/mersenne_twister.h"
#include "screens/combat_panel.h"

#include <string>
#include <vector>

class CCombat;
class CCombatant;
class CCombatTactic;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CLeader;
class CListBox;
class CUnit;
class CUnitOption;
class CWindow;

namespace combat_figures
{
// The battle window's id of a battle: its province's number × 8 + its kind;
// 0 for a battle without a province.
int GetCombatViewId(const CCombat& battle);
// The sound of the kind for a drawn number.
std::string ChooseBattleSound(int kind, std::int32_t draw);
// The attack indicator: 2 when the attacker's tactic counters the
// defender's, 3 when the defender's counters the attacker's, else 1.
int GetAttackIndicatorFrame(const CCombatTactic* attacker, const CCombatTactic* defender);
} // namespace combat_figures

class CCombatView : public ICombatPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "combat";
    static constexpr const char* TOOLTIP_SCOPE = "combat_view";
    static constexpr const char* MODIFIER_ROW_TYPE = "combat_modifier";
    static constexpr const char* SOUND_LOG_SOURCE = "combatview";

    CCombatView(CInGameIdler& shell, CCombat& battle);
    ~CCombatView() override;
    CCombatView(const CCombatView&) = delete;
    CCombatView& operator=(const CCombatView&) = delete;

    int GetCombatId() const override { return m_Id; }
    // False once the battle is over for the window or the close button was
    // pressed; the shell then closes it (and after a close request clears
    // the selection).
    bool Update() override;
    void Close() override;
    bool IsCloseRequested() const override { return m_CloseRequested; }
    const CCombat* GetBattle() const override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    void OnClose() { m_CloseRequested = true; }
    void OnRetreat();

    CWindow* GetWindow() const override { return m_Window; }
    CWindow* GetSide(bool attacker) const { return attacker ? m_AttackerSide : m_DefenderSide; }
    // The modifier indices the box shows, in ascending order.
    const std::vector<int>& GetShownModifiers() const { return m_ShownModifiers; }
    int GetSoundHandle() const { return m_Sound; }

private:
    struct SSideCache
    {
        const CLeader* m_Leader = nullptr;
        const CCombatTactic* m_Tactic = nullptr;
    };

    // The battle while the combat manager still holds it; null once gone.
    CCombat* FindBattle() const;
    void BuildSides(int kind);
    void ShowBackgrounds(int kind) const;
    void ShowTerrain() const;
    void UpdateFigures(const CCombat& battle) const;
    void UpdateModifierBox(const CCombat& battle);
    bool IsOver(const CCombat& battle) const;
    void UpdateSides(CCombat& battle, bool firstFill);
    void UpdateSide(CCombat& battle, CCombatant& side, CWindow* window, bool firstFill);
    void UpdateLandSide(CCombatant& side, CWindow& window) const;
    void UpdateNavalSide(CCombatant& side, CWindow& window) const;
    void UpdateAirSide(CCombatant& side, CWindow& window) const;
    void UpdateBombingSide(CCombat& battle, CCombatant& side, CWindow& window, bool firstFill) const;
    void FillUnitList(CListBox* list, bool attacker, const std::vector<CUnit*>& units) const;
    void UpdateCommander(const CCombat& battle, const CCombatant& side, CWindow& window);
    void UpdateTactic(const CCombat& battle, const CCombatant& side, CWindow& window);
    void PlaceSides() const;
    void PlaySound(int kind);
    STooltip GetRowTooltip(const CCombat& battle, const CGuiObject* element) const;
    STooltip GetSideTooltip(const CCombat& battle, const CGuiObject* element) const;
    CIcon* FindIcon(const char* name) const;
    void SetText(CWindow* window, const char* name, const std::string& text) const;
    int CountRows(bool attacker, const char* list) const;

    CInGameIdler& m_Shell;
    CCombat* m_Battle;
    int m_Id;
    int m_Kind;
    CWindow* m_Window = nullptr;
    CWindow* m_AttackerSide = nullptr;
    CWindow* m_DefenderSide = nullptr;
    CButtonObserverGlue<CCombatView> m_CloseGlue;
    CButtonObserverGlue<CCombatView> m_RetreatGlue;
    bool m_CloseRequested = false;
    SSideCache m_AttackerCache;
    SSideCache m_DefenderCache;
    std::vector<int> m_ShownModifiers;
    std::vector<CWindow*> m_ModifierRows;
    int m_Sound = -1;
    CMersenneTwister m_Random;
};
