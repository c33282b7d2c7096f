#pragma once
// CSelectedBrigadeEntry: a row of the division designer's "brigade_queue",
// one chosen brigade: its name and counter, and "cancel", which takes the
// first brigade of its type out of the division.

#include "gui/observers.h"
#include "screens/unitpanel/unit_view_base_entry.h"

class CDivisionDesigner;
class CSubUnitDefinition;

class CSelectedBrigadeEntry final : public CUnitViewBaseEntry
{
public:
    static constexpr const char* WINDOW_TYPE = "brigade_entry";

    CSelectedBrigadeEntry(CInGameIdler& shell, const CSubUnitDefinition& type, CDivisionDesigner& designer);
    ~CSelectedBrigadeEntry() override;

    void OnRemove();
    STooltip GetTooltip(const CGuiObject*) const override { return STooltip(); }
    const CSubUnitDefinition& GetType() const { return m_Type; }

private:
    const CSubUnitDefinition& m_Type;
    CDivisionDesigner& m_Designer;
    CButtonObserverGlue<CSelectedBrigadeEntry> m_RemoveGlue;
};
