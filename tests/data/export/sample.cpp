/* Привет, мир — "quotes" & <tags> */
int main()	{ return a < b && c > 0; }
#include "x.h"
x=y;
s = "\\{}";

