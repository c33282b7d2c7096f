// The message handler: the message types by name, the player's custom
// settings file, and the showing of messages through the in-game shell.

#include "messagehandler/message_handler.h"

#include "commands/clock_commands.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "messagehandler/message_type_names.h"
#include "net/session.h"
#include "persistence/id_registry.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "rules/data_file_reader.h"
#include "text/localised_text.h"
#include "text/text_format.h"
#include "units/unit.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <cassert>

namespace
{
// Message types are read from text blocks into an owning list and a table for lookup by name, and
// messages are passed on to the in-game shell. Loading runs the base file first and the custom
// file second, so that the player's settings win. Showing starts with BeginShowing, which yields
// the shell or null; the popup, map and log steps then rely on its checks, above all on the
// message having a type. The popup block is kept outside the handler, so replacing the handler
// leaves it as it was.
bool s_PopupsBlocked = false;

// GetInstance and SetInstance share this one owning pointer, which is made empty on the first
// call.
std::unique_ptr<CMessageHandler>& Instance()
{
    static std::unique_ptr<CMessageHandler> instance;
    return instance;
}

CPlayerScreen* GetInGameIdler()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr ? state->GetInGameIdler() : nullptr;
}

std::unique_ptr<CReader> OpenReader(const char* path)
{
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(path));
}

// The custom file: every type as name = { its settings }, in list order.
class CCustomFile : public CPersistent
{
public:
    explicit CCustomFile(const std::vector<std::unique_ptr<CMessageType>>& types) : m_Types(types) {}
    void WriteMembers(CWriter& writer) const override
    {
        for (const auto& type : m_Types)
            writer.WriteMember(type->GetName(), *type);
    }

private:
    const std::vector<std::unique_ptr<CMessageType>>& m_Types;
};
} // namespace

CMessageHandler& CMessageHandler::GetInstance()
{
    std::unique_ptr<CMessageHandler>& instance = Instance();
    if (!instance)
        instance = std::make_unique<CMessageHandler>();
    return *instance;
}

void CMessageHandler::SetInstance(CMessageHandler* handler)
{
    std::unique_ptr<CMessageHandler>& instance = Instance();
    // Resetting a unique_ptr to the pointer it already holds would delete the handler and keep a
    // dangling pointer, so installing the current one again does nothing.
    if (instance.get() != handler)
        instance.reset(handler);
}

bool CMessageHandler::ArePopupsBlocked()
{
    return s_PopupsBlocked;
}

void CMessageHandler::SetPopupsBlocked(bool blocked)
{
    s_PopupsBlocked = blocked;
}

CMessageHandler::CMessageHandler() : m_MainThread(std::this_thread::get_id())
{
}

CMessageHandler::~CMessageHandler() = default;

void CMessageHandler::ReadMessageTypes(std::unique_ptr<CReader> reader)
{
    std::string name;
    while (reader && ReadNextNamedBlock(*reader, name))
    {
        // Taken before the block is read, so the log line points to the block's start and not to
        // where reading stopped.
        const int line = reader->GetLine();
        // The block is read into a fresh type first, so a faulty block leaves a type of the same
        // name untouched.
        auto type = std::make_unique<CMessageType>(name);
        reader->ReadBlock(*type);
        if (!type->WasReadCleanly())
        {
            LOG(LOG_CATEGORY_ERROR) << "Failed to read message types: " << name << " in file " << reader->GetPath()
                                    << " near line " << line << std::endl;
            continue;
        }
        if (CMessageType* existing = m_Table.Find(name))
            existing->CopySettings(*type);
        else
            AddType(std::move(type));
    }
}

void CMessageHandler::LoadMessageTypeFiles()
{
    ReadMessageTypes(OpenReader(BASE_FILE));
    if (CFile::Exists(CUSTOM_FILE))
        ReadMessageTypes(OpenReader(CUSTOM_FILE));
}

// The custom file is deleted so that the next start does not apply it again. The base blocks are
// then copied into the existing types, so pointers to them stay valid.
void CMessageHandler::RestoreBaseMessageTypes()
{
    if (CFile::Exists(CUSTOM_FILE))
        CVirtualFileSystem::DeleteFile(CUSTOM_FILE);
    ReadMessageTypes(OpenReader(BASE_FILE));
}

void CMessageHandler::AddType(std::unique_ptr<CMessageType> type)
{
    // The table gets the plain pointer before the move empties the unique_ptr. The list owns the
    // type, and its growth moves only the pointers, so the address in the table holds.
    m_Table.Add(type.get());
    m_Types.push_back(std::move(type));
}

CMessageType* CMessageHandler::GetMessageType(std::string_view name) const
{
    assert(std::this_thread::get_id() == m_MainThread);
    if (CMessageType* type = m_Table.Find(name))
        return type;
    LOG(LOG_CATEGORY_ERROR) << "Failed to find message type: " << name << std::endl;
    // Callers can use the result without a null check, and a message built with it passes the type
    // check in BeginShowing.
    return &CNullMessageType::GetInstance();
}

void CMessageHandler::GetMessageTypes(std::vector<CMessageType*>& list) const
{
    for (const auto& type : m_Types)
        list.push_back(type.get());
}

bool CMessageHandler::WriteCustomMessageTypes() const
{
    if (WritePersistentFile(CUSTOM_FILE, CCustomFile(m_Types)))
        return true;
    LOG(LOG_CATEGORY_ERROR) << "Could not write " << CUSTOM_FILE << ": the settings hold until the game ends"
                            << std::endl;
    return false;
}

int CMessageHandler::AdvancePopupCascade()
{
    // The value runs from 0 to 10: from 9 it goes to 10, and the next call returns 0.
    if (++m_PopupCascade > MAX_POPUP_CASCADE)
        m_PopupCascade = 0;
    return m_PopupCascade;
}

bool CMessageHandler::GoToMessageLocation(CMessage& message)
{
    CPlayerScreen* view = GetInGameIdler();
    CProvince* province = message.FindLocation();
    if (view != nullptr && province != nullptr)
        view->CenterMapOn(*province);
    // True even when there was nothing to centre on, so the popup stays open either way.
    return true;
}

bool CMessageHandler::SelectMessageUnit(CMessage& message)
{
    const CID& id = message.GetUnit();
    CPlayerScreen* view = GetInGameIdler();
    if (view == nullptr || id.IsNull() || id.GetType() == NO_UNIT_TYPE)
        return false;
    // The cast rejects an id that the registry resolves to some object other than a unit.
    auto* unit = dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id));
    if (unit == nullptr)
        return false;
    view->ClearSelection();
    view->SelectUnit(*unit);
    if (CProvince* province = unit->GetLocation())
        view->CenterMapOn(*province);
    // The same result as on the early exits, so the popup closes whether or not a unit was found.
    return false;
}

void CMessageHandler::ShowOnMap(CProvince& province, const std::string& text)
{
    if (CPlayerScreen* view = GetInGameIdler())
        view->ShowMapText(province, text);
}

CPlayerScreen* CMessageHandler::BeginShowing(const CMessage& message) const
{
    // Messages are raised by commands and the serial steps of the updates.
    assert(std::this_thread::get_id() == m_MainThread);
    if (ArePopupsBlocked())
        return nullptr;
    CPlayerScreen* view = GetInGameIdler();
    if (view == nullptr || !m_Enabled)
        return nullptr;
    // Checked last, so a message without a type is logged only when it would otherwise have been
    // shown.
    if (message.GetType() == nullptr)
    {
        LOG(LOG_CATEGORY_ERROR) << "Bad messagetype" << std::endl;
        return nullptr;
    }
    return view;
}

// Tests the same conditions as BeginShowing, but from the type alone, so a sender can ask before
// building the message.
bool CMessageHandler::WouldShow(const CMessageType& type) const
{
    if (ArePopupsBlocked() || !m_Enabled || GetInGameIdler() == nullptr)
        return false;
    return type.IsPopup() || type.IsPausePopup() || type.IsOnMap() || type.IsLogged();
}

const char* CMessageHandler::GetPopupWindowType(const CMessageType& type)
{
    // The battle types are matched by name before the style is looked at, so they get the combat
    // window whatever their style.
    const auto combat = std::find_if(COMBAT_MESSAGE_TYPES.begin(), COMBAT_MESSAGE_TYPES.end(),
                                     [&type](const char* name) { return type.GetName() == name; });
    if (combat != COMBAT_MESSAGE_TYPES.end())
        return COMBAT_POPUP;
    if (type.GetPopupStyle() == CMessageType::POPUP_STYLE_STANDARD)
        return DEFAULT_POPUP;
    if (type.GetPopupStyle() == CMessageType::POPUP_STYLE_ELECTION)
        return ELECTION_POPUP;
    return nullptr;
}

void CMessageHandler::PauseForPopup(CPlayerScreen& view, const CMessageType& type) const
{
    if (view.IsMultiplayer() || !type.IsPausePopup() || view.IsHostLost())
        return;
    // The pause goes through the session as a command in the local player's name, not as a direct
    // change to the clock. Without a session nothing happens.
    if (CSession* session = GetGameSession())
        session->PostCommand(
            std::make_unique<CPauseGame>(CCurrentGameState::Get().GetLocalHumanPlayer().GetName(), true));
}

bool CMessageHandler::ShowPopup(CPlayerScreen& view, const CMessage& message, FMessageCallback callback) const
{
    const CMessageType& type = *message.GetType();
    const char* window = GetPopupWindowType(type);
    // The pause must wait until the popup is up, or the game would stop with no popup to answer.
    // On false, ShowMessage puts the message in the log instead.
    if (window == nullptr || !view.ShowMessagePopup(message, window, std::move(callback)))
        return false;
    PauseForPopup(view, type);
    return true;
}

void CMessageHandler::ShowMessageOnMap(const CMessage& message)
{
    CLocalisedText text(message.GetType()->GetName() + "_MAP");
    // A message with neither country nor province has no place on the map. One whose country has
    // no usable capital gets past this test and is dropped by the location check below.
    if (message.GetCountry().GetIndex() == 0 && message.GetSecondCountry().GetIndex() == 0 &&
        message.GetProvince() == nullptr)
        return;
    message.AddTextParameters(text);
    if (CProvince* province = message.FindLocation())
        ShowOnMap(*province, text.Format(GetCurrentTextFormat()));
}

// Ownership moves to the shell, so the caller's pointer is empty afterwards.
void CMessageHandler::AddToLog(CPlayerScreen& view, std::unique_ptr<CMessage> message)
{
    view.AddMessageToLog(std::move(message));
}
