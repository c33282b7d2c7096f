#pragma once
// The sound object that plays the game's sound effects, and the silent one used
// when sound is off or before a device exists.

class CSound
{
public:
    virtual ~CSound();
};

// Plays nothing.
class CNullSound : public CSound
{
};
