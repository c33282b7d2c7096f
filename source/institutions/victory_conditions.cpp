// Victory conditions: the faction aims file, the choices, the daily check
// and the saved block.

#include "institutions/victory_conditions.h"

#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "maths/mersenne_twister.h"
#include "maths/state_hash.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "script/event_scope.h"

#include <algorithm>

namespace
{
// A chosen condition whose date lies after this was fulfilled when it was saved.
const COrvDate& FulfilledSince()
{
    // SetChosen compares with a strict greater-than, so the 1.1.1 a condition starts with comes
    // back from a save as not fulfilled.
    static const COrvDate date("2.1.1");
    return date;
}

const COrvDate& NeverFulfilled()
{
    // The same date a new condition is built with, so a cleared condition cannot be told from a
    // fresh one by its date.
    static const COrvDate date("1.1.1");
    return date;
}

// A faction's block of the aims file: each member is a condition, named by its key.
class CFactionAimsBlock : public CPersistent
{
public:
    explicit CFactionAimsBlock(std::vector<std::unique_ptr<CVictoryCondition>>& conditions) : m_Conditions(conditions) {}
    void WriteMembers(CWriter&) const override {}
    bool ReadMember(CReader& reader, int) override
    {
        // The condition is made before its value is looked at: a key without a block still adds
        // one, with an empty trigger and not primary.
        auto condition = std::make_unique<CVictoryCondition>(std::string(reader.GetKeyText()));
        if (reader.IsValueBlock())
            reader.ReadBlock(*condition);
        else
            reader.SkipValue();
        m_Conditions.push_back(std::move(condition));
        return true;
    }
    void PostRead() override {}

private:
    std::vector<std::unique_ptr<CVictoryCondition>>& m_Conditions;
};

// A uniform pick of 0 to count - 1.
std::size_t Pick(CMersenneTwister& generator, std::size_t count)
{
    // The count must not be 0, as it is the divisor; the callers make sure the list has an entry
    // first. A draw of 17 with a count of 5 picks 2.
    return static_cast<std::size_t>(generator.Next()) % count;
}
} // namespace

CVictoryCondition::CVictoryCondition(std::string name) : m_Name(std::move(name))
{
}

bool CVictoryCondition::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_trigger: reader.ReadBlock(m_Trigger); return true;
    case TOKEN_primary: reader.ReadBool(m_Primary); return true;
    default: reader.SkipValue(); return true;
    }
}

CVictoryConditionManager::CVictoryConditionManager(int numberToChoose, int numberToWin)
    : m_NumberToChoose(numberToChoose), m_NumberToWin(numberToWin)
{
}

CVictoryConditionManager::~CVictoryConditionManager() = default;

void CVictoryConditionManager::Clear()
{
    // m_Chosen points into the conditions m_All owns, so it is emptied before they are destroyed.
    m_Factions.clear();
    m_Chosen.clear();
    m_All.clear();
    ClearFlags();
}

// No choice, fulfilment or date of an earlier game stays.
void CVictoryConditionManager::ClearChoices()
{
    // Only the inner lists are emptied. The outer one keeps an entry per faction, because
    // m_Factions, m_Chosen and m_All share one index.
    for (std::vector<CVictoryCondition*>& chosen : m_Chosen)
        chosen.clear();
    for (const std::vector<std::unique_ptr<CVictoryCondition>>& conditions : m_All)
        for (const std::unique_ptr<CVictoryCondition>& condition : conditions)
        {
            condition->SetChosen(false);
            condition->SetFulfilled(false);
            condition->SetDate(NeverFulfilled());
        }
    ClearFlags();
}

void CVictoryConditionManager::ClearFlags()
{
    m_Won = false;
    m_Finished = false;
}

void CVictoryConditionManager::Load(CReader& reader)
{
    m_Factions.clear();
    m_Chosen.clear();
    m_All.clear();
    while (reader.Peek() != TOKEN_END_OF_INPUT && reader.NextMember())
    {
        if (!reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Faction aims '" << reader.GetKeyText() << "' without a block in "
                                    << reader.GetPath() << " line " << reader.GetLine() << ", skipped" << std::endl;
            reader.SkipValue();
            continue;
        }
        const CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction(std::string(reader.GetKeyText()));
        if (!faction.IsValid())
            LOG(LOG_CATEGORY_ERROR) << "Unknown faction '" << reader.GetKeyText() << "' in " << reader.GetPath()
                                    << " line " << reader.GetLine() << std::endl;
        // The address is stored and later compared, so the faction must outlive its entry here. An
        // unknown faction is entered too, which keeps the three lists equally long.
        m_Factions.push_back(&faction);
        m_Chosen.emplace_back();
        // The block holds a reference to the new inner list. It is used up within this pass,
        // before the next emplace_back can move the lists.
        CFactionAimsBlock block(m_All.emplace_back());
        reader.ReadBlock(block);
    }
    if (reader.HasErrors())
        LOG(LOG_CATEGORY_ERROR) << "Errors in " << reader.GetPath() << ": " << reader.GetErrorText() << std::endl;
}

int CVictoryConditionManager::FindFaction(const CFaction& faction) const
{
    // Factions are matched by address, not by tag, so the caller must pass the very object that
    // Load took from the database.
    const auto it = std::find(m_Factions.begin(), m_Factions.end(), &faction);
    return it != m_Factions.end() ? static_cast<int>(it - m_Factions.begin()) : -1;
}

const CFaction* CVictoryConditionManager::Update(const COrvDate& today)
{
    const CEventScope scope(0, nullptr);
    const CFaction* winner = nullptr;
    for (std::size_t i = 0; i < m_Factions.size(); ++i)
    {
        int count = 0;
        for (CVictoryCondition* condition : m_Chosen[i])
        {
            const bool holds = condition->GetTrigger().IsTrue(scope);
            if (holds)
            {
                ++count;
                // The date moves only when the condition turns from not fulfilled to fulfilled:
                // one that holds on two days running keeps the first day. The flag must therefore
                // be set after this test.
                if (!condition->IsFulfilled())
                    condition->SetDate(today);
            }
            condition->SetFulfilled(holds);
        }
        // On a tie the faction that comes first in the file wins. The loop still goes on, so the
        // flags and dates of the later factions are brought up to date as well.
        if (winner == nullptr && count >= m_NumberToWin && !m_Won && !m_Finished)
            winner = m_Factions[i];
    }
    // From here on Update names no winner until SetChosen or one of the clearing methods resets
    // the flag.
    if (winner != nullptr)
        m_Won = true;
    return winner;
}

int CVictoryConditionManager::GetChosenCount(const CFaction& faction) const
{
    const int index = FindFaction(faction);
    return index < 0 ? 0 : static_cast<int>(m_Chosen[static_cast<std::size_t>(index)].size());
}

int CVictoryConditionManager::CountFulfilled(const CFaction& faction) const
{
    const int index = FindFaction(faction);
    if (index < 0)
        return 0;
    const std::vector<CVictoryCondition*>& chosen = m_Chosen[static_cast<std::size_t>(index)];
    // Counts the flags as the last Update or SetChosen left them; no trigger is tested here.
    return static_cast<int>(std::count_if(chosen.begin(), chosen.end(),
                                          [](const CVictoryCondition* condition) { return condition->IsFulfilled(); }));
}

void CVictoryConditionManager::SetChosen(const CFaction& faction, const CChoices& choices)
{
    // Cleared before the faction is looked up, so this happens for an unknown faction too.
    // m_Finished is left alone, so a loaded win holds whichever order the saved members come in.
    m_Won = false;
    const int index = FindFaction(faction);
    if (index < 0)
        return;
    std::vector<CVictoryCondition*>& chosen = m_Chosen[static_cast<std::size_t>(index)];
    const std::vector<std::unique_ptr<CVictoryCondition>>& conditions = m_All[static_cast<std::size_t>(index)];
    chosen.clear();
    for (const std::unique_ptr<CVictoryCondition>& condition : conditions)
        condition->SetChosen(false);
    // The choices form the outer loop, which gives the chosen list their order. A name that
    // matches no condition is dropped without a message.
    for (const CChoice& choice : choices)
        for (const std::unique_ptr<CVictoryCondition>& condition : conditions)
            if (condition->GetName() == choice.first)
            {
                chosen.push_back(condition.get());
                condition->SetChosen(true);
                condition->SetDate(COrvDate(choice.second));
                // The saved pair has no flag of its own, so it is worked out from the date: 1.1.1
                // gives false, a date such as 1940.6.1 gives true.
                condition->SetFulfilled(condition->GetDate() > FulfilledSince());
            }
}

std::vector<std::pair<const CFaction*, CVictoryConditionManager::CChoices>> CVictoryConditionManager::GetChoices() const
{
    std::vector<std::pair<const CFaction*, CChoices>> result;
    for (std::size_t i = 0; i < m_Factions.size(); ++i)
    {
        CChoices choices;
        // Reads the chosen flags and not m_Chosen, so it also sees what ResetChoices or
        // RandomiseChoices set before ApplyChoices has run.
        for (const std::unique_ptr<CVictoryCondition>& condition : m_All[i])
            if (condition->IsChosen())
                choices.emplace_back(condition->GetName(), condition->GetDate().ToString());
        if (!choices.empty())
            result.emplace_back(m_Factions[i], std::move(choices));
    }
    return result;
}

void CVictoryConditionManager::ResetChoices()
{
    // Changes flags only; Update goes on checking the old chosen lists until ApplyChoices is
    // called.
    for (const std::vector<std::unique_ptr<CVictoryCondition>>& conditions : m_All)
        for (const std::unique_ptr<CVictoryCondition>& condition : conditions)
            condition->SetChosen(condition->IsPrimary());
}

void CVictoryConditionManager::RandomiseChoices(std::int32_t seed)
{
    CMersenneTwister generator;
    generator.Seed(seed);
    for (const std::vector<std::unique_ptr<CVictoryCondition>>& conditions : m_All)
    {
        int left = m_NumberToChoose;
        int candidates = static_cast<int>(conditions.size());
        for (std::size_t i = 0; i < conditions.size() && left > 0; ++i)
        {
            // Primary conditions use up the number first. With 3 to choose from 6 conditions, 1 of
            // them primary, 2 are left to draw from 5 candidates.
            if (conditions[i]->IsPrimary())
            {
                --left;
                --candidates;
            }
            conditions[i]->SetChosen(conditions[i]->IsPrimary());
        }
        for (int picked = 0; picked < left && candidates > 0; ++picked, --candidates)
        {
            std::vector<CVictoryCondition*> open;
            // Gathered afresh for each draw, so a condition picked in an earlier round is no
            // longer open and cannot be drawn twice.
            for (const std::unique_ptr<CVictoryCondition>& condition : conditions)
                if (!condition->IsChosen())
                    open.push_back(condition.get());
            if (open.empty())
                break;
            open[Pick(generator, open.size())]->SetChosen(true);
        }
    }
}

void CVictoryConditionManager::ApplyChoices()
{
    // GetChoices returns copies of the names and dates, so SetChosen may clear the flags they came
    // from while this loop runs.
    for (const auto& [faction, choices] : GetChoices())
        SetChosen(*faction, choices);
}

void CVictoryConditionManager::AdjustSelection(CChoices& choices, const CFaction& faction, std::int32_t seed) const
{
    CMersenneTwister generator;
    generator.Seed(seed);
    // A negative number counts as 0; cast directly it would become a huge size and the lists would
    // be filled without limit.
    const std::size_t wanted = static_cast<std::size_t>(std::max(m_NumberToChoose, 0));
    // With 5 pairs and 3 wanted, two are dropped, the first drawn from 5 and the second from 4.
    while (choices.size() > wanted)
        choices.erase(choices.begin() + static_cast<std::ptrdiff_t>(Pick(generator, choices.size())));
    if (choices.size() >= wanted)
        return;
    const int index = FindFaction(faction);
    if (index < 0)
        return;
    std::vector<const CVictoryCondition*> open;
    // Primary conditions get no preference here; being unnamed in the pairs is all that counts.
    for (const std::unique_ptr<CVictoryCondition>& condition : m_All[static_cast<std::size_t>(index)])
        if (std::none_of(choices.begin(), choices.end(),
                         [&condition](const CChoice& choice) { return choice.first == condition->GetName(); }))
            open.push_back(condition.get());
    while (choices.size() < wanted && !open.empty())
    {
        const std::size_t pick = Pick(generator, open.size());
        choices.emplace_back(open[pick]->GetName(), open[pick]->GetDate().ToString());
        // Taken out so that it is not drawn again. When the open conditions run out first, the
        // choices stay below the wanted number.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(pick));
    }
}

void CVictoryConditionManager::WriteMembers(CWriter& writer) const
{
    for (std::size_t i = 0; i < m_Factions.size(); ++i)
    {
        std::vector<std::string> texts;
        for (const CVictoryCondition* condition : m_Chosen[i])
        {
            texts.push_back(condition->GetName());
            texts.push_back(condition->GetDate().ToString());
        }
        // The tag makes the number of texts odd, and ReadFactionChoices relies on finding it at
        // the end.
        texts.push_back(m_Factions[i]->GetTag());
        WriteStringVector(writer, TOKEN_faction, texts);
    }
    // A game won before it was loaded stays won when saved again.
    writer.WriteBool(TOKEN_game_finished, m_Won || m_Finished);
}

bool CVictoryConditionManager::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_faction: ReadFactionChoices(reader); return true;
    // Goes into m_Finished and not m_Won; either flag keeps Update from naming a winner.
    case TOKEN_game_finished: reader.ReadBool(m_Finished); return true;
    default: reader.SkipValue(); return true;
    }
}

void CVictoryConditionManager::ReadFactionChoices(CReader& reader)
{
    std::vector<std::string> texts;
    ReadStringVector(reader, texts);
    if (texts.empty())
        return;
    const CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction(texts.back());
    CChoices choices;
    // Stops short of the tag: with 5 texts the pairs start at 0 and 2, and at 4 the test 6 <= 4
    // fails. The list is not empty here, so size() - 1 cannot wrap.
    for (std::size_t i = 0; i + 2 <= texts.size() - 1; i += 2)
        choices.emplace_back(texts[i], texts[i + 1]);
    SetChosen(faction, choices);
}

void CVictoryConditionManager::Hash(CStateHash& hash) const
{
    hash.AddInt(m_Won ? 1 : 0);
    hash.AddInt(m_Finished ? 1 : 0);
    for (std::size_t i = 0; i < m_Factions.size(); ++i)
    {
        // The length goes in before the entries, so the same conditions divided differently among
        // the factions feed the hash different values.
        hash.AddValue(m_Chosen[i].size());
        for (const CVictoryCondition* condition : m_Chosen[i])
        {
            // Which conditions were chosen counts before any holds.
            hash.AddText(condition->GetName());
            hash.AddInt(condition->GetDate().GetHours());
            hash.AddInt(condition->IsFulfilled() ? 1 : 0);
        }
    }
}
