#pragma once
// CPlayerFog: which provinces the local player's map shows under fog. A
// province is clear when the player's country owns or controls it or one of
// its neighbours, when its owner or controller fights a war beside the
// player, when its owner is the player's ally or vassal or has lifted its
// fog for the player, or when a unit of the player or of an ally stands in
// it or next to it. The result is kept in each province and its map
// template: display state of this machine, never saved, never hashed, made
// without any random draw.

#include "persistence/country_tag.h"

#include <cstdint>
#include <vector>

class CCountry;
class CGameState;

class CPlayerFog
{
public:
    // Works the fog out anew for the player over the game state's provinces
    // and stores it; with the switch off every province is clear. Answers
    // the ids of the provinces whose own flag changed, in id order.
    const std::vector<int>& Refresh(const CGameState& state, const CCountryTag& player, bool fogOfWar);

private:
    void MarkFromProvinces(const CGameState& state, const CCountryTag& player);
    void MarkFromUnits(const CGameState& state, const CCountryTag& player);
    void Reveal(int provinceId);
    void RevealWithNeighbours(int provinceId, const CGameState& state);
    void Store(const CGameState& state);
    static bool SharesSight(const CCountry& other, const CCountryTag& player);

    // One byte per province id: 1 under fog, 0 clear.
    std::vector<std::uint8_t> m_Fogged;
    std::vector<int> m_Changed;
};
