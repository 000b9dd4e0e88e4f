/* rand and srand for Lua's math.random in the web runtime, giving the same
 * numbers as the GNU C library's (its default TYPE_3 additive generator), so
 * a game that seeds math.random sees the same sequence in the browser as on
 * a Linux desktop. Emscripten's C library has a different generator.
 * Lua's lmathlib.c is compiled with -Drand=vorlune_rand -Dsrand=vorlune_srand. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

static int32_t ring[31];        /* the last 31 values */
static int front = 3, rear = 0; /* where r[i-3] and r[i-31] are */
static int seeded = 0;          /* no srand yet: rand starts as after srand(1) */

void vorlune_srand(unsigned int seed) {
    int32_t r[34];
    int i;
    r[0] = seed == 0 ? 1 : (int32_t)seed;
    for (i = 1; i < 31; i++) {
        /* 16807 * r[i-1] % 2147483647, without overflow (Schrage's method) */
        const int32_t hi = r[i - 1] / 127773, lo = r[i - 1] % 127773;
        int32_t word = 16807 * lo - 2836 * hi;
        if (word < 0) word += 2147483647;
        r[i] = word;
    }
    for (i = 0; i < 31; i++) ring[i] = r[i];
    front = 3;
    rear = 0;
    /* the first 310 outputs are discarded */
    for (i = 0; i < 310; i++) {
        ring[front] = (int32_t)((uint32_t)ring[front] + (uint32_t)ring[rear]);
        front = (front + 1) % 31;
        rear = (rear + 1) % 31;
    }
    seeded = 1;
}

int vorlune_rand(void) {
    uint32_t result;
    if (!seeded) vorlune_srand(1);
    ring[front] = (int32_t)((uint32_t)ring[front] + (uint32_t)ring[rear]);
    result = (uint32_t)ring[front] >> 1;
    front = (front + 1) % 31;
    rear = (rear + 1) % 31;
    return (int)result;
}

#ifdef __cplusplus
}
#endif
