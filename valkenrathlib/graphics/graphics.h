#pragma once
// CGraphics: the engine's graphics object, one for the program. It creates
// the device from the graphics settings (the usable resolution, the
// presentation, multisampling, the fall-back to the desktop size), sets the
// fixed-function defaults and the gamma ramp, shows black at once, and owns
// the texture and effect handlers, the object-type tables, the cameras and
// the scene: the two 2-D roots, the objects made here, the mouse listeners
// and pickable objects, the timed objects and strips. It draws a frame's
// passes (graphics_scene.cpp), runs the mouse passes, and recovers the device
// after a loss (graphics_device_loss.cpp), and keeps the shadow map. The
// animation library joins it with the issue that builds it. Engine code without a
// graphics argument reaches it through Get().

#include "graphics/device/device_types.h"

#include "graphics/device/d3d_maths.h"
#include "graphics/walked_list.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C2dObject;
class CAnimationKit;
class CAnimationLibrary;
class C3dObject;
class C3dObjectGroup;
class CCamera;
class CClock;
class CDevice;
class CEffectHandler;
class CGraphicalObject;
class CLightObject;
class CLostDeviceInterface;
class CMouseListener;
class CPickHandler;
class CShaderEffect;
class CShadowMap;
class CTimedObject;
class CVertexBuffer;
class CObjectType;
class CObjectTypeTables;
class CReader;
class CGraphicsSettings;
class CTextureHandler;
struct SDL_Window;

class CGraphics
{
public:
    // Makes a device for the parameters on the adapter, or null.
    using FDeviceFactory = std::function<std::unique_ptr<CDevice>(const SPresentParameters& parameters, int adapter)>;

    // The OpenGL device on the window (which has its context current).
    CGraphics(SDL_Window* window, CGraphicsSettings& settings);
    // A device from the factory (tests give a recording one); the window may be null.
    CGraphics(SDL_Window* window, CGraphicsSettings& settings, const FDeviceFactory& factory);
    // Waits the milliseconds; tests count the waits instead.
    using FSleep = std::function<void(int milliseconds)>;
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;
    virtual ~CGraphics();

    static CGraphics* Get();

    // The fixed-function defaults: at construction and after each reset.
    void SetDefaultStates();
    // The gamma ramp; 1.0 is neutral, clamped to [0.1, 1.9].
    void SetGamma(float gamma);
    // The ramp SetGamma makes.
    static SGammaRamp MakeGammaRamp(float gamma);
    // The texture-factor stage set-up that tints a draw, and its undoing.
    void BeginTint(std::uint32_t argb, bool modulate, bool textured);
    void EndTint();

    // Null when no device could be made (the log says so).
    CDevice* GetDevice() const { return m_Device.get(); }
    bool HasDevice() const { return m_Device != nullptr; }
    int GetAdapter() const { return m_Adapter; }
    CGraphicsSettings& GetSettings() const { return m_Settings; }
    CTextureHandler& GetTextureHandler() const { return *m_TextureHandler; }
    CEffectHandler& GetEffectHandler() const { return *m_EffectHandler; }
    // The further animation files of the animated mesh types, by name.
    CAnimationLibrary& GetAnimationLibrary() const { return *m_AnimationLibrary; }
    // The live animated actors, advanced by the map once a frame.
    CAnimationKit& GetAnimationKit() const { return *m_AnimationKit; }
    // The object types read from the definition files.
    CObjectTypeTables& GetTypes() const { return *m_Types; }
    // The camera of the 2-D passes, of the screen's size.
    CCamera& GetScreenCamera() const { return *m_ScreenCamera; }
    // The shadow map (made with the device; shadows off switch its passes off).
    CShadowMap& GetShadowMap() const { return *m_ShadowMap; }

    // Makes the type of a definition file's type keyword (the reader stands
    // at the keyword, "=" and "{"), the caller owning it, or null: an unknown
    // keyword is reported as unexpected and skipped. The game's graphics
    // object makes its own keywords and passes the others here.
    virtual CObjectType* CreateType(CReader& reader, int token);
    // A light made from the named light type, kept in the light list until
    // the graphics object goes; null, with a log line, for an unknown name.
    CLightObject* CreateLight(const std::string& typeName);
    std::size_t GetLightCount() const { return m_Lights.size(); }
    void GetScreenSize(int& width, int& height) const
    {
        width = m_ScreenWidth;
        height = m_ScreenHeight;
    }
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    // The projection of the 2-D passes: orthographic of the screen's size,
    // centred, y up.
    SMatrix GetScreenProjection() const;
    bool IsFullScreen() const { return m_FullScreen; }
    bool IsWireframe() const { return m_Wireframe; }
    void SetWireframe(bool wireframe) { m_Wireframe = wireframe; }
    float GetFramesPerSecond() const { return m_FramesPerSecond; }
    bool IsDeviceReady() const { return m_DeviceReady; }
    const SPresentParameters& GetPresentParameters() const { return m_PresentParameters; }
    // The colour bits of the display format: red, green, blue, alpha, bytes per pixel.
    int GetRedBits() const { return m_RedBits; }
    int GetGreenBits() const { return m_GreenBits; }
    int GetBlueBits() const { return m_BlueBits; }
    int GetAlphaBits() const { return m_AlphaBits; }
    int GetBytesPerPixel() const { return m_BytesPerPixel; }
    const SRect& GetClipRect() const { return m_ClipRect; }
    void SetClipRect(const SRect& rect) { m_ClipRect = rect; }

    // One record of the strip list: a vertex buffer (owned by whoever made
    // the strip) drawn as a triangle strip.
    struct SStrip
    {
        CDevice* m_Device = nullptr;
        CVertexBuffer* m_VertexBuffer = nullptr;
        std::uint16_t m_Stride = 0;
        std::uint16_t m_VertexCount = 0;
        std::uint32_t m_Fvf = 0;
        // Textured strips: the caller's sixteen values and two texture slots.
        std::uint32_t m_Values[16] = {};
        int m_TextureSlots[2] = {-1, -1};
    };
    // A mouse-listener record: the listener of a 2-D object.
    struct SMouseListenerRecord
    {
        CMouseListener* m_Listener = nullptr;
        C2dObject* m_Object = nullptr;
    };

    // Scene: creation and deletion (graphics_scene.cpp).
    // An object of the named sprite type at the screen size, attached to the
    // parent or the base root; null, with a log line, for an unknown name.
    C2dObject* Create2dObject(const std::string& typeName, CGraphicalObject* parent, const std::string& fontName);
    // A text sprite of the type (made, as a text sprite type, when no sprite
    // type has the name) with its text set up, attached to the parent or the
    // base root.
    struct STextDescription
    {
        std::string m_TypeName;
        std::string m_Text;
        std::string m_FontName;
        std::string m_BackgroundName;
        int m_Width = 0;
        int m_Height = 0;
        int m_MarginX = 0;
        int m_MarginY = 0;
        int m_Alignment = 0;
        bool m_FixedBox = false;
    };
    C2dObject* CreateTextObject(const STextDescription& description, CGraphicalObject* parent);
    // A labelled sprite: the label in the font over the named sprite type's
    // picture, in its frames, attached to the parent or the base root. A plain
    // sprite type lends its picture and frame count to a text sprite type of
    // its own (made once); a name of no type makes a text sprite type with
    // default values first.
    C2dObject* CreateTextSprite(const std::string& typeName, const std::string& label, const std::string& fontName,
                                CGraphicalObject* parent, int alignment, int borderWidth, int borderHeight);
    // A line object of the screen's size, attached to the parent or the base root.
    C2dObject* Create2dLineObject(CGraphicalObject* parent);
    // A pie chart of the screen's size with no type, as the ledger's pie
    // pages draw it, attached to the parent or the base root.
    C2dObject* CreateLedgerWidget(CGraphicalObject* parent);
    // An animated object of the named sprite type showing the texture,
    // attached to the parent or the base root; null, with a log line, when
    // no sprite type has the name.
    C2dObject* CreateAnimated2dObject(const std::string& typeName, const std::string& textureName,
                                      CGraphicalObject* parent);
    // An object of the named 3-D type added to the group; null for an unknown name.
    C3dObject* Create3dObject(const std::string& typeName, C3dObjectGroup& group);
    // Hides the object, takes it out of its container (or the group), of the
    // pickable and timed lists, and deletes it.
    void DeleteObject(C3dObject* object, C3dObjectGroup* group);
    // Hides the object, forgets it and every listener record of it, and
    // deletes it at once or, deferred, at the start of the next mouse pass.
    void Delete2dObject(C2dObject* object, bool deferred);
    // Links the object in front of the target among its siblings, or first
    // under the base root without a target.
    void InsertBefore(CGraphicalObject* object, CGraphicalObject* target);
    void AddPickable(C3dObject* object, CMouseListener* listener);
    // Every entry of the object (marked only while the list is walked).
    void RemovePickable(const C3dObject* object);
    bool IsPickable(const C3dObject* object) const;
    void ClearPickables();
    void AddMouseListener(CMouseListener* listener, C2dObject* object);
    void ClearMouseListeners() { m_MouseListeners.clear(); }
    void AddPickHandler(CPickHandler* handler) { m_PickHandlers.push_back(handler); }
    void RemovePickHandler(CPickHandler* handler);
    // The camera, owned here, appended to the camera list.
    CCamera* CreateCamera(const SVector3& position, const SVector3& lookAt, const SVector3& up, float fieldOfView,
                          float aspect, float zNear, float zFar, std::uint32_t origin, std::uint32_t size);
    // A camera not in the list is left alone; one deleted during the mouse
    // pass's walk of the cameras is destroyed when the walk ends.
    void DeleteCamera(CCamera* camera);
    // The graphics object takes the object; the group may be null.
    void AddTimedObject(CTimedObject* object, C3dObjectGroup* group);
    void UpdateTimedObjects();
    void AddStrip(const SStrip& strip) { m_Strips.push_back(strip); }

    // Drawing (graphics_scene.cpp).
    // RenderScene, then the frames-per-second count.
    void Render(C3dObjectGroup& scene, CCamera& camera);
    void RenderScene(CCamera& camera, C3dObjectGroup& scene);
    // The geometry of the scene under an effect the caller has begun.
    void RenderSceneWithEffect(C3dObjectGroup& scene, const SMatrix& view, const SMatrix& projection,
                               CShaderEffect* effect, int pass);
    // The first 2-D pass, from the base root.
    void RenderGui();
    // The second 2-D pass, from the top root.
    void RenderOverlay();
    // Counts the frame and shows it; a lost device clears the ready flag.
    void Present();
    // The late 3-D hook: called at the end of each scene's drawing.
    virtual void RenderLate3d() {}
    // The camera's parameters into the effect, for the names it declares.
    virtual void SetCameraConstants(CShaderEffect& effect, const CCamera& camera);

    // The mouse passes.
    // The hit list at the point: the nearest picked 3-D object of each camera
    // holding it, the pick handlers accepting it, then the listeners of the
    // 2-D objects under it, the top-most first; each is told its place. A
    // point other than the one the 2-D objects were last listed at lists
    // them again first.
    void ProcessMouse(float x, float y);
    // The listener of every visible 2-D object that has an enabled one, the
    // top-most first; over 100 objects the search runs in parallel with the
    // same result.
    void CollectListeners(std::vector<CMouseListener*>& out) const;
    static constexpr std::size_t SERIAL_LISTENER_SEARCH_LIMIT = 100;

    // Strips: one vertex per position; false when the buffer could not be made.
    bool CreateStrip(const std::vector<SVector3>& positions, const std::vector<SVector2>& uvs,
                     const std::vector<std::uint32_t>& colours, SStrip& strip);
    bool CreateTexturedStrip(const std::vector<SVector3>& positions, std::uint32_t colour,
                             const std::vector<SVector2>& uvs, const std::string& firstTexture,
                             const std::string& secondTexture, const std::uint32_t (&values)[16], SStrip& strip);

    // Lost device (graphics_device_loss.cpp).
    // True when the frame may be drawn; releases, resets and re-creates the
    // default-pool resources when the device can be reset.
    bool CheckDevice();
    // A new size, refresh rate or full screen; false, logged, when it fails.
    bool Reset(int width, int height, int refreshRate, bool fullScreen);
    // The window's client area has a new size: the screen takes it, the 2-D
    // objects keep their corners in pixels, and the device is reset to a
    // back buffer of that size. Whether the size changed: not in full screen,
    // without a device, for the size it has or one that is no size. A reset
    // that fails is logged, as every reset's.
    bool ChangeScreenSize(int width, int height);
    void RegisterLostDeviceInterface(CLostDeviceInterface* object);
    void UnregisterLostDeviceInterface(CLostDeviceInterface* object);
    std::string GetVideoMemoryReport() const;
    void SetSleepFunction(FSleep sleep) { m_Sleep = std::move(sleep); }

    // Lists and state the passes fill.
    C2dObject& GetBaseRoot() const { return *m_BaseRoot; }
    C2dObject& GetTopRoot() const { return *m_TopRoot; }
    CCamera* GetCurrentCamera() const { return m_CurrentCamera; }
    void SetCurrentCamera(CCamera* camera) { m_CurrentCamera = camera; }
    const std::vector<CGraphicalObject*>& GetObjectsUnderPointer() const { return m_ObjectsUnderPointer; }
    const std::vector<CGraphicalObject*>& GetVisibleObjects() const { return m_VisibleObjects; }
    const std::vector<CGraphicalObject*>& GetPassDrawList() const { return m_PassDrawList; }
    const std::vector<CMouseListener*>& GetHitList() const { return m_HitList; }
    const std::vector<SMouseListenerRecord>& GetMouseListeners() const { return m_MouseListeners; }
    const std::vector<C2dObject*>& Get2dObjectsMadeHere() const { return m_2dObjects; }
    std::size_t GetDeferredDeletionCount() const { return m_DeferredDeletions.size(); }
    std::size_t GetPickableCount() const { return m_Pickables.GetCount(); }
    std::size_t GetTimedObjectCount() const { return m_TimedObjects.GetCount(); }
    std::size_t GetCameraCount() const { return m_Cameras.GetCount(); }
    std::uint32_t GetFrameCounter() const { return m_FrameCounter; }
    // The clock of the timed objects and the frames per second; tests drive their own.
    CClock& GetClock() const { return *m_Clock; }
    void SetClock(std::unique_ptr<CClock> clock);
    // While the GUI holds the input, objects listed under the mouse are not taken.
    void SetGuiInputHeld(bool held) { m_GuiInputHeld = held; }
    float GetFogStart() const { return m_FogStart; }
    float GetFogEnd() const { return m_FogEnd; }
    // Objects counted by the passes; the caller resets them each frame.
    static int s_3dObjectsDrawn;
    static int s_2dObjectsCollected;

private:
    struct SPickable
    {
        CMouseListener* m_Listener = nullptr;
        C3dObject* m_Object = nullptr;
    };
    struct STimedObject
    {
        CTimedObject* m_Object = nullptr;
        C3dObjectGroup* m_Group = nullptr;
        double m_Start = 0.0;
    };

    // Scene.
    void Collect(CGraphicalObject* first, const SMatrix& parent);
    // Sets the object's world matrix under its parent's and returns it.
    static SMatrix Place2dObject(CGraphicalObject& object, const SMatrix& parent);
    // Whether the object belongs to the list under the pointer.
    bool IsUnderPointer(CGraphicalObject& object) const;
    // The list under the pointer made anew at the pointer's position.
    void RelistUnderPointer();
    void ListUnderPointer(CGraphicalObject* first, const SMatrix& parent);
    void DrawPassList();
    void Set2dState(bool setZWrite);
    void DeleteDeferred();
    void Forget2dObject(const CGraphicalObject* object);
    void DestroyScene();
    // Lost device.
    void ReleaseDefaultPool();
    void RecreateDefaultPool();
    // The object and everything under it follow the screen's size.
    static void Follow2dScreenSize(CGraphicalObject& object, int width, int height);

    void Construct(const FDeviceFactory& factory);
    void ChooseResolution();
    void FillPresentParameters();
    void ChooseMultiSampling();
    void CreateDevice(const FDeviceFactory& factory);
    void ReadColourBits();
    void ShowBlack();
    void CreateShadows();

    SDL_Window* m_Window;
    CGraphicsSettings& m_Settings;
    std::unique_ptr<CTextureHandler> m_TextureHandler;
    std::unique_ptr<CEffectHandler> m_EffectHandler;
    std::unique_ptr<CAnimationLibrary> m_AnimationLibrary;
    std::unique_ptr<CAnimationKit> m_AnimationKit;
    std::unique_ptr<CObjectTypeTables> m_Types;
    std::unique_ptr<CCamera> m_ScreenCamera;
    std::unique_ptr<CShadowMap> m_ShadowMap;
    std::unique_ptr<CDevice> m_Device;
    SPresentParameters m_PresentParameters;
    int m_Adapter = 0;
    int m_DesktopWidth = 0;
    int m_DesktopHeight = 0;
    int m_RedBits = 0;
    int m_GreenBits = 0;
    int m_BlueBits = 0;
    int m_AlphaBits = 0;
    int m_BytesPerPixel = 0;
    float m_FramesPerSecond = 0.0f;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    bool m_FullScreen = false;
    bool m_Wireframe = false;
    bool m_DeviceReady = true;
    SRect m_ClipRect;

    std::unique_ptr<C2dObject> m_BaseRoot;
    std::unique_ptr<C2dObject> m_TopRoot;
    std::deque<C2dObject*> m_DeferredDeletions;
    std::vector<CMouseListener*> m_HitList;
    // Scratch lists of the mouse passes, kept so that passes over an
    // unchanged scene allocate nothing.
    struct SListenerLookup
    {
        const CGraphicalObject* m_Object = nullptr;
        CMouseListener* m_Listener = nullptr;
        std::size_t m_Index = 0;
    };
    std::vector<CMouseListener*> m_HitCalls;
    mutable std::vector<SListenerLookup> m_ListenerLookup;
    mutable std::vector<CMouseListener*> m_ListenerSlots;
    float m_MouseX = 0.0f;
    float m_MouseY = 0.0f;
    std::vector<CGraphicalObject*> m_ObjectsUnderPointer;
    // Where the pointer was when the list under it was made, and whether the
    // top root's pass has added to it since the base root's.
    float m_ListedX = 0.0f;
    float m_ListedY = 0.0f;
    bool m_OverlayListed = false;
    std::vector<CGraphicalObject*> m_VisibleObjects;
    std::vector<CGraphicalObject*> m_PassDrawList;
    std::vector<C2dObject*> m_2dObjects;
    std::vector<CPickHandler*> m_PickHandlers;
    std::vector<SMouseListenerRecord> m_MouseListeners;
    CWalkedList<SPickable> m_Pickables;
    CWalkedList<CCamera*> m_Cameras;
    // Cameras deleted while the camera list is walked go when the walk ends.
    std::vector<CCamera*> m_DoomedCameras;
    CWalkedList<STimedObject> m_TimedObjects;
    std::vector<SStrip> m_Strips;
    std::vector<CLostDeviceInterface*> m_LostDeviceInterfaces;
    std::vector<std::unique_ptr<CLightObject>> m_Lights;
    CCamera* m_CurrentCamera = nullptr;
    std::unique_ptr<CClock> m_Clock;
    std::uint32_t m_FrameCounter = 0;
    int m_FpsCalls = 0;
    std::int64_t m_FpsLastMilliseconds = 0;
    float m_FogStart = 0.0f;
    float m_FogEnd = 0.0f;
    bool m_GuiInputHeld = false;
    FSleep m_Sleep;
};
