#pragma once
// The message handler owns every message type, finds a type by its name and
// writes the player's custom settings; ShowMessage shows a message to the
// local player the way its type says. Messages are shown only while a game
// is played, through the in-game shell, and only on the main thread.
//
//     ShowMessage(CMessageHandler::GetInstance(), &handler, &CMessageHandler::GoToMessageLocation,
//                 CMessage(handler.GetMessageType(MESSAGE_WELOSECB), values, province));

#include "messagehandler/message.h"
#include "messagehandler/message_type.h"
#include "persistence/hash_table.h"

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

class CPlayerScreen;
class CReader;

class CMessageHandler
{
public:
    static constexpr const char* BASE_FILE = "interface/messagetypes.txt";
    // At the root of the file system: the player's copy lies in the write folder.
    static constexpr const char* CUSTOM_FILE = "messagetypes_custom.txt";
    static constexpr int TYPE_TABLE_BUCKETS = 511;
    static constexpr int MAX_POPUP_CASCADE = 10;
    // A unit identity of this type names no unit.
    static constexpr std::uint32_t NO_UNIT_TYPE = 65534;
    static constexpr const char* DEFAULT_POPUP = "DefaultPopup";
    static constexpr const char* COMBAT_POPUP = "CombatStartPopup";
    static constexpr const char* ELECTION_POPUP = "ElectionResultPopup";

    // The handler, made on first use.
    static CMessageHandler& GetInstance();
    // Replaces the handler, deleting the previous one; null drops it.
    static void SetInstance(CMessageHandler* handler);

    // The popup block: while set, no message is shown at all.
    static bool ArePopupsBlocked();
    static void SetPopupsBlocked(bool blocked);

    CMessageHandler();
    CMessageHandler(const CMessageHandler&) = delete;
    CMessageHandler& operator=(const CMessageHandler&) = delete;
    ~CMessageHandler();

    // Reads type blocks to the end of the input. A block of a name already
    // held copies its settings into that type, which keeps its place and its
    // address; a new name is appended. A block with an error is logged with
    // the file and the line and dropped, and reading goes on with the next.
    void ReadMessageTypes(std::unique_ptr<CReader> reader);
    // Start-up: the base file, then the custom file when it exists. Throws
    // CFileException when the base file cannot be opened.
    void LoadMessageTypeFiles();
    // The settings reset: deletes the custom file from the write folder and
    // reads the base file again. Types that only the custom file named keep
    // their settings, as reading never removes a type.
    void RestoreBaseMessageTypes();

    // The type of exactly that name (case matters); otherwise the null type,
    // and a log line. Never null.
    CMessageType* GetMessageType(std::string_view name) const;
    // Appends every type in the order first read.
    void GetMessageTypes(std::vector<CMessageType*>& list) const;
    int GetMessageTypeCount() const { return static_cast<int>(m_Types.size()); }
    // Every type's settings into the custom file of the write folder, through
    // a temporary file renamed over the old one; false, logged, with the old
    // file kept, when it cannot be written.
    bool WriteCustomMessageTypes() const;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    int GetPopupCascade() const { return m_PopupCascade; }
    // One step on, back to 0 after MAX_POPUP_CASCADE; the new value.
    int AdvancePopupCascade();

    // Message callbacks. Centres the map on the message's location; true,
    // so that a popup stays open.
    bool GoToMessageLocation(CMessage& message);
    // Selects the message's unit alone and centres the map on it, when the
    // identity names a live unit; false, so that a popup closes.
    bool SelectMessageUnit(CMessage& message);
    // The text on the map at the province.
    void ShowOnMap(CProvince& province, const std::string& text);

    // The steps of ShowMessage, in their order.
    // The in-game shell to show the message through; null, and nothing is
    // shown, while popups are blocked, outside a game, while the handler is
    // disabled, or (logged) for a message without a type.
    CPlayerScreen* BeginShowing(const CMessage& message) const;
    // Whether a message of the type would reach the player at all: a popup,
    // a text on the map or a log entry, through an in-game shell, with
    // popups not blocked and the handler enabled. A sender whose message
    // takes work to build may skip it when not.
    bool WouldShow(const CMessageType& type) const;
    // The popup's window type for the message type: the combat popup for the
    // battle types, else by the popup style; null for none.
    static const char* GetPopupWindowType(const CMessageType& type);
    // A single-player game that has not lost its host pauses for a
    // pausepopup type: a pause command of the local player is posted.
    void PauseForPopup(CPlayerScreen& view, const CMessageType& type) const;
    // The message's popup in its window, its answering button running the
    // callback, with the pause of a pausepopup type once the popup shows;
    // false, and no pause, when the screen has no window for it.
    bool ShowPopup(CPlayerScreen& view, const CMessage& message, FMessageCallback callback) const;
    void ShowMessageOnMap(const CMessage& message);
    // The shell's message log takes the message over.
    static void AddToLog(CPlayerScreen& view, std::unique_ptr<CMessage> message);

private:
    void AddType(std::unique_ptr<CMessageType> type);

    CHashTable<CMessageType> m_Table{TYPE_TABLE_BUCKETS};
    std::vector<std::unique_ptr<CMessageType>> m_Types;
    int m_PopupCascade = 0;
    bool m_Enabled = true;
    std::thread::id m_MainThread;
};

// Shows the message to the local player as its type says: a popup (with a
// pause for a pausepopup type) whose answering button calls the owner back,
// a text on the map, an entry in the message log. The owner crosses to the
// screen bound into the callback, never by its class. A popup the screen cannot show neither pauses the game nor hides the
// message: it goes to the log. The log keeps a message with a callback as a
// CFunctionMessage of the owner, any other as a copy.
template <class T>
void ShowMessage(CMessageHandler& handler, T* owner, std::type_identity_t<bool (T::*)(CMessage&)> callback,
                 CMessage message)
{
    CPlayerScreen* view = handler.BeginShowing(message);
    if (view == nullptr)
        return;
    const CMessageType& type = *message.GetType();
    const bool popupMissing = (type.IsPopup() || type.IsPausePopup()) &&
                              !handler.ShowPopup(*view, message, BindMessageCallback(owner, callback));
    if (type.IsOnMap())
        handler.ShowMessageOnMap(message);
    if (!type.IsLogged() && !popupMissing)
        return;
    if (callback != nullptr)
        CMessageHandler::AddToLog(*view, std::make_unique<CFunctionMessage<T>>(owner, callback, message));
    else
        CMessageHandler::AddToLog(*view, std::make_unique<CMessage>(std::move(message)));
}
