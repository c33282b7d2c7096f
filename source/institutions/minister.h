#pragma once
// Ministers: people of a country's history who may sit in government
// positions, each with a personality (a minister type) per position, an
// ideology, a loyalty and a picture. A country reads its own ministers from
// its definition and owns them; they are found by their identity of type 38.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/reference_object.h"
#include "rules/date.h"

#include <cstdint>
#include <string>

class CGovernmentPosition;
class CIdeology;
class CMinisterType;

class CMinister : public CReferenceObject
{
public:
    static constexpr std::uint32_t ID_TYPE = 38;

    struct SPosition
    {
        CGovernmentPosition* m_Position;
        CMinisterType* m_Type;
        bool operator==(const SPosition& other) const = default;
    };

    CMinister();
    ~CMinister() override;

    // Ministers are not written: the saved game refers to them by identity.
    void WriteMembers(CWriter& writer) const override;
    // name, start and death dates, ideology, loyalty, picture, and
    // "<position> = <minister type>" pairs; `type` is skipped.
    bool ReadMember(CReader& reader, int token) override;
    virtual bool IsValid() const { return true; }

    const std::string& GetMinisterName() const { return m_Name; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetDeathDate() const { return m_DeathDate; }
    CIdeology& GetIdeology() const { return *m_Ideology; }
    CFixedPoint GetLoyalty() const { return m_Loyalty; }
    const std::string& GetPicture() const { return m_Picture; }
    const CList<SPosition>& GetPositions() const { return m_Positions; }

    // The type of the first pair of that position; the null type when none.
    CMinisterType& GetPersonality(const CGovernmentPosition& position) const;
    bool CanTakePosition(const CGovernmentPosition& position) const;

    bool operator==(const CMinister& other) const { return GetId().GetId() == other.GetId().GetId(); }

    // The highest minister id read from any definition.
    static std::uint32_t GetHighestId();
    static void NoteId(std::uint32_t id);

private:
    std::string m_Name;
    COrvDate m_StartDate;
    COrvDate m_DeathDate;
    CList<SPosition> m_Positions;
    CIdeology* m_Ideology;
    CFixedPoint m_Loyalty = CFixedPoint::FromRaw(500);
    std::string m_Picture = "empty_position";
};

// An empty seat: named by the text of "NO_Minister"; never valid.
class CNullMinister final : public CMinister
{
public:
    static CNullMinister& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullMinister();
};
