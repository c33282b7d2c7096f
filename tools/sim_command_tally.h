#pragma once
// The driver's count of executed commands by kind. A run executes some
// fifteen thousand commands a game day: each is counted under a key of
// numbers (its type, and a diplomatic action's type and answer), and the
// kinds are named once, when the counts are read.

#include <array>
#include <map>
#include <string>

class CCommand;

class CSimCommandTally
{
public:
    // A command's kind: its keyword; a diplomatic action's command adds the
    // action's keyword and its answer (0: a new act or offer).
    static std::string KindName(const CCommand& command);

    void Count(const CCommand& command);
    // Adds the counts to those of the named kinds, by their KindName.
    void AddTo(std::map<std::string, int>& counts) const;

private:
    // The command's type, its action's type and answer; NO_ACTION for a
    // command without a diplomatic action.
    using CKey = std::array<int, 3>;
    static CKey KeyOf(const CCommand& command);

    std::map<CKey, int> m_Counts;
};
