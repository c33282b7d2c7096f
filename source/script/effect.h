#pragma once
// Script effects: what an event option, a decision, a mission or a casus
// belli does when it runs. An effect is a list of child effects and reads
// itself from a script block: its owner embeds a root CEffect and reads the
// block into it (reader.ReadBlock(m_Effect)); every member of the block
// becomes a child made by the effect factory (ReadMember), and a child with a
// block of its own reads it the same way. Leaves change the game state in an
// event scope and describe what they would do there as tooltip text.

#include "persistence/persistent.h"
#include "persistence/token.h"

#include <memory>
#include <string>
#include <vector>

class CCountry;
class CCountryTag;
class CEventScope;
class CProvince;

class CEffect : public CPersistent
{
public:
    // Blocks nested deeper than this are skipped whole and reported.
    static constexpr int MAX_DEPTH = 64;

    CEffect();
    ~CEffect() override;
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // Effects are never written.
    void Write(CWriter& writer) const override;
    void WriteMembers(CWriter& writer) const override;
    // Reads the members up to the block's "}", each through ReadMember.
    void Read(CReader& reader) override;
    // The effect factory: appends the child the member's key names, which
    // takes the member's value or block. A member that names nothing is
    // logged and skipped whole.
    bool ReadMember(CReader& reader, int keyToken) override;

    // The keyword token the factory made the effect for; 0 for a root.
    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    bool IsThis() const { return m_This; }
    bool IsFrom() const { return m_From; }

    virtual void ReadValue(CToken token);
    // The tooltip text of the effect and its children at depth (three spaces
    // of indentation per level); merged: the target names of the like
    // siblings before it; counter: the owner's count, handed down.
    virtual std::string GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                           int counter) const;
    // The effect's own text; empty for a list.
    virtual std::string GetDescription(const CEventScope& scope, std::string merged, int counter) const;
    // The name a run of like siblings merges into one text; empty for none.
    virtual std::string GetTargetName(const CEventScope& scope) const;
    // Carries the children out in list order. option: the index of the event
    // option being carried out, 0 for every other owner.
    virtual void Execute(CEventScope& scope, int option) const;
    // The localised text of the key with the value's parameters (value bases only).
    virtual std::string GetValueDescription(const CEventScope& scope, const std::string& key) const;

    const std::vector<std::unique_ptr<CEffect>>& GetChildren() const { return m_Children; }
    bool IsEmpty() const { return m_Children.empty(); }
    void AddChild(std::unique_ptr<CEffect> child) { m_Children.push_back(std::move(child)); }

protected:
    // The children's texts in the scope, each after the indent and at the
    // depth; a run of like siblings with target names is one text, whose
    // last member receives the others' names. With counting, the counter
    // goes up by one for each text.
    std::string DescribeChildren(const CEventScope& scope, int depth, const std::string& indent, int counter,
                                 bool counting) const;
    void ExecuteChildren(CEventScope& scope, int option) const;
    void SetThisFlag(bool value) { m_This = value; }
    void SetFromFlag(bool value) { m_From = value; }

    // What leaves act on: the scope's country (the null country for tag
    // index 0) and the scope's province; null only where the game holds none.
    static CCountry* GetScopeCountry(const CEventScope& scope);
    static CProvince* GetScopeProvince(const CEventScope& scope);

private:
    std::vector<std::unique_ptr<CEffect>> m_Children;
    int m_Type = 0;
    bool m_This = false;
    bool m_From = false;
};

// Three spaces per level of depth.
std::string EffectIndent(int depth);
// The owner of the province id; the null tag for none.
CCountryTag GetProvinceOwner(int province);
