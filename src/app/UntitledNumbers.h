#pragma once
// Numbers shown after "Untitled": the lowest free one is taken, and freed
// numbers are reused.

#include <vector>

class TUntitledNumbers {
public:
    int Acquire();
    void Release(int number);

private:
    std::vector<bool> bits_;
};

// The program's one set.
int AcquireUntitledNumber();
void ReleaseUntitledNumber(int number);
