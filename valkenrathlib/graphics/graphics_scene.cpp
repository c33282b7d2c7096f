// The graphics object's scene: the objects it makes and deletes, the 3-D
// scene drawn through a camera, the two 2-D passes, the mouse passes, the
// timed objects and the strips.

#include "graphics/graphics.h"
#include "gui/animated_2d_object.h"
#include "gui/line_object.h"
#include "gui/pie_chart.h"

#include "graphics/font.h"
#include "graphics/text_sprite.h"
#include "graphics/text_sprite_type.h"

#include "graphics/2d_object.h"
#include "graphics/3d_object_group.h"
#include "graphics/actor_object.h"
#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/mouse_listener.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/qvx_mesh_type.h"
#include "graphics/sprite_type.h"
#include "graphics/texture_handler.h"
#include "graphics/timed_object.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cstring>

// Makes, draws, hit-tests and destroys what the screen shows. RenderGui and then RenderOverlay
// walk the base and top trees and fill the lists of visible objects and of objects under the
// pointer; RenderGui has to come first, because it empties the lists that the overlay adds to.
// ProcessMouse and CollectListeners read those lists backwards, so what was drawn last answers
// first. The lists hold plain pointers, which is why the delete methods take an object out of the
// lists that name it before freeing it.
int CGraphics::s_3dObjectsDrawn = 0;
int CGraphics::s_2dObjectsCollected = 0;

namespace
{
// The distance each mouse pass starts from: an object picked at 100000 or farther never becomes
// the nearest.
constexpr float NO_PICK_YET = 100000.0f;
constexpr std::int64_t FPS_INTERVAL_MILLISECONDS = 1000;

template <typename T>
void EraseValue(std::vector<T>& values, const T& value)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}
} // namespace

C2dObject* CGraphics::Create2dObject(const std::string& typeName, CGraphicalObject* parent,
                                     const std::string& fontName)
{
    C2dObjectType* type = m_Types->FindSpriteType(typeName);
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No sprite type named " << typeName << std::endl;
        return nullptr;
    }
    C2dObject* object = type->CreateObject(*this);
    if (object == nullptr)
        return nullptr;
    // Recorded so that DestroyScene frees the object if nobody deletes it earlier; Delete2dObject
    // takes it out of this list again.
    m_2dObjects.push_back(object);
    // The font matters only to text sprites. Any other kind of object ignores the name, and an
    // empty name leaves the text of a text sprite not set up.
    if (!fontName.empty())
        if (auto* text = dynamic_cast<CTextSprite*>(object))
            text->SetupTextEx("", fontName, "", 0, 0, 0, 0, CFont::ALIGN_CENTRE, true);
    object->AttachTo(parent ? parent : m_BaseRoot.get());
    return object;
}

C2dObject* CGraphics::Create2dLineObject(CGraphicalObject* parent)
{
    C2dObject* object = new C2dLineObject(*this);
    m_2dObjects.push_back(object);
    object->AttachTo(parent ? parent : m_BaseRoot.get());
    return object;
}

C2dObject* CGraphics::CreateLedgerWidget(CGraphicalObject* parent)
{
    C2dObject* object = new CPieChart(*this, 0.0f, nullptr);
    m_2dObjects.push_back(object);
    object->AttachTo(parent ? parent : m_BaseRoot.get());
    return object;
}

C2dObject* CGraphics::CreateAnimated2dObject(const std::string& typeName, const std::string& textureName,
                                             CGraphicalObject* parent)
{
    // The cast narrows the search: a type that has the name but is no CSpriteType counts as not
    // found, and the null result of a failed lookup passes through the cast unchanged.
    auto* type = dynamic_cast<CSpriteType*>(m_Types->FindSpriteType(typeName));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No sprite type named " << typeName << std::endl;
        return nullptr;
    }
    C2dObject* object = new CAnimated2dObject(type, *this, textureName);
    m_2dObjects.push_back(object);
    object->AttachTo(parent ? parent : m_BaseRoot.get());
    return object;
}

C2dObject* CGraphics::CreateTextObject(const STextDescription& description, CGraphicalObject* parent)
{
    C2dObjectType* type = m_Types->FindSpriteType(description.m_TypeName);
    if (type == nullptr)
    {
        // A missing type is made with no picture and one frame, and is registered, so a second
        // call with the same name finds it instead of making another.
        auto* made = new CTextSpriteType(description.m_TypeName, "", 1);
        m_Types->AddSpriteType(made);
        type = made;
    }
    C2dObject* object = type->CreateObject(*this);
    if (object == nullptr)
        return nullptr;
    m_2dObjects.push_back(object);
    if (auto* text = dynamic_cast<CTextSprite*>(object))
        text->SetupTextEx(description.m_Text, description.m_FontName, description.m_BackgroundName,
                          description.m_Width, description.m_Height, description.m_MarginX, description.m_MarginY,
                          description.m_Alignment, description.m_FixedBox);
    object->AttachTo(parent ? parent : m_BaseRoot.get());
    return object;
}

C2dObject* CGraphics::CreateTextSprite(const std::string& typeName, const std::string& label,
                                       const std::string& fontName, CGraphicalObject* parent, int alignment,
                                       int borderWidth, int borderHeight)
{
    STextDescription description;
    description.m_TypeName = typeName;
    description.m_Text = label;
    description.m_FontName = fontName;
    description.m_MarginX = borderWidth;
    description.m_MarginY = borderHeight;
    description.m_Alignment = alignment;
    // Only a CSpriteType lends its picture. For any other type, or an unknown name, the
    // description keeps the given name and CreateTextObject finds or makes the type.
    if (auto* sprite = dynamic_cast<CSpriteType*>(m_Types->FindSpriteType(typeName)))
    {
        // The derived name keeps the text type apart from the picture's own type: "button" gives
        // "button#label", which is looked up first so that later labels share it.
        const std::string labelled = typeName + "#label";
        if (m_Types->FindSpriteType(labelled) == nullptr)
        {
            m_Types->AddSpriteType(new CTextSpriteType(labelled, sprite->GetTextureFile(), sprite->GetFrameCount()));
        }
        description.m_TypeName = labelled;
        description.m_BackgroundName = sprite->GetTextureFile();
        // The label is laid inside the picture at the picture's size, as a
        // relabelled button's is: the picture is never shrunk to the label.
        description.m_FixedBox = true;
    }
    return CreateTextObject(description, parent);
}

C3dObject* CGraphics::Create3dObject(const std::string& typeName, C3dObjectGroup& group)
{
    C3dObjectType* type = m_Types->Find3dType(typeName);
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No 3-D object type named " << typeName << std::endl;
        return nullptr;
    }
    C3dVisibleObject* object = type->CreateObject();
    // A type that makes no object gives null without a log line, and nothing is added to the
    // group.
    if (object)
        group.AddObject(object);
    return object;
}

void CGraphics::DeleteObject(C3dObject* object, C3dObjectGroup* group)
{
    if (object == nullptr)
        return;
    object->Hide();
    // The container the object itself names wins over the caller's group, so a stale or null group
    // argument does no harm when the object knows where it is. The pointer is untyped: the cast
    // holds only if the container was stored as a C3dObjectGroup.
    if (void* container = object->GetContainer())
        group = static_cast<C3dObjectGroup*>(container);
    if (group)
        group->RemoveObject(object);
    // Lists that may be walked right now only mark the entries.
    m_Pickables.Remove([object](const SPickable& pickable) { return pickable.m_Object == object; });
    m_TimedObjects.Remove([object](const STimedObject& timed) { return timed.m_Object == object; });
    delete object;
}

void CGraphics::Forget2dObject(const CGraphicalObject* object)
{
    const auto same = [object](const CGraphicalObject* other) { return other == object; };
    const auto forget = [&same](std::vector<CGraphicalObject*>& list) {
        list.erase(std::remove_if(list.begin(), list.end(), same), list.end());
    };
    // These lists were filled by the last 2-D passes and stay until the next ones. A mouse pass in
    // between reads them, so a deleted object must not remain in any of the three.
    forget(m_ObjectsUnderPointer);
    forget(m_VisibleObjects);
    forget(m_PassDrawList);
}

void CGraphics::Delete2dObject(C2dObject* object, bool deferred)
{
    if (object == nullptr)
        return;
    object->Hide();
    const auto made = std::find(m_2dObjects.begin(), m_2dObjects.end(), object);
    // The last entry moves into the gap, which changes the order of m_2dObjects. That is harmless,
    // because the drawing order comes from the tree and not from this list.
    if (made != m_2dObjects.end())
    {
        object->Detach();
        *made = m_2dObjects.back();
        m_2dObjects.pop_back();
    }
    // Every record of the object goes: one left behind would name freed memory.
    m_MouseListeners.erase(std::remove_if(m_MouseListeners.begin(), m_MouseListeners.end(),
                                          [object](const SMouseListenerRecord& r) { return r.m_Object == object; }),
                           m_MouseListeners.end());
    Forget2dObject(object);
    // A deferred object is already hidden and forgotten, but its memory stays valid, so code of
    // the object that is still running can return before DeleteDeferred frees it.
    if (deferred)
    {
        // Asking twice adds one entry only; a second one would free the object twice.
        if (std::find(m_DeferredDeletions.begin(), m_DeferredDeletions.end(), object) == m_DeferredDeletions.end())
            m_DeferredDeletions.push_front(object);
        return;
    }
    delete object;
}

void CGraphics::DeleteDeferred()
{
    // An empty deque still allocates: a pass without deletions makes none.
    if (m_DeferredDeletions.empty())
        return;
    std::deque<C2dObject*> doomed;
    // The list is emptied before the first destructor runs, so a deferred deletion asked for by a
    // destructor goes into the fresh list and does not disturb this loop.
    doomed.swap(m_DeferredDeletions);
    for (C2dObject* object : doomed)
    {
        // Delete2dObject detaches only the objects made here, so the others are still linked into
        // their tree until now.
        object->Detach();
        delete object;
    }
}

void CGraphics::InsertBefore(CGraphicalObject* object, CGraphicalObject* target)
{
    // Detaching comes before the siblings are looked up. If the object already stood right before
    // the target, the previous sibling would otherwise be the object itself, and it would be
    // inserted after itself.
    object->Detach();
    if (target == nullptr)
    {
        object->AttachFirstTo(m_BaseRoot.get());
        return;
    }
    CGraphicalObject* parent = target->GetParent();
    // A target without a parent has no siblings to stand among, so the object goes first under the
    // base root, as it does without a target.
    if (parent == nullptr)
    {
        object->AttachFirstTo(m_BaseRoot.get());
        return;
    }
    if (CGraphicalObject* previous = target->GetPreviousSibling())
        object->InsertAfter(previous);
    else
        object->AttachFirstTo(parent);
}

void CGraphics::AddPickable(C3dObject* object, CMouseListener* listener)
{
    m_Pickables.Append({listener, object});
}

void CGraphics::RemovePickable(const C3dObject* object)
{
    m_Pickables.Remove([object](const SPickable& pickable) { return pickable.m_Object == object; });
}

bool CGraphics::IsPickable(const C3dObject* object) const
{
    const auto& entries = m_Pickables.GetEntries();
    // Entries removed during a walk stay in the list marked as deleted, so the mark has to be
    // tested as well as the object.
    return std::any_of(entries.begin(), entries.end(),
                       [object](const auto& entry) { return !entry.m_Deleted && entry.m_Value.m_Object == object; });
}

void CGraphics::ClearPickables()
{
    m_Pickables.Remove([](const SPickable&) { return true; });
}

void CGraphics::AddMouseListener(CMouseListener* listener, C2dObject* object)
{
    // A repeated pair goes right behind its earlier record, which keeps the records of one pair
    // together; the order counts because ProcessMouse takes the first enabled record of an object.
    // The last record need not be compared, since appending puts the new one right behind it
    // anyway: with three records the loop looks at 0 and 1.
    for (std::size_t i = 0; i + 1 < m_MouseListeners.size(); ++i)
        if (m_MouseListeners[i].m_Listener == listener && m_MouseListeners[i].m_Object == object)
        {
            m_MouseListeners.insert(m_MouseListeners.begin() + static_cast<std::ptrdiff_t>(i) + 1, {listener, object});
            return;
        }
    m_MouseListeners.push_back({listener, object});
}

// Every entry of the handler goes, so one added twice is gone after a single call.
void CGraphics::RemovePickHandler(CPickHandler* handler) { EraseValue(m_PickHandlers, handler); }

CCamera* CGraphics::CreateCamera(const SVector3& position, const SVector3& lookAt, const SVector3& up,
                                 float fieldOfView, float aspect, float zNear, float zFar, std::uint32_t origin,
                                 std::uint32_t size)
{
    auto* camera = new CCamera(position, lookAt, up, fieldOfView, aspect, zNear, zFar, origin, size);
    m_Cameras.Append(camera);
    return camera;
}

void CGraphics::DeleteCamera(CCamera* camera)
{
    bool listed = false;
    // The predicate also notes whether the camera was in the list, so one pass both finds and
    // removes it. A camera that was not listed is not owned here and must not be freed.
    m_Cameras.Remove([camera, &listed](CCamera* other) {
        listed = listed || other == camera;
        return other == camera;
    });
    if (!listed)
        return;
    // The current camera is a plain pointer, so it is cleared before the camera can be freed.
    if (m_CurrentCamera == camera)
        m_CurrentCamera = nullptr;
    if (m_Cameras.IsWalking())
        m_DoomedCameras.push_back(camera);
    else
        delete camera;
}

void CGraphics::SetClock(std::unique_ptr<CClock> clock)
{
    // Start times of timed objects and the last frames-per-second mark stay as the old clock gave
    // them, and are measured against the new clock from here on.
    m_Clock = std::move(clock);
}

void CGraphics::AddTimedObject(CTimedObject* object, C3dObjectGroup* group)
{
    // The object is dereferenced at once, so it must not be null. Its elapsed time counts from the
    // clock's time at this call.
    object->ResetTime();
    object->Show();
    m_TimedObjects.Append({object, group, m_Clock->GetTime()});
}

void CGraphics::UpdateTimedObjects()
{
    const double now = m_Clock->GetTime();
    m_TimedObjects.Walk([this, now](const STimedObject& timed) {
        if (!timed.m_Object->IsFinished())
            timed.m_Object->SetElapsed(static_cast<float>(now - timed.m_Start));
        // The object may have been deleted by another one meanwhile.
        bool alive = false;
        for (const auto& entry : m_TimedObjects.GetEntries())
            alive = alive || (entry.m_Value.m_Object == timed.m_Object && !entry.m_Deleted);
        // The order of the test matters: the object may be asked whether it is finished only after
        // the list has shown that it still exists.
        if (alive && timed.m_Object->IsFinished())
            DeleteObject(timed.m_Object, timed.m_Group);
    });
}

void CGraphics::Render(C3dObjectGroup& scene, CCamera& camera)
{
    RenderScene(camera, scene);
    const auto now = static_cast<std::int64_t>(m_Clock->GetTime() * 1000.0);
    // Every call counts, also one whose scene was empty. The rate is renewed once more than 1000
    // ms have passed: on the 61st call, counted is 60, and with 1016 ms elapsed the result is 61 *
    // 1000 / 1016, about 60.04.
    const int counted = m_FpsCalls++;
    const std::int64_t elapsed = now - m_FpsLastMilliseconds;
    if (elapsed > FPS_INTERVAL_MILLISECONDS)
    {
        m_FramesPerSecond = static_cast<float>(counted + 1) * 1000.0f / static_cast<float>(elapsed);
        m_FpsCalls = 0;
        m_FpsLastMilliseconds = now;
    }
}

void CGraphics::RenderScene(CCamera& camera, C3dObjectGroup& scene)
{
    // An empty draw list ends the method before the current camera is set, so m_CurrentCamera
    // keeps its value, and the billboard, mesh and actor batches and RenderLate3d are not reached
    // either.
    if (!m_Device || scene.GetDrawList().empty())
        return;
    CDevice& device = *m_Device;
    m_CurrentCamera = &camera;
    const C3dCamera& eye = camera.Get3dCamera();
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_ANISOTROPIC);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    device.SetViewport(camera.GetViewport());
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetTexture(0, nullptr);
    // Kept as a function because the same states are set twice: before the objects draw, and again
    // after the batches and the late hook, which may have changed them.
    const auto stageStates = [&device]() {
        device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
        device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
        device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    };
    stageStates();
    // The lights are applied under an identity world matrix, so that no matrix left by an earlier
    // draw is in force.
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    const int lights = scene.ApplyLights(device);
    // Without a light the fixed-function lighting is switched off, since lit geometry would
    // otherwise get no light but the ambient one.
    device.SetRenderState(RS_LIGHTING, lights > 0 ? 1 : 0);
    // The view and projection go to every loaded effect that declares them, once per scene.
    // Setting a name that an effect lacks is avoided by asking first.
    for (CShaderEffect* effect : m_EffectHandler->GetEffects())
    {
        if (effect && effect->HasParameter("ViewMatrix"))
            effect->SetMatrix("ViewMatrix", eye.GetViewMatrix());
        if (effect && effect->HasParameter("ProjectionMatrix"))
            effect->SetMatrix("ProjectionMatrix", eye.GetProjectionMatrix());
    }
    // The draw list may lose objects while they draw (a type deleting an
    // object through the graphics object): the walk passes over them.
    scene.WalkDrawList([this, &device](C3dObject& object) {
        if (!object.IsDrawable())
            return;
        // Counted before the test for mesh parts, so objects that are left to their parts are in
        // the count too.
        ++s_3dObjectsDrawn;
        // Objects of mesh parts are drawn by their material parts, which come
        // with the mesh types.
        if (object.GetMeshParts() != nullptr)
            return;
        device.SetTransform(TS_WORLD, object.GetWorldMatrix());
        // A deferred object draws without the depth test and so covers what was drawn before it.
        // The state is set for each object, so it never carries over to the next.
        device.SetRenderState(RS_ZENABLE, object.IsDeferred() ? 0 : 1);
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        object.Render(*this, device, object.GetWorldMatrix(), object.GetValue(), 0, nullptr);
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    });
    // The queued billboards and the batches come after the walk, because the objects have to be
    // drawn, and may add to them, before they are emitted.
    DrawQueuedBillboards(GetBillboardQueue(), *this);
    DrawAssetMeshBatches(*this, 0);
    DrawActorBatches(*this);
    RenderLate3d();
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    scene.ApplyLights(device);
    stageStates();
    // The scene ends with lighting off, blending and the depth test on, and no texture at stage 0,
    // whatever the last object or hook left behind.
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetTexture(0, nullptr);
}

void CGraphics::RenderSceneWithEffect(C3dObjectGroup& scene, const SMatrix& view, const SMatrix& projection,
                                      CShaderEffect* effect, int pass)
{
    if (!m_Device || scene.GetDrawList().empty())
        return;
    // The effect may be null; the geometry then draws with the world transform alone, and the view
    // and projection arguments have no effect on it.
    if (effect)
        effect->SetMatrix("ProjectionMatrix", projection);
    scene.WalkDrawList([this, &view, effect, pass](C3dObject& object) {
        if (!object.IsDrawable() || object.GetMeshParts() != nullptr)
            return;
        const SMatrix& world = object.GetWorldMatrix();
        m_Device->SetTransform(TS_WORLD, world);
        if (effect)
        {
            effect->SetMatrix("WorldViewMatrix", MatrixMultiply(world, view));
            // The caller has begun the pass already, and within a running pass a changed parameter
            // reaches the device only when it is committed. Without this the object would draw
            // with the previous object's matrix.
            effect->CommitChanges();
        }
        object.Draw(*this, pass);
    });
}

SMatrix CGraphics::GetScreenProjection() const
{
    // One unit is one pixel: on a screen 800 by 600, x runs from -400 to 400 and y from -300 to
    // 300.
    return MatrixOrthoRH(static_cast<float>(m_ScreenWidth), static_cast<float>(m_ScreenHeight), 0.0f, 1.0f);
}

void CGraphics::Set2dState(bool setZWrite)
{
    CDevice& device = *m_Device;
    device.SetViewport(m_ScreenCamera->GetViewport());
    device.SetTransform(TS_VIEW, m_ScreenCamera->Get3dCamera().GetViewMatrix());
    device.SetTransform(TS_PROJECTION, m_ScreenCamera->Get3dCamera().GetProjectionMatrix());
    device.SetTransform(TS_VIEW, SMatrix::Identity());
    device.SetTransform(TS_PROJECTION, GetScreenProjection());
    device.SetTexture(0, nullptr);
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_ZENABLE, 0);
    // True switches depth writing off; false leaves the state as it is. RenderGui passes true and
    // switches writing on again at its end, while RenderOverlay does neither.
    if (setZWrite)
        device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_POINT);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_POINT);
}

void CGraphics::RenderGui()
{
    if (!m_Device)
        return;
    Set2dState(true);
    m_ObjectsUnderPointer.clear();
    m_VisibleObjects.clear();
    m_PassDrawList.clear();
    // The position the list is made at is noted, so ProcessMouse can tell whether the list still
    // fits the pointer.
    m_ListedX = m_MouseX;
    m_ListedY = m_MouseY;
    m_OverlayListed = false;
    Collect(m_BaseRoot.get(), SMatrix::Identity());
    DrawPassList();
    CDevice& device = *m_Device;
    for (const SStrip& strip : m_Strips)
    {
        // A triangle strip of n vertices has n - 2 triangles: 4 vertices give 2. Fewer than three
        // give none, so such a strip is passed over.
        if (strip.m_VertexBuffer == nullptr || strip.m_VertexCount < 3)
            continue;
        device.SetStreamSource(0, strip.m_VertexBuffer, 0, strip.m_Stride);
        device.SetFVF(strip.m_Fvf);
        device.DrawPrimitive(PT_TRIANGLESTRIP, 0, strip.m_VertexCount - 2);
    }
    device.SetRenderState(RS_ZENABLE, 1);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
}

void CGraphics::RenderOverlay()
{
    if (!m_Device)
        return;
    Set2dState(false);
    // Only the draw list starts afresh. The visible objects and those under the pointer are added
    // behind the base root's, which places the overlay in front when the lists are read backwards.
    m_PassDrawList.clear();
    m_OverlayListed = true;
    Collect(m_TopRoot.get(), SMatrix::Identity());
    DrawPassList();
    m_Device->SetRenderState(RS_ZENABLE, 1);
}

void CGraphics::Collect(CGraphicalObject* first, const SMatrix& parent)
{
    for (CGraphicalObject* object = first; object; object = object->GetNextSibling())
    {
        const bool visible = object->IsVisible();
        // Visibility is not inherited: a hidden object that draws its children is still placed,
        // and passes its position on to them, but is itself neither drawn nor listed.
        const bool children = object->GetFirstChild() != nullptr && object->DrawsChildren();
        if (!visible && !children)
            continue;
        const SMatrix matrix = Place2dObject(*object, parent);
        if (visible)
        {
            object->UpdateTechnique();
            ++s_2dObjectsCollected;
            // The object is listed before its children are visited, so children draw over their
            // parent, and later siblings over earlier ones.
            m_PassDrawList.push_back(object);
            m_VisibleObjects.push_back(object);
            if (IsUnderPointer(*object))
                m_ObjectsUnderPointer.push_back(object);
        }
        if (children)
            Collect(object->GetFirstChild(), matrix);
    }
}

SMatrix CGraphics::Place2dObject(CGraphicalObject& object, const SMatrix& parent)
{
    // A 2-D object moves with its parent; nothing else of the parent's matrix reaches it.
    SMatrix matrix = parent;
    // The offsets add up: a child at x 20 under a parent at x 100 lands at x 120.
    matrix.m[3][0] += object.GetLocalMatrix().m[3][0];
    matrix.m[3][1] += object.GetLocalMatrix().m[3][1];
    // The depth is the same for all 2-D objects. The right-handed projection looks along negative
    // z with planes at 0 and 1, so -1 is still inside it.
    matrix.m[3][2] = -1.0f;
    matrix.m[3][3] = 1.0f;
    object.SetWorldMatrix(matrix);
    return matrix;
}

bool CGraphics::IsUnderPointer(CGraphicalObject& object) const
{
    // Pick answers 0 for a miss. It needs the world matrix that Place2dObject has just set, so an
    // object must be placed before it is tested.
    const bool picked = object.Pick(m_MouseX, m_MouseY, SMatrix::Identity(), 0.0f, 0.0f, 0.0f, nullptr, false) != 0.0f;
    // An object that asks to be listed under the mouse is taken without a hit, unless the GUI
    // holds the input; a real hit counts in both cases.
    return picked || (object.IsListedUnderMouse() && !m_GuiInputHeld);
}

void CGraphics::ListUnderPointer(CGraphicalObject* first, const SMatrix& parent)
{
    // The walk of Collect, testing the objects without drawing them.
    for (CGraphicalObject* object = first; object; object = object->GetNextSibling())
    {
        const bool visible = object->IsVisible();
        const bool children = object->GetFirstChild() != nullptr && object->DrawsChildren();
        if (!visible && !children)
            continue;
        const SMatrix matrix = Place2dObject(*object, parent);
        if (visible && IsUnderPointer(*object))
            m_ObjectsUnderPointer.push_back(object);
        if (children)
            ListUnderPointer(object->GetFirstChild(), matrix);
    }
}

void CGraphics::RelistUnderPointer()
{
    // The 2-D passes listed what lay under the pointer where it was then; the
    // pointer has moved since, and what it reaches now is under it in this
    // pass already (a press in the frame the pointer arrives finds its
    // button). The tree is walked again rather than the list of the visible
    // objects, which may name objects deleted since; the top root's objects
    // are tested once its pass has listed them, so that the pass does not
    // list them twice.
    m_ObjectsUnderPointer.clear();
    ListUnderPointer(m_BaseRoot.get(), SMatrix::Identity());
    if (m_OverlayListed)
        ListUnderPointer(m_TopRoot.get(), SMatrix::Identity());
    m_ListedX = m_MouseX;
    m_ListedY = m_MouseY;
}

void CGraphics::DrawPassList()
{
    CDevice& device = *m_Device;
    CShaderEffect* running = nullptr;
    std::string runningTechnique;
    // Closes the open effect, if there is one. Each Begin needs its EndPass and End, so this runs
    // before another effect starts, before an object without an effect draws, and after the last
    // object.
    const auto endRunning = [&running]() {
        if (running == nullptr)
            return;
        running->EndPass();
        running->End();
        running = nullptr;
    };
    for (CGraphicalObject* object : m_PassDrawList)
    {
        const CObjectType* source = object->GetEffectSource();
        // The object's own effect comes first, then that of its effect source. With neither, the
        // object draws through the fixed-function world transform.
        CShaderEffect* effect = object->GetEffect() ? object->GetEffect() : (source ? source->GetEffect() : nullptr);
        if (effect == nullptr)
        {
            endRunning();
            device.SetTransform(TS_WORLD, object->GetWorldMatrix());
        }
        else
        {
            // The object's name, when it has one, serves as the technique name and overrides the
            // source's. Without a source the empty name is used.
            const std::string& technique =
                !object->GetName().empty() ? object->GetName() : (source ? source->GetTechniqueName() : object->GetName());
            // Neighbours in the list with the same effect and technique share one Begin and pass.
            // Three objects using techniques A, A, B start an effect twice, not three times; the
            // order of the objects is never changed to save more.
            if (effect != running || technique != runningTechnique)
            {
                endRunning();
                effect->SetTechniqueByName(technique);
                effect->Begin();
                effect->BeginPass(0);
                running = effect;
                runningTechnique = technique;
            }
        }
        if (object->UsesScissor())
        {
            device.SetRenderState(RS_SCISSORTESTENABLE, 1);
            device.SetScissorRect(m_ClipRect);
        }
        object->Render(*this, device, object->GetWorldMatrix(), object->GetValue(),
                       static_cast<std::int16_t>(object->GetFrame()), nullptr);
        // The scissor test is switched off again at once, so the clip rectangle does not cut the
        // next object.
        if (object->UsesScissor())
            device.SetRenderState(RS_SCISSORTESTENABLE, 0);
    }
    endRunning();
}

void CGraphics::Present()
{
    // The counter goes up even when nothing can be shown, so it counts calls and not displayed
    // frames.
    ++m_FrameCounter;
    if (!m_DeviceReady || !m_Device)
        return;
    // The cleared flag keeps later calls from presenting until CheckDevice or a successful reset
    // sets it again.
    if (m_Device->Present() == DEVICE_LOST)
        m_DeviceReady = false;
}

void CGraphics::ProcessMouse(float x, float y)
{
    m_HitList.clear();
    // This runs before any list is read, and outside the listener calls of this pass, so nothing
    // deferred by the previous pass is still in use by it.
    DeleteDeferred();
    m_MouseX = x;
    m_MouseY = y;
    // Without a device the 2-D passes list nothing, and neither does this one.
    if (m_Device && (x != m_ListedX || y != m_ListedY))
        RelistUnderPointer();

    float nearest = NO_PICK_YET;
    CMouseListener* nearestListener = nullptr;
    m_Cameras.Walk([&](CCamera* camera) {
        const SViewport& viewport = camera->GetViewport();
        // Both edges count as inside, so a pointer on the line shared by two adjoining viewports
        // is tested with both cameras.
        const bool holds = x >= static_cast<float>(viewport.m_X) &&
                           x <= static_cast<float>(viewport.m_X + viewport.m_Width) &&
                           y >= static_cast<float>(viewport.m_Y) &&
                           y <= static_cast<float>(viewport.m_Y + viewport.m_Height);
        if (!holds || !camera->Get3dCamera().IsVisible())
            return;
        const C3dCamera& eye = camera->Get3dCamera();
        const SMatrix view = eye.GetViewMatrix();
        const SMatrix projection = eye.GetProjectionMatrix();
        const float width = static_cast<float>(viewport.m_Width);
        const float height = static_cast<float>(viewport.m_Height);
        // The pointer within the viewport, which need not start at the corner.
        const float inX = x - static_cast<float>(viewport.m_X);
        const float inY = y - static_cast<float>(viewport.m_Y);
        // Maps the pointer to -1..1 and then, through the projection's scale, to a view ray. With
        // a viewport 800 wide starting at x 100, a pointer at 700 gives inX 600 and 2 * 600 / 800
        // - 1 = 0.5. The y term is negated because screen y grows downwards and view y upwards.
        const float rayX = (2.0f * inX / width - 1.0f) / projection.m[0][0];
        const float rayY = -(2.0f * inY / height - 1.0f) / projection.m[1][1];
        if (camera->IsPickingAllowed())
            m_Pickables.Walk([&](const SPickable& pickable) {
                C3dObject* object = pickable.m_Object;
                if (!object->IsVisible() || !object->IsInFrustum(*camera))
                    return;
                const float distance = object->Pick(x, y, view, rayX, rayY, 1.0f, nullptr, camera->GetPickMode());
                // Distances up to 1 are not taken as hits. The comparison is strict, so of two
                // objects at the same distance the one earlier in the list wins.
                if (distance > 1.0f && distance < nearest)
                {
                    nearest = distance;
                    nearestListener = pickable.m_Listener;
                }
            });
        if (nearestListener)
            m_HitList.push_back(nearestListener);
    });
    // These cameras left the list during the walk but could still be in use by it; now that it has
    // ended they can be freed.
    for (CCamera* camera : m_DoomedCameras)
        delete camera;
    m_DoomedCameras.clear();

    // Handlers are appended in the order they were added, behind the 3-D hit and before the 2-D
    // listeners.
    for (CPickHandler* handler : m_PickHandlers)
        if (handler->IsEnabled() && handler->AcceptsPointer(x, y))
            m_HitList.push_back(handler);

    for (auto object = m_ObjectsUnderPointer.rbegin(); object != m_ObjectsUnderPointer.rend(); ++object)
        for (const SMouseListenerRecord& record : m_MouseListeners)
            if (record.m_Object == *object && record.m_Listener->IsEnabled())
            {
                m_HitList.push_back(record.m_Listener);
                // One listener per object: the first enabled record in registration order wins,
                // and a disabled one gives way to the next.
                break;
            }

    // A listener may change the lists: call from a copy, kept between passes
    // so that a pass over an unchanged scene allocates nothing.
    m_HitCalls.assign(m_HitList.begin(), m_HitList.end());
    // The place counts down to 0: with three listeners the calls get 2, 1 and 0, so the last one
    // called is told 0.
    for (std::size_t i = 0; i < m_HitCalls.size(); ++i)
        m_HitCalls[i]->OnMouseHit(static_cast<int>(m_HitCalls.size() - 1 - i));
}

void CGraphics::CollectListeners(std::vector<CMouseListener*>& out) const
{
    // The enabled records sorted by object, and by registration among the
    // records of one object, so that an object's first listener is found by a
    // binary search. The order found is the drawing order alone, whatever the
    // addresses.
    std::vector<SListenerLookup>& lookup = m_ListenerLookup;
    // Only the scratch lists are cleared. The results are appended to out, which keeps what the
    // caller left in it.
    lookup.clear();
    for (std::size_t i = 0; i < m_MouseListeners.size(); ++i)
    {
        const SMouseListenerRecord& record = m_MouseListeners[i];
        if (record.m_Object && record.m_Listener->IsEnabled())
            lookup.push_back({record.m_Object, record.m_Listener, i});
    }
    std::sort(lookup.begin(), lookup.end(), [](const SListenerLookup& a, const SListenerLookup& b) {
        // std::less gives a total order even for pointers to unrelated objects, which the built-in
        // comparison does not promise. The index breaks ties, so two records of one object stay in
        // registration order.
        return std::less<const CGraphicalObject*>()(a.m_Object, b.m_Object) ||
               (a.m_Object == b.m_Object && a.m_Index < b.m_Index);
    });
    const auto findListener = [&lookup](const CGraphicalObject* object) -> CMouseListener* {
        const auto found = std::lower_bound(lookup.begin(), lookup.end(), object,
                                            [](const SListenerLookup& entry, const CGraphicalObject* key) {
                                                return std::less<const CGraphicalObject*>()(entry.m_Object, key);
                                            });
        // The lower bound is the first entry not below the object, so it may belong to another
        // object or be the end; both mean that there is no listener.
        return found != lookup.end() && found->m_Object == object ? found->m_Listener : nullptr;
    };
    const std::size_t count = m_VisibleObjects.size();
    if (count <= SERIAL_LISTENER_SEARCH_LIMIT)
    {
        for (std::size_t i = count; i-- > 0;)
            if (CMouseListener* listener = findListener(m_VisibleObjects[i]))
                out.push_back(listener);
        return;
    }
    // Each object's answer goes to its own slot; the slots are then read in
    // the serial order, so the result never depends on the scheduling.
    std::vector<CMouseListener*>& slots = m_ListenerSlots;
    // All slots exist and are null before the parallel part, so each task writes only its own
    // elements, reads the sorted lookup without changing it, and needs no lock.
    slots.assign(count, nullptr);
    // Keeps the pieces of work from becoming too small: 101 objects give a grain of 100, and 800
    // objects a grain of 200, so the range is split into about four pieces at most.
    const std::size_t grain = std::max<std::size_t>(SERIAL_LISTENER_SEARCH_LIMIT, count / 4);
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain),
                      [&](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                              slots[i] = findListener(m_VisibleObjects[i]);
                      });
    for (std::size_t i = count; i-- > 0;)
        if (slots[i])
            out.push_back(slots[i]);
}

void CGraphics::SetCameraConstants(CShaderEffect& effect, const CCamera& camera)
{
    const C3dCamera& eye = camera.Get3dCamera();
    const SVector3 position = eye.GetPositionVector();
    // The axes are rebuilt to be at right angles even when the camera's up vector is not square to
    // its view. Looking along (0, 0, -1) with up (0, 1, 0) gives right (1, 0, 0) and up (0, 1, 0).
    // A look-at point equal to the position, or an up vector parallel to the view, leaves no
    // usable direction.
    const SVector3 look = Vec3Normalize(eye.GetLookAt() - position);
    const SVector3 right = Vec3Normalize(Vec3Cross(look, eye.GetUp()));
    const SVector3 up = Vec3Normalize(Vec3Cross(right, look));
    // The light direction is the same for every camera. The vector's length is 1.5, so the effect
    // gets about (-0.667, -0.667, 0.333).
    const SVector3 light = Vec3Normalize({-1.0f, -1.0f, 0.5f});
    const auto vector = [&effect](const char* name, const SVector3& value) {
        if (effect.HasParameter(name))
            effect.SetFloatArray(name, &value.x, 3);
    };
    const auto matrix = [&effect](const char* name, const SMatrix& value) {
        if (effect.HasParameter(name))
            effect.SetMatrix(name, value);
    };
    vector("vCamPos", position);
    vector("CameraPosition", position);
    vector("vCamLookAtDir", look);
    vector("vCamRightDir", right);
    vector("vCamUpDir", up);
    vector("vLightDir", light);
    matrix("ViewProjectionMatrix", eye.GetViewProjectionMatrix());
    matrix("ViewMatrix", eye.GetViewMatrix());
    matrix("InvViewMatrix", eye.GetInverseViewMatrix());
    matrix("InvViewProjMatrix", eye.GetInverseViewProjectionMatrix());
}

namespace
{
// Collects vertices as raw bytes in the order they are written, without padding. That order and
// the sizes have to match the vertex format and stride handed to FillStrip.
struct SStripVertexWriter
{
    std::vector<std::uint8_t> m_Bytes;
    void Floats(std::initializer_list<float> values)
    {
        for (float value : values)
        {
            std::uint8_t bytes[4];
            std::memcpy(bytes, &value, 4);
            m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
        }
    }
    void Colour(std::uint32_t argb)
    {
        std::uint8_t bytes[4];
        std::memcpy(bytes, &argb, 4);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + 4);
    }
};

bool FillStrip(CDevice& device, const std::vector<std::uint8_t>& bytes, int count, int stride, std::uint32_t fvf,
               CGraphics::SStrip& strip)
{
    CVertexBuffer* buffer = nullptr;
    // The count must fit the strip's 16-bit field, so 65535 vertices is the limit. It is tested
    // before the buffer is made, and on failure the strip keeps its former contents.
    if (count <= 0 || count > 0xFFFF ||
        device.CreateVertexBuffer(static_cast<int>(bytes.size()), USAGE_WRITEONLY, fvf, POOL_MANAGED, buffer) !=
            DEVICE_OK)
        return false;
    void* target = buffer->Lock(0, 0, 0);
    if (target)
        std::memcpy(target, bytes.data(), bytes.size());
    buffer->Unlock();
    strip.m_Device = &device;
    // The buffer passes to whoever holds the strip record; nothing in this class releases it.
    strip.m_VertexBuffer = buffer;
    strip.m_Stride = static_cast<std::uint16_t>(stride);
    strip.m_VertexCount = static_cast<std::uint16_t>(count);
    strip.m_Fvf = fvf;
    return true;
}
} // namespace

bool CGraphics::CreateStrip(const std::vector<SVector3>& positions, const std::vector<SVector2>& uvs,
                            const std::vector<std::uint32_t>& colours, SStrip& strip)
{
    const std::size_t count = positions.size();
    const bool coloured = !colours.empty();
    const bool textured = !uvs.empty();
    // Every normal is (1, 1, 1): the first two copy the fourth's. Without
    // colours the texture coordinates are required.
    if (!m_Device || count < 4 || (coloured && colours.size() < count) || (!coloured && !textured) ||
        (textured && uvs.size() < count))
        return false;
    const std::uint32_t fvf = !coloured ? (FVF_XYZ | FVF_NORMAL) : (textured ? 0x152u : 0x52u);
    // Position and normal take 6 floats, 24 bytes; a colour adds 4 and texture coordinates add 8.
    // That gives 32 without colours, 36 with both and 28 with colours alone, and must equal what
    // the loop below writes per vertex.
    const int stride = !coloured ? 32 : (textured ? 36 : 28);
    SStripVertexWriter writer;
    for (std::size_t i = 0; i < count; ++i)
    {
        writer.Floats({positions[i].x, positions[i].y, positions[i].z, 1.0f, 1.0f, 1.0f});
        if (coloured)
            writer.Colour(colours[i]);
        if (textured)
            writer.Floats({uvs[i].x, uvs[i].y});
    }
    return FillStrip(*m_Device, writer.m_Bytes, static_cast<int>(count), stride, fvf, strip);
}

bool CGraphics::CreateTexturedStrip(const std::vector<SVector3>& positions, std::uint32_t colour,
                                    const std::vector<SVector2>& uvs, const std::string& firstTexture,
                                    const std::string& secondTexture, const std::uint32_t (&values)[16],
                                    SStrip& strip)
{
    const std::size_t count = positions.size();
    // Coordinates count only when there is a pair for every position; a shorter list is treated as
    // none.
    const bool textured = uvs.size() >= count && !uvs.empty();
    if (!m_Device || count == 0)
        return false;
    // The layout starts as position, normal and colour, 28 bytes. A first texture replaces the
    // colour by coordinates, 32 bytes. A second texture alone keeps the colour and adds
    // coordinates, 36 bytes, but only with a colour other than 0 and enough coordinates; otherwise
    // the plain layout stays.
    std::uint32_t fvf = 0x52;
    int stride = 28;
    if (!firstTexture.empty())
    {
        fvf = 0x112;
        stride = 32;
    }
    else if (!secondTexture.empty() && colour != 0 && textured)
    {
        fvf = 0x152;
        stride = 36;
    }
    // Only the first-texture layout can fail here, because the second-texture one has already
    // asked for enough coordinates.
    if ((fvf & FVF_TEX1) && !textured)
        return false;
    SStripVertexWriter writer;
    for (std::size_t i = 0; i < count; ++i)
    {
        writer.Floats({positions[i].x, positions[i].y, positions[i].z, 0.0f, 1.0f, 0.0f});
        if (fvf & FVF_DIFFUSE)
            writer.Colour(colour);
        if (fvf & FVF_TEX1)
            writer.Floats({uvs[i].x, uvs[i].y});
    }
    if (!FillStrip(*m_Device, writer.m_Bytes, static_cast<int>(count), stride, fvf, strip))
        return false;
    // Filled only after the buffer has been made, so a failed call looks up no textures and leaves
    // the strip unchanged.
    std::copy(std::begin(values), std::end(values), strip.m_Values);
    // An empty name gives slot -1, the same value a fresh strip record has, meaning no texture.
    strip.m_TextureSlots[0] = firstTexture.empty() ? -1 : m_TextureHandler->GetTextureIndex(firstTexture);
    strip.m_TextureSlots[1] = secondTexture.empty() ? -1 : m_TextureHandler->GetTextureIndex(secondTexture);
    return true;
}

void CGraphics::DestroyScene()
{
    // Objects awaiting deletion go first. Those made here left m_2dObjects when their deletion was
    // asked for, so the loop below does not meet them again.
    DeleteDeferred();
    for (C2dObject* object : m_2dObjects)
    {
        object->Hide();
        // Each object is unlinked before it is freed, so no parent or sibling that is still alive
        // keeps a link to it.
        object->Detach();
        delete object;
    }
    m_2dObjects.clear();
    m_MouseListeners.clear();
    m_ObjectsUnderPointer.clear();
    m_VisibleObjects.clear();
    m_PassDrawList.clear();
    for (const auto& entry : m_TimedObjects.GetEntries())
        if (!entry.m_Deleted)
            DeleteObject(entry.m_Value.m_Object, entry.m_Value.m_Group);
    m_TimedObjects.Clear();
    for (const auto& entry : m_Cameras.GetEntries())
        if (!entry.m_Deleted)
            delete entry.m_Value;
    m_Cameras.Clear();
    m_Pickables.Clear();
    // The roots go last, because the objects above were detached from them and need them alive
    // until then.
    m_BaseRoot.reset();
    m_TopRoot.reset();
}
