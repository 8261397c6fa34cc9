/*
 * Hands out the lowest free number: with 1, 2 and 3 taken and 2 released, Acquire returns 2, and a
 * full set grows by 32. Release ignores numbers outside the set.
 */
#include "app/UntitledNumbers.h"

int TUntitledNumbers::Acquire()
{
    std::size_t i = 0;
    while (i < bits_.size() && bits_[i])
        ++i;
    if (i == bits_.size())
        bits_.resize(bits_.size() + 32, false);
    bits_[i] = true;
    return static_cast<int>(i) + 1;
}

void TUntitledNumbers::Release(int number)
{
    if (number >= 1 && static_cast<std::size_t>(number) <= bits_.size())
        bits_[number - 1] = false;
}

namespace {
TUntitledNumbers numbers;
}

int AcquireUntitledNumber()
{
    return numbers.Acquire();
}

void ReleaseUntitledNumber(int number)
{
    numbers.Release(number);
}
