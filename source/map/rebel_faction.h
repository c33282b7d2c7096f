#pragma once
// A rebel faction: one rising of one rebel type among the rebels of one
// country, with the armies it raised (owned by "REB", or by a country for
// partisans) and the provinces it holds. The game state owns the factions in
// a list; each acts daily (marching, handing provinces back, ending) and
// monthly (defection and independence).

#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CGovernment;
class CProvince;
class CRebelType;
class CUnit;

class CRebelFaction : public CReferenceObject
{
public:
    // The identity type of factions and of their armies and regiments.
    static constexpr std::uint32_t ID_TYPE = 39;

    // An empty faction for loading.
    CRebelFaction();
    // A new rising: the country's government and rebels, the first target,
    // the independence country, the chosen government and the name.
    CRebelFaction(const CRebelType* type, CProvince* home, const CCountryTag& country,
                  const CCountryTag& firstTarget);
    // Only frees: handing provinces back and removing armies is End's.
    ~CRebelFaction() override;
    CRebelFaction(const CRebelFaction&) = delete;
    CRebelFaction& operator=(const CRebelFaction&) = delete;

    // The rebel_faction block's members.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A faction read from a save can work: its type and home province name
    // existing ones, and every listed province lies on the map.
    bool IsUsable() const { return m_Type != nullptr && m_HomeProvince != nullptr && !m_BadType && !m_BadProvince; }

    // The end of a dead faction: its remaining units are removed from the
    // game and its provinces go back to their owners (no history entry).
    void End();

    // Raises one army of 1 to 4 regiments in the province; the null identity
    // for 0 regiments.
    CID SpawnArmy(CProvince& province, int regiments, bool useTag, const CCountryTag& tag);
    // The faction takes the province: the siege won effect, then the list.
    void AddProvince(int provinceId);
    // The province left the rebels' control.
    void RemoveProvince(int provinceId);
    // Appended unless a target of the same country index is present.
    void AddTarget(const CCountryTag& tag);
    // No targets, or none of the targets and at war with every target.
    bool IsFriendly(const CCountryTag& tag) const;
    bool IsValidTarget(const CProvince& province) const;
    // The existing units of the army list, in list order.
    std::vector<CUnit*> GetUnits() const;
    void RemoveUnit(const CUnit& unit);
    bool HasUnit(const CID& id) const;

    std::string FormatText(const std::string& key) const;
    std::string GetArmyText() const;
    std::string GetDescription() const;
    std::string MakeArmyName() const;
    bool IsArmyNameUsed(std::string_view name) const;
    // The names of the regiments in the faction's land armies.
    std::set<std::string, std::less<>> GetRegimentNames() const;

    // The daily pass: combats, end tests, hand-backs, area groups, armies.
    void DailyUpdate();
    void EvaluateCombats();
    CProvince* ChooseMoveTarget(const CUnit& unit) const;

    // The monthly pass: defection, or the independence draw.
    void MonthlyUpdate();
    std::vector<CProvince*> GetDemandedProvinces() const;
    std::vector<CProvince*> GetReleasableProvinces(const CCountryTag& tag) const;
    bool IsReleasable(const CProvince& province) const;
    // The country that receives the faction's defecting provinces: the first
    // core of the province, in core order, whose country owns a province and
    // is neither the owner nor the rebels; the null tag when none or when
    // the type has no defection.
    CCountryTag GetDefectionTarget(const CProvince& province) const;
    bool GainIndependence(const CCountryTag& tag);
    // Releases the country from the provinces: truce, owner and control,
    // cores, capital, technology, armies, message, ministers.
    static void GrantIndependence(const std::vector<CProvince*>& provinces, const CCountryTag& tag);

    const CRebelType* GetType() const { return m_Type; }
    CProvince* GetHomeProvince() const { return m_HomeProvince; }
    const CCountryTag& GetCountryTag() const { return m_Country; }
    const CCountryTag& GetIndependence() const { return m_Independence; }
    const CCountryTag& GetRebelTag() const { return m_RebelTag; }
    const CGovernment* GetGovernment() const { return m_Government; }
    const std::vector<CCountryTag>& GetTargets() const { return m_Targets; }
    const std::vector<CID>& GetArmies() const { return m_Armies; }
    const std::vector<int>& GetProvinces() const { return m_Provinces; }
    bool IsDead() const { return m_Dead; }
    void SetDead() { m_Dead = true; }
    // The faction's display name.
    const CString& GetFactionName() const { return GetName(); }

private:
    void ChooseGovernment();

    const CRebelType* m_Type = nullptr;
    CProvince* m_HomeProvince = nullptr;
    CCountryTag m_Country;
    const CGovernment* m_Government = nullptr;
    CCountryTag m_Independence;
    CCountryTag m_RebelTag;
    std::vector<CCountryTag> m_Targets;
    std::vector<CID> m_Armies;
    bool m_Dead = false;
    std::vector<int> m_Provinces;
    // Set by reading a save block that names no type or no province.
    bool m_BadType = false;
    bool m_BadProvince = false;
};
