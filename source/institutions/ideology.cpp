// Ideologies, ideology groups and their database.

#include "institutions/ideology.h"

#include "institutions/faction.h"
#include "persistence/country_tag.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/modifier_key.h"
#include "text/localised_text.h"

#include <utility>

// Builds the table of ideologies and their groups from one reader and answers lookups on it. Load
// drives the work: it makes a group per named block, the group's ReadMember makes the ideologies
// and the faction inside it, and Load then files those ideologies in the common list. A counter
// lent to each group while it is read keeps ideology numbers running across groups. After a load,
// slot 0 of both lists holds a null object.
CIdeology::CIdeology(std::string key, int index, CIdeologyGroup* group)
    : CDefinitionModifier(std::move(key), index), m_Group(group)
{
}

CIdeology::~CIdeology() = default;

bool CIdeology::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_color)
    {
        ReadColorBlock255(reader, m_Color);
        return true;
    }
    return CModifier::ReadMember(reader, token);
}

std::string CIdeology::GetQualifiedName(const std::string& suffix) const
{
    const std::string suffixed = GetSuffixedName(suffix);
    const std::string name = GetLocalisedName();
    return suffixed == name ? suffixed : suffixed + " (" + name + ")";
}

std::string CIdeology::GetNameForCountry(const CCountryTag& tag) const
{
    // Relies on the text lookup returning the key itself when it has no entry: for key "abc" and
    // tag "XYZ", a result of "abc_XYZ" means there is no such text, so the plain name is used.
    const std::string key = GetKey() + "_" + tag.ToString();
    const std::string text = GetLocalisedText(key);
    return text == key ? GetLocalisedName() : text;
}

CNullIdeology::CNullIdeology() : CIdeology("noIdeology", 0, &CNullIdeologyGroup::GetInstance())
{
}

CNullIdeology& CNullIdeology::GetInstance()
{
    static CNullIdeology* const instance = new CNullIdeology();
    return *instance;
}

CIdeologyGroup::CIdeologyGroup(std::string key, int index)
    : m_Key(std::move(key)), m_Name(GetLocalisedText(m_Key)), m_Index(index)
{
}

CIdeologyGroup::CIdeologyGroup(SNull, std::string key) : m_Key(std::move(key)), m_Index(0)
{
}

CIdeologyGroup::~CIdeologyGroup() = default;

bool CIdeologyGroup::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_position)
    {
        reader.ReadPointFixed(m_X, m_Y);
        return true;
    }
    if (token == TOKEN_faction)
    {
        // A second faction block replaces the first.
        m_Faction = std::make_unique<CFaction>(this);
        reader.ReadBlock(*m_Faction);
        // The modifier key is built from the faction's tag, so this has to follow the reading of
        // the block.
        m_Faction->SetSusceptibilityIndex(AddFactionModifierKey(m_Faction->GetTag()));
        return true;
    }
    if (!reader.IsValueBlock())
    {
        reader.ReportMalformed();
        return true;
    }
    int fallback = 1;
    // Uses the database's counter when one is lent; without it the ideology gets index 1.
    int& next = m_NextIdeologyIndex != nullptr ? *m_NextIdeologyIndex : fallback;
    auto ideology = std::make_unique<CIdeology>(std::string(reader.GetKeyText()), next++, this);
    reader.ReadBlock(*ideology);
    AddTail(ideology.release());
    return true;
}

CFaction& CIdeologyGroup::GetFaction() const
{
    return m_Faction ? *m_Faction : static_cast<CFaction&>(CNullFaction::GetInstance());
}

CNullIdeologyGroup::CNullIdeologyGroup() : CIdeologyGroup(SNull(), "noIdeologygroup")
{
}

CNullIdeologyGroup& CNullIdeologyGroup::GetInstance()
{
    // Not destroyed at exit, because the database's destructor runs Clear, which still calls
    // IsValid on groups and points back at this one.
    static CNullIdeologyGroup* const instance = new CNullIdeologyGroup();
    return *instance;
}

CIdeologyDataBase::CIdeologyDataBase()
    : m_Democracy(&CNullIdeologyGroup::GetInstance()),
      m_Fascism(&CNullIdeologyGroup::GetInstance()),
      m_Communism(&CNullIdeologyGroup::GetInstance())
{
}

CIdeologyDataBase::~CIdeologyDataBase()
{
    Clear();
}

// The null group is a shared static object and must not be deleted, hence the IsValid test. The
// three named pointers go back to it so that they don't dangle once their groups are gone.
void CIdeologyDataBase::Clear()
{
    m_Ideologies.Clear();
    for (CIdeologyGroup* group : m_Groups)
        if (group->IsValid())
            delete group;
    m_Groups.clear();
    m_Democracy = m_Fascism = m_Communism = &CNullIdeologyGroup::GetInstance();
    m_CentreX = m_CentreY = CFixedPoint::FromRaw(-1);
}

void CIdeologyDataBase::Load(std::unique_ptr<CReader> reader)
{
    Clear();
    CNullIdeology& null = CNullIdeology::GetInstance();
    // The null ideology is made once and may be older than modifier keys added since, so it is
    // grown at each load.
    null.GrowToKeyCount();
    m_Ideologies.Add(&null);
    m_Groups.push_back(&CNullIdeologyGroup::GetInstance());
    // Index 0 is the null ideology's. If the first group has three ideologies they take 1 to 3 and
    // the next group starts at 4, matching the order in which they are added to m_Ideologies.
    int nextIdeology = 1;
    std::string key;
    while (reader && ReadNextNamedBlock(*reader, key))
    {
        auto group = std::make_unique<CIdeologyGroup>(key, static_cast<int>(m_Groups.size()));
        // The raw pointer stays good after release() below, as the group object doesn't move. With
        // a repeated key the last group wins here, while FindGroup returns the first.
        if (key == "fascism")
            m_Fascism = group.get();
        else if (key == "democracy")
            m_Democracy = group.get();
        else if (key == "communism")
            m_Communism = group.get();
        group->m_NextIdeologyIndex = &nextIdeology;
        reader->ReadBlock(*group);
        // The counter is a local of Load, so the group must not keep its address.
        group->m_NextIdeologyIndex = nullptr;
        for (CIdeology* ideology : *group)
            m_Ideologies.Add(ideology);
        m_Groups.push_back(group.release());
    }

    const std::vector<CIdeology*>& ideologies = m_Ideologies.GetEntries();
    for (std::size_t i = 0; i < ideologies.size(); ++i)
        LOG(LOG_CATEGORY_SETUP) << "Ideology #" << i << " tag = " << ideologies[i]->GetKey()
                                << " name = " << ideologies[i]->GetLocalisedName()
                                << " group = " << ideologies[i]->GetGroup()->GetName() << std::endl;
    ComputeCentre();
    // Factions read early were made before the later susceptibility keys.
    for (CIdeologyGroup* group : m_Groups)
        group->GetFaction().GetFactionModifier().GrowToKeyCount();
}

void CIdeologyDataBase::ComputeCentre()
{
    std::int64_t sumX = 0;
    std::int64_t sumY = 0;
    std::int64_t count = 0;
    for (const CIdeologyGroup* group : m_Groups)
    {
        if (!group->IsValid())
            continue;
        sumX += group->GetX().GetRaw();
        sumY += group->GetY().GetRaw();
        ++count;
    }
    if (count == 0)
    {
        m_CentreX = m_CentreY = CFixedPoint::FromRaw(-1);
        return;
    }
    // Integer division drops the fraction: raw values 10, 20 and 31 sum to 61 and give 20.
    m_CentreX = CFixedPoint::FromRaw(static_cast<std::int32_t>(sumX / count));
    m_CentreY = CFixedPoint::FromRaw(static_cast<std::int32_t>(sumY / count));
}

CIdeologyGroup* CIdeologyDataBase::FindGroup(const std::string& key) const
{
    for (CIdeologyGroup* group : m_Groups)
        if (group->GetKey() == key)
            return group;
    return nullptr;
}

CFaction& CIdeologyDataBase::GetFaction(const std::string& tag) const
{
    for (const CIdeologyGroup* group : m_Groups)
        if (group->GetFaction().GetTag() == tag)
            return group->GetFaction();
    return CNullFaction::GetInstance();
}

// A group without a faction still adds an entry, the null faction, so entry i belongs to the group
// of index i + 1.
std::vector<CFaction*> CIdeologyDataBase::BuildFactionList() const
{
    std::vector<CFaction*> factions;
    for (const CIdeologyGroup* group : m_Groups)
        if (group->IsValid())
            factions.push_back(&group->GetFaction());
    return factions;
}
