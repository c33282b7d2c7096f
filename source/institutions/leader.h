#pragma once
// Leaders: the named generals, admirals and air commanders of a country, with
// a type, a rank, a skill that grows with experience, a loyalty and traits.
// They are defined by the leader history and by commands; a saved game keeps
// what changes in play. A unit without a leader holds the null leader.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/reference_object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CTrait;
class CTraitGainTracker;
class CUnit;

class CLeader : public CReferenceObject
{
public:
    // Leaders numbered at run time take this identity type.
    static constexpr std::uint32_t ID_TYPE = 37;
    static constexpr int MAX_SKILL = 11;

    enum EType
    {
        TYPE_LAND = 0,
        TYPE_SEA = 1,
        TYPE_AIR = 2,
        TYPE_OTHER = 3,
    };

    CLeader();
    ~CLeader() override;

    // rank, the skill when it changed since the data, current_experience,
    // the trait-gain progress and the traits.
    void WriteMembers(CWriter& writer) const override;
    // The keys of the leader history and of saved games; an unknown key is
    // reported and its value skipped. The leader registers when its id is
    // read. The history block is the history database's and is skipped here.
    bool ReadMember(CReader& reader, int token) override;
    // Gives the leader its trait-gain tracker, brings the current experience
    // up to the skill's threshold (or to the starting experience) and the
    // skill up to the experience.
    void PostRead() override;

    // Made and attached on first use; never null afterwards.
    CTraitGainTracker& GetTracker();
    CTraitGainTracker* FindTracker() const { return m_Tracker.get(); }

    // Set while the leader serves (in the country's active leaders).
    bool IsActive() const { return m_Active; }
    void SetActive(bool active) { m_Active = active; }

    virtual bool IsValid() const { return true; }
    virtual std::string GetTooltip() const;

    // The next leader number; it starts at 1.
    static std::uint32_t GetNextId();
    static void SetNextId(std::uint32_t next);
    // Registers the leader under type 37 and the next leader number.
    void AssignNewId();

    // Appends the trait, logging when the leader's type should not get it.
    // A change of the traits changes the values of the unit led
    // (CUnit::MarkValuesChanged).
    void AddTrait(CTrait& trait);
    bool HasTrait(const CTrait& trait) const;
    void ClearTraits();
    // Takes the first entry of the trait away; nothing when the leader lacks it.
    void RemoveTrait(const CTrait& trait);
    // Takes over the unit; the unit it commanded so far gets the null leader.
    void AssignToUnit(CUnit* unit);
    // Ships or planes a naval or air unit under this leader may hold; 0 for
    // any other unit.
    int GetMaxCommandSize(const CUnit& unit) const;
    std::string GetRankText() const;
    // The share of the way from the skill's threshold to the next one.
    CFixedPoint GetExperienceProgress() const;
    void AddExperience(CFixedPoint64 amount);
    // Back to the leader of the history: rank 0, the skill and the experience
    // first read.
    void ResetFromHistory();

    // The experience needed for a skill (0 to 11), in whole points.
    static std::int64_t GetThreshold(int skill);

    const CCountryTag& GetCountry() const { return m_Country; }
    void SetCountry(const CCountryTag& country) { m_Country = country; }
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetRank() const { return m_Rank; }
    void SetRank(int rank) { m_Rank = rank; }
    int GetSkill() const { return m_Skill; }
    void SetSkill(int skill) { m_Skill = skill; }
    int GetMaxSkill() const { return m_MaxSkill; }
    void SetMaxSkill(int skill) { m_MaxSkill = skill; }
    int GetStartSkill() const { return m_StartSkill; }
    CFixedPoint64 GetCurrentExperience() const { return m_CurrentExperience; }
    CFixedPoint GetExperience() const { return m_Experience; }
    CFixedPoint GetLoyalty() const { return m_Loyalty; }
    void SetLoyalty(CFixedPoint loyalty) { m_Loyalty = loyalty; }
    const std::string& GetPicture() const { return m_Picture; }
    const std::vector<CTrait*>& GetTraits() const { return m_Traits; }
    CUnit* GetUnit() const { return m_Unit; }

private:
    void RegisterOnRead();
    void MarkUnitChanged();
    void ReadType(CReader& reader);
    void ReadTraits(CReader& reader);

    std::vector<CTrait*> m_Traits;
    CUnit* m_Unit = nullptr;
    CCountryTag m_Country;
    int m_Type = TYPE_LAND;
    int m_Rank = 0;
    int m_Skill = 0;
    int m_MaxSkill = 0;
    CFixedPoint64 m_CurrentExperience;
    CFixedPoint m_Loyalty;
    std::string m_Picture = "empty_position";
    int m_StartSkill = -1;
    CFixedPoint m_Experience;
    std::unique_ptr<CTraitGainTracker> m_Tracker;
    bool m_Active = false;
};

// The leader of a unit that has none: named by "NO_LEADER", never valid.
class CNullLeader final : public CLeader
{
public:
    // The one shared null leader, made on first use and never deleted.
    static CNullLeader& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullLeader();
};
