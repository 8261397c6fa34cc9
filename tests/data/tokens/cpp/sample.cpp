/* Fixture: a little of everything,
   across lines. */
#include <stdio.h>   // system header
#define SQUARE(x) \
    ((x) * (x)) /* squared
   still the comment */ + 0

namespace demo {
static const char *greeting = "Hello, \"world\" \
and more\\";
const wchar_t sep = L'\'';
unsigned long masks[] = { 0x1F, 0xffUL, 0777, 089, 10UL, 1LL, 1LLL };
double values[] = { .5, 1.5e-3f, 1e10, 2.0F, 3.L, 1e, 1..2 };
int Wert_größe = 0; // Größe
@bad; $also `bad`
#ifdef USE_ASM
__asm { mov eax, 1 }
#endif
}
