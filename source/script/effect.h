#pragma once
// Script effects: what an event, a decision or a covert operation does when
// it runs. Until the effect kinds are built, an effect keeps its block as the
// file wrote it, so that it can be written back and tell whether it does
// anything; running it changes nothing yet.

#include "persistence/persistent.h"

#include <string>
#include <vector>

class CEventScope;

class CEffect : public CPersistent
{
public:
    // Blocks nested deeper than this are skipped whole and reported malformed.
    static constexpr int MAX_DEPTH = 64;

    // One item as written: a key with a value, a key with a nested block, a
    // bare value or a block without a key.
    struct SItem
    {
        std::string m_Key;       // empty for a bare value or a block without a key
        int m_KeyType = 0;       // the key's token id
        std::string m_Value;     // the value of a scalar item
        int m_ValueType = 0;     // the value's token id
        bool m_IsBlock = false;
        std::vector<SItem> m_Children;
    };

    // Reads the items up to the block's "}" (taken), keeping them as written.
    void Read(CReader& reader) override;
    void WriteMembers(CWriter& writer) const override;

    // The block names at least one effect.
    bool HasChildren() const { return !m_Items.empty(); }
    const std::vector<SItem>& GetItems() const { return m_Items; }
    // Runs the effects in the scope: nothing until the effect kinds exist.
    void Execute(CEventScope& scope) const;

private:
    std::vector<SItem> m_Items;
};
