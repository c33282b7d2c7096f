#pragma once
// Leaf conditions on a country's politics and research: its government,
// ruling ideology and its group, ministers, laws, the organisation and
// popularity of ideologies, and technology levels. Definitions are resolved
// when read; ministers are found by identity at each test.

#include "script/trigger.h"

#include <string>

class CCountry;
class CGovernment;
class CGovernmentPosition;
class CIdeology;
class CIdeologyData;
class CIdeologyGroup;
class CLaw;
class CLawGroup;
class CTechnology;

// "government": the country's government type is the named one.
class CGovernmentTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CGovernment* m_Government = nullptr;
};

// "ideology_group": the group of the country's ruling ideology.
class CIdeologyGroupTrigger final : public CTrigger
{
public:
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CIdeologyGroup* m_Group = nullptr;
};

// "ideology": the country's ruling ideology is the named one.
class CIsIdeologyEqualTrigger final : public CStringTrigger
{
public:
    explicit CIsIdeologyEqualTrigger(const std::string& name);
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CIdeology* m_Ideology;
};

// "minister_alive": the minister of the id has started and not yet died.
class CIsMinisterAliveTrigger final : public CIntTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// A government position's name: the minister of the id holds the position.
class CGovernmentPositionTrigger final : public CIntTrigger
{
public:
    explicit CGovernmentPositionTrigger(const CGovernmentPosition& position) : m_Position(position) {}
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CGovernmentPosition& m_Position;
};

// "has_removable_minister": whether a changeable position holds a minister
// that no fixed position also holds.
class CHasRemovableMinisterTrigger final : public CBoolTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
};

// A law group's name: the law in force in the group is the named one. An
// unknown law name is logged when read and stays the null law.
class CLawTrigger final : public CTrigger
{
public:
    explicit CLawTrigger(const CLawGroup& group);
    void ReadValue(CToken token) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CLawGroup& m_Group;
    const CLaw* m_Law;
};

// The organisation or the popularity of the ruling ideology is at least
// the value.
class CRulingIdeologyValueTrigger : public CValueTrigger
{
public:
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

protected:
    using CValues = const CIdeologyData& (CCountry::*)() const;
    CRulingIdeologyValueTrigger(CValues values, const char* positiveKey, const char* negativeKey)
        : m_Values(values), m_PositiveKey(positiveKey), m_NegativeKey(negativeKey)
    {
    }

private:
    CValues m_Values;
    const char* m_PositiveKey;
    const char* m_NegativeKey;
};

// "organisation".
class CRulingOrganisationTrigger final : public CRulingIdeologyValueTrigger
{
public:
    CRulingOrganisationTrigger();
};

// "popularity".
class CRulingPopularityTrigger final : public CRulingIdeologyValueTrigger
{
public:
    CRulingPopularityTrigger();
};

// An ideology's name with a block: its organisation or its popularity
// reaches its minimum. The minimums are whole numbers.
class CAllOrganisationPopularityTrigger final : public CTrigger
{
public:
    explicit CAllOrganisationPopularityTrigger(const CIdeology& ideology) : m_Ideology(ideology) {}
    // "organisation" and "popularity"; other keys are passed over.
    bool ReadMember(CReader& reader, int keyToken) override;
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;
    CFixedPoint GetOrganisation() const { return m_Organisation; }
    CFixedPoint GetPopularity() const { return m_Popularity; }

private:
    const CIdeology& m_Ideology;
    CFixedPoint m_Organisation;
    CFixedPoint m_Popularity;
};

// A technology's name: the country's level of it is at least the value.
class CTechnologyTrigger final : public CIntTrigger
{
public:
    explicit CTechnologyTrigger(const CTechnology& technology) : m_Technology(technology) {}
    bool IsTrue(const CEventScope& scope) const override;
    std::string GetDescription(const CEventScope& scope, bool negated, int depth) const override;

private:
    const CTechnology& m_Technology;
};
