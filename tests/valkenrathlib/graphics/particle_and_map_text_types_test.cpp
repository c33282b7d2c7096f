/*
 * Tests point-sprite flares, the particle type with its spinning triangles, and the map text
 * types, all read from definition text. Flare types fill a point buffer and draw it in groups,
 * while flare objects move particles and mark those that await re-emission. Step and Render move a
 * flare on and may mark particles; Simulate then emits the marked ones again. Time comes from a
 * clock that the emitter cases set by hand, and random values from seeded generators, so the
 * results repeat. The drawing tests call TakeDraws beforehand to discard older draws.
 */
#include "picture_fixture.h"

#include "graphics/flare_object.h"
#include "graphics/flare_type.h"
#include "graphics/map_text_types.h"
#include "graphics/particle_type.h"
#include "graphics/texture_handler.h"
#include "maths/mersenne_twister.h"
#include "support/stepped_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>

using namespace graphics_test;

namespace
{
// The device keeps a state as 32 bits, and float states are stored by their bit pattern. Copying
// the bytes gives the float back, where a numeric conversion would give a wrong value.
float StateFloat(const CDevice& device, ERenderState state)
{
    const std::uint32_t bits = device.GetRenderState(state);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class ParticleTypesTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        // The texture files must be there before the definitions that name them are read.
        for (const char* name : {"gfx/spark0.tga", "gfx/spark1.tga", "gfx/spark2.tga"})
            WriteBase(name, SolidTga(8, 8, 0xFFFFC040));
        ReadObjects("flareType = { name = \"sparks\" textureFile = { \"gfx/spark0.tga\" \"gfx/spark1.tga\""
                    " \"gfx/spark2.tga\" } }\n"
                    "gunSmoke = { name = \"smoke\" nr = 5 textureFile = { \"gfx/spark0.tga\" } }\n"
                    "particleType = { name = \"fountain\" textureFile = \"gfx/spark0.tga\" }\n");
        m_Sparks = ObjectType<CFlareType>("sparks");
        ASSERT_NE(m_Sparks, nullptr);
    }

    // Sets the point size alone; the other fields keep the defaults of SParticle.
    std::vector<SParticle> Particles(int count, float size)
    {
        std::vector<SParticle> particles(static_cast<std::size_t>(count));
        for (SParticle& particle : particles)
            particle.m_PointSize = size;
        return particles;
    }

    CFlareType* m_Sparks = nullptr;
};

// Ten particles and three textures: three groups of three points with the
// textures k, k + 1 and k + 2 (mod 3); the tenth particle is not drawn.
TEST_F(ParticleTypesTest, FlareDrawsOneGroupPerTexture)
{
    const std::vector<SParticle> particles = Particles(10, 6.0f);
    m_Sparks->FillPointBuffer(particles);
    EXPECT_EQ(m_Sparks->GetPointCount(), 10);
    EXPECT_EQ(m_Sparks->GetPointCapacity(), 10);
    TakeDraws();
    // The group size is 10 / 3 = 3 in whole numbers, so the groups start at 0, 3 and 6 and the
    // point at index 9 is left over. With 2 as the first texture the order is 2, 0, 1.
    m_Sparks->DrawParticles(*m_Graphics, *m_Recording, particles, 2);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].m_Type, PT_POINTLIST);
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].m_Primitives, 3);
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].m_Start, 3 * i);
        EXPECT_EQ(draws[static_cast<std::size_t>(i)].m_Texture, m_Sparks->GetTexture((2 + i) % 3));
        EXPECT_NE(draws[static_cast<std::size_t>(i)].m_Texture, nullptr);
    }
    // The sprite states are off again and the blend states as they were.
    EXPECT_EQ(m_Recording->GetRenderState(RS_POINTSPRITEENABLE), 0u);
    EXPECT_EQ(m_Recording->GetRenderState(RS_POINTSCALEENABLE), 0u);
    // Unlike the sprite switches, the point size is not put back: it stays at the 6.0 taken from
    // the particles.
    EXPECT_FLOAT_EQ(StateFloat(*m_Recording, RS_POINTSIZE), 6.0f);
    EXPECT_FLOAT_EQ(StateFloat(*m_Recording, RS_POINTSCALE_C), 2.0f);
}

TEST_F(ParticleTypesTest, EmptyListSetsTheSmallPointSizeAndDrawsNothing)
{
    const std::vector<SParticle> none;
    // Four points are stored first, so the buffer exists and has old contents. The empty list that
    // follows must stop them from being drawn.
    m_Sparks->FillPointBuffer(Particles(4, 6.0f));
    m_Sparks->FillPointBuffer(none);
    TakeDraws();
    m_Sparks->DrawParticles(*m_Graphics, *m_Recording, none, 0);
    EXPECT_TRUE(TakeDraws().empty());
    EXPECT_FLOAT_EQ(StateFloat(*m_Recording, RS_POINTSIZE), 3.0f);
}

// The point buffer grows to the largest list and does not shrink.
TEST_F(ParticleTypesTest, PointBufferGrows)
{
    m_Sparks->FillPointBuffer(Particles(4, 1.0f));
    CVertexBuffer* small = m_Sparks->GetPointBuffer();
    m_Sparks->FillPointBuffer(Particles(2, 1.0f));
    // The same pointer shows that two points reuse the buffer made for four, without a new
    // allocation.
    EXPECT_EQ(m_Sparks->GetPointBuffer(), small);
    std::vector<SParticle> more = Particles(40, 1.0f);
    more[39].m_X = 7.0f;
    m_Sparks->FillPointBuffer(more);
    EXPECT_EQ(m_Sparks->GetPointCapacity(), 40);
    const auto* positions = reinterpret_cast<const float*>(m_Sparks->GetPointBuffer()->GetData().data());
    // Positions are three packed floats, so the x of particle 39 is at float index 117. The last
    // particle is checked to show that the grown buffer was filled to its end.
    EXPECT_EQ(positions[39 * 3], 7.0f);
}

TEST_F(ParticleTypesTest, GunSmokeAcceptsItsCount)
{
    auto* smoke = ObjectType<CFlareType>("smoke");
    ASSERT_NE(smoke, nullptr);
    // The count of textures follows the list of names, not nr = 5, and nr must be read without an
    // error.
    EXPECT_EQ(smoke->GetTextureCount(), 1);
    EXPECT_TRUE(ErrorLines().empty());
}

TEST_F(ParticleTypesTest, TexturesPastTwentyFiveAreSkipped)
{
    std::string names;
    for (int i = 0; i < 27; ++i)
        names += " \"gfx/spark0.tga\"";
    ReadObjects("flareType = { name = \"many\" textureFile = {" + names + " } }\n");
    // Of 27 names the first 25 are kept. The two extra ones cause one error line together, not one
    // each.
    EXPECT_EQ(ObjectType<CFlareType>("many")->GetTextureCount(), 25);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// Device loss gives the textures and the buffer back; the reset loads the textures again.
TEST_F(ParticleTypesTest, DeviceLossReleasesAndReloads)
{
    m_Sparks->FillPointBuffer(Particles(5, 1.0f));
    m_Sparks->OnDeviceLost();
    EXPECT_EQ(m_Sparks->GetPointBuffer(), nullptr);
    EXPECT_EQ(m_Sparks->GetTexture(0), nullptr);
    m_Sparks->OnDeviceReset();
    EXPECT_NE(m_Sparks->GetTexture(2), nullptr);
}

// A flare object's burst repeats: its velocities come from the type's own
// generator with a fixed seed.
TEST_F(ParticleTypesTest, FlareBurstRepeats)
{
    // Reads a new type on each call and returns the x velocities of its first object. The object
    // is destroyed on return, before the fixture is torn down.
    const auto burst = [this]() {
        ReadObjects("flareType = { name = \"again\" textureFile = { \"gfx/spark0.tga\" } }\n");
        std::unique_ptr<C3dVisibleObject> object(ObjectType<CFlareType>("again")->CreateObject());
        auto* flare = static_cast<CFlareObject*>(object.get());
        std::vector<float> velocities;
        for (const SParticle& particle : flare->GetParticles())
            velocities.push_back(particle.m_VelocityX);
        return velocities;
    };
    const std::vector<float> first = burst();
    // Rebuilding the whole fixture creates the type anew, with its generator at the start of its
    // sequence. SetUp must follow, because the test framework calls TearDown once more at the end.
    TearDown();
    SetUp();
    EXPECT_EQ(burst(), first);
    ASSERT_EQ(first.size(), static_cast<std::size_t>(CFlareObject::DEFAULT_PARTICLES));
    // A burst, not one point: the velocities differ and spread both ways.
    EXPECT_LT(*std::min_element(first.begin(), first.end()), -0.02f);
    EXPECT_GT(*std::max_element(first.begin(), first.end()), 0.02f);
}

// The emitter's modes on a stepped clock, one case a row: each builds an
// emitter of the sparks, configures it, moves it and looks at its list.
TEST_F(ParticleTypesTest, EmitterModesMoveBoundAndEmitOnTheClock)
{
    // The graphics object takes ownership of the clock, but moving the pointer does not move the
    // clock, so the reference stays valid. The cases share this one clock, and each sets its start
    // time itself.
    auto owned = std::make_unique<CSteppedClock>();
    CSteppedClock& clock = *owned;
    m_Graphics->SetClock(std::move(owned));
    // Configure replaces the mode and the particle count that the object got at construction. The
    // clock has to be set before this call, since the first step is measured from the time it
    // shows here.
    const auto emitter = [this](int mode, int count) {
        std::unique_ptr<CFlareObject> object(static_cast<CFlareObject*>(m_Sparks->CreateObject()));
        object->Configure(mode, count);
        return object;
    };
    // Puts one particle at its default state with a chosen velocity, which makes the next step
    // predictable. The const is cast away from a particle that is not const itself, so writing to
    // it is allowed. The index must be below the configured count.
    const auto aim = [](CFlareObject& flare, std::size_t index, float vx, float vy, float vz) {
        auto& particle = const_cast<SParticle&>(flare.GetParticles()[index]);
        particle = SParticle();
        particle.m_VelocityX = vx;
        particle.m_VelocityY = vy;
        particle.m_VelocityZ = vz;
    };
    const auto parkedCount = [](const CFlareObject& flare) {
        // Exact comparison works because the parked height is assigned as a constant, not
        // computed.
        return std::count_if(flare.GetParticles().begin(), flare.GetParticles().end(),
                             [](const SParticle& p) { return p.m_Y == CFlareObject::PARKED_Y; });
    };
    // One row of the table: the text names the case in failure messages, and the function runs it.
    // A failed ASSERT leaves only that function, so later rows still run.
    struct SCase
    {
        const char* m_What;
        std::function<void()> m_Run;
    };
    const SCase cases[] = {
        {"an empty list draws nothing, bursts never, and still steps the frame",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::FOUNTAIN, 0);
             TakeDraws();
             // A frame lasts a tenth of a second, so 0.35 s gives index 3 even though there is
             // nothing to draw.
             clock.m_Seconds = 0.35;
             flare->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
             EXPECT_TRUE(TakeDraws().empty());
             EXPECT_EQ(flare->GetFrameIndex(), 3u);
             flare->Simulate();
             EXPECT_TRUE(flare->GetParticles().empty());
         }},
        {"mode 2 with the starting radius parks every particle again after each re-emission",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::SCATTER, 4);
             // In this mode a radius of -10 is a bound that each particle is already past. The
             // four start out marked, Simulate emits them and clears the marks, and the next step
             // parks and marks them again.
             EXPECT_FLOAT_EQ(flare->GetRadius(), -10.0f);
             EXPECT_EQ(flare->GetMarked().size(), 4u);
             flare->Simulate();
             EXPECT_TRUE(flare->GetMarked().empty());
             EXPECT_FLOAT_EQ(flare->GetParticles()[0].m_PointSize, 2.0f);
             flare->Step(0.1);
             EXPECT_EQ(flare->GetMarked().size(), 4u);
             EXPECT_EQ(parkedCount(*flare), 4);
         }},
        {"modes 3 and 4 bound nothing with a radius at or below 0",
         [&] {
             for (const int mode : {CFlareObject::FOUNTAIN, CFlareObject::COLUMN})
             {
                 clock.m_Seconds = 0.0;
                 auto flare = emitter(mode, 1);
                 flare->SetRadius(0.0f);
                 // One second at speed 50 ends at 50, which any positive bound this small would
                 // have caught. With radius 0 the particle must be left there.
                 aim(*flare, 0, 50.0f, 50.0f, 50.0f);
                 flare->Step(1.0);
                 EXPECT_FLOAT_EQ(flare->GetParticles()[0].m_X, 50.0f) << mode;
             }
         }},
        {"mode 3 compares signed values: only positive x and z meet their bound",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::FOUNTAIN, 2);
             flare->SetRadius(1.0f);
             // After one second the particles stand at x = -5 and x = 0.1. The first is farther
             // out but negative, so it passes; the second goes back at once, without being marked.
             // It does so at 0.1 with a radius of 1, so the bound in force here is tighter than
             // the radius itself.
             aim(*flare, 0, -5.0f, 0.0f, -5.0f);
             aim(*flare, 1, 0.1f, 0.0f, 0.0f);
             flare->Step(1.0);
             EXPECT_FLOAT_EQ(flare->GetParticles()[0].m_X, -5.0f);
             EXPECT_FLOAT_EQ(flare->GetParticles()[1].m_X, 0.0f) << "back at the origin";
             EXPECT_FLOAT_EQ(flare->GetParticles()[1].m_VelocityX, 0.1f) << "its velocity kept";
             EXPECT_TRUE(flare->GetMarked().empty());
         }},
        {"mode 4 with fraction 0.5 keeps particles 6 to 9 of 10 out of sight",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::COLUMN, 10);
             flare->SetFraction(0.5f);
             for (std::size_t i = 0; i < 10; ++i)
                 aim(*flare, i, 0.0f, 0.0f, 0.0f);
             flare->Step(0.1);
             // 10 x 0.5 is 5, and index 5 itself is still shown. Six particles stay in sight, 0 to
             // 5, and four are hidden.
             for (std::size_t i = 0; i < 10; ++i)
                 EXPECT_EQ(flare->GetParticles()[i].m_Y == CFlareObject::HIDDEN_Y, i >= 6) << i;
         }},
        {"modes 5 and 6 never burst with an interval at or below 0",
         [&] {
             for (const float interval : {-1.6f, 0.0f})
             {
                 clock.m_Seconds = 0.0;
                 auto flare = emitter(CFlareObject::TIMED_BURST, 3);
                 flare->SetInterval(interval);
                 // Thirty seconds would be ample for a burst if a zero or negative interval
                 // counted as already elapsed. The marks and the reference time must instead stay
                 // as they were.
                 clock.m_Seconds = 30.0;
                 flare->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
                 EXPECT_EQ(flare->GetMarked().size(), 3u) << interval;
                 EXPECT_EQ(flare->GetReferenceTime(), 0.0) << interval;
             }
         }},
        {"a timed burst re-emits the cloud once the interval has run, and parks it at 0.6 of it",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::TIMED_BURST_ALIKE, 3);
             flare->SetInterval(1.0f);
             clock.m_Seconds = 1.01;
             flare->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
             EXPECT_TRUE(flare->GetMarked().empty());
             EXPECT_EQ(parkedCount(*flare), 0);
             // After a burst the reference time is the current time plus a random delay of up to
             // 1.5 s, so only its range can be checked.
             EXPECT_GE(flare->GetReferenceTime(), 1.01);
             EXPECT_LE(flare->GetReferenceTime(), 2.51);
             // Measured from the reference time, since that is random. 0.65 s is past 0.6 of the 1
             // s interval, so the cloud is parked, but short of the full interval, so no new burst
             // starts.
             clock.m_Seconds = flare->GetReferenceTime() + 0.65;
             flare->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
             EXPECT_EQ(flare->GetMarked().size(), 3u);
         }},
        {"a particle marked twice before its re-emission is re-emitted once, from the object's generator",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::STREAM, 2);
             CMersenneTwister twin;
             // An object's generator is seeded with the number of flare objects constructed so
             // far, itself included. The count must be read before another flare is made, or the
             // twin would follow a different sequence.
             twin.Seed(CFlareObject::GetConstructedCount());
             flare->Step(0.1);
             // The second step would mark the same two particles again. The list must still hold
             // two entries; duplicates would draw more random numbers and emit a particle twice.
             flare->Step(0.2);
             EXPECT_EQ(flare->GetMarked().size(), 2u);
             flare->Simulate();
             EXPECT_TRUE(flare->GetMarked().empty());
             // Keeps 31 bits and divides by 2 to the power 31, which gives a value from 0 to 1.
             // For example, 0x40000000 becomes 0.5.
             const auto unit = [&twin] { return static_cast<float>(twin.Next() & 0x7FFFFFFF) / 2147483648.0f; };
             for (std::size_t i = 0; i < 2; ++i)
             {
                 // Re-emission takes three numbers per particle and the first one sets the x
                 // velocity: 0.5 would give (0.5 - 0.3) x 2.2 = 0.44. The other two are drawn and
                 // dropped so that the twin stays in step for the next particle.
                 const float u1 = unit();
                 unit();
                 unit();
                 EXPECT_FLOAT_EQ(flare->GetParticles()[i].m_VelocityX, (u1 - 0.3f) * 2.2f) << i;
                 EXPECT_FLOAT_EQ(flare->GetParticles()[i].m_PointSize, 1.0f);
             }
             // This is a copy, not a reference, so the second Simulate cannot change the values it
             // is compared with.
             const std::vector<SParticle> emitted = flare->GetParticles();
             flare->Simulate();
             EXPECT_EQ(flare->GetParticles()[1].m_VelocityX, emitted[1].m_VelocityX) << "nothing was marked";
         }},
        {"in mode 3 the frame index is 24 just before 2.5 s and 0 at 2.5 s",
         [&] {
             clock.m_Seconds = 0.0;
             auto flare = emitter(CFlareObject::FOUNTAIN, 1);
             // At ten frames a second, 2.49 s falls in frame 24. At 2.5 s the index would be 25
             // and wraps to 0.
             flare->Step(2.49);
             EXPECT_EQ(flare->GetFrameIndex(), 24u);
             flare->Step(2.5);
             EXPECT_EQ(flare->GetFrameIndex(), 0u);
         }},
        {"after two days of uptime a frame's step still moves by its 16 ms",
         [&] {
             clock.m_Seconds = 172800.0;
             auto flare = emitter(CFlareObject::FOUNTAIN, 1);
             aim(*flare, 0, 1.0f, 0.0f, 0.0f);
             // Near 172800 a float has steps of 1/64 s, so the 16 ms would become 0.015625 and
             // miss the tolerance of 0.00001. The time must stay in double precision until the
             // difference has been taken.
             flare->Step(172800.016);
             EXPECT_NEAR(flare->GetParticles()[0].m_X, 0.016f, 1e-5f);
         }},
        {"Show and Hide count and hold the texture only on a real change",
         [&] {
             CTextureHandler& textures = m_Graphics->GetTextureHandler();
             auto flare = emitter(CFlareObject::TIMED_BURST, 1);
             const int before = m_Sparks->GetShownCount();
             flare->SetText("gfx/spark1.tga");
             flare->Show();
             // The second Show changes nothing: the type's count rises by one in total, and the
             // texture gets one reference.
             flare->Show();
             EXPECT_EQ(m_Sparks->GetShownCount(), before + 1);
             const int slot = textures.GetTextureIndex("gfx/spark1.tga");
             ASSERT_GE(slot, 0);
             EXPECT_EQ(textures.GetReferenceCount(slot), 1);
             // A new name while shown gives the old reference back first.
             flare->SetText("gfx/spark2.tga");
             EXPECT_EQ(textures.GetReferenceCount(slot), 0);
             const int second = textures.GetTextureIndex("gfx/spark2.tga");
             ASSERT_GE(second, 0);
             EXPECT_EQ(textures.GetReferenceCount(second), 1);
             flare->Hide();
             // A second Hide must not lower the counts again, or the shown count would fall below
             // where it began.
             flare->Hide();
             EXPECT_EQ(m_Sparks->GetShownCount(), before);
             EXPECT_EQ(textures.GetReferenceCount(second), 0);
         }},
    };
    for (const SCase& test : cases)
    {
        // Adds the case's text to any failure reported while it runs, as the rows share one test.
        SCOPED_TRACE(test.m_What);
        test.m_Run();
    }
}

// The block's settings reach the type's objects; a type without them keeps
// the construction burst.
TEST_F(ParticleTypesTest, TheTypesBlockSetsItsEmitters)
{
    ReadObjects("gunSmoke = { name = \"puffs\" nr = 5 mode = 5 interval = 2.0 radius = 3 fraction = 0.25"
                " textureFile = { \"gfx/spark0.tga\" } }\n");
    std::unique_ptr<C3dVisibleObject> object(ObjectType<CFlareType>("puffs")->CreateObject());
    auto* flare = static_cast<CFlareObject*>(object.get());
    EXPECT_EQ(flare->GetMode(), CFlareObject::TIMED_BURST);
    EXPECT_FLOAT_EQ(flare->GetInterval(), 2.0f);
    EXPECT_FLOAT_EQ(flare->GetRadius(), 3.0f);
    EXPECT_FLOAT_EQ(flare->GetFraction(), 0.25f);
    // In this mode the particles start out marked, waiting for their first burst, so the number of
    // marks is the size of the cloud.
    EXPECT_EQ(flare->GetMarked().size(), static_cast<std::size_t>(CFlareObject::DEFAULT_PARTICLES));
    std::unique_ptr<C3dVisibleObject> plain(m_Sparks->CreateObject());
    EXPECT_EQ(static_cast<CFlareObject*>(plain.get())->GetMode(), CFlareObject::CONSTRUCTION_BURST);
}

TEST_F(ParticleTypesTest, ParticleBeyondTenStartsAgain)
{
    auto* fountain = ObjectType<CParticleType>("fountain");
    ASSERT_NE(fountain, nullptr);
    EXPECT_EQ(fountain->GetParticle(0).m_Color, 0xFF7F7F66u);
    SParticle& particle = fountain->GetParticle(0);
    // 9.99 + 0.05 gives 10.04, just past the limit of 10. The velocity is added whole on each
    // Advance, without a time factor.
    particle.m_X = 9.99f;
    particle.m_VelocityX = 0.05f;
    particle.m_VelocityY = 0.0f;
    particle.m_VelocityZ = 0.0f;
    fountain->Advance();
    // The emitter keeps the far position this frame; the particle is back at the origin.
    EXPECT_FLOAT_EQ(fountain->GetEmitter(0).m_Centre[0], 10.04f);
    EXPECT_EQ(fountain->GetParticle(0).m_X, 0.0f);
    EXPECT_EQ(fountain->GetParticle(0).m_Color, 0xFFFF0066u);
    fountain->Advance();
    // The velocity survives the restart, so the next Advance moves the particle from 0 to 0.05.
    EXPECT_FLOAT_EQ(fountain->GetParticle(0).m_X, 0.05f);
}

TEST_F(ParticleTypesTest, ParticleTypeDrawsItsHundredEmitters)
{
    auto* fountain = ObjectType<CParticleType>("fountain");
    TakeDraws();
    fountain->DrawObject(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    const std::vector<SCapturedDraw> draws = TakeDraws();
    // Each emitter issues its own draw of a single triangle, so the hundred emitters make a
    // hundred draws.
    ASSERT_EQ(draws.size(), 100u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLEFAN);
    EXPECT_EQ(draws[0].m_Primitives, 1);
    EXPECT_FLOAT_EQ(fountain->GetEmitter(0).m_ExtentX, 10.0f);
    EXPECT_FLOAT_EQ(StateFloat(*m_Recording, RS_POINTSIZE), 10.08f);
}

// The emitter's inputs: rise A, growth S, half extents T and E, base H, G and Z.
SParticleEmitter FedEmitter()
{
    SParticleEmitter emitter;
    emitter.m_Rise = 2.0f;
    emitter.m_Growth = 1.0f;
    emitter.m_ExtentX = 10.0f;
    emitter.m_ExtentY = 5.0f;
    emitter.m_Centre[0] = 3.0f;
    emitter.m_Centre[1] = 4.0f;
    emitter.m_Centre[2] = 6.0f;
    emitter.m_Colour = 0xFF102030;
    return emitter;
}

// The triangle stands still around its base while its texture spins: each
// draw adds the single-precision 0.01 to the angle, and the texture corners
// follow it 120 degrees apart (the fourth against it).
TEST_F(ParticleTypesTest, ParticleTriangleSpinsItsTexture)
{
    SParticleEmitter emitter = FedEmitter();
    double angle = 0.0;
    for (int i = 0; i < 100; ++i)
    {
        // Emptied before each draw, so that after the loop only the last of the hundred draws is
        // left to examine.
        TakeDraws();
        DrawParticleEmitter(emitter, *m_Recording);
        // Adds the widened single-precision step just as the emitter does, so both sums gather the
        // same rounding. The total is slightly under 1, because 0.01 as a float is slightly under
        // 0.01.
        angle += static_cast<double>(0.01f);
    }
    EXPECT_DOUBLE_EQ(emitter.m_Angle, angle);
    EXPECT_NEAR(emitter.m_Angle, 1.0, 1e-6);

    // The first three corners lie around (4, 7), which is the centre (3, 4) moved by (1, 3). From
    // there they are 5 up, then 10 right and 5 down, then 10 left and 5 down, using the two half
    // extents. The fourth lies 12 left and 7 down, beyond those extents.
    const float corners[4][2] = {{4.0f, 12.0f}, {14.0f, 2.0f}, {-6.0f, 2.0f}, {-8.0f, 0.0f}};
    // The start angles are 90, 210 and 330 degrees in radians, plus the spin. The fourth is 315
    // degrees minus the spin, so it turns the other way.
    const double phases[4] = {angle + static_cast<double>(1.5707964f), angle + 3.6651925783789157,
                              angle + 5.759588786251545, 5.497787296772003 - angle};
    for (int k = 0; k < 4; ++k)
    {
        const SParticleEmitter::SVertex& vertex = emitter.m_Vertices[k];
        EXPECT_EQ(vertex.x, corners[k][0]) << k;
        EXPECT_EQ(vertex.y, corners[k][1]) << k;
        EXPECT_EQ(vertex.z, 6.0f) << k;
        EXPECT_EQ(vertex.colour, 0xFF102030u) << k;
        // Cosine and sine run from -1 to 1; adding 1 and halving brings them into the texture
        // range of 0 to 1.
        EXPECT_FLOAT_EQ(vertex.u, static_cast<float>((std::cos(phases[k]) + 1.0) * 0.5)) << k;
        EXPECT_FLOAT_EQ(vertex.v, static_cast<float>((std::sin(phases[k]) + 1.0) * 0.5)) << k;
    }
    // The fourth corner is laid out apart from the inputs, which stay as fed.
    const SParticleEmitter fed = FedEmitter();
    EXPECT_EQ(emitter.m_ExtentX, fed.m_ExtentX);
    EXPECT_EQ(emitter.m_ExtentY, fed.m_ExtentY);
    EXPECT_EQ(emitter.m_Centre[0], fed.m_Centre[0]);
    EXPECT_EQ(emitter.m_Centre[1], fed.m_Centre[1]);
    EXPECT_EQ(emitter.m_Centre[2], fed.m_Centre[2]);
    EXPECT_EQ(emitter.m_Rise, fed.m_Rise);

    // Only the first three corners are drawn, as one triangle of 24-byte vertices.
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLEFAN);
    EXPECT_EQ(draws[0].m_Primitives, 1);
    const std::vector<SParticleEmitter::SVertex> drawn = Vertices<SParticleEmitter::SVertex>(draws[0]);
    // Four corners are computed but the draw takes three, so the fourth must not appear in the
    // captured vertices.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[1].x, 14.0f);
    EXPECT_EQ(drawn[2].u, emitter.m_Vertices[2].u);
    EXPECT_EQ(m_Recording->GetFVF(), static_cast<std::uint32_t>(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1));
}

class MapTextTypesTest : public PictureTypesTest
{
};

TEST_F(MapTextTypesTest, AnimatedMapTextDefaults)
{
    ReadObjects("animatedmaptext = { name = \"moving\" textblock = { text = \"Hello\" font = \"vic_18\" } }\n"
                "mapTextType = { name = \"plain\" }\n");
    auto* moving = ObjectType<CAnimatedMapTextType>("moving");
    ASSERT_NE(moving, nullptr);
    EXPECT_EQ(moving->GetPosition()[0], 0.0f);
    EXPECT_EQ(moving->GetPosition()[2], 0.0f);
    EXPECT_EQ(moving->GetScale(), 1.0f);
    EXPECT_EQ(moving->GetSpeed(), 0.01f);
    EXPECT_EQ(moving->GetTextBlock().GetText(), "Hello");
    // A type of this kind makes no visible object, so callers have to accept null here.
    EXPECT_EQ(moving->CreateObject(), nullptr);
    auto* plain = ObjectType<CMapTextType>("plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetTextureHandler(), &m_Graphics->GetTextureHandler());
}

TEST_F(MapTextTypesTest, TextBlockErrorNamesTheFile)
{
    // The text block holds a bad entry, followed by valid settings after it. The file is written
    // under a known name, because the error line must contain that name.
    WriteBaseText("interface/broken.gfx", "objectTypes = {\n"
                                         "animatedmaptext = { name = \"broken\" textblock = { color = 5 }"
                                         " position = { 1 2 3 } scale = 2.0 }\n}\n");
    m_Graphics->GetTypes().ReadFile("interface/broken.gfx");
    std::vector<std::string> lines;
    for (const SLoggedLine& line : m_Log)
        if (line.m_Text.find(CAnimatedMapTextType::TEXT_BLOCK_ERROR) != std::string::npos)
            lines.push_back(line.m_Text);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("interface/broken.gfx"), std::string::npos);
    auto* broken = ObjectType<CAnimatedMapTextType>("broken");
    ASSERT_NE(broken, nullptr);
    // The error in the text block does not end the reading of the type: the position and the scale
    // that follow it still take effect.
    EXPECT_EQ(broken->GetPosition()[1], 2.0f);
    EXPECT_EQ(broken->GetScale(), 2.0f);
}
} // namespace
