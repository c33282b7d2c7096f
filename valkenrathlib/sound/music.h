#pragma once
// The music object that plays the game's music files, and the silent one used
// when music is off or before a device exists.

class CMusic
{
public:
    virtual ~CMusic();
};

// Plays nothing.
class CNullMusic : public CMusic
{
};
