#pragma once
// What the benchmarks share: CPU time of this process and of a peer program
// run on the same input, so other processes on a busy machine do not skew
// the ratios.

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace bench {

inline double cpuSeconds(const rusage &r)
{
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

struct CpuTimer {
    rusage start{};
    CpuTimer() { getrusage(RUSAGE_SELF, &start); }
    double seconds() const
    {
        rusage now{};
        getrusage(RUSAGE_SELF, &now);
        return cpuSeconds(now) - cpuSeconds(start);
    }
};

// Runs a program with its standard output sent to the file out; returns its
// CPU seconds. A program that cannot start, or that ends with a status
// outside okStatuses, ends the benchmark.
inline double runPeer(std::vector<std::string> args, const std::string &out, std::vector<int> okStatuses = {0})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    bool ok = false;
    for (int s : okStatuses)
        ok = ok || (WIFEXITED(status) && WEXITSTATUS(status) == s);
    if (!ok) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return cpuSeconds(usage);
}

} // namespace bench
