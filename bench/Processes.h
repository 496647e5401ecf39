#pragma once

// What the benchmarks that run the real executables share: starting one, finding the folder they were
// built into, and the median and spread of repeated figures.

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

// Starts a program with its standard output and error going to the given descriptors; a program that
// cannot be started ends the benchmark.
inline pid_t spawn(const std::vector<std::string>& arguments, int out, int err) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "%s cannot be started: %s\n", argv[0], std::strerror(failed));
        std::exit(2);
    }
    return pid;
}

// The folder of the running benchmark, where the build put zuvovu and zuvovu-sim beside it; empty when the
// system does not say.
inline QString programFolder() {
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) < 0) return {};
    return QFileInfo(QString::fromLocal8Bit(self)).absolutePath();
}

struct Spread {
    double median = 0;
    double low = 0;
    double high = 0;
};

inline Spread spread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

} // namespace bench
