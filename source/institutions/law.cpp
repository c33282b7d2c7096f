// Laws, law groups and their database.

#include "institutions/law.h"

#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "script/event_scope.h"
#include "text/localised_text.h"

#include <utility>

// Builds the table of laws and law groups from one reader and tests whether a country may enact a
// law. Load makes a group per named block and lends it a running index; the group's ReadMember
// turns each member block into a law, and Load then adds those laws to the common list. The null
// law and null group go in first and take slot 0.
CLaw::CLaw(std::string key, int index, CLawGroup* group) : CDefinitionModifier(std::move(key), index), m_Group(group)
{
}

CLaw::~CLaw() = default;

bool CLaw::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_cost:
        reader.ReadFixedPoint(m_Cost);
        return true;
    case TOKEN_allow:
        reader.ReadBlock(m_Allow);
        return true;
    default:
        return CModifier::ReadMember(reader, token);
    }
}

bool CLaw::ValidFor(const CCountryTag& country) const
{
    // A fresh scope is built for each call, so the scope carries nothing over from one test to the
    // next. The law's cost is not looked at.
    CEventScope scope(0, nullptr);
    scope.SetCountry(country);
    return m_Allow.IsTrue(scope);
}

CNullLaw::CNullLaw() : CLaw("noLaw", 0, &CNullLawGroup::GetInstance())
{
}

CNullLaw& CNullLaw::GetInstance()
{
    static CNullLaw* const instance = new CNullLaw();
    return *instance;
}

// m_Key is declared before m_Name and m_Token, so both can be built from it after the move.
CLawGroup::CLawGroup(std::string key, int index)
    : m_Key(std::move(key)), m_Name(GetLocalisedText(m_Key)), m_Index(index), m_Token(RegisterDataKeyword(m_Key))
{
}

CLawGroup::CLawGroup(SNull, std::string key) : m_Key(std::move(key)), m_Index(0), m_Token(RegisterDataKeyword(m_Key))
{
}

CLawGroup::~CLawGroup() = default;

bool CLawGroup::ReadMember(CReader& reader, int)
{
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return true;
    }
    int fallback = 1;
    // Without a lent counter the law gets index 1.
    int& next = m_NextLawIndex != nullptr ? *m_NextLawIndex : fallback;
    auto law = std::make_unique<CLaw>(std::string(reader.GetKeyText()), next++, this);
    reader.ReadBlock(*law);
    AddTail(law.release());
    return true;
}

CNullLawGroup::CNullLawGroup() : CLawGroup(SNull(), "noLawgroup")
{
}

CNullLawGroup& CNullLawGroup::GetInstance()
{
    static CNullLawGroup* const instance = new CNullLawGroup();
    return *instance;
}

CLawDataBase::~CLawDataBase()
{
    Clear();
}

void CLawDataBase::Clear()
{
    m_Laws.Clear();
    m_Groups.Clear();
}

void CLawDataBase::Load(std::unique_ptr<CReader> reader)
{
    Clear();
    CNullLaw& null = CNullLaw::GetInstance();
    null.GrowToKeyCount();
    m_Laws.Add(&null);
    m_Groups.Add(&CNullLawGroup::GetInstance());
    // Runs on across groups: two laws in the first group take 1 and 2 and the next group starts at
    // 3, the same order as in m_Laws.
    int nextLaw = 1;
    std::string key;
    while (reader && ReadNextNamedBlock(*reader, key))
    {
        auto group = std::make_unique<CLawGroup>(key, m_Groups.GetCount());
        group->m_NextLawIndex = &nextLaw;
        reader->ReadBlock(*group);
        // The counter is a local of Load, and its address must not stay behind in the group.
        group->m_NextLawIndex = nullptr;
        for (CLaw* law : *group)
            m_Laws.Add(law);
        m_Groups.Add(group.release());
    }
    const std::vector<CLaw*>& laws = m_Laws.GetEntries();
    for (std::size_t i = 0; i < laws.size(); ++i)
        LOG(LOG_CATEGORY_SETUP) << "Law #" << i << " tag = " << laws[i]->GetKey()
                                << " name = " << laws[i]->GetLocalisedName()
                                << " group = " << laws[i]->GetGroup()->GetName() << std::endl;
}
