#pragma once
// Script effects: what an event, a decision or a covert operation does when
// it runs. Until the effect kinds are built, an effect keeps its block as the
// file wrote it, so that it can be written back and tell whether it does
// anything; running it changes nothing yet.

#include "persistence/persistent.h"
#include "script/trigger.h"

class CEventScope;

class CEffect : public CPersistent
{
public:
    // Reads the items up to the block's "}" (taken), keeping them as written.
    void Read(CReader& reader) override;
    void WriteMembers(CWriter& writer) const override;

    // The block names at least one effect.
    bool HasChildren() const { return !m_Written.IsEmpty(); }
    // Runs the effects in the scope: nothing until the effect kinds exist.
    void Execute(CEventScope& scope) const;

private:
    // The items as written: the same shape as a condition block.
    CAndTrigger m_Written;
};
