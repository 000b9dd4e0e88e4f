/* What portable code here takes from POSIX and mingw-w64's C library names
   otherwise: a locale object for parsing numbers whatever the process's
   locale, setting the environment, the size of a block, M_PI. Included ahead
   of every source file of the Windows build. */
#ifndef VORLUNE_MINGW_POSIX_H
#define VORLUNE_MINGW_POSIX_H

#define _USE_MATH_DEFINES

#include <locale.h>
#include <malloc.h>
#include <stdlib.h>

typedef _locale_t locale_t;
#ifndef LC_ALL_MASK
#define LC_ALL_MASK LC_ALL
#endif

static inline locale_t newlocale(int category, const char* name, locale_t base) {
    (void)base;
    return _create_locale(category, name);
}

/* The C runtime parses to double; a Lua number is one. */
static inline long double strtold_l(const char* text, char** end, locale_t locale) {
    return _strtod_l(text, end, locale);
}

/* The environment, as the test programs set it. */
static inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name)) return 0;
    return _putenv_s(name, value);
}

static inline int unsetenv(const char* name) { return _putenv_s(name, ""); }

/* The size of a block the C runtime's malloc gave, as a test wipes it. */
static inline size_t malloc_usable_size(void* block) { return _msize(block); }

#endif
