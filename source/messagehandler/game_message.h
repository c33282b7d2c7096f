#pragma once
// Messages the game tells the player (an alliance dissolved, a casus belli
// lost, an ally took the lead of a war): built where they happen, with their
// type, text values, location and countries, and handed to the installed
// poster. The message handler installs the poster that shows them; until it
// does, each message is one line in the message log.

#include "persistence/country_tag.h"

#include <string>
#include <utility>
#include <vector>

struct SGameMessage
{
    // Which instance of the showing template presents the message.
    enum EShownBy : int
    {
        SHOWN_BY_SHELL = 0,    // the in-game shell, with its message action
        SHOWN_BY_HANDLER = 1,  // the message handler
        SHOWN_BY_WAR = 2,      // the war's own instance, the war as object
    };
    // What activating the message does.
    enum EAction : int
    {
        ACTION_NONE = 0,
        ACTION_SHELL = 1,         // the shell's action: "open_diplomacy" opens the diplomacy screen
        ACTION_GO_TO_LOCATION = 2,
    };
    // No explicit location: the message takes the acting capital of its first country.
    static constexpr int NO_LOCATION = -1;

    std::string m_Type;
    // Text values in the order they were added.
    std::vector<std::pair<std::string, std::string>> m_Values;
    std::string m_TextKey;
    int m_Location = NO_LOCATION;
    CCountryTag m_First;
    CCountryTag m_Second;
    int m_ShownBy = SHOWN_BY_HANDLER;
    int m_Action = ACTION_NONE;

    void AddValue(const std::string& key, const std::string& text) { m_Values.emplace_back(key, text); }
    // The text of the key's first value; empty when there is none.
    std::string GetValue(const std::string& key) const;
};

class CMessagePoster
{
public:
    virtual ~CMessagePoster();
    // The default: one line "Message <type>: key=text, ..." in the message log.
    virtual void Post(const SGameMessage& message);
};

// The installed poster (not owned); null restores the default.
void SetMessagePoster(CMessagePoster* poster);
CMessagePoster& GetMessagePoster();
