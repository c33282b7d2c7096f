#pragma once
// The effect of a tutorial page as it opens, carried to every machine: the
// host posts it, and each machine runs the page's effect from its own copy
// of the chapter file, in the scope of the chapter's country.

#include "net/command.h"
#include "persistence/keywords.h"

class CTutorialEffectCommand : public TCommand<CTutorialEffectCommand, TOKEN_tutorial, false>
{
public:
    CTutorialEffectCommand() = default;
    // The chapter's number (1 the first) and the page's index (0 the first).
    CTutorialEffectCommand(int chapter, int page) : m_Chapter(chapter), m_Page(page) {}

    // The base members, then tutorial = chapter and page = index.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Sent by the host, in a tutorial game of this chapter, for a page of
    // the chapter that has an effect.
    bool IsValid() const override;
    void Execute() override;

    int GetChapter() const { return m_Chapter; }
    int GetPage() const { return m_Page; }

private:
    int m_Chapter = 0;
    int m_Page = -1;
};
