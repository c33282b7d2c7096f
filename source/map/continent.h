#pragma once
// Continents: named lists of province ids from the map's continent file.
// Every land province should belong to exactly one; script conditions, the
// diplomacy and intelligence screens and the continent map mode use them.

#include "core/color.h"
#include "core/list.h"
#include "persistence/persistent.h"

#include <string>
#include <string_view>
#include <vector>

class CContinent : public CPersistent, public CList<int>
{
public:
    // provinceLimit: the map's max_provinces; ids from 1 to provinceLimit - 1
    // are provinces, others are logged and dropped when read.
    CContinent(std::string key, int provinceLimit);
    ~CContinent() override;

    // A list of province ids until "}" or the end of the input.
    void Read(CReader& reader) override;

    // The localised text of the key, taken when made.
    virtual std::string GetName() const { return m_Name; }
    virtual const std::string& GetKey() const { return m_Key; }

    // False for "lake" and "greenland": the screens' continent lists skip them.
    bool IsListed() const;
    // The key is exactly "lake": its provinces are lakes.
    bool IsLake() const { return m_Key == "lake"; }
    CColor GetColor() const { return m_Color; }
    // Handed out by the game state's set-up from the interface's colour list.
    void SetColor(const CColor& color) { m_Color = color; }

private:
    std::string m_Key;
    std::string m_Name;
    CColor m_Color;
    int m_ProvinceLimit;
};

// The continents of the map, owned, in file order.
class CContinentList
{
public:
    CContinentList() = default;
    CContinentList(const CContinentList&) = delete;
    CContinentList& operator=(const CContinentList&) = delete;
    ~CContinentList();

    // Each top-level key makes one continent that reads its block, listed in
    // the game log ("Continent #<n> name = .. with <count>province assigned.").
    void Read(CReader& reader, int maxProvinces);
    void Clear();

    // The first continent whose key equals the text exactly; null when none.
    CContinent* FindContinentByKey(std::string_view key) const;
    const std::vector<CContinent*>& GetContinents() const { return m_Continents; }

    // The continent of each province id below provinceCount (null for none):
    // continents in file order, ids in list order; a province listed by two
    // continents keeps the first, with a warning. Provinces of the "lake"
    // continent are lakes (CContinent::IsLake).
    std::vector<CContinent*> AssignProvinces(int provinceCount) const;

private:
    std::vector<CContinent*> m_Continents;
};
