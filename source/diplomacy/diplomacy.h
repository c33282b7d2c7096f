#pragma once
// The game state's diplomacy: it owns every standing relation between
// countries in one list, in the order added, and saves them as its
// "diplomacy" block. A relation takes effect when it is added (appended and
// attached) and ends when it is ended (taken out, detached and deleted).
// While the list is being walked a removal only marks the entry.

#include "core/list.h"
#include "diplomacy/diplomatic_history.h"
#include "persistence/persistent.h"

class CRelation;

class CDiplomacy : public CPersistent
{
public:
    CDiplomacy();
    // Deletes the relations it still owns.
    ~CDiplomacy() override;
    CDiplomacy(const CDiplomacy&) = delete;
    CDiplomacy& operator=(const CDiplomacy&) = delete;

    // Each relation whose cancel flag is clear, under its kind's keyword.
    void WriteMembers(CWriter& writer) const override;
    // A relation key makes that kind, which reads its block and is added. A
    // relation whose block its kind refuses (a trade route's amounts), one
    // without two different countries, or a second one of its kind
    // for the pair, is logged and dropped; any other key is logged and its
    // value skipped whole. The history block
    // is read into the history; it is not written, as the agreements of its
    // entries may have been ended and deleted by the game since.
    bool ReadMember(CReader& reader, int token) override;

    // Appends the relation (taking it over) and attaches it. A casus belli
    // that has already lapsed joins no status, and a relation whose kind
    // already links the pair (per direction for influence and alignment) is
    // logged: either is deleted at once and the answer is false.
    bool AddRelation(CRelation* relation);
    // Takes the relation out of the list (only marked during a walk); the
    // caller then owns it.
    void RemoveRelation(CRelation* relation);
    // Takes it out, detaches it and deletes it.
    void EndRelation(CRelation* relation);
    // Deletes every relation without detaching it: the game state's reset
    // has cleared every status before. The history goes too.
    void Clear();

    // The agreements and relation values the history handed to the game.
    CDiplomaticHistory& GetHistory() { return m_History; }
    const CDiplomaticHistory& GetHistory() const { return m_History; }

    // The relations, marked entries included while a walk lasts.
    const CList<CRelation*>& GetRelations() const { return m_Relations; }
    // Calls visit for every relation not marked removed, in list order;
    // removals made meanwhile only mark, and are dropped after the walk.
    template <class TVisit>
    void ForEachRelation(TVisit visit)
    {
        const bool outer = !m_Relations.IsIterating();
        m_Relations.SetIterating(true);
        for (auto node = m_Relations.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                visit(node->GetValue());
        if (outer)
            m_Relations.PurgeRemoved();
    }

    // The relation kind of a block keyword; null for any other keyword.
    static CRelation* CreateRelation(int token);

private:
    CList<CRelation*> m_Relations;
    // Owns the agreements of its entries only while they do not stand.
    CDiplomaticHistory m_History;
};
