#pragma once
// The shell's screenshot: the frame the graphics device presented last,
// written as a 24-bit BMP file of the write folder.

#include <string>

class CDevice;
class CPictureRequest;

// What a view's screenshot step did this frame.
struct SScreenshotAttempt
{
    bool m_Tried = false;
    bool m_Written = false;
};

// How a picture export went: on failure, the step that failed and why.
struct SPictureResult
{
    bool m_Written = false;
    std::string m_Step;
    std::string m_Error;
};

class CScreenshot
{
public:
    static constexpr const char* NAME_PREFIX = "Screenshots/Kvnr_";
    // The texts of the steps that can fail.
    static constexpr const char* NO_SURFACE_STEP = "CreateOffscreenPlainSurface failed: ";
    static constexpr const char* READ_BACK_STEP = "GetFrontBufferData failed: ";
    static constexpr const char* SAVE_STEP = "D3DXSaveSurfaceToFileA failed: ";

    // Writes the device's last presented frame under the name (a path of the
    // write folder; its folders are made) whole or not at all; a null device
    // has no frame to read.
    static SPictureResult Write(CDevice* device, const std::string& name);
    // A view's screenshot step, once a frame: when the request is due, the
    // frame is written under the first free name of the write folder, the
    // outcome is logged under the view's log source and the cool-down
    // starts; with every name taken the request is dropped with one line.
    static SScreenshotAttempt TakeWhenDue(CPictureRequest& request, CDevice* device, const char* logSource);
};
