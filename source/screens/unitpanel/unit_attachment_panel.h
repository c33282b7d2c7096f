#pragma once
// The choice of a new parent for one unit: every unit of its owner that may
// take it as a child, ordered by rank and then by distance, each row with
// an attach button that posts the attach command. The list is made once,
// when the panel opens.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"

#include <list>
#include <vector>

class CInGameIdler;
class CListBox;
class CUnit;
class CUnitAttachmentPanel;
class CWindow;

class CUnitAttachmentEntry final : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "unit_assignment_entry";
    static constexpr int PRIDE_FRAME = 3;

    CUnitAttachmentEntry(CUnitAttachmentPanel& panel, CInGameIdler& shell, CUnit& candidate, CUnit& unit);
    ~CUnitAttachmentEntry() override;

    // Posts the attach command when both units still exist; the panel hides.
    void OnAssign();
    CUnit* GetCandidate() const;

private:
    mutable CRef<CUnit> m_Candidate;
    mutable CRef<CUnit> m_Unit;
    CUnitAttachmentPanel& m_Panel;
    CInGameIdler& m_Shell;
    CButtonObserverGlue<CUnitAttachmentEntry> m_AssignGlue;
};

class CUnitAttachmentPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "attachment_selection_panel";

    CUnitAttachmentPanel(CInGameIdler& shell, CUnit& unit);
    ~CUnitAttachmentPanel();
    CUnitAttachmentPanel(const CUnitAttachmentPanel&) = delete;
    CUnitAttachmentPanel& operator=(const CUnitAttachmentPanel&) = delete;

    void OnBack();
    void Hide();
    bool IsShown() const;
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const;

    // The units of the owner that may take the unit, in the panel's order.
    static std::vector<CUnit*> ListCandidates(const CUnit& unit);
    // Whether the candidate goes before the one listed: for a land unit a
    // higher level number, for another a lower one, or else a shorter
    // distance to the unit.
    static bool GoesBefore(const CUnit& unit, const CUnit& candidate, const CUnit& listed);
    // The whole distance between the two units' provinces; 0 without a map.
    static int GetDistance(const CUnit& a, const CUnit& b);

private:
    static void InsertCandidate(std::list<CUnit*>& candidates, const CUnit& unit, CUnit& candidate);

    CWindow* m_Window = nullptr;
    CButtonObserverGlue<CUnitAttachmentPanel> m_BackGlue;
};
