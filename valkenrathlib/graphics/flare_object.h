#pragma once
// CFlareObject: the object of a flare or gun-smoke type, an emitter of
// point-sprite particles that it moves every frame and the type draws.
//
// Mode 0, the one an object starts in, emits one burst at construction with
// velocities from the type's generator and moves it a fixed step a frame;
// Simulate emits it anew. Modes 1 to 6 run on the engine clock with the
// object's own generator: after each move a particle is bounded by its mode
// and is parked out of sight and marked, or put back at the origin; marked
// particles are emitted again by Simulate (the animated object's event
// frame; modes 1 and 2) or in timed bursts (modes 5 and 6).
//
//   mode  out of bounds when                               then
//   1     |x| > 2.0, |y| > 0.8 or |z| > 0.5                 parked, marked
//   2     |x|, |y| or |z| > radius (whatever its sign)      parked, marked
//   3     radius > 0 and x > 0.05 r, y > r or z > 0.05 r   back to the origin
//   4     radius > 0 and |x| > 0.02 r, |y| > r, |z| > 0.02 r  back to the origin;
//         particles past fraction x count are kept out of sight
//   5, 6  |x|, |y| or |z| > 0.3                            parked, marked;
//         every interval (plus up to 1.5 s) the marked burst out again
//
// Modes 3 and 4 step the frame index ten times a second through 25 frames;
// the frame is the offset into the type's textures. A texture named by
// SetText is held while the object is shown and drawn in place of the
// type's.

#include "graphics/3d_object.h"
#include "graphics/flare_type.h"
#include "maths/mersenne_twister.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class CBaseTexture;
class CTextureHandler;

class CFlareObject : public C3dVisibleObject
{
public:
    static constexpr int DEFAULT_PARTICLES = 24;
    static constexpr float DEFAULT_POINT_SIZE = 8.0f;
    static constexpr int CONSTRUCTION_BURST = 0;
    static constexpr int STREAM = 1;
    static constexpr int SCATTER = 2;
    static constexpr int FOUNTAIN = 3;
    static constexpr int COLUMN = 4;
    static constexpr int TIMED_BURST = 5;
    static constexpr int TIMED_BURST_ALIKE = 6;
    static constexpr float START_RADIUS = -10.0f;
    static constexpr float START_INTERVAL = -1.6f;
    static constexpr unsigned FRAME_COUNT = 25;
    static constexpr float PARKED_Y = -1000.0f;
    static constexpr float HIDDEN_Y = -10000.0f;

    // Takes the type's emitter settings (mode 0 without them).
    CFlareObject(CFlareType* type, CGraphics& graphics, CTextureHandler& textures);
    ~CFlareObject() override;
    CFlareObject(const CFlareObject&) = delete;
    CFlareObject& operator=(const CFlareObject&) = delete;

    // The frame's step, then the draw; the timed bursts after it.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The type's count of shown objects and the texture reference follow a
    // real change of visibility only.
    void Show() override;
    void Hide() override;
    bool SetText(const std::string& text) override;
    const std::string& GetText() const override { return m_TextureName; }
    // Emits again: the burst in mode 0, the marked particles in modes 1 and 2.
    void Simulate() override;
    // An emitter takes no extra parameter.
    void SetExtraParameter(float) override {}

    // Mode 0: moves every particle one step along its velocity; a new burst.
    void Advance();
    void Emit(int count);

    // The owner's settings. A mode or count change lays the list out anew:
    // in modes 1, 2, 5 and 6 every particle parked and marked, in modes 3
    // and 4 at the origin with a stream velocity.
    void Configure(int mode, int particleCount);
    void SetRadius(float radius) { m_Radius = radius; }
    void SetInterval(float interval) { m_Interval = interval; }
    void SetFraction(float fraction) { m_Fraction = fraction; }
    // The movement step of modes 1 to 6 at the clock time, without a draw.
    void Step(double now);

    const std::vector<SParticle>& GetParticles() const { return m_Particles; }
    const std::set<std::size_t>& GetMarked() const { return m_Marked; }
    void SetTextureOffset(int offset) { m_TextureOffset = offset; }
    int GetMode() const { return m_Mode; }
    float GetRadius() const { return m_Radius; }
    float GetInterval() const { return m_Interval; }
    float GetFraction() const { return m_Fraction; }
    std::uint32_t GetFrameIndex() const { return m_FrameIndex; }
    double GetReferenceTime() const { return m_ReferenceTime; }
    CBaseTexture* GetTexture() const { return m_Texture; }
    // The process-wide count of emitters built, which seeds each one's generator.
    static std::int32_t GetConstructedCount();

private:
    double Now() const;
    float DrawUnit();
    bool IsOutOfBounds(const SParticle& particle) const;
    bool ParksOutOfBounds() const;
    void Park(std::size_t index);
    void RespawnStream(std::size_t index);
    void RespawnBurst(std::size_t index);
    void RespawnScatter(std::size_t index);
    void BurstWhenDue(double now, float elapsed);
    void AcquireTexture();
    void ReleaseTexture();

    CFlareType* m_FlareType;
    CGraphics& m_Graphics;
    CTextureHandler& m_Textures;
    std::vector<SParticle> m_Particles;
    int m_TextureOffset = 0;
    int m_Count = DEFAULT_PARTICLES;
    float m_Fraction = 1.0f;
    std::uint32_t m_FrameIndex = 0;
    int m_Mode = CONSTRUCTION_BURST;
    float m_Radius = START_RADIUS;
    double m_LastUpdate = 0.0;
    CBaseTexture* m_Texture = nullptr;
    std::string m_TextureName;
    // The name a held reference was taken under (empty: none held).
    std::string m_HeldName;
    double m_ReferenceTime = 0.0;
    float m_Interval = START_INTERVAL;
    std::set<std::size_t> m_Marked;
    CMersenneTwister m_Generator;
};
