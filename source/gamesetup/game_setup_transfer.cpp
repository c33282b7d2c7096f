// The game setup's saved-game transfer. The host (or the only machine)
// reads the chosen saved game, packs it and sends it to every other player;
// a client that holds the same file loads its own copy, any other receives,
// loads and stores the host's. Once every player has it the host loads the
// very bytes it sent, so that every machine starts from the same game.

#include "gamesetup/game_setup.h"

#include "frontend/front_end.h"
#include "gamesetup/human_item.h"
#include "gamesetup/save_transfer.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "gui/list_box.h"
#include "net/blob_compression.h"
#include "net/largefile_handler.h"
#include "net/session.h"
#include "platform/log.h"
#include "text/localised_text.h"
#include "vfs/byte_buffer.h"

#include <chrono>
#include <utility>

namespace
{
double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The share of the base64 text of n bytes, as the host's log reports it.
std::size_t Base64Length(std::size_t bytes)
{
    return (bytes + 2) / 3 * 4;
}
} // namespace

// The transfer's listener, registered under its fixed identity while the
// screen lives; it hands everything to the screen.
class CGameSetup::CTransferListener : public CLargefileHandlerInterface
{
public:
    explicit CTransferListener(CGameSetup& screen) : m_Screen(screen) { Register(); }
    ~CTransferListener() override { UnregisterId(); }
    CTransferListener(const CTransferListener&) = delete;
    CTransferListener& operator=(const CTransferListener&) = delete;

    void Register()
    {
        if (!IsRegistered())
            RegisterId(LISTENER_ID);
    }
    void OnProgress(int machineId, float fraction, bool done) override
    {
        m_Screen.OnTransferProgress(machineId, fraction, done);
    }
    void OnTransferStarted(std::unique_ptr<CLargefileHandler> handler) override
    {
        m_Screen.OnTransferStarted(std::move(handler));
    }
    CSession* GetSession() override { return m_Screen.GetSession(); }

private:
    CGameSetup& m_Screen;
};

void CGameSetup::RegisterTransferListener()
{
    if (!m_TransferListener)
        m_TransferListener = std::make_unique<CTransferListener>(*this);
    static_cast<CTransferListener&>(*m_TransferListener).Register();
}

void CGameSetup::SendSelectedSave()
{
    if (m_SelectedSaveName.empty() || m_TransferPending)
        return;
    CSession* session = GetSession();
    if (session != nullptr && session->HasAuthority())
        CTcpLargefileHandler::SetKeepSocket(true);
    m_FrontEnd.SetCursor(CURSOR_BUSY);
    // A player who joins later is sent this save or none, never the last one.
    m_ReceivedSave.reset();
    m_CompressedSave.reset();
    const std::string path = GetSavedGamePath(m_SelectedSaveName);
    double start = Now();
    auto save = std::make_unique<CByteBuffer>();
    std::string error;
    if (!ReadSaveFile(path, *save, error))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR) << "The saved game " << error << std::endl;
        AddChatLine(GetLocalisedText("COMPRESS_ERROR"));
        m_FrontEnd.SetCursor(CURSOR_NORMAL);
        return;
    }
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME) << "File save loaded in " << Now() - start << std::endl;
    m_TransferDone = false;

    start = Now();
    auto compressed = std::make_unique<CByteBuffer>();
    if (!CompressBlob(*save, *compressed))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "The saved game " << path << " of " << save->GetSize() << " bytes packs to more than "
            << MAX_BLOB_COMPRESSION_OUTPUT << " bytes" << std::endl;
        AddChatLine(GetLocalisedText("COMPRESS_ERROR"));
        m_FrontEnd.SetCursor(CURSOR_NORMAL);
        return;
    }
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME)
        << "File compressed in " << Now() - start << " to size " << compressed->GetSize() << " and base64 size "
        << Base64Length(compressed->GetSize()) << std::endl;
    m_CompressedSave = std::move(compressed);
    m_ReceivedSave = std::move(save);
    m_ExpectedSaveChecksum = static_cast<std::int32_t>(ReadLocalSave(path).m_Checksum);
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME)
        << "Sending " << m_SelectedSaveName << " with chksum " << m_ExpectedSaveChecksum << std::endl;
    AddChatLine(GetLocalisedText("TRANSERING_SAVE"));
    for (CHumanItem* row : GetPlayerRows())
        if (row->GetPlayer().GetId() != m_LocalPlayer.GetId())
            StartSaveTransfer(*row);
    m_TransferPending = true;
}

// The compressed save goes to the row's player over the shared TCP layer;
// the start command carries the name, the file's checksum and its length.
void CGameSetup::StartSaveTransfer(CHumanItem& row)
{
    CSession* session = GetSession();
    if (session == nullptr || !m_CompressedSave || !m_ReceivedSave)
        return;
    auto sender = std::make_unique<CTcpLargefileHandler>(row.GetPlayer().GetId(), CID());
    CTcpLargefileHandler& transfer = *sender;
    row.SetTransfer(std::move(sender));
    transfer.SetSession(*session);
    transfer.SetTransferName(m_SelectedSaveName);
    transfer.SetData(m_ExpectedSaveChecksum);
    transfer.SetFileSize(static_cast<int>(m_ReceivedSave->GetSize()));
    if (transfer.IsOk())
        transfer.SendBlob(*m_CompressedSave);
    ReportTransferError(transfer);
}

void CGameSetup::ReportTransferError(CLargefileHandler& transfer)
{
    if (transfer.IsOk() || !transfer.IsErrorUnread())
        return;
    transfer.MarkErrorRead();
    AddChatLine(transfer.GetErrorText());
}

void CGameSetup::OnTransferProgress(int playerId, float fraction, bool done)
{
    for (CHumanItem* row : GetPlayerRows())
    {
        if (row->GetPlayer().GetId() != playerId)
            continue;
        row->ShowTransferProgress(fraction, done);
        if (done && row->GetTransfer() != nullptr)
            row->GetTransfer()->MarkComplete();
    }
}

// Only the host sends saved games, and only under a name this machine would
// store itself; anything else is refused and told once.
void CGameSetup::OnTransferStarted(std::unique_ptr<CLargefileHandler> receiver)
{
    const CSession* session = GetSession();
    if (receiver == nullptr || session == nullptr || session->HasAuthority())
        return;
    if (receiver->GetTargetMachine() != CCommand::HOST_MACHINE_ID ||
        !IsReceivableSaveName(receiver->GetTransferName()))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "A saved game offered by machine " << receiver->GetTargetMachine()
            << " was refused: not a saved-game name from the host" << std::endl;
        AddChatLine(GetLocalisedText("SAVE_REFUSED"));
        return;
    }
    m_SaveReceiver = std::move(receiver);
    m_SelectedSaveName = m_SaveReceiver->GetTransferName();
    const SLocalSave local = ReadLocalSave(GetSavedGamePath(m_SelectedSaveName));
    m_ExpectedSaveChecksum = static_cast<std::int32_t>(local.m_Checksum);
    const bool hotJoining = session->GetState() == CSession::STATE_HOT_JOIN_ACCEPTED;
    m_UseLocalSave = CanUseLocalCopy(m_SaveReceiver->GetData(), m_SaveReceiver->GetFileSize(), local, hotJoining);
    if (m_UseLocalSave)
    {
        // The host hears that this machine is done; the data is not taken.
        m_SaveReceiver->MarkComplete();
        CLargefileHandler::AnnounceDone(*m_SaveReceiver);
        AddChatLine(GetLocalisedText("LOADING_LOCAL_SAVE"));
    }
    else
        AddChatLine(GetLocalisedText("TRANSERING_SAVE"));
    m_FrontEnd.SetCursor(CURSOR_BUSY);
    m_TransferPending = true;
}

void CGameSetup::CheckSaveArrival()
{
    if (!m_TransferPending)
        return;
    if (m_SaveReceiver)
        CheckClientArrival();
    else
        CheckHostArrival();
}

void CGameSetup::CheckHostArrival()
{
    const CSession* session = GetSession();
    const bool authority = session == nullptr || session->HasAuthority();
    bool waiting = false;
    for (CHumanItem* row : GetPlayerRows())
    {
        CLargefileHandler* transfer = row->GetTransfer();
        // A failed transfer is told and waited for no longer.
        if (transfer == nullptr || transfer->IsComplete() || !transfer->IsOk())
            continue;
        if (authority)
            transfer->UpdateTransfer();
        ReportTransferError(*transfer);
        waiting = waiting || (transfer->IsOk() && !transfer->IsComplete());
    }
    if (waiting)
        return;
    m_TransferPending = false;
    if (m_TransferDone || !m_ReceivedSave)
        return;
    std::string error;
    if (!CCurrentGameState::Get().LoadSavedGameBytes(*m_ReceivedSave, m_SelectedSaveName, error))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "Cannot load the saved game " << m_SelectedSaveName << ": " << error << std::endl;
        AddChatLine(GetLocalisedText("SAVE_NOT_LOADED"));
        m_FrontEnd.SetCursor(CURSOR_NORMAL);
        return;
    }
    AddChatLine(GetLocalisedText("SAVE_TRANSFER_DONE"));
    AddChatLine(GetLocalisedText("SAVE_LOADED"));
    TakeUpLoadedSave();
    if (GetMode() != SETUP_SINGLE_PLAYER)
        return;
    if (CListBox* saves = FindList("save_games", "save_games_list"))
        for (CStandardlistboxItem* option : saves->GetOptions())
            if (auto* row = dynamic_cast<CSavegameItem*>(option); row != nullptr && row->GetFileName() == m_SelectedSaveName)
                row->Select();
}

void CGameSetup::CheckClientArrival()
{
    CLargefileHandler& receiver = *m_SaveReceiver;
    if (!m_UseLocalSave)
        receiver.UpdateTransfer();
    if (!receiver.IsOk())
    {
        ReportTransferError(receiver);
        EndClientTransfer();
        return;
    }
    if (!receiver.IsComplete() || (!m_UseLocalSave && receiver.GetBlob() == nullptr))
        return;
    bool loaded = false;
    if (m_UseLocalSave)
    {
        std::string error;
        loaded = CCurrentGameState::Get().LoadSavedGame(GetSavedGamePath(m_SelectedSaveName), error);
        if (!loaded)
            CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
                << "Cannot load the saved game " << m_SelectedSaveName << ": " << error << std::endl;
    }
    else
        loaded = LoadReceivedSave(receiver);
    if (loaded)
    {
        TakeUpLoadedSave();
        AddChatLine(GetLocalisedText(m_UseLocalSave ? "SAVE_LOADED" : "SAVE_TRANSFER_DONE"));
    }
    else
        AddChatLine(GetLocalisedText("SAVE_NOT_LOADED"));
    EndClientTransfer();
}

// The host's data, decompressed within the transfer's bound, loaded and then
// kept in this machine's saved-game folder.
bool CGameSetup::LoadReceivedSave(CLargefileHandler& receiver)
{
    CByteBuffer compressed;
    if (auto* tcp = dynamic_cast<CTcpLargefileHandler*>(&receiver))
        compressed = tcp->TakeReceivedBlob().value_or(CByteBuffer());
    else if (const CByteBuffer* blob = receiver.GetBlob())
        compressed = *blob;
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME) << "Received " << compressed.GetSize() << std::endl;
    CByteBuffer save;
    if (compressed.IsEmpty() || !DecompressBlob(compressed, save))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "The host's saved game of " << compressed.GetSize() << " bytes could not be decompressed" << std::endl;
        return false;
    }
    std::string error;
    if (!CCurrentGameState::Get().LoadSavedGameBytes(save, RECEIVED_SAVE_NAME, error))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "Cannot load the host's saved game " << m_SelectedSaveName << ": " << error << std::endl;
        return false;
    }
    if (!StoreSaveFile(GetSavedGamePath(m_SelectedSaveName), save.GetData(), save.GetSize(), error))
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "failed to store game locally: " << error << std::endl;
    return true;
}

// A saved game loaded here: the options and the map follow it, and the
// setup starts from it.
void CGameSetup::TakeUpLoadedSave()
{
    LoadOptions();
    m_TransferDone = true;
    m_SavedGameStart = true;
    RefreshMapForNewState();
    m_RefreshNationPanel = true;
    m_FrontEnd.SetCursor(CURSOR_NORMAL);
}

void CGameSetup::EndClientTransfer()
{
    m_TransferPending = false;
    m_SaveReceiver.reset();
    m_UseLocalSave = false;
    m_ReceivedSave.reset();
    m_FrontEnd.SetCursor(CURSOR_NORMAL);
}

// The saves and every transfer object go; the host's TCP layer stays no
// longer than its last transfer.
void CGameSetup::ReleaseSaveTransfers()
{
    m_ReceivedSave.reset();
    m_CompressedSave.reset();
    m_SaveReceiver.reset();
    m_UseLocalSave = false;
    const CSession* session = GetSession();
    if (session == nullptr || session->HasAuthority())
    {
        CTcpLargefileHandler::SetKeepSocket(false);
        CTcpLargefileHandler::ReleaseSocketIfUnused();
    }
}
