#pragma once
// Finished products waiting to be put on the map: a new unit, or a capital
// building without a province. They wait in the owner's deployment list;
// whoever chooses a province asks CanPlaceAt, then Place, then removes and
// deletes the deployment.

#include "persistence/country_tag.h"
#include "persistence/reference_object.h"

#include <memory>
#include <string>

class CBuilding;
class CCountry;
class CProvince;
class CUnit;
class CUnitGraphics;

class CDeployment : public CReferenceObject
{
public:
    explicit CDeployment(const CCountryTag& country) : m_Country(country) {}
    CDeployment(const CDeployment&) = delete;
    CDeployment& operator=(const CDeployment&) = delete;
    ~CDeployment() override;

    // Registers the identity unless the block was refused.
    void PostRead() override;

    virtual int GetKeyword() const = 0;
    virtual bool CanPlaceAt(const CProvince& province) const = 0;
    virtual void Place(CProvince& province) = 0;
    virtual std::string GetName() const = 0;
    virtual void SetGraphicsOwner(CUnitGraphics*) {}

    const CCountryTag& GetCountry() const { return m_Country; }
    bool IsRefused() const { return m_Refused; }
    // PostRead ran: the whole block was read without an error.
    bool IsComplete() const { return m_ReadDone; }

protected:
    void Refuse(CReader& reader, const std::string& reason);
    // A read identity that another object holds is refused.
    void ReadIdentity(CReader& reader);

private:
    CCountryTag m_Country;
    bool m_Refused = false;
    bool m_ReadDone = false;
};

// A new unit with its sub-units, in no province and no country list until
// it is placed; deleted unplaced, it takes the unit with it.
class CUnitDeployment final : public CDeployment
{
public:
    explicit CUnitDeployment(const CCountryTag& country) : CDeployment(country) {}
    CUnitDeployment(const CCountryTag& country, std::unique_ptr<CUnit> unit);
    ~CUnitDeployment() override;

    void WriteMembers(CWriter& writer) const override;
    // `id`, and the unit under the keyword of its level or kind.
    bool ReadMember(CReader& reader, int token) override;
    // A block without a unit leaves the deployment incomplete.
    void PostRead() override;
    int GetKeyword() const override;
    // A fleet needs a naval base, an air unit an air base; the province lies
    // in the owner area of the owner's acting capital (in the staged setup:
    // the owner controls it and a land province lies in a real owner area).
    bool CanPlaceAt(const CProvince& province) const override;
    // The unit joins the owner and the province, with its base, no
    // organisation, the owner's threat and its arrival in the province.
    void Place(CProvince& province) override;
    // The unit's name; the name of its only sub-unit when it has exactly one.
    std::string GetName() const override;
    void SetGraphicsOwner(CUnitGraphics* graphics) override;

    // Null once placed.
    CUnit* GetUnit() const { return m_Unit.get(); }
    // Hands the unit over (placing it elsewhere); the deployment is then empty.
    std::unique_ptr<CUnit> ReleaseUnit() { return std::move(m_Unit); }

private:
    void ReadUnit(CReader& reader, int token);
    void SetBaseAt(CUnit& unit, CProvince& province) const;
    void RaiseThreat(const CUnit& unit, CCountry& owner) const;

    std::unique_ptr<CUnit> m_Unit;
};

// A capital building to be put into a province of the owner's choice.
class CBuildingDeployment final : public CDeployment
{
public:
    explicit CBuildingDeployment(const CCountryTag& country) : CDeployment(country) {}
    CBuildingDeployment(const CCountryTag& country, const CBuilding& building)
        : CDeployment(country), m_Building(&building)
    {
    }

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override;
    int GetKeyword() const override;
    bool CanPlaceAt(const CProvince& province) const override;
    // The building rises one level in the province.
    void Place(CProvince& province) override;
    std::string GetName() const override;

    const CBuilding* GetBuilding() const { return m_Building; }

private:
    const CBuilding* m_Building = nullptr;
};
