// The web runtime's math.random generator (tools/deps/web/glibc_rand.c) must
// give the GNU C library's numbers: a seeded game then draws the same in a
// page as on a Linux desktop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../tools/deps/web/glibc_rand.c"

TEST(WebRand, SameNumbersAsTheCLibrary) {
    std::srand(1);  // as the C library starts (anything before this test may have drawn)
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(vorlune_rand(), std::rand()) << "unseeded, draw " << i;
    for (unsigned seed : {0u, 1u, 7u, 42u, 123456789u, 4294967295u}) {
        std::srand(seed);
        vorlune_srand(seed);
        for (int i = 0; i < 20000; ++i) ASSERT_EQ(vorlune_rand(), std::rand()) << "seed " << seed << ", draw " << i;
    }
}
