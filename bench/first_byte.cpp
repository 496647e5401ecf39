// Start-up of a batch run as users run it: the executable `zuvovu --read FILE --port PTY`, from exec to the
// first byte it sends the unit, on a pseudo-terminal whose other end this program holds. Prints the CPU
// (user + system, every thread, from the scheduler's count in nanoseconds) the process has used by the time
// its first byte arrives, for REPEAT starts (default 9): the median and the spread, against the target.
//   bench_first_byte [REPEAT]
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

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
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("--port"),
                            const_cast<char*>(device.c_str()),  const_cast<char*>("--read"),
                            const_cast<char*>(target.c_str()),  nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) std::exit(2);
    posix_spawn_file_actions_destroy(&actions);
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
    char self[4096] = {};
    if (::readlink("/proc/self/exe", self, sizeof self - 1) < 0) return 2;
    const QString bin = QFileInfo(QString::fromLocal8Bit(self)).absolutePath();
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
    std::sort(cpu.begin(), cpu.end());
    const double median = cpu[cpu.size() / 2];
    std::printf("zuvovu --read, CPU before the first byte: %.1f ms (%.1f .. %.1f, median of %d)\n", median,
                cpu.front(), cpu.back(), repeat);
    std::printf("target: at most %.0f ms: %s\n", TargetMs, median <= TargetMs ? "met" : "NOT met");
    return 0;
}
