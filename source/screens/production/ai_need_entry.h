#pragma once
// CAINeedEntry: a row of the production screen's need list, one per
// headquarters of the player's country whose plan in force wants sub-units:
// the unit's name and the wants not yet under construction for it, with
// "build", which orders them within the country's manpower (air and naval
// types in batches, land types as divisions where they make one). Its draws
// come from a generator of its own seeded from the unit's identity, never
// the game's.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"

#include <string>
#include <vector>

class CCountry;
class CInGameIdler;
class CUnit;

class CAINeedEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "ai_need_entry";

    CAINeedEntry(CInGameIdler& shell, CUnit& unit);
    ~CAINeedEntry() override;
    CAINeedEntry(const CAINeedEntry&) = delete;
    CAINeedEntry& operator=(const CAINeedEntry&) = delete;

    void Refresh() override;
    void OnBuild();

    const std::vector<int>& GetWanted() const { return m_Wanted; }
    const std::string& GetNeedsText() const { return m_NeedsText; }

    // The unit's wants less what the country builds for it already; empty
    // when the unit wants nothing the database knows.
    static std::vector<int> CountRemainingWants(const CCountry& country, const CUnit& unit);
    // "3 £key, 1 £other, " of the positive counts in database order.
    static std::string FormatWants(const std::vector<int>& wanted);
    // The headquarters of the country that want sub-units, in unit order.
    static std::vector<CUnit*> FindWantingHeadquarters(const CCountry& country);

private:
    void SetText(const char* name, const std::string& text) const;
    void SetNeedsText(const std::string& text);
    void ShowNoNeeds();

    CInGameIdler& m_Shell;
    CButtonObserverGlue<CAINeedEntry> m_BuildGlue;
    mutable CRef<CUnit> m_Unit;
    std::vector<int> m_Wanted;
    std::string m_NeedsText;
};
