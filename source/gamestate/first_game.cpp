// The first game: set up from history or read from the save folder, with the
// local player on the chosen country.

#include "gamestate/first_game.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "net/largefile_handler.h"
#include "net/session.h"
#include "platform/log.h"
#include "rules/game_settings.h"

#include <string>

namespace
{
constexpr const char* DEFAULT_PLAYER_NAME = "Player";

// A name that stays inside the save folder.
bool LoadSavedGame(const std::string& name)
{
    // The name is checked before a path is made from it, so a refused name reaches neither the
    // disk nor the live game state.
    if (!IsValidTransferName(name))
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot load the saved game \"" << name << "\": not a save name" << std::endl;
        return false;
    }
    const std::string path = ReceivedSavePath(name);
    std::string error;
    if (!CCurrentGameState::Get().LoadSavedGame(path, error))
    {
        LOG(LOG_CATEGORY_ERROR) << "Cannot load the saved game " << path << ": " << error << std::endl;
        return false;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Loaded the saved game " << path << std::endl;
    return true;
}

// False both for a tag that leads to no country and for a country without provinces, so a tag made
// from unchecked text can be passed in.
bool OwnsProvince(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr && !country->GetOwnedProvinces().IsEmpty();
}

// The answer may still be invalid: the fallback finds nothing when no country owns a province, and
// the caller has to check for that.
CCountryTag ChooseCountry(const std::string& asked)
{
    if (!asked.empty())
    {
        const CCountryTag tag = CCountryTag::FromText(asked);
        if (OwnsProvince(tag))
            return tag;
        LOG(LOG_CATEGORY_ERROR) << "The country \"" << asked << "\" owns no province; playing the first one"
                                << std::endl;
    }
    return FindDefaultPlayerCountry();
}

void GiveToLocalPlayer(const CCountryTag& tag, const CSession& session)
{
    CCurrentGameState& state = CCurrentGameState::Get();
    state.ResetPlayers();
    const std::string& lastPlayer = CSettings::GetInstance().GetLastPlayer();
    state.AddHumanPlayer(CHumanPlayer(lastPlayer.empty() ? DEFAULT_PLAYER_NAME : lastPlayer, session.GetMachineId(),
                                      false));
    // The calls below must change the entry the state holds, so it is looked up by the machine id
    // it was added under; the object handed over above was only a temporary.
    CHumanPlayer& player = state.FindHumanPlayer(session.GetMachineId());
    player.SetPrimaryLocal(true);
    player.SetCountry(tag);
    state.SetController(tag.GetIndex(), CCurrentGameState::CONTROLLER_LOCAL_HUMAN);
    state.SetLocalTag(tag);
    state.SetPlayersChanged(true);
}
} // namespace

CCountryTag FindDefaultPlayerCountry()
{
    // Starts invalid, so the first owner found is taken and later ones replace it only when their
    // text sorts lower. With GER, ENG and FRA all owning land, GER is taken, ENG replaces it and
    // FRA does not.
    CCountryTag best;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (country != nullptr && OwnsProvince(country->GetTag()) &&
            (!best.IsValid() || country->GetTag().ToString() < best.ToString()))
            best = country->GetTag();
    return best;
}

CCountryTag StartFirstGame(const SFirstGameOptions& options, const CSession& session, bool freshNewGame)
{
    const bool loadAsked = !options.m_LoadName.empty();
    const bool loaded = loadAsked && LoadSavedGame(options.m_LoadName);
    // A load that failed may have left a part of the saved game behind.
    if (!loaded && (loadAsked || !freshNewGame))
        StartNewGame(nullptr);
    // A loaded game is the saved player's unless another country is asked for.
    const CCountryTag saved = CCurrentGameState::Get().GetSavedPlayer();
    // With no country asked for and a loaded game saved by GER, this is GER. After a failed load
    // the text stays empty, which leads to the default country without an error line.
    const std::string asked = options.m_Country.empty() && loaded && saved.IsValid() ? saved.ToString()
                                                                                    : options.m_Country;
    const CCountryTag tag = ChooseCountry(asked);
    // Leaves before the players are reset, so the game stays set up but no country is handed to
    // the local player.
    if (!tag.IsValid())
    {
        LOG(LOG_CATEGORY_ERROR) << "No country owns a province: the game has no player" << std::endl;
        return tag;
    }
    GiveToLocalPlayer(tag, session);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "The local player plays " << tag.ToString() << std::endl;
    return tag;
}
