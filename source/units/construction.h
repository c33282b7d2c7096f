#pragma once
// The lines of a country's production queue: something the country pays for
// day by day until it is finished. CConstruction holds what every kind
// shares (the price, the work done, the items left, owner and builder); the
// building and convoy kinds are here, the military kind in
// units/military_construction.h. The country's daily production step drives
// them: CanProgress, AddProgress, then Complete once the work is done.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <string>
#include <vector>

class CBuilding;
class CCountry;
class CMilitaryConstruction;
class CProvince;

// An inclusive range of identity numbers under one type that a construction
// keeps for what it will make.
struct SReservedIds
{
    std::uint32_t m_Type = 0;
    std::int64_t m_First = 0;
    std::int64_t m_Last = 0;
};

class CConstruction : public CReferenceObject
{
public:
    CConstruction() = default;
    CConstruction(const CConstruction&) = delete;
    CConstruction& operator=(const CConstruction&) = delete;
    ~CConstruction() override;

    void WriteMembers(CWriter& writer) const override;
    // The base's keys; a key the kind does not know is unexpected.
    bool ReadMember(CReader& reader, int token) override;
    // Registers the identity unless the block was refused.
    void PostRead() override;

    // Called when the construction joins a country's list and after a
    // command filled it; true.
    virtual bool Refresh() { return true; }
    // Produces the current item; true when nothing is left to build, and the
    // caller then removes and deletes the construction.
    virtual bool Complete() = 0;
    virtual int GetKeyword() const = 0;
    virtual bool IsUnderground() const { return false; }
    // Whether the construction may advance today for the paying country;
    // false: it is lost. True without a location or where the payer
    // controls it.
    virtual bool CanProgress(const CCountryTag& payer) const;
    // The line's text in the production queue.
    virtual std::string GetName() const = 0;
    // Prices the current item from the owner's technology and abilities.
    virtual void RecalculateCost() {}
    virtual bool IsConvoy() const { return false; }
    virtual bool IsBuilding() const { return false; }
    virtual bool IsMilitary() const { return false; }
    virtual CMilitaryConstruction* GetMilitary() { return nullptr; }
    virtual const CMilitaryConstruction* GetMilitary() const { return nullptr; }
    // The identities the construction keeps for the items it will make, one
    // range per identity type and member.
    virtual void GetReservedIds(std::vector<SReservedIds>& ranges) const;

    // Books the day's work, in days of full-speed work: the share of the
    // daily cost paid (0 to 1.000), or the whole duration at once.
    void AddProgress(CFixedPoint paid);

    CFixedPoint GetCost() const { return m_Cost; }
    void SetCost(CFixedPoint cost) { m_Cost = cost; }
    CFixedPoint GetDuration() const { return m_Duration; }
    void SetDuration(CFixedPoint duration) { m_Duration = duration; }
    CFixedPoint GetProgress() const { return m_Progress; }
    void SetProgress(CFixedPoint progress) { m_Progress = progress; }
    CFixedPoint GetStatus() const { return m_Status; }
    int GetSize() const { return m_Size; }
    void SetSize(int size) { m_Size = size; }
    CProvince* GetLocation() const { return m_Location; }
    void SetLocation(CProvince* location) { m_Location = location; }
    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    const CCountryTag& GetBuilder() const { return m_Builder; }
    void SetBuilder(const CCountryTag& builder) { m_Builder = builder; }
    // The block named a bad value (a province, a country, an identity): the
    // construction is dropped and the read fails.
    bool IsRefused() const { return m_Refused; }
    // PostRead ran: the whole block was read without an error.
    bool IsComplete() const { return m_ReadDone; }

protected:
    // The share of the whole item that today's work represents.
    virtual void OnProgress(CFixedPoint) {}
    // progress -= min(duration, progress); one item fewer.
    void FinishItem();
    // The owner country; null when the tag names none.
    CCountry* GetOwnerCountry() const;
    // Logs the reason, marks the construction refused and records the error.
    void Refuse(CReader& reader, const std::string& reason);
    // A read identity that another object holds is refused.
    void ReadIdentity(CReader& reader);
    // The staged setup's dirty flag after an item is done.
    void MarkSetupChanged() const;

private:
    void ReadLocation(CReader& reader);
    void ReadTag(CReader& reader, CCountryTag& tag, const char* key);

    CFixedPoint m_Cost;
    CFixedPoint m_Duration;
    CFixedPoint m_Progress;
    CFixedPoint m_Status = CFixedPoint(1);
    int m_Size = 1;
    CProvince* m_Location = nullptr;
    CCountryTag m_Country;
    CCountryTag m_Builder;
    bool m_Refused = false;
    bool m_ReadDone = false;
};

// Levels of a building in a province, or capital buildings without one that
// wait as building deployments until the player places them. Identities:
// the n-th deployment (from 0, counted in `count`) takes {type, id + n + 1},
// so whoever orders one reserves the numbers after the construction's own
// identity for its size.
class CBuildingConstruction final : public CConstruction
{
public:
    CBuildingConstruction() = default;
    explicit CBuildingConstruction(const CBuilding& building) : m_Building(&building) {}

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool Complete() override;
    int GetKeyword() const override;
    bool IsUnderground() const override;
    bool CanProgress(const CCountryTag& payer) const override;
    std::string GetName() const override;
    void RecalculateCost() override;
    bool IsBuilding() const override { return true; }
    void GetReservedIds(std::vector<SReservedIds>& ranges) const override;

    const CBuilding* GetBuilding() const { return m_Building; }
    // The building deployments made so far; part of their identities.
    int GetCount() const { return m_Count; }
    void SetCount(int count) { m_Count = count; }

private:
    void ReadBuilding(CReader& reader);
    void RaiseLevel(CCountry& owner, CProvince& province) const;
    void MakeDeployment(CCountry& owner);

    const CBuilding* m_Building = nullptr;
    int m_Count = 0;
};

// Convoy transports or escorts, added to the owner's pool when finished.
// The price is the one it was ordered at.
class CConvoyConstruction final : public CConstruction
{
public:
    explicit CConvoyConstruction(bool escort = false) : m_Escort(escort) {}

    // The escort flag follows the base under the key `status` as yes or no.
    void WriteMembers(CWriter& writer) const override;
    // `status` as yes or no is the escort flag; as a number the base's status.
    bool ReadMember(CReader& reader, int token) override;
    bool Complete() override;
    int GetKeyword() const override;
    std::string GetName() const override;
    bool IsConvoy() const override { return true; }

    bool IsEscort() const { return m_Escort; }

private:
    bool m_Escort;
};

// "year month day" of the day the construction is done at its last rate;
// "---" while it makes no progress.
std::string GetCompletionDateText(const CConstruction& construction);
