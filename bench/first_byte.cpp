// Start-up of a batch run as users run it: the executable `zuvovu --read FILE --port PTY`, from exec to the
// first byte it sends the unit, on a pseudo-terminal whose other end this program holds. Prints the CPU
// (user + system, every thread, from the scheduler's count in nanoseconds) the process has used by the time
// its first byte arrives, for REPEAT starts (default 9): the median and the spread, against the target.
//   bench_first_byte [REPEAT]
#include "Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double TargetMs = 30;

// The CPU the process has used so far, over all its threads, in milliseconds.
double cpuMs(pid_t pid) {
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    double ns = 0;
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (FILE* stat = std::fopen(qPrintable(tasks.filePath(task) + QStringLiteral("/schedstat")), "r")) {
            unsigned long long run = 0;
            if (std::fscanf(stat, "%llu", &run) == 1) ns += static_cast<double>(run);
            std::fclose(stat);
        }
    }
    return ns / 1e6;
}

// One start: the CPU used when the first byte reached the line; negative when none came within 10 s.
double firstByte(const QString& bin, const QString& file) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) std::exit(2);
    const std::string device = ::ptsname(master);
    const std::string program = (bin + QStringLiteral("/zuvovu")).toStdString();
    const std::string target = file.toStdString();
    const int quiet = ::open("/dev/null", O_WRONLY);
    const pid_t pid = bench::spawn({program, "--port", device, "--read", target}, quiet, quiet);
    ::close(quiet);
    pollfd ready{master, POLLIN, 0};
    double cpu = -1;
    if (::poll(&ready, 1, 10000) == 1 && (ready.revents & POLLIN)) cpu = cpuMs(pid);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::close(master);
    return cpu;
}

} // namespace

int main(int argc, char** argv) {
    const int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const QString bin = bench::programFolder();
    if (bin.isEmpty()) return 2;
    QTemporaryDir dir;
    std::vector<double> cpu;
    for (int run = 0; run < repeat; ++run) {
        const double used = firstByte(bin, dir.filePath(QStringLiteral("read.oru")));
        if (used < 0) {
            std::fprintf(stderr, "zuvovu sent nothing within 10 s\n");
            return 1;
        }
        cpu.push_back(used);
    }
    const bench::Spread used = bench::spread(cpu);
    std::printf("zuvovu --read, CPU before the first byte: %.1f ms (%.1f .. %.1f, median of %d)\n",
                used.median, used.low, used.high, repeat);
    std::printf("target: at most %.0f ms: %s\n", TargetMs, used.median <= TargetMs ? "met" : "NOT met");
    return 0;
}
