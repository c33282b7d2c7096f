#pragma once
// CCgmPrompt: the question before the player confirms the staged setup's
// stage or undoes the country's choices of it. Its yes posts the command;
// at most one is open at a time.

#include "application/orv_dialog.h"

class CInGameIdler;

class CCgmPrompt : public COrvDialog
{
public:
    static constexpr int KIND_CONTINUE = 0;
    static constexpr int KIND_RESET = 1;

    CCgmPrompt(CInGameIdler& shell, int kind);
    ~CCgmPrompt() override;

    void Agree() override;
    void Decline() override;
    // A prompt is open: the bar opens no second one.
    static bool IsOpen() { return GetOpen() != nullptr; }
    // The open prompt, or null.
    static CCgmPrompt* GetOpen();

private:
    CInGameIdler& m_Shell;
    int m_Kind;
};
