// The chat's texts.

#include "worldgen/chat_writer.h"

std::vector<SLocalisationRow> GetChatTextRows()
{
    return {
        {"CHAT_CHANNEL_GENERAL", "General"},
        {"CHAT_AXIS", "Axis"},
        {"CHAT_ALLIES", "Allies"},
        {"CHAT_COMINTERN", "Comintern"},
        {"CHAT_NEUTRAL", "Neutral"},
        {"CHAT_SYSTEM", "System"},
        {"CHAT_WHISPER_TO", "To $NAME$"},
        {"CHAT_USERJOINEDCHANNEL", "$NAME$ joined the channel."},
        {"CHAT_USERLEFTCHANNEL", "$NAME$ left the channel."},
        {"CHAT_USERWASBANNED", "$NAME$ was removed by $OP$."},
        {"CHAT_USERDISCONNECTED", "$NAME$ was disconnected."},
        {"CHAT_YOUWEREBANNED", "$OP$ removed you from $CHANNEL$."},
        {"CHAT_BETWEEN_X_AND_Y", "$X$ and $Y$"},
        {"CHAT_SLAP", "$FIRST$ slaps $SECOND$ around a bit with a large trout."},
        {"CHAT_ROLL", "$USER$ rolls a $DIE$-sided die: $NUMBER$"},
        {"CHAT_YES", "yes"},
        {"CHAT_NO", "no"},
        {"CHAT_ERROR_UNKNOWNSLASH", "No such command. Type /help for the list."},
        {"CHAT_ERROR_UNKNOWNUSER", "There is no user called $NAME$."},
        {"CHAT_ERROR_UNKNOWNCHANNELUSER", "$NAME$ is not in this channel."},
        {"CHAT_ERROR_SLAP_MISSINGARG", "Whom do you slap? /slap name"},
        {"CHAT_ERROR_ME_MISSINGARG", "What do you do? /me text"},
        {"CHAT_ERROR_WHISPER_MISSINGARG", "Whisper what to whom? /whisper name, text"},
        {"CHAT_ERROR_REPLY_MISSINGUSER", "Nobody whispered to you."},
        {"CHAT_ERROR_REPLY_MISSINGARG", "Reply what? /reply text"},
        {"CHAT_ERROR_INVITE_MISSINGARG", "Invite whom? /invite name"},
        {"CHAT_ERROR_INVITE_ALREADYTHERE", "That user is in this channel already."},
        {"CHAT_ERROR_CREATE_MISSINGARG", "Name the channel: /create name"},
        {"CHAT_ERROR_KICK_MISSINGARG", "Remove whom? /kick name"},
        {"CHAT_ERROR_KICK_NOTOPERATOR", "Only the maker of a channel of its own removes users."},
        {"CHAT_ERROR_KICK_NOTTHERE", "That user is not in this channel."},
    };
}
