#pragma once
// CSpyProductionEntry: a row of the intelligence screen's list of the
// target's constructions that the spies found: the counter, the item's
// name and destination, the kind marker, the progress and the series. The
// row finds its construction again by identity on every update; a row
// whose construction is gone stays as it was drawn.

#include "gui/listbox_item.h"
#include "persistence/country_tag.h"
#include "persistence/ref.h"

class CConstruction;
class CInGameIdler;

class CSpyProductionEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "spy_production_queue_entry";
    static constexpr const char* COUNTER = "counter_type";
    static constexpr const char* PROGRESS = "prodqueue_progress";
    static constexpr const char* SERIES = "series_info";
    static constexpr const char* NAME = "unit_name";
    static constexpr const char* TARGET = "unit_target";

    CSpyProductionEntry(CInGameIdler& shell, const CCountryTag& target, const CConstruction& construction);
    CSpyProductionEntry(const CSpyProductionEntry&) = delete;
    CSpyProductionEntry& operator=(const CSpyProductionEntry&) = delete;

    // Progress, kind and series as the construction stands now.
    void Update();

    const CID& GetConstructionId() const { return m_Construction.GetId(); }
    const CCountryTag& GetTarget() const { return m_Target; }

private:
    void FillFixedElements(const CConstruction& construction);
    void SetText(const char* name, const std::string& text) const;

    CRef<const CConstruction> m_Construction;
    CInGameIdler& m_Shell;
    CCountryTag m_Target;
};
