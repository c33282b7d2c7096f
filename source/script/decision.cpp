// Decisions and their database: reading the decision files, the texts and
// the posting of a taken decision.

#include "script/decision.h"

#include "commands/execute_decision_command.h"
#include "gamestate/session_door.h"
#include "net/session.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "script/event_scope.h"
#include "script/event_text.h"

#include <cctype>

namespace
{
// Owns the one database. CDecisionLookup holds only a bare pointer to the same object, so
// GetInstance and SetInstance always change the two together.
std::unique_ptr<CDecisionDataBase> s_DecisionDataBase;

constexpr const char* DECISION_FILE_SUFFIX = ".txt";

// Accepts "yes" in any letter case and nothing else: "YES" is true, while "true", "1" and the
// empty text are false.
bool IsDecisionYes(std::string_view text)
{
    // The length test comes first, so the three indexed reads stay inside the text. The casts
    // matter because tolower is undefined for negative char values.
    return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'y' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(text[2])) == 's';
}

std::string FormatDecisionText(const std::string& key, const CEventScope& scope)
{
    const CEventScope copy(scope);
    return TrimScriptText(FormatEventText(key, copy, CCountryTag()));
}
} // namespace

// Returns true even for an unknown key, because every branch has consumed the value by then and
// reading can go on with the next member.
bool CDecision::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_potential: reader.ReadBlock(m_Potential); return true;
    case TOKEN_allow: reader.ReadBlock(m_Allow); return true;
    case TOKEN_effect: reader.ReadBlock(m_Effect); return true;
    case TOKEN_ai_will_do: reader.ReadBlock(m_AIWillDo); return true;
    case TOKEN_major:
        // A block given as the value counts as "no". The text is fetched before SkipValue moves
        // the reader past it.
        m_Major = !reader.IsValueBlock() && IsDecisionYes(reader.GetValueText());
        reader.SkipValue();
        return true;
    default:
        LOG(LOG_CATEGORY_ERROR) << "Unknown decision key '" << reader.GetKeyText() << "' in decision " << m_Name
                                << " in " << reader.GetPath() << " - line " << reader.GetLine() << std::endl;
        reader.SkipValue();
        return true;
    }
}

std::string CDecision::GetTitleText(const CEventScope& scope) const
{
    return FormatDecisionText(m_Name + "_title", scope);
}

std::string CDecision::GetDescText(const CEventScope& scope) const
{
    return FormatDecisionText(m_Name + "_desc", scope);
}

std::string CDecision::GetEffectText(const CEventScope& scope) const
{
    return TrimScriptText(m_Effect.GetListDescription(scope, 0, std::string(), 0));
}

// Only the name and the scope go into the command, not the pointer, so a name shared by several
// decisions no longer says which one was meant. A null decision or the lack of a session makes
// this a silent no-op.
void CDecision::Take(const CDecision* decision, const CEventScope& scope)
{
    if (decision == nullptr)
        return;
    if (CSession* session = GetGameSession())
        session->PostCommand(std::make_unique<CExecuteDecisionCommand>(decision->GetName(), scope));
}

void CDecisionTable::Clear()
{
    // The look-up holds bare pointers to decisions the list owns, so neither may be cleared
    // without the other.
    m_ByName.clear();
    m_Decisions.clear();
}

// Lists the decision and makes it findable before its body is read; the caller fills it through
// the returned reference. Adding "a" twice leaves two entries in the list, while Find("a") gives
// the second.
CDecision& CDecisionTable::Add(std::string name)
{
    m_Decisions.push_back(std::make_unique<CDecision>(std::move(name)));
    // The reference and the pointer in the look-up stay valid as the list grows, since the vector
    // moves the unique_ptrs and not the decisions.
    CDecision& decision = *m_Decisions.back();
    m_ByName[decision.GetName()] = &decision;
    return decision;
}

const CDecision* CDecisionTable::Find(std::string_view name) const
{
    const auto found = m_ByName.find(std::string(name));
    return found != m_ByName.end() ? found->second : nullptr;
}

CDecisionDataBase& CDecisionDataBase::GetInstance()
{
    if (!s_DecisionDataBase)
    {
        s_DecisionDataBase = std::make_unique<CDecisionDataBase>();
        CDecisionLookup::SetInstance(s_DecisionDataBase.get());
    }
    return *s_DecisionDataBase;
}

// Takes ownership, so the object must come from new and must not be the one already held, which
// reset would delete. The look-up is redirected first; the old database's destructor then sees
// that it is no longer installed and leaves the new pointer alone. After null, GetInstance makes a
// fresh empty database.
void CDecisionDataBase::SetInstance(CDecisionDataBase* database)
{
    CDecisionLookup::SetInstance(database);
    s_DecisionDataBase.reset(database);
}

CDecisionDataBase::~CDecisionDataBase()
{
    // Withdraws only its own registration: a database that was never installed, or has been
    // replaced, must not unhook the current one.
    if (CDecisionLookup::GetInstance() == this)
        CDecisionLookup::SetInstance(nullptr);
}

void CDecisionDataBase::Clear()
{
    m_Political.Clear();
    m_Diplomatic.Clear();
}

// Destroys the decisions loaded before, so pointers and references to them must not be kept across
// this call. A file that cannot be opened is logged and the remaining files still load.
void CDecisionDataBase::LoadDecisions()
{
    Clear();
    for (const std::string& path : CDirectorySettings::Get().ListFiles(DIRECTORY_DECISIONS, "", DECISION_FILE_SUFFIX,
                                                                      CDirectorySettings::LIST_BASE_FIRST))
        LoadDecisionFile(path);
}

// Adds to what the tables already hold; clearing is left to LoadDecisions. Only a CFileException
// raised while the reader is being made is turned into false.
bool CDecisionDataBase::LoadDecisionFile(const std::string& path)
{
    std::unique_ptr<CReader> reader;
    try
    {
        reader = std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
    }
    catch (const CFileException& exception)
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot read decision file " << path << ": " << exception.GetText() << std::endl;
        return false;
    }
    ReadTables(*reader, path);
    return true;
}

void CDecisionDataBase::ReadTables(CReader& reader, const std::string& path)
{
    int count = 0;
    while (reader.NextMember())
    {
        const int key = reader.GetKey();
        if ((key == TOKEN_political_decisions || key == TOKEN_diplomatic_decisions) && reader.IsValueBlock())
        {
            // The opposite table goes along read-only, so that ReadTable can report a name present
            // in both.
            const bool political = key == TOKEN_political_decisions;
            ReadTable(reader, political ? m_Political : m_Diplomatic, political ? m_Diplomatic : m_Political, path,
                      count);
            continue;
        }
        // A stray key skips only itself: the tables after it still load.
        LOG(LOG_CATEGORY_ERROR) << "Corrupt Decision Table Entry - " << reader.GetKeyText() << " in " << path
                                << " - line " << reader.GetLine() << std::endl;
        reader.SkipValue();
    }
    LOG(LOG_CATEGORY_SETUP) << "Decisions loaded " << path << "' #" << count << std::endl;
}

// Reads the decisions of one block, raising the caller's count so that one total covers all the
// blocks of a file. An entry whose value is not a block is logged and passed over.
void CDecisionDataBase::ReadTable(CReader& reader, CDecisionTable& table, const CDecisionTable& other,
                                  const std::string& path, int& count)
{
    while (reader.NextMemberOfBlock())
    {
        if (!reader.IsValueBlock())
        {
            LOG(LOG_CATEGORY_ERROR) << "Corrupt Decision Table Entry - " << reader.GetKeyText() << " in " << path
                                    << " - line " << reader.GetLine() << std::endl;
            reader.SkipValue();
            continue;
        }
        const std::string name(reader.GetKeyText());
        // The message does not stop the loading: the decision still enters its own table.
        // FindDecision settles the clash by asking the political table first, whichever block was
        // read first. A name repeated within one table is not reported.
        if (other.Find(name) != nullptr)
            LOG(LOG_CATEGORY_ERROR) << "Decision " << name << " in " << path << " - line " << reader.GetLine()
                                    << " is in both tables; the political one is taken" << std::endl;
        reader.ReadBlock(table.Add(name));
        ++count;
    }
    reader.Take();
}

const CDecision* CDecisionDataBase::FindDecision(std::string_view name) const
{
    if (const CDecision* decision = m_Political.Find(name))
        return decision;
    return m_Diplomatic.Find(name);
}
