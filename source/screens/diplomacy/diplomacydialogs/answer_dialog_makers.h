#pragma once
// Fills the table through which an unanswered proposal to the local player
// opens its answer dialog: each proposal class with its dialog and the
// number of its icon in the strip of waiting proposals.

namespace AnswerDialogs
{
// The strip's icon numbers.
enum EStripType : int
{
    PEACE = 1,
    ALLIANCE = 2,
    TRADE = 3,
    ASK_MILITARY_ACCESS = 4,
    OFFER_MILITARY_ACCESS = 5,
    CALL_TO_WAR = 6,
    NON_AGGRESSION = 7,
    FACTION = 8,
    EXPEDITION = 9,
    LICENCE = 10,
    DEBT = 11,
    LEND_LEASE_REQUEST = 12,
    LEND_LEASE_OFFER = 13,
};
constexpr int FIRST_STRIP_TYPE = PEACE;
constexpr int LAST_STRIP_TYPE = LEND_LEASE_OFFER;

// Idempotent. Each maker builds its dialog for the current view and hands
// it over; a view without an interface builds none.
void Register();
} // namespace AnswerDialogs
