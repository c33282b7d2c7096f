// The game setup's saved-game transfer. The host (or the only machine)
// reads the chosen saved game, packs it and sends it to every other player;
// a client that holds the same file loads its own copy, any other receives,
// loads and stores the host's. Once the transfers have ended the host loads
// the very bytes it sent. Every machine reports its load with the checksum
// of the bytes it loaded, and the game starts only when every player holds
// the bytes the host sent, so that every machine starts from the same game.

#include "gamesetup/game_setup.h"

#include "commands/setup_commands.h"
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
    // The checksum of the bytes that go out, not of the file as it may be by now.
    m_ExpectedSaveChecksum = static_cast<std::int32_t>(GetSaveChecksum(*save));
    m_ReceivedSave = std::move(save);
    m_SaveHolders.Clear();
    m_SaveHolders.Expect(m_ExpectedSaveChecksum);
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME)
        << "Sending " << m_SelectedSaveName << " with chksum " << m_ExpectedSaveChecksum << std::endl;
    AddChatLine(GetLocalisedText("TRANSERING_SAVE"));
    for (CHumanItem* row : GetPlayerRows())
        if (row->GetPlayer().GetId() != m_LocalPlayer.GetId())
            StartSaveTransfer(*row);
    m_TransferPending = true;
}

// The compressed save goes to the row's player over the shared TCP layer;
// the start command carries the name, the checksum of the bytes sent and
// their length.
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
    const bool fromHost = receiver->GetTargetMachine() == CCommand::HOST_MACHINE_ID;
    if (!fromHost || !IsReceivableSaveName(receiver->GetTransferName()))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "A saved game offered by machine " << receiver->GetTargetMachine()
            << " was refused: not a saved-game name from the host" << std::endl;
        AddChatLine(GetLocalisedText("SAVE_REFUSED"));
        // The host waits for every player: it hears that this one has no game.
        if (fromHost)
            ReportOwnLoad(false, 0);
        return;
    }
    m_SaveReceiver = std::move(receiver);
    m_SelectedSaveName = m_SaveReceiver->GetTransferName();
    const SLocalSave local = ReadLocalSave(GetSavedGamePath(m_SelectedSaveName));
    // What the host sent is what this machine must end up holding.
    m_ExpectedSaveChecksum = m_SaveReceiver->GetData();
    m_SaveHolders.Clear();
    m_SaveHolders.Expect(m_ExpectedSaveChecksum);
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

// A failed transfer is told and waited for no longer; its player does not
// hold the game, which keeps play from starting until it does or leaves.
void CGameSetup::CheckHostArrival()
{
    const CSession* session = GetSession();
    const bool authority = session == nullptr || session->HasAuthority();
    bool waiting = false;
    for (CHumanItem* row : GetPlayerRows())
    {
        CLargefileHandler* transfer = row->GetTransfer();
        if (transfer == nullptr || transfer->IsComplete())
            continue;
        if (transfer->IsOk() && authority)
            transfer->UpdateTransfer();
        ReportTransferError(*transfer);
        if (!transfer->IsOk())
            MarkUnreachable(row->GetPlayer().GetId());
        waiting = waiting || (transfer->IsOk() && !transfer->IsComplete());
    }
    if (waiting)
        return;
    m_TransferPending = false;
    if (m_TransferDone || !m_ReceivedSave)
        return;
    const auto checksum = static_cast<std::int32_t>(GetSaveChecksum(*m_ReceivedSave));
    std::string error;
    if (!CCurrentGameState::Get().LoadSavedGameBytes(*m_ReceivedSave, m_SelectedSaveName, error))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
            << "Cannot load the saved game " << m_SelectedSaveName << ": " << error << std::endl;
        AddLoadFailureLines();
        m_FrontEnd.SetCursor(CURSOR_NORMAL);
        ReportOwnLoad(false, 0);
        return;
    }
    AddChatLine(GetLocalisedText("SAVE_TRANSFER_DONE"));
    AddChatLine(GetLocalisedText("SAVE_LOADED"));
    TakeUpLoadedSave();
    ReportOwnLoad(true, checksum);
    if (GetMode() != SETUP_SINGLE_PLAYER)
        return;
    if (CListBox* saves = FindList("save_games", "save_games_list"))
        for (CStandardlistboxItem* option : saves->GetOptions())
            if (auto* row = dynamic_cast<CSavegameItem*>(option); row != nullptr && row->GetFileName() == m_SelectedSaveName)
                row->Select();
}

// A file that holds no game says so: the player sees why it cannot be played.
void CGameSetup::AddLoadFailureLines()
{
    AddChatLine(GetLocalisedText("SAVE_NOT_LOADED"));
    if (CCurrentGameState::Get().WasLastLoadNoGame())
        AddChatLine(GetLocalisedText("SAVE_HOLDS_NO_GAME"));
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
        ReportOwnLoad(false, 0);
        return;
    }
    if (!receiver.IsComplete() || (!m_UseLocalSave && receiver.GetBlob() == nullptr))
        return;
    std::int32_t checksum = 0;
    const bool loaded = m_UseLocalSave ? LoadLocalSave(checksum) : LoadReceivedSave(receiver, checksum);
    if (loaded)
    {
        TakeUpLoadedSave();
        AddChatLine(GetLocalisedText(m_UseLocalSave ? "SAVE_LOADED" : "SAVE_TRANSFER_DONE"));
    }
    else
        AddLoadFailureLines();
    EndClientTransfer();
    // Done only now, with what was loaded: the bytes' arrival is not enough.
    ReportOwnLoad(loaded, checksum);
}

// This machine's own copy, read once so that the checksum is that of the
// bytes loaded.
bool CGameSetup::LoadLocalSave(std::int32_t& checksum)
{
    const std::string path = GetSavedGamePath(m_SelectedSaveName);
    CByteBuffer save;
    std::string error;
    if (ReadSaveFile(path, save, error))
    {
        checksum = static_cast<std::int32_t>(GetSaveChecksum(save));
        if (CCurrentGameState::Get().LoadSavedGameBytes(save, path, error))
            return true;
    }
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_ERROR)
        << "Cannot load the saved game " << m_SelectedSaveName << ": " << error << std::endl;
    return false;
}

// The host's data, decompressed within the transfer's bound, loaded and then
// kept in this machine's saved-game folder.
bool CGameSetup::LoadReceivedSave(CLargefileHandler& receiver, std::int32_t& checksum)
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
    checksum = static_cast<std::int32_t>(GetSaveChecksum(save));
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

// This machine's own outcome counts at once; every machine hears it from
// the report, this one included.
void CGameSetup::ReportOwnLoad(bool loaded, std::int32_t checksum)
{
    m_SaveHolders.Report(m_LocalPlayer.GetId(), loaded, checksum);
    Post(std::make_unique<CSaveLoadedReport>(loaded, checksum));
}

// Told once per failure: a later report of a good load clears it.
void CGameSetup::OnSaveLoaded(int playerId, bool loaded, std::int32_t checksum)
{
    if (CCurrentGameState::Get().FindHumanPlayer(playerId).IsNull())
        return;
    const bool failedBefore = m_SaveHolders.GetHolding(playerId) == CSaveHolders::EHolding::FAILED;
    const CSaveHolders::EHolding holding = m_SaveHolders.Report(playerId, loaded, checksum);
    if (holding == CSaveHolders::EHolding::FAILED && !failedBefore)
        NameFailedHolder(playerId);
}

// A player who reported a load already is judged by its report.
void CGameSetup::MarkUnreachable(int playerId)
{
    if (m_SaveHolders.GetHolding(playerId) != CSaveHolders::EHolding::UNKNOWN)
        return;
    m_SaveHolders.Fail(playerId);
    NameFailedHolder(playerId);
}

// This machine has told its own failure already.
void CGameSetup::NameFailedHolder(int playerId)
{
    const CHumanPlayer& player = CCurrentGameState::Get().FindHumanPlayer(playerId);
    if (player.IsNull() || playerId == m_LocalPlayer.GetId())
        return;
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_GAME)
        << "Player " << player.GetName() << " does not hold the saved game " << m_SelectedSaveName << std::endl;
    AddChatLine(GetLocalisedTextWithParameter("NAME", "PLR_SAVE_NOT_LOADED", player.GetName()));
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
