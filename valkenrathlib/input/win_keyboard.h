#pragma once
// The keyboard in use: fed by the window's key messages, it keeps which keys are
// held and which went down since the last frame, and the system's key state.

#include "input/keyboard.h"

#include <array>

class CWinKeyboard : public CKeyboard
{
public:
    // A key down or system key down marks the key held and pressed and sets the
    // any-key flag; a system key down with Alt (context bit 29) also marks Alt (18).
    // Other messages are ignored. Always answers true.
    bool OnKeyMessage(unsigned message, std::uint32_t key, std::int32_t keyData) override;
    // Clears held for every key that is up in the system's key state and was not
    // pressed since the previous Update; clears pressed and the any-key flag.
    bool Update() override;
    bool WasPressed(int key) const override;
    bool WasPressed(int key, int unused) const override;
    bool AnyKeyPressed() const override;
    bool IsDown(int key) const override;
    // Held 16 and held 17.
    bool IsShiftDown() const override;
    bool IsControlDown() const override;
    // Held 164 or 165, the left and right Alt codes, which no key message carries:
    // the messages name Alt as 18.
    bool IsAltDown() const override;

    void TrackKeyState(unsigned message, std::uint32_t key, std::int32_t keyData) override;
    bool IsKeyStateDown(int key) const override;

private:
    static constexpr int KEY_COUNT = 256;
    static bool IsKey(int key) { return key >= 0 && key < KEY_COUNT; }
    void SetKeyState(int key, bool down);

    std::array<bool, KEY_COUNT> m_Held{};
    std::array<bool, KEY_COUNT> m_Pressed{};
    bool m_AnyKeyPressed = false;

    // The system's key state: down now, and went down since the previous Update
    // asked (the asynchronous state's "pressed since the last query").
    std::array<bool, KEY_COUNT> m_StateDown{};
    std::array<bool, KEY_COUNT> m_StatePressed{};
};
