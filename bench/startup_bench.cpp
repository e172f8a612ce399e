// Starts the program and a bare Qt Widgets window in turns, offscreen, each until its first frame,
// and prints how much longer the program takes and how much more memory it peaks at, as the
// medians of the ratios of each pair. Run by hand or by CI: tarvik_startup_bench [PAIRS [PROGRAM]]
// PROGRAM, another build to measure, must end after its first frame when
// TARVIK_EXIT_AFTER_FIRST_FRAME is set.
// The ratios are the figures: a pair runs under the same load, absolute times do not.
#include "app/first_frame.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int DefaultPairs = 31;
constexpr double TimeTarget = 1.2;
constexpr double MemoryTarget = 1.1;

struct Start
{
    double milliseconds = 0;
    double cpuMilliseconds = 0; // user and system: what the machine's load hardly changes
    double mebibytes = 0;
};

double milliseconds(const timeval &time)
{
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_usec) / 1e3;
}

double now()
{
    timespec time{};
    clock_gettime(CLOCK_MONOTONIC, &time);
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

// The children's environment: ours, offscreen, ending after the first frame, and a settings
// directory of their own so that no user's settings are read.
std::vector<std::string> childEnvironment(const QString &configHome)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("XDG_CONFIG_HOME=")
            && !text.starts_with(tarvik::ExitAfterFirstFrameVariable))
            result.push_back(text);
    }
    result.emplace_back("QT_QPA_PLATFORM=offscreen");
    result.push_back(std::string(tarvik::ExitAfterFirstFrameVariable) + "=1");
    result.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());
    return result;
}

// From launch to the exit after the first frame; the peak resident memory that wait4 reports.
bool start(const char *program, const std::vector<std::string> &environment, Start &result)
{
    std::vector<char *> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    std::string name(program);
    char *argv[] = {name.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double begin = now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        return false;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return false;
    }
    result.milliseconds = now() - begin;
    result.cpuMilliseconds = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    result.mebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not end after its first frame (status %d)\n", program, status);
        return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

QByteArray loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return "unknown";
    return file.readAll().trimmed();
}

const char *verdict(double ratio, double target)
{
    return ratio <= target ? "met" : "missed";
}

} // namespace

int main(int argc, char *argv[])
{
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultPairs;
    const char *const tarvik = argc > 2 ? argv[2] : TARVIK_PROGRAM;
    const QTemporaryDir home;
    if (!home.isValid() || chdir(QFile::encodeName(home.path()).constData()) != 0) {
        std::fprintf(stderr, "cannot make a directory to start in\n");
        return 1;
    }
    const std::vector<std::string> environment = childEnvironment(home.path());

    std::printf("start-up to the first frame, offscreen, %d pairs; load average: %s\n", pairs,
                loadAverage().constData());
    std::vector<double> bareTimes, programTimes, bareCpu, programCpu, bareMemory, programMemory,
        timeRatios, cpuRatios, memoryRatios;
    // One pair first that only fills the caches; then each pair alternates which one goes first.
    for (int pair = -1; pair < pairs; ++pair) {
        Start bare, program;
        const bool bareFirst = pair % 2 == 0;
        const bool started = bareFirst ? start(TARVIK_BARE_WINDOW, environment, bare)
                                             && start(tarvik, environment, program)
                                       : start(tarvik, environment, program)
                                             && start(TARVIK_BARE_WINDOW, environment, bare);
        if (!started)
            return 1;
        if (pair < 0)
            continue;
        bareTimes.push_back(bare.milliseconds);
        programTimes.push_back(program.milliseconds);
        bareCpu.push_back(bare.cpuMilliseconds);
        programCpu.push_back(program.cpuMilliseconds);
        cpuRatios.push_back(program.cpuMilliseconds / bare.cpuMilliseconds);
        bareMemory.push_back(bare.mebibytes);
        programMemory.push_back(program.mebibytes);
        timeRatios.push_back(program.milliseconds / bare.milliseconds);
        memoryRatios.push_back(program.mebibytes / bare.mebibytes);
    }

    const double timeRatio = median(timeRatios);
    const double memoryRatio = median(memoryRatios);
    std::printf("                bare window     Tarvik   ratio (median of pairs)\n");
    std::printf("first frame   %9.1f ms %9.1f ms   %.3fx  (target %.1fx: %s)\n", median(bareTimes),
                median(programTimes), timeRatio, TimeTarget, verdict(timeRatio, TimeTarget));
    // The processor time of the same starts, for a machine too busy for the wall clock.
    std::printf("  cpu time    %9.1f ms %9.1f ms   %.3fx\n", median(bareCpu), median(programCpu),
                median(cpuRatios));
    std::printf("peak memory   %8.2f MiB %8.2f MiB  %.3fx  (target %.1fx: %s)\n",
                median(bareMemory), median(programMemory), memoryRatio, MemoryTarget,
                verdict(memoryRatio, MemoryTarget));
    std::printf("load average afterwards: %s\n", loadAverage().constData());
    // 2 tells a script that a target was missed, 1 that nothing could be measured.
    return timeRatio <= TimeTarget && memoryRatio <= MemoryTarget ? 0 : 2;
}
