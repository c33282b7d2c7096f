#pragma once
// Leaf conditions on the economy and the home front of the scope's country
// (goods stocks, manpower and its daily growth, IC and the controlled share
// of it, war exhaustion, blockade, dissent, neutrality, national unity, lost
// cores, surrender, revolts, provinces and ports) and on the scope's
// province (leadership, strategic resource). Each compares one kept quantity
// with its value, equality holding.

#include "script/trigger.h"

#include <memory>
#include <string>

class CCountry;
class CStrategicResource;

// A country quantity in thousandths against the value: quantity >= value.
class CCountryValueTrigger : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;

protected:
    virtual std::int64_t GetQuantity(const CCountry& country) const = 0;
};

// A whole-count country quantity against the integer value.
class CCountryCountTrigger : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;

protected:
    virtual int GetCount(const CCountry& country) const = 0;
};

// "war_exhaustion"
class CWarexhaustionTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "blockade": the share of the home ports blockaded or held by others.
class CBlockadeTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "leadership": the scope province's own leadership.
class CLeadershipTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "manpower"
class CManpowerTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "max_manpower": the daily manpower increase. Its texts are the keys
// themselves, the LESS key for the condition that holds.
class CMaxManpowerTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "manpower_percentage": manpower over one day's increase, in thousandths;
// false while the increase is 0 (not computed yet, or the null country).
class CManpowerPercentTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "max_manpower_greater_than": the same test as "manpower".
class CMaxManpowerGreaterThanTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// The stock of one goods type in the pool the country uses: its exile pool
// while in exile, else the pool at its acting capital.
class CGoodsTrigger : public CCountryValueTrigger
{
public:
    CGoodsTrigger(int goods, const char* positiveKey, const char* negativeKey);
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    int GetGoods() const { return m_Goods; }

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;

private:
    int m_Goods;
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

// "money"
class CMoneyTrigger final : public CGoodsTrigger
{
public:
    CMoneyTrigger();
};

// "energy"
class CEnergyTrigger final : public CGoodsTrigger
{
public:
    CEnergyTrigger();
};

// "crude_oil"
class CCrudeOilTrigger final : public CGoodsTrigger
{
public:
    CCrudeOilTrigger();
};

// "rare_materials"
class CRareMaterialsTrigger final : public CGoodsTrigger
{
public:
    CRareMaterialsTrigger();
};

// "metal"
class CMetalTrigger final : public CGoodsTrigger
{
public:
    CMetalTrigger();
};

// "supplies"
class CSuppliesTrigger final : public CGoodsTrigger
{
public:
    CSuppliesTrigger();
};

// "total_ic": whole IC against the whole part of the value.
class CTotalICTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "lost_IC": the controlled share of the owned provinces' IC.
class CLostICTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "lost_national": the share of the owned cores that others control.
class CNationalProvinceTigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "surrender_progress": the surrender level in percent.
class CSurrenderProgressTrigger final : public CCountryValueTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// The dissent, neutrality and unity conditions: one kept value each, shown
// as "VALUE" of a named-parameter text.
class CHomeFrontValueTrigger : public CCountryValueTrigger
{
public:
    CHomeFrontValueTrigger(const char* positiveKey, const char* negativeKey);
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

// "dissent"
class CDissentTrigger final : public CHomeFrontValueTrigger
{
public:
    CDissentTrigger();

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "neutrality": the effective neutrality.
class CNeutralityTrigger final : public CHomeFrontValueTrigger
{
public:
    CNeutralityTrigger();

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "base_neutrality": the neutrality before threat, with the same texts.
class CBaseNeutralityTrigger final : public CHomeFrontValueTrigger
{
public:
    CBaseNeutralityTrigger();

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "national_unity"
class CNationalUnityTrigger final : public CHomeFrontValueTrigger
{
public:
    CNationalUnityTrigger();

protected:
    std::int64_t GetQuantity(const CCountry& country) const override;
};

// "num_of_revolts": owned provinces the rebels hold; "this" and "from" read 0.
class CNumOfRevoltsTrigger final : public CCountryCountTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    int GetCount(const CCountry& country) const override;
};

// "revolt_percentage": the share of the owned provinces the rebels hold;
// false for a country without provinces.
class CNumOfRevoltsFractionTrigger final : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "num_of_cities": the owned-province count against the value, or with
// "this" the root's country's, with "from" the scope's from-country's.
class CNumOfCitiesTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// "num_of_ports": naval ports in the acting capital's owner area.
class CNumOfPortsTrigger final : public CCountryCountTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    int GetCount(const CCountry& country) const override;
};

// "total_num_of_ports": every owned naval port.
class CTotalNumOfPortsTrigger final : public CCountryCountTrigger
{
public:
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    int GetCount(const CCountry& country) const override;
};

// "strategic_resource": the scope province holds the named resource ("none":
// the null resource). A name no resource bears holds nowhere; its text
// shows the name as written.
class CStrategicResourceTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    // Null for a name no resource bears.
    const CStrategicResource* GetResource() const { return m_Resource; }

private:
    const CStrategicResource* m_Resource = nullptr;
    std::string m_Name;
};

// "has_strategic_resource": whether the scope province holds a real resource.
class CHasStrategicResourceTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// The leaf of a resource, manpower or home-front keyword; null for another token.
std::unique_ptr<CTrigger> MakeHomeFrontTrigger(int token);
