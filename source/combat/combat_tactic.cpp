// Combat tactics: the definitions, their database and file, the counters and
// the texts that describe them.

#include "combat/combat_tactic.h"

#include "institutions/tech_statistics.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "rules/defines.h"
#include "text/colour_codes.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <cstdint>

namespace
{
// Loads combat tactics from named blocks, links each to the tactic that counters it and builds the
// texts that describe them. Load creates the tactics, ReadMember fills each from its block, and a
// second pass turns the countered_by names into indexes. Index 0 belongs to the null tactic, so it
// doubles as "no counter" and as the answer to a bad index. The texts read the shared database, so
// counters appear in them only after Load has run.
const char* const COLOUR_RESET = "\xA7!";
} // namespace

// The index must be the tactic's position in the database, because GetByIndex and the stored
// counter indexes rely on it.
CCombatTactic::CCombatTactic(const std::string& name, int index)
    : m_Name(name), m_DisplayName(GetLocalisedText(name)), m_Token(RegisterDataKeyword(name)), m_Index(index)
{
}

CCombatTactic::CCombatTactic() : m_Name("nullCombatTactic")
{
}

CCombatTactic::~CCombatTactic() = default;

void CCombatTactic::WriteMembers(CWriter&) const
{
}

bool CCombatTactic::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_aggressiveness: reader.ReadFixedPoint(m_Aggressiveness); return true;
    case TOKEN_base: reader.ReadFixedPoint(m_BaseWeight); return true;
    case TOKEN_combat_width: reader.ReadFixedPoint(m_CombatWidth); return true;
    case TOKEN_attacker: reader.ReadFixedPoint(m_AttackerDamage); return true;
    case TOKEN_defender: reader.ReadFixedPoint(m_DefenderDamage); return true;
    case TOKEN_movement_speed: reader.ReadFixedPoint(m_MovementSpeed); return true;
    case TOKEN_countered_by: reader.ReadString(m_CounteredBy); return true;
    case TOKEN_picture: reader.ReadString(m_Picture); return true;
    case TOKEN_trigger: reader.ReadBlock(m_Trigger); return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown combat tactic effect '" << reader.GetKeyText() << "'." << std::endl;
        return false;
    }
}

std::string FormatTacticEffectLine(const char* key, CFixedPoint value, bool percent)
{
    const std::int64_t raw = value.GetRaw();
    // Multiplying before dividing keeps the fraction that the integer division would drop: 0.125
    // as a per cent gives 12, not 0. The rest is cut towards zero, so -0.125 gives -12.
    const std::int64_t shown = percent ? raw * 100 / CFixedPoint::ONE : raw / CFixedPoint::ONE;
    std::string line = GetLocalisedText(key) + ": ";
    // The plus is added by hand because std::to_string writes only a minus. Zero would come out
    // red and unsigned, but GetEffectsText leaves zero effects out.
    line += raw > 0 ? std::string(COLOUR_GREEN) + "+" : std::string(COLOUR_RED);
    line += std::to_string(shown);
    if (percent)
        line += "%";
    line += COLOUR_WHITE;
    line += "\n";
    return line;
}

std::string CCombatTactic::GetEffectsText() const
{
    std::string text;
    if (m_CombatWidth.GetRaw() != 0)
        text += FormatTacticEffectLine("COMEV_COMBATWIDTH", m_CombatWidth, false);
    if (m_AttackerDamage.GetRaw() != 0)
        text += FormatTacticEffectLine("COMEV_DAMAGE_ATTACKER", m_AttackerDamage, true);
    if (m_DefenderDamage.GetRaw() != 0)
        text += FormatTacticEffectLine("COMEV_DAMAGE_DEFENDER", m_DefenderDamage, true);
    if (m_MovementSpeed.GetRaw() != 0)
        text += FormatTacticEffectLine("COMEV_MOVEMENTSPEED", m_MovementSpeed, true);
    return text;
}

std::string CCombatTactic::GetDescription() const
{
    const CCombatTacticDataBase& database = CCombatTacticDataBase::GetInstance();
    std::string text = GetEffectsText() + "\n";
    // Index 0 is the null tactic, so only a positive index names a real counter.
    if (m_CounterIndex > 0)
    {
        CLocalisedText countered("TACTIC_COUNTERED_BY");
        countered.SetParameter("NAME", database.GetByIndex(m_CounterIndex).GetName());
        text += countered.Format(GetCurrentTextFormat());
    }
    std::vector<const CCombatTactic*> countering;
    // The opposite direction is not stored, so every tactic is searched for one whose countered_by
    // is this key. The test for an empty name matters because tactics without a counter have an
    // empty countered_by and would all match it.
    for (const CCombatTactic* tactic : database.GetEntries())
        if (tactic->IsValid() && !m_Name.empty() && tactic->GetCounteredBy() == m_Name)
            countering.push_back(tactic);
    if (!countering.empty())
    {
        text += GetLocalisedText("TACTIC_COUNTERS");
        // A single countered tactic stays on the heading's line; two or more start on a line of
        // their own.
        if (countering.size() >= 2)
            text += "\n";
        for (const CCombatTactic* tactic : countering)
            text += std::string(COLOUR_YELLOW) + "  " + tactic->GetName() + COLOUR_RESET + "\n";
    }
    return text;
}

CNullCombatTactic& CNullCombatTactic::GetInstance()
{
    static CNullCombatTactic* instance = new CNullCombatTactic();
    return *instance;
}

CNullCombatTactic::CNullCombatTactic() = default;

// The technologies find tactics by their whole name through this.
class CCombatTacticDataBase::CLookup : public CCombatTacticLookup
{
public:
    explicit CLookup(const CCombatTacticDataBase& database) : m_DataBase(database) {}
    int GetCount() const override { return m_DataBase.GetCount(); }
    int FindValidIndex(std::string_view name) const override
    {
        const CCombatTactic* tactic = m_DataBase.FindByName(name);
        // A miss and the null tactic both give -1, so callers never receive index 0 as a valid
        // tactic.
        return tactic != nullptr && tactic->IsValid() ? tactic->GetIndex() : -1;
    }
    // This is the key from the file, not the localised name. A bad index gives the null tactic's
    // key.
    std::string GetName(int index) const override { return m_DataBase.GetByIndex(index).GetKey(); }

private:
    const CCombatTacticDataBase& m_DataBase;
};

// The look-up only stores the reference while the database is still being constructed; it does not
// call into it.
CCombatTacticDataBase::CCombatTacticDataBase() : m_Lookup(std::make_unique<CLookup>(*this))
{
}

CCombatTacticDataBase::~CCombatTacticDataBase()
{
    // A look-up installed by someone else is left alone. The test runs before m_Lookup is
    // destroyed, so the global look-up is not left pointing at a deleted object.
    if (&GetCombatTacticLookup() == m_Lookup.get())
        SetCombatTacticLookup(nullptr);
}

void CCombatTacticDataBase::Load(std::unique_ptr<CReader> reader)
{
    m_Tactics.Clear();
    // The null tactic has to go in first to get index 0. With a null reader it is the only entry.
    m_Tactics.Add(&CNullCombatTactic::GetInstance());
    std::string name;
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        // The count before adding is the new tactic's own index: with the null tactic already
        // listed, the first block gets 1 and the second 2.
        auto* tactic = new CCombatTactic(name, m_Tactics.GetCount());
        m_Tactics.Add(tactic);
        reader->ReadBlock(*tactic);
    }
    // Counters are resolved only once all blocks are read, since a tactic may name one further
    // down the file. If the first block is countered by the third, its counter index becomes 3.
    for (CCombatTactic* tactic : m_Tactics.GetEntries())
    {
        if (!tactic->IsValid() || tactic->GetCounteredBy().empty())
            continue;
        const CCombatTactic* counter = FindByName(tactic->GetCounteredBy());
        if (counter != nullptr && counter->IsValid())
            tactic->SetCounterIndex(counter->GetIndex());
        else
            LOG(LOG_CATEGORY_ERROR) << "dependency for tactic '" << tactic->GetKey() << "' doesnt exist: '"
                                    << tactic->GetCounteredBy() << "'" << std::endl;
    }
    // Installed last, so that the technologies' look-up answers from a filled database with its
    // counters resolved.
    SetCombatTacticLookup(m_Lookup.get());
    // The battles re-choose at least once an hour.
    if (CDefines::GetInstance().Get(EMilitaryDefine::TACTIC_SWAP_FREQUENCEY).GetRaw() < CFixedPoint::ONE)
        LOG(LOG_CATEGORY_COMBAT) << "TACTIC_SWAP_FREQUENCEY below 1.000: tactics are chosen again every hour"
                                 << std::endl;
}

const CCombatTactic& CCombatTacticDataBase::GetByIndex(int index) const
{
    const CCombatTactic* tactic = m_Tactics.GetAt(index);
    return tactic != nullptr ? *tactic : CNullCombatTactic::GetInstance();
}

void InitialiseCombatTactics(std::unique_ptr<CReader> reader)
{
    CCombatTacticDataBase::GetInstance().Load(std::move(reader));
    LOG(LOG_CATEGORY_SETUP) << "CombatTactics Initialized" << std::endl;
}
