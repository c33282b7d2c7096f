#pragma once
// Rebel types: the kinds of rebels read from rebel_types.txt. A type says
// which units its rebels raise, how likely they are to rise, how they weigh
// a march target, what a province taken does, whether held provinces defect
// or break away, and the keys of the texts that name them. Factions point to
// their type; saved games and scripts name types by their name.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAndTrigger;
class CEffect;
class CEventScope;
class CIdeology;
class CMeanTimeToHappen;
class CProvince;
class CReader;
class CSubUnitDefinition;

class CRebelType : public CPersistent
{
public:
    // The key of the type's area: rebels of one nation only, or anywhere.
    static constexpr int AREA_NATION = 0;
    static constexpr int AREA_ALL = 1;

    // All defaults; the defect delay from YEARS_UNTIL_BROKEN.
    explicit CRebelType(std::string_view name);
    ~CRebelType() override;
    CRebelType(const CRebelType&) = delete;
    CRebelType& operator=(const CRebelType&) = delete;

    // Types are never written.
    void Write(CWriter& writer) const override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    const std::string& GetName() const { return m_Name; }
    // The localised "<name>_title".
    std::string GetTitle() const;
    std::string GetTitleKey() const { return m_Name + "_title"; }
    std::string GetNameKey() const { return m_Name + "_name"; }
    std::string GetDescKey() const { return m_Name + "_desc"; }
    std::string GetArmyKey() const { return m_Name + "_army"; }

    const CMeanTimeToHappen& GetSpawnChance() const { return *m_SpawnChance; }
    const CMeanTimeToHappen& GetMovementEvaluation() const { return *m_MovementEvaluation; }
    const CAndTrigger& GetSiegeWonTrigger() const { return *m_SiegeWonTrigger; }
    const CAndTrigger& GetCanEnforceTrigger() const { return *m_CanEnforceTrigger; }
    const CEffect& GetSiegeWonEffect() const { return *m_SiegeWonEffect; }
    const CEffect& GetDemandsEnforcedEffect() const { return *m_DemandsEnforcedEffect; }
    // The weight of a mean-time-to-happen block of the type in a scope.
    static CFixedPoint GetWeight(const CMeanTimeToHappen& block, const CEventScope& scope);

    int GetArea() const { return m_Area; }
    bool IsNationArea() const { return m_Area == AREA_NATION; }
    // Never null: the null ideology when none was named.
    const CIdeology* GetIdeology() const { return m_Ideology; }
    // Never null: the null sub-unit type when none was named.
    const CSubUnitDefinition* GetUnit() const { return m_Unit; }
    bool HasDefection() const { return m_Defection != 0; }
    bool HasIndependence() const { return m_Independence != 0; }
    // Months, saturated to the int range.
    int GetDefectDelay() const { return m_DefectDelay; }
    bool IsResilient() const { return m_Resilient; }
    bool IsReinforcing() const { return m_Reinforcing; }
    bool IsSmart() const { return m_Smart; }
    bool IsAutoConvert() const { return m_AutoConvert; }
    bool IsTriggeredOnly() const { return m_TriggeredOnly; }

    // The description of the siege won effect in the scope; the scope is
    // copied, so describing never changes what executing it does.
    std::string GetSiegeWonEffectText(const CEventScope& scope) const;
    // The country that would become independent if rebels of this type rose
    // in the province; the null tag when none.
    CCountryTag GetIndependenceTag(const CProvince* province) const;

private:
    std::string m_Name;
    std::unique_ptr<CMeanTimeToHappen> m_SpawnChance;
    std::unique_ptr<CMeanTimeToHappen> m_MovementEvaluation;
    std::unique_ptr<CAndTrigger> m_SiegeWonTrigger;
    std::unique_ptr<CAndTrigger> m_CanEnforceTrigger;
    std::unique_ptr<CEffect> m_SiegeWonEffect;
    std::unique_ptr<CEffect> m_DemandsEnforcedEffect;
    int m_Area = AREA_ALL;
    const CIdeology* m_Ideology = nullptr;
    const CSubUnitDefinition* m_Unit = nullptr;
    int m_Defection = 0;
    int m_Independence = 0;
    int m_DefectDelay = 0;
    bool m_Resilient = false;
    bool m_Reinforcing = false;
    bool m_Smart = false;
    bool m_AutoConvert = false;
    bool m_TriggeredOnly = false;
};

// The table of rebel types: by name, and in file order.
class CRebelTypeDataBase
{
public:
    CRebelTypeDataBase();
    ~CRebelTypeDataBase();
    CRebelTypeDataBase(const CRebelTypeDataBase&) = delete;
    CRebelTypeDataBase& operator=(const CRebelTypeDataBase&) = delete;

    // Made empty on first use.
    static CRebelTypeDataBase& GetInstance();
    // Replaces the database, deleting the old one. Refused (false, logged,
    // the given one deleted) while rebel factions exist, since they point at
    // the old types.
    static bool SetInstance(std::unique_ptr<CRebelTypeDataBase> database);

    // Empties the database and fills it from the reader, one type per named
    // block in file order; a second type of a name already read is logged and
    // skipped. Logs one line per type.
    static void Load(CRebelTypeDataBase& database, std::unique_ptr<CReader> reader);

    // Null when no type has the name.
    CRebelType* Find(std::string_view name) const;
    const std::vector<CRebelType*>& GetTypes() const { return m_Types; }
    int GetCount() const { return static_cast<int>(m_Types.size()); }
    void Clear();
    // Takes ownership; false (and the type deleted) when the name is taken.
    bool Add(std::unique_ptr<CRebelType> type);

private:
    std::vector<CRebelType*> m_Types;
};

// The type of a rising in the province: the type of the faction holding it
// when the rebels control it, else the heaviest spawn chance among the types
// (triggered-only types only with useTag; independence types only where a
// country could become independent). Null when no weight is above 0.
CRebelType* ChooseRebelType(const CRebelTypeDataBase& database, const CProvince& province, bool useTag,
                            const CCountryTag& tag);
