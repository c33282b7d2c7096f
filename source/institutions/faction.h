#pragma once
// Factions: the alliance blocs of the world war. Each ideology group may
// define one; its members are countries in order, the first of them its
// leader, and they take over its rules and modifier. The null faction stands
// for the absence of a bloc, so that a country's faction is never null.

#include "core/list.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/persistent.h"
#include "rules/modifier.h"
#include "rules/rule.h"

#include <string>
#include <vector>

class CFaction;
class CIdeologyGroup;
class CStaticModifier;

// The modifier a faction gives its members; named after its faction.
class CFactionModifier : public CModifier
{
public:
    explicit CFactionModifier(const CFaction* faction) : m_Faction(faction) {}
    std::string GetName() const override;

private:
    const CFaction* m_Faction;
};

class CFaction : public CPersistent
{
public:
    explicit CFaction(CIdeologyGroup* group);
    CFaction(const CFaction&) = delete;
    CFaction& operator=(const CFaction&) = delete;
    ~CFaction() override;

    // progress, then one quoted `country` per member in order.
    void WriteMembers(CWriter& writer) const override;
    // The definition's keys and the saved ones.
    bool ReadMember(CReader& reader, int token) override;
    // A saved game's block of the faction: its progress and members only.
    // The definition (tag, rules, modifier) is the data's, so that no save
    // changes it for the games that follow; any other key is reported.
    void ReadSavedBlock(CReader& reader);

    // The rendered text of the tag.
    virtual std::string GetName() const;
    virtual bool IsValid() const { return true; }

    const std::string& GetTag() const { return m_Tag; }
    // The tag's keyword; -1 until a tag was read.
    int GetToken() const { return m_Token; }
    CIdeologyGroup* GetIdeologyGroup() const { return m_Group; }
    int GetIcon() const { return m_Icon; }
    CFixedPoint GetProgress() const { return m_Progress; }
    void SetProgress(CFixedPoint progress) { m_Progress = progress; }
    CFixedPoint GetNeutrality() const { return m_Neutrality; }
    const std::string& GetInfluence() const { return m_Influence; }
    // The index of the "suseptibility_<tag>" modifier key; -1 for none.
    int GetSusceptibilityIndex() const { return m_SusceptibilityIndex; }
    void SetSusceptibilityIndex(int index) { m_SusceptibilityIndex = index; }
    CRule& GetRule() { return m_Rule; }
    const CRule& GetRule() const { return m_Rule; }
    CFactionModifier& GetFactionModifier() { return m_Modifier; }
    const CFactionModifier& GetFactionModifier() const { return m_Modifier; }

    // Members, the leader first; a country is listed once.
    const CList<CCountryTag>& GetMembers() const { return m_Members; }
    int GetNumberOfMembers() const { return m_Members.GetSize(); }
    // The first member, or the null tag "---".
    CCountryTag GetFactionLeader() const;
    bool IsMember(const CCountryTag& tag) const;
    // Nothing for a country listed already; otherwise at the front (the new
    // leader) or at the back. The list counts as changed either way.
    void AddMember(const CCountryTag& tag, bool atFront);
    // Takes the country out of the list (only marked while the list is walked).
    void RemoveMember(const CCountryTag& tag);
    bool HasChanged() const { return m_Changed; }
    void SetChanged(bool changed) { m_Changed = changed; }
    // The members' provinces' victory points of this hour (thousandths);
    // the game state sets it to 0 at the start of every hour.
    CFixedPoint GetShareTotal() const { return m_ShareTotal; }
    void SetShareTotal(CFixedPoint total) { m_ShareTotal = total; }
    // Empties the members and the progress, as a cleared game state does.
    void ClearMembers();

    // Progress over the greatest progress of the valid factions of the list:
    // the leading faction has 1.000; 0 when that greatest progress is below 0.010.
    CFixedPoint GetNormalizedProgress(const std::vector<CFaction*>& factions) const;
    // The progress as a share of every map province's victory points, in
    // percent (100.000 the whole map); the progress itself when the map
    // holds no points.
    CFixedPoint GetWorldSharePercent() const;
    // The rule set's lines, a newline, then the modifier's lines.
    std::string GetEffectsText() const;
    // "align_towards_" + tag: the static modifier of aligning towards it.
    std::string GetAlignTowardsKey() const;
    // The static modifier named by the influence text; null for none.
    CStaticModifier* GetModifier() const;

    // Factions are equal when their keywords are.
    bool operator==(const CFaction& other) const { return m_Token == other.m_Token; }

private:
    CIdeologyGroup* m_Group;
    std::string m_Tag;
    CList<CCountryTag> m_Members;
    bool m_Changed = false;
    int m_Icon = 0;
    CRule m_Rule;
    CFactionModifier m_Modifier;
    CFixedPoint m_Progress;
    CFixedPoint m_Neutrality;
    CFixedPoint m_ShareTotal;
    int m_SusceptibilityIndex = -1;
    int m_Token = -1;
    std::string m_Influence;
};

// No bloc: "NO_FACTION", never valid, made once on first use.
class CNullFaction final : public CFaction
{
public:
    static CNullFaction& GetInstance();
    std::string GetName() const override;
    bool IsValid() const override { return false; }

private:
    CNullFaction();
};

// The saved game's `faction` block: every faction of the list that read a
// tag, keyed by its tag. The caller writes or has read the key `faction`.
void WriteSavedFactions(CWriter& writer, const std::vector<CFaction*>& factions);
// Reads that block (the reader stands inside it): each member goes to the
// first faction of the list whose keyword is its key; a member that names no
// faction is logged and its block skipped whole.
void ReadSavedFactions(CReader& reader, const std::vector<CFaction*>& factions);
