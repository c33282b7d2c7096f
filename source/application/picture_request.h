#pragma once
// The request of a picture export of the in-game shell (a screenshot, a map
// look): a key sets it, the frame carries it out once its cool-down is over,
// and the free file name it is written under.

#include <string>

class CPictureRequest
{
public:
    // Frames after an export in which new requests are dropped, the frame of
    // the export counted.
    static constexpr int COOL_DOWN_FRAMES = 10;
    // The numbers a picture's name may take.
    static constexpr int MAX_NUMBER = 9999;

    void Request() { m_Requested = true; }
    bool IsRequested() const { return m_Requested; }
    int GetCoolDown() const { return m_CoolDown; }

    // Called once a frame: true when the request is to be carried out now;
    // otherwise the request is dropped and the cool-down counts a frame.
    bool IsDue();
    // The export was carried out (or tried): the cool-down starts, this
    // frame counted, and the request is dropped.
    void Done();
    // The request cannot be carried out (no free name): it is dropped, the
    // cool-down left as it is.
    void Drop() { m_Requested = false; }

    // prefix + n + ".bmp" for the smallest n from 1 to MAX_NUMBER whose name
    // exists nowhere on the search path; empty when every one does.
    static std::string FindFreeName(const std::string& prefix);

private:
    void CountFrame();

    bool m_Requested = false;
    int m_CoolDown = 0;
};
