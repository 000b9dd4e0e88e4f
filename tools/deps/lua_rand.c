/* rand and srand with the sequence of the GNU C library's (its default
   TYPE_3 additive feedback generator), so math.random gives a game the same
   numbers on Windows as on Linux for the same math.randomseed. */
#include <stdint.h>

#define RING 34
static uint32_t ring[RING]; /* the last 34 values of the sequence */
static int next = -1;       /* where the next value goes; -1 before the first srand */

void vorlune_srand(unsigned seed) {
    int32_t word = (int32_t)(seed ? seed : 1);
    ring[0] = (uint32_t)word;
    for (int i = 1; i < 31; ++i) {
        /* 16807 * word mod (2^31 - 1), without overflow (Schrage's method) */
        const int32_t hi = word / 127773, lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        ring[i] = (uint32_t)word;
    }
    for (int i = 31; i < 34; ++i) ring[i] = ring[i - 31];
    next = 0;
    for (int i = 34; i < 344; ++i) { /* the first 310 values are dropped */
        ring[next] = ring[(next + RING - 31) % RING] + ring[(next + RING - 3) % RING];
        next = (next + 1) % RING;
    }
}

int vorlune_rand(void) {
    if (next < 0) vorlune_srand(1);
    const uint32_t value = ring[(next + RING - 31) % RING] + ring[(next + RING - 3) % RING];
    ring[next] = value;
    next = (next + 1) % RING;
    return (int)(value >> 1);
}
