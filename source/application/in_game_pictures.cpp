// The in-game frame's picture exports: the screenshot (F11) and the map look
// (F12). Each is carried out in the frame after its key, then rests for its
// cool-down; a request that cannot be carried out is logged once and dropped.

#include "application/in_game_idler.h"

#include "application/map_look.h"
#include "application/picture_request.h"
#include "application/screenshot.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "input/keyboard.h"
#include "input/window_message.h"
#include "map/map.h"
#include "platform/log.h"
#include "rules/date.h"
#include "vfs/bitmap.h"
#include "vfs/virtual_file_system.h"

#include <cctype>

namespace
{
// Carries the two picture requests through a frame: the screenshot is left to CScreenshot, while
// the map look is checked, named, painted and written here. A due map look passes the map and tag
// test, then the search for a free name, and only then the painting, so no picture is painted
// without a name to save it under. Each way out of UpdateMapLook after the request is due calls
// either Drop or Done, and Done is kept for a written file.
void LogNoFreeName(const std::string& prefix)
{
    CreateLogStream(CInGameIdler::LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
        << "Picture not written: every name from " << prefix << "1.bmp to " << prefix << CPictureRequest::MAX_NUMBER
        << ".bmp is taken" << std::endl;
}

// Named after the player's country, or "mp" in a multiplayer game, and the
// game date.
std::string MapLookPrefix(bool multiplayer, const CCountryTag& tag, const COrvDate& date)
{
    // The closing underscore parts the date from the number that completes the name, as in the
    // prefix followed by 1.bmp.
    return std::string(CMapLook::NAME_PREFIX) + (multiplayer ? CMapLook::MULTIPLAYER_NAME : tag.ToString()) + "_" +
           date.ToString() + "_";
}

SPictureResult WriteMapLook(const CMap& map, const CGameState& state, bool playersView, const std::string& name)
{
    CBitmap picture;
    // A failed painting returns before the write, with a reason that UpdateMapLook puts in the
    // log.
    if (!CMapLook::Paint(map, CMapLook::BuildProvinceColours(map, state, playersView), picture))
        return SPictureResult{false, "", "the map has no pixels"};
    return CMapLook::Write(picture, name);
}
} // namespace

// The tag becomes part of a file name, so a single character other than a letter or digit, such as
// a slash, refuses it.
bool CInGameIdler::IsFileNameTag(const CCountryTag& tag)
{
    if (!tag.IsValid())
        return false;
    for (const char letter : tag.GetLetters())
        if (std::isalnum(static_cast<unsigned char>(letter)) == 0)
            return false;
    return true;
}

void CInGameIdler::UpdateScreenshot()
{
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    if (CScreenshot::TakeWhenDue(m_Screenshot, device, LOG_SOURCE).m_Tried)
        ShowScreenshotNotice();
}

// Shift held shows the players' view.
void CInGameIdler::UpdateMapLook()
{
    if (!m_MapLook.IsDue())
        return;
    const CMap* map = CMap::GetInstance();
    const CCountryTag tag = GetPlayerTag();
    // A multiplayer picture does not use the tag in its name, so the tag is tested only in a
    // single-player game.
    if (map == nullptr || (!IsMultiplayerGame() && !IsFileNameTag(tag)))
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "Map look not written: " << (map == nullptr ? "no map" : "no country to name it after") << std::endl;
        m_MapLook.Drop();
        return;
    }
    const CCurrentGameState& state = CCurrentGameState::Get();
    const std::string prefix = MapLookPrefix(IsMultiplayerGame(), tag, state.GetDate());
    const std::string name = CPictureRequest::FindFreeName(prefix);
    if (name.empty())
    {
        LogNoFreeName(prefix);
        m_MapLook.Drop();
        return;
    }
    const CKeyboard* keyboard = GetKeyboard();
    // Shift is read when the picture is painted, not when the request was made; without a keyboard
    // it counts as not held.
    const SPictureResult result =
        WriteMapLook(*map, state, keyboard != nullptr && keyboard->IsDown(VK_SHIFT), name);
    if (!result.m_Written)
    {
        CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_VALKENRATH_ERROR)
            << "Map look not written: " << result.m_Error << std::endl;
        m_MapLook.Drop();
        return;
    }
    CreateLogStream(LOG_SOURCE, __LINE__, LOG_CATEGORY_KERNEL_RELEASE) << "Map look saved: " << name << std::endl;
    m_MapLook.Done();
    ShowMapSavedNotice();
}
