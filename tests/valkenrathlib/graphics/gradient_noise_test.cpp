/*
 * Checks the three-dimensional gradient noise function: its period, its zeros at whole-number
 * points, and that its values do not depend on the state of the C library's random generator. The
 * last test turns a slice of it into a PNG that can be looked at.
 */
#include "graphics/device/d3d_maths.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/gradient_noise.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
TEST(GradientNoise, RepeatsAndVanishesOnTheLattice)
{
    const SVector3 points[] = {{0.3f, 1.7f, 2.2f}, {10.25f, -3.5f, 0.75f}, {100.1f, 50.9f, 7.3f}};
    for (const SVector3& point : points)
    {
        const float value = GradientNoise3(point);
        EXPECT_EQ(GradientNoise3(point), value);
        // The noise repeats every 256 units on each axis. Adding 256 costs a float some of its low
        // bits, so the values are compared with a tolerance, while the same point above must match
        // exactly.
        EXPECT_NEAR(GradientNoise3({point.x + 256.0f, point.y, point.z}), value, 1e-4f);
        EXPECT_NEAR(GradientNoise3({point.x, point.y + 256.0f, point.z}), value, 1e-4f);
        EXPECT_NEAR(GradientNoise3({point.x, point.y, point.z - 256.0f}), value, 1e-4f);
        EXPECT_TRUE(std::isfinite(value));
    }
    // Exactly zero at whole coordinates, negative ones and 255, the last before the wrap,
    // included.
    for (const SVector3& lattice : {SVector3{0, 0, 0}, SVector3{3, 7, 11}, SVector3{-5, 2, 255}})
        EXPECT_EQ(GradientNoise3(lattice), 0.0f);
    // Not a flat zero between the lattice points.
    EXPECT_NE(GradientNoise3({0.5f, 0.5f, 0.5f}), 0.0f);
}

TEST(GradientNoise, DoesNotDependOnTheCLibraryGenerator)
{
    // The values of a fresh process (the first draws of the tables there),
    // fixed: any process, whatever it drew before, gives these.
    std::srand(12345);
    // Moves the C generator to some other state, so noise tables drawn from it now would give
    // different numbers.
    for (int i = 0; i < 17; ++i)
        std::rand();
    const float a = GradientNoise3({0.5f, 0.5f, 0.5f});
    const float b = GradientNoise3({12.3f, 4.56f, 7.89f});
    char text[64];
    // Compared as text with six decimals, so differences in the last bits of a float do not
    // matter.
    std::snprintf(text, sizeof text, "%.6f %.6f", a, b);
    EXPECT_STREQ(text, "-0.055420 0.016827");
}

// A 64 x 64 grey picture of the noise, for a person to look at.
TEST(GradientNoise, WritesAPicture)
{
    CTempFolder folder("gradient_noise");
    ASSERT_TRUE(folder.IsMade());
    constexpr int SIZE = 64;
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
        {
            // Eight pixels to a lattice cell, so the picture spans eight cells each way. The z of
            // 0.5 keeps the slice midway between lattice planes.
            const float value = GradientNoise3({x / 8.0f, y / 8.0f, 0.5f});
            // Maps -1 to 1 onto 0 to 255, so a noise of 0 gives 127. The clamp comes before the
            // cast because converting a float outside the byte's range is undefined.
            const auto grey = static_cast<std::uint8_t>(std::clamp((value + 1.0f) * 127.5f, 0.0f, 255.0f));
            pixels.insert(pixels.end(), {grey, grey, grey, 255});
        }
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(pixels.data(), SIZE, SIZE);
    ASSERT_FALSE(png.empty());
    // With the variable set, the picture goes to that path instead of the test's temporary folder.
    const std::string path = std::getenv("KORVANE_NOISE_PNG") != nullptr ? std::getenv("KORVANE_NOISE_PNG")
                                                                          : (folder.GetPath() / "noise.png").string();
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the check below.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()),
                                                static_cast<std::streamsize>(png.size()));
    EXPECT_TRUE(std::filesystem::exists(path));
}
}
