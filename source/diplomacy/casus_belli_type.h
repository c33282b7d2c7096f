#pragma once
// Casus belli types of cb_types.txt: the kinds of justification for war, with
// the conditions under which a country may use one, the conditions that pick
// a war goal's countries, regions and provinces, the peace options, the
// effects run when a goal is added and carried out, and the peace order. The
// database holds them by name and by index; index 0 is the null type.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "script/effect.h"
#include "script/trigger.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CCountryTag;
class CEventScope;
class CReader;

class CCasusBelliType : public CPersistent
{
public:
    CCasusBelliType(std::string name, int index);
    ~CCasusBelliType() override;

    // Types are never saved.
    void WriteMembers(CWriter& writer) const override;
    // The type's keys; any other key ("po_concede_defeat" among them) is
    // reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Whether a country may use the type: its validity condition in the scope.
    virtual bool IsValid(const CEventScope& scope) const;
    // IsValid with the target as country under a root whose country is the user.
    bool IsValidFor(const CCountryTag& user, const CCountryTag& target) const;
    // False for the null type only.
    virtual bool IsDefined() const { return true; }

    int GetIndex() const { return m_Index; }
    const std::string& GetName() const { return m_Name; }
    // The localised text of the name.
    std::string GetLocalisedName() const;
    int GetPeaceOrder() const { return m_PeaceOrder; }
    void SetPeaceOrder(int position) { m_PeaceOrder = position; }
    int GetSpriteIndex() const { return m_SpriteIndex; }
    const CAndTrigger& GetValidity() const { return m_Validity; }
    const CAndTrigger& GetJoinValidity() const { return m_JoinValidity; }
    const CAndTrigger& GetPrerequisites() const { return m_Prerequisites; }
    const CAndTrigger& GetAllowedRegions() const { return m_AllowedRegions; }
    const CAndTrigger& GetAllowedProvince() const { return m_AllowedProvince; }
    const CAndTrigger& GetAllowedCountries() const { return m_AllowedCountries; }
    CFixedPoint GetPeaceCostFactor() const { return m_PeaceCostFactor; }
    CFixedPoint GetPenaltyFactor() const { return m_PenaltyFactor; }
    CFixedPoint GetThreat() const { return m_Threat; }
    int GetTruceMonths() const { return m_TruceMonths; }
    // The peace option keywords in file order; an option may stand twice.
    const std::vector<int>& GetPeaceOptions() const { return m_PeaceOptions; }
    bool IsTriggeredOnly() const { return m_TriggeredOnly; }
    bool IsMutual() const { return m_Mutual; }
    bool IsAlways() const { return m_Always; }
    bool HandlesPeace() const { return m_HandlesPeace; }
    int GetMonths() const { return m_Months; }
    const std::string& GetWarName() const { return m_WarName; }
    const std::string& GetCountryDescription() const { return m_CountryDescription; }
    const std::string& GetProvinceDescription() const { return m_ProvinceDescription; }
    const CEffect& GetOnAdd() const { return m_OnAdd; }
    bool IsCivilWar() const { return m_CivilWar; }
    const CEffect& GetOnCompletion() const { return m_OnCompletion; }

private:
    // The effect blocks "on_add" and "on_completion".
    static void ReadEffectBlock(CReader& reader, CEffect& effect);
    void ReadSpriteIndex(CReader& reader);
    void ReadPeaceOption(CReader& reader, int token);

    int m_Index;
    int m_SpriteIndex = 0;
    int m_PeaceOrder = 0;
    std::string m_Name;
    CAndTrigger m_Validity;
    CAndTrigger m_JoinValidity;
    CAndTrigger m_Prerequisites;
    CAndTrigger m_AllowedRegions;
    CAndTrigger m_AllowedProvince;
    CAndTrigger m_AllowedCountries;
    CFixedPoint m_PeaceCostFactor = CFixedPoint::FromRaw(1000);
    CFixedPoint m_PenaltyFactor = CFixedPoint::FromRaw(1000);
    CFixedPoint m_Threat;
    int m_TruceMonths = 60;
    std::vector<int> m_PeaceOptions;
    bool m_TriggeredOnly = false;
    bool m_Mutual = false;
    bool m_Always = false;
    bool m_HandlesPeace = false;
    int m_Months = 12;
    std::string m_WarName;
    std::string m_CountryDescription;
    std::string m_ProvinceDescription;
    CEffect m_OnAdd;
    bool m_CivilWar = false;
    CEffect m_OnCompletion;
};

// "nocasusbelli", index 0: never valid, never defined.
class CNullCasusBelliType : public CCasusBelliType
{
public:
    static constexpr const char* NAME = "nocasusbelli";
    CNullCasusBelliType();
    bool IsValid(const CEventScope& scope) const override;
    bool IsDefined() const override { return false; }
};

class CCasusBelliTypeDataBase
{
public:
    // Holds the null type alone.
    CCasusBelliTypeDataBase();
    ~CCasusBelliTypeDataBase();

    // The program's database, made on first use.
    static CCasusBelliTypeDataBase& GetInstance();
    // Replaces it, deleting the previous one; null lets the next GetInstance
    // make an empty one.
    static void SetInstance(std::unique_ptr<CCasusBelliTypeDataBase> database);

    // Reads a whole file of types and the peace order, replacing what the
    // database held, and lists every type in the setup log.
    void Load(std::unique_ptr<CReader> reader);

    // The type of that exact name (the later of two alike), else the null type.
    const CCasusBelliType& GetByName(const std::string& name) const;
    // The type at the index; the null type outside 0 .. count - 1.
    const CCasusBelliType& GetByIndex(int index) const;
    int GetCount() const { return static_cast<int>(m_Types.size()); }
    const std::vector<std::unique_ptr<CCasusBelliType>>& GetTypes() const { return m_Types; }

private:
    void Clear();
    void AssignPeaceOrder(const std::vector<std::string>& order);

    std::vector<std::unique_ptr<CCasusBelliType>> m_Types;
    std::unordered_map<std::string, int> m_ByName;
};

// The start-up's loading of "cb_types.txt" of the common folder, then the
// log line "CasusBelliTypeDataBase Initialized".
void InitialiseCasusBelliTypes();
