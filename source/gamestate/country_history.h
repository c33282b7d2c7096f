/*
 * Declares the container that reads a country's dated entries, and the entry classes that carry
 * them out. An entry keeps a pointer to its country, the new value and, in most classes, a slot
 * for the value it replaces. Execute takes the direction: forward applies the change, backward
 * undoes it. Constructors never take the old value, so an entry must be applied before it can be
 * undone. CCountryValueChange, CCountryNameEntry and COrganizationChange hold shared steps and
 * leave small virtual hooks to their subclasses, while GetType and WriteMembers give the key and
 * contents for saving.
 */
#pragma once
// A country's history: capital, government, ideology, ministers, laws,
// technologies, abilities, leaders, flags, decisions, faction, alignment,
// party organisation and popularity, goods and a dozen single values, each a
// dated entry that changes the country and puts back what it replaced.

#include "gamestate/history.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"

#include <memory>
#include <string>

class CCountry;
class CFaction;
class CGovernment;
class CIdeology;
class CLaw;
class CLawGroup;
class CLeader;
class CMinister;
class COccupationPolicy;
class CTechnology;
class CTechnologyCategory;
class CGovernmentPosition;

class CCountryHistory : public CHistoryContainer
{
public:
    explicit CCountryHistory(CCountry* country) : m_Country(country) {}
    CCountry* GetCountry() const { return m_Country; }
    bool KeepsEntryDates() const override { return true; }
    // The key arrives as a token. ReadIdeologyValues is handed it too, since organisation and
    // popularity share that path and must be told apart; ReadNamedEntry gets none, because its
    // keys are names from the data and not fixed tokens.
    void ReadEntry(const COrvDate& date, CReader& reader, int token) override;

private:
    // The keys whose names come from the data: categories, technologies,
    // government positions, law groups and occupation policies.
    void ReadNamedEntry(const COrvDate& date, CReader& reader);
    // Organisation and popularity: one entry per member of the block.
    void ReadIdeologyValues(const COrvDate& date, CReader& reader, int token);

    // Not owned: nothing here deletes it, so the country must outlive any use of its history.
    CCountry* m_Country;
};

// Common base that ties an entry to one country for its whole life. Subclasses reach the country
// through Country() and add their own new and old values.
class CCountryHistoryEntry : public CHistoryEntry
{
public:
    explicit CCountryHistoryEntry(CCountry& country) : m_Country(&country) {}
    int GetType() const override;

protected:
    // Hands out a changeable country even from a const method, because the constness of the entry
    // covers the pointer and not what it points to. Const hooks such as Get and WriteMembers rely
    // on this accessor.
    CCountry& Country() const { return *m_Country; }

private:
    // Set from a reference, so it needs no null check, but the entry does not own the country and
    // must not be executed after the country is gone.
    CCountry* m_Country;
};

// One new province number replaces two settings. The capital and the acting capital may differ
// beforehand, so both old numbers are kept; restoring both from one of them would lose that
// difference.
class CCountryCapitalChange : public CCountryHistoryEntry
{
public:
    CCountryCapitalChange(CCountry& country, int capital) : CCountryHistoryEntry(country), m_Capital(capital) {}
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;
    int GetCapital() const { return m_Capital; }

private:
    int m_Capital;
    int m_OldCapital = 0;
    int m_OldActingCapital = 0;
};

// The new government comes in as a reference and is never null, while m_Old starts null until the
// change is applied. Neither is owned, so both governments must live as long as the entry may
// still be executed.
class CGovernmentChange : public CCountryHistoryEntry
{
public:
    CGovernmentChange(CCountry& country, CGovernment& government)
        : CCountryHistoryEntry(country), m_Government(&government)
    {
    }
    int GetType() const override;
    bool HasMembers() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CGovernment* m_Government;
    CGovernment* m_Old = nullptr;
};

// Unlike the government, the ideology may be null here. HasMembers then answers false, which tells
// the writer that there is nothing to put out, so WriteMembers need not deal with a missing
// ideology.
class CIdeologyChange : public CCountryHistoryEntry
{
public:
    CIdeologyChange(CCountry& country, CIdeology* ideology) : CCountryHistoryEntry(country), m_Ideology(ideology) {}
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override { return m_Ideology != nullptr; }
    void WriteMembers(CWriter& writer) const override;

private:
    CIdeology* m_Ideology;
    CIdeology* m_Old = nullptr;
};

// A single fixed-point value of the country.
class CCountryValueChange : public CCountryHistoryEntry
{
public:
    // The type is passed in and returned by GetType, so subclasses differ just in how they read
    // and set their number.
    CCountryValueChange(CCountry& country, int type, CFixedPoint value)
        : CCountryHistoryEntry(country), m_Type(type), m_Value(value)
    {
    }
    int GetType() const override { return m_Type; }
    // Shared by the subclasses through Get and Set. Entries for the same value must be undone
    // newest first: with a value of 5 and entries setting 8 and then 3, the old values kept are 5
    // and 8. Undoing the second gives 8 and the first 5; the other order would end at 8.
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

protected:
    // Must read the same number that Set writes, or undoing would put a foreign value back.
    virtual CFixedPoint Get() const = 0;
    virtual void Set(CFixedPoint value) = 0;

private:
    int m_Type;
    CFixedPoint m_Value;
    CFixedPoint m_Old;
};

// Declares a subclass whose constructor takes no type, so its definition has to pass the right one
// to the base. A new value needs one line below plus definitions of its constructor, Get and Set.
#define COUNTRY_VALUE_CHANGE(NAME)                                                                                     \
    class NAME : public CCountryValueChange                                                                            \
    {                                                                                                                  \
    public:                                                                                                            \
        NAME(CCountry& country, CFixedPoint value);                                                                    \
                                                                                                                       \
    protected:                                                                                                         \
        CFixedPoint Get() const override;                                                                              \
        void Set(CFixedPoint value) override;                                                                          \
    };
COUNTRY_VALUE_CHANGE(CCountryManpowerChange)
COUNTRY_VALUE_CHANGE(CNukeChange)
COUNTRY_VALUE_CHANGE(COfficersChange)
COUNTRY_VALUE_CHANGE(COfficerRatioChange)
COUNTRY_VALUE_CHANGE(CThreatChange)
COUNTRY_VALUE_CHANGE(CDissentChange)
COUNTRY_VALUE_CHANGE(CNationalUnityChange)
COUNTRY_VALUE_CHANGE(CNeutralityChange)
#undef COUNTRY_VALUE_CHANGE

// One good in the pool the country uses at the time of the change.
class CGoodsChange : public CCountryValueChange
{
public:
    // The type comes from the caller, as one class serves the different goods; m_Goods tells Get
    // and Set which good in the pool is meant.
    CGoodsChange(CCountry& country, int token, int goods, CFixedPoint value)
        : CCountryValueChange(country, token, value), m_Goods(goods)
    {
    }

protected:
    CFixedPoint Get() const override;
    void Set(CFixedPoint value) override;

private:
    int m_Goods;
};

// A name the entry adds to or takes from a set: flags and decisions.
class CCountryNameEntry : public CCountryHistoryEntry
{
public:
    // Takes the name by value and moves it in, so a caller with a temporary string pays for no
    // copy.
    CCountryNameEntry(CCountry& country, int type, std::string name)
        : CCountryHistoryEntry(country), m_Type(type), m_Name(std::move(name))
    {
    }
    int GetType() const override { return m_Type; }
    // Combines the direction with AddsOnApply. Applying a flag entry calls for an add and undoing
    // it for a removal; for the clear entry, where AddsOnApply is false, the two swap.
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;
    const std::string& GetName() const { return m_Name; }

protected:
    // Adding for the set keys, removing for the clear and remove keys.
    virtual void Change(bool add) = 0;
    // Fixed by the class and not by the direction, so a remove class can reuse the Change of its
    // add class and override just this.
    virtual bool AddsOnApply() const = 0;

private:
    int m_Type;
    std::string m_Name;
};

class CAddCountryFlagChange : public CCountryNameEntry
{
public:
    CAddCountryFlagChange(CCountry& country, std::string name);

protected:
    // Lets the remove subclass give its own type while it inherits Change; the public constructor
    // has no type parameter.
    CAddCountryFlagChange(CCountry& country, std::string name, int type) : CCountryNameEntry(country, type, std::move(name)) {}

protected:
    void Change(bool add) override;
    bool AddsOnApply() const override { return true; }
};

class CRemoveCountryFlagChange : public CAddCountryFlagChange
{
public:
    CRemoveCountryFlagChange(CCountry& country, std::string name);

protected:
    bool AddsOnApply() const override { return false; }
};

class CAddGlobalFlagChange : public CCountryNameEntry
{
public:
    CAddGlobalFlagChange(CCountry& country, std::string name);

protected:
    CAddGlobalFlagChange(CCountry& country, std::string name, int type) : CCountryNameEntry(country, type, std::move(name)) {}

protected:
    void Change(bool add) override;
    bool AddsOnApply() const override { return true; }
};

// Shares the global set's Change with the adding class. Country and global flags have separate
// Change methods, so the two kinds must not be given a common one.
class CRemoveGlobalFlagChange : public CAddGlobalFlagChange
{
public:
    CRemoveGlobalFlagChange(CCountry& country, std::string name);

protected:
    bool AddsOnApply() const override { return false; }
};

class CCountryDecisionChange : public CCountryNameEntry
{
public:
    CCountryDecisionChange(CCountry& country, std::string name);

protected:
    CCountryDecisionChange(CCountry& country, std::string name, int type) : CCountryNameEntry(country, type, std::move(name)) {}

protected:
    void Change(bool add) override;
    bool AddsOnApply() const override { return true; }
};

// Undoing this puts the decision back, since the inherited Change is asked for the opposite of a
// removal.
class CCountryRemoveDecisionChange : public CCountryDecisionChange
{
public:
    CCountryRemoveDecisionChange(CCountry& country, std::string name);

protected:
    bool AddsOnApply() const override { return false; }
};

// A technology the country starts with in its research queue: applying
// appends it unless it is queued, undoing takes it out.
class CResearchQueueChange : public CCountryNameEntry
{
public:
    CResearchQueueChange(CCountry& country, std::string technology);

protected:
    void Change(bool add) override;
    bool AddsOnApply() const override { return true; }
};

// Keeps the replaced file name beside the new one, so undoing can restore a name and not merely
// clear it.
class COOBChange : public CCountryHistoryEntry
{
public:
    COOBChange(CCountry& country, std::string file) : CCountryHistoryEntry(country), m_File(std::move(file)) {}
    int GetType() const override;
    void Execute(bool forward) override;
    // Written so that a save keeps it.
    void WriteMembers(CWriter& writer) const override;

private:
    std::string m_File;
    std::string m_Old;
};

// The former status is stored instead of being worked out as the opposite: a country already in
// exile before an entry that sets exile must still be in exile after the undo.
class CExileStatusChange : public CCountryHistoryEntry
{
public:
    CExileStatusChange(CCountry& country, bool exile) : CCountryHistoryEntry(country), m_Exile(exile) {}
    int GetType() const override;
    void Execute(bool forward) override;
    // Written so that a save keeps it.
    void WriteMembers(CWriter& writer) const override;

private:
    bool m_Exile;
    bool m_Old = false;
};

// Holds the friend's tag by value and not a pointer to a country, so the entry does not depend on
// that country object's lifetime. There is no old value to keep, as the tag itself names what to
// add or take out.
class CHistoricalFriendChange : public CCountryHistoryEntry
{
public:
    CHistoricalFriendChange(CCountry& country, const CCountryTag& friendTag)
        : CCountryHistoryEntry(country), m_Friend(friendTag)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CCountryTag m_Friend;
};

// Joining a faction, or leaving whatever faction the country is in.
class CFactionJoin : public CCountryHistoryEntry
{
public:
    CFactionJoin(CCountry& country, CFaction& faction) : CCountryHistoryEntry(country), m_Faction(&faction) {}
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override;
    void WriteMembers(CWriter& writer) const override;

protected:
    // Protected, not private, because CFactionLeave has its own Execute and works on the same two
    // pointers.
    CFaction* m_Faction;
    CFaction* m_Old = nullptr;
};

// Inherits the constructor, so a faction must be given even for leaving, and the saved form comes
// from CFactionJoin. Just the type and the effect differ.
class CFactionLeave : public CFactionJoin
{
public:
    using CFactionJoin::CFactionJoin;
    int GetType() const override;
    void Execute(bool forward) override;
};

// Both coordinates are changed and restored together; keeping one old value would leave the
// country at a point it never held.
class CAlignmentPosition : public CCountryHistoryEntry
{
public:
    CAlignmentPosition(CCountry& country, CFixedPoint x, CFixedPoint y) : CCountryHistoryEntry(country), m_X(x), m_Y(y)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CFixedPoint m_X;
    CFixedPoint m_Y;
    CFixedPoint m_OldX;
    CFixedPoint m_OldY;
};

// One ideology's party organisation (or, in the subclass, popularity).
class COrganizationChange : public CCountryHistoryEntry
{
public:
    // The value belongs to one ideology, so a block naming three ideologies gives three entries,
    // undone separately.
    COrganizationChange(CCountry& country, CIdeology& ideology, CFixedPoint value)
        : CCountryHistoryEntry(country), m_Ideology(&ideology), m_Value(value)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

protected:
    // Picks which of the two numbers the shared code works on. CPopularityChange overrides it
    // together with GetType; changing one without the other would save a value under the wrong
    // key.
    virtual bool IsPopularity() const { return false; }

private:
    CIdeology* m_Ideology;
    CFixedPoint m_Value;
    CFixedPoint m_Old;
};

class CPopularityChange : public COrganizationChange
{
public:
    using COrganizationChange::COrganizationChange;
    int GetType() const override;

protected:
    bool IsPopularity() const override { return true; }
};

class CCategoryChange : public CCountryHistoryEntry
{
public:
    CCategoryChange(CCountry& country, CTechnologyCategory& category, CFixedPoint ability)
        : CCountryHistoryEntry(country), m_Category(&category), m_Ability(ability)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    CTechnologyCategory* m_Category;
    CFixedPoint m_Ability;
    CFixedPoint m_Old;
};

// The technology is const because the level belongs to the country, not to the shared definition.
// The old level is kept since an entry may raise a country from 2 to 4, and undoing must return to
// 2, not 0.
class CTechnologyChange : public CCountryHistoryEntry
{
public:
    CTechnologyChange(CCountry& country, const CTechnology& technology, int level)
        : CCountryHistoryEntry(country), m_Technology(&technology), m_Level(level)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    void WriteMembers(CWriter& writer) const override;

private:
    const CTechnology* m_Technology;
    int m_Level;
    int m_Old = 0;
};

// The position says which post changes hands; the replaced minister is kept by pointer, without
// ownership.
class CMinisterChange : public CCountryHistoryEntry
{
public:
    CMinisterChange(CCountry& country, CGovernmentPosition& position, CMinister& minister)
        : CCountryHistoryEntry(country), m_Position(&position), m_Minister(&minister)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override;
    void WriteMembers(CWriter& writer) const override;

private:
    CGovernmentPosition* m_Position;
    CMinister* m_Minister;
    CMinister* m_Old = nullptr;
};

// Stores the group beside the law, so that the old law is looked up and put back in the same
// group.
class CLawChange : public CCountryHistoryEntry
{
public:
    CLawChange(CCountry& country, CLawGroup& group, CLaw& law) : CCountryHistoryEntry(country), m_Group(&group), m_Law(&law)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override;
    void WriteMembers(CWriter& writer) const override;

private:
    CLawGroup* m_Group;
    CLaw* m_Law;
    CLaw* m_Old = nullptr;
};

// A policy is set towards one target country, so the old policy is meaningful for m_Target alone.
// Policies are shared definitions that the entry does not own.
class COccupationChange : public CCountryHistoryEntry
{
public:
    COccupationChange(CCountry& country, COccupationPolicy& policy, const CCountryTag& target)
        : CCountryHistoryEntry(country), m_Policy(&policy), m_Target(target)
    {
    }
    int GetType() const override;
    void Execute(bool forward) override;
    // Written so that a save keeps it.
    void WriteMembers(CWriter& writer) const override;

private:
    COccupationPolicy* m_Policy;
    const COccupationPolicy* m_Old = nullptr;
    CCountryTag m_Target;
};

// A leader the country gains; the entry owns the leader it read.
class CLeaderChange : public CCountryHistoryEntry
{
public:
    CLeaderChange(CCountry& country, std::unique_ptr<CLeader> leader);
    // A leader the game in play gave the country: the entry does not own it
    // and is not saved (the leader is, among the active leaders).
    CLeaderChange(CCountry& country, CLeader& leader);
    // Defined out of line because CLeader is just forward declared here, and unique_ptr needs the
    // complete type to delete it.
    ~CLeaderChange() override;
    int GetType() const override;
    void Execute(bool forward) override;
    bool HasMembers() const override;
    void WriteMembers(CWriter& writer) const override;

private:
    // Empty for a leader from the game in play. When filled, the leader is deleted with the entry,
    // so the entry must live as long as the country uses that leader.
    std::unique_ptr<CLeader> m_Owned;
    // The leader to work on in both cases, so Execute need not ask who owns it. Declared after
    // m_Owned, it is also initialised after it.
    CLeader* m_Leader;
};
