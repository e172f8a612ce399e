// Starts the program and a bare Qt Widgets window in turns, offscreen, each until its first frame,
// and prints how much longer the program takes and how much more memory it peaks at, as the
// medians of the ratios of each pair. Run by hand or by CI: tarvik_startup_bench [PAIRS [PROGRAM]]
// PROGRAM, another build to measure, must end after its first frame when
// TARVIK_EXIT_AFTER_FIRST_FRAME is set.
// The time runs from the launch to the moment the first frame is out, as each program writes it;
// the peak memory is the whole run's, which ends only once the work the program put off until
// after its first frame is done: nothing put off goes unpaid. A program that writes no time is
// timed to its end.
// The ratios are the figures: a pair runs under the same load, absolute times do not.
#include "app/first_frame.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
constexpr double TimeTarget = 1.45;
constexpr double MemoryTarget = 1.15;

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

// In milliseconds, on the clock the children tell their first frame by.
double now()
{
    return std::chrono::duration<double, std::milli>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The children's environment: ours, offscreen, ending after the first frame, and a settings and
// a cache directory of their own so that no user's files are read or written.
std::vector<std::string> childEnvironment(const QString &configHome, const QString &cacheHome)
{
    std::vector<std::string> result;
    for (char **entry = environ; *entry; ++entry) {
        const std::string text(*entry);
        if (!text.starts_with("QT_QPA_PLATFORM=") && !text.starts_with("XDG_CONFIG_HOME=")
            && !text.starts_with("XDG_CACHE_HOME=")
            && !text.starts_with(tarvik::ExitAfterFirstFrameVariable))
            result.push_back(text);
    }
    result.emplace_back("QT_QPA_PLATFORM=offscreen");
    result.push_back(std::string(tarvik::ExitAfterFirstFrameVariable) + "=1");
    result.push_back("XDG_CONFIG_HOME=" + configHome.toStdString());
    result.push_back("XDG_CACHE_HOME=" + cacheHome.toStdString());
    return result;
}

// The time of the first frame that a child wrote, in milliseconds, or a negative one.
double firstFrameIn(const QByteArray &output)
{
    for (const QByteArray &line : output.split('\n')) {
        const QByteArray prefix = QByteArray(tarvik::FirstFrameLine) + ' ';
        bool ok = false;
        const qlonglong nanoseconds =
            line.startsWith(prefix) ? line.mid(prefix.size()).toLongLong(&ok) : 0;
        if (ok)
            return static_cast<double>(nanoseconds) / 1e6;
    }
    return -1;
}

// From launch to the first frame; the peak resident memory that wait4 reports at the end.
bool start(const char *program, const std::vector<std::string> &environment, Start &result)
{
    std::vector<char *> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);
    std::string name(program);
    char *argv[] = {name.data(), nullptr};

    int output[2];
    if (pipe(output) != 0) {
        std::fprintf(stderr, "cannot make a pipe: %s\n", std::strerror(errno));
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const double begin = now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    if (spawned != 0) {
        close(output[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        return false;
    }
    // Read to the end while the child runs, so that it never waits for room in the pipe.
    QByteArray written;
    char piece[4096];
    for (ssize_t got = 0; (got = read(output[0], piece, sizeof piece)) != 0;) {
        if (got > 0)
            written.append(piece, got);
        else if (errno != EINTR)
            break;
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR)
            return false;
    }
    const double end = now();
    const double frame = firstFrameIn(written);
    result.milliseconds = (frame >= begin ? frame : end) - begin;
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
    const std::vector<std::string> environment =
        childEnvironment(home.path(), home.filePath(QStringLiteral("cache")));

    std::printf("start-up to the first frame, offscreen, %d pairs; load average: %s\n", pairs,
                loadAverage().constData());
    std::vector<double> bareTimes, programTimes, bareCpu, programCpu, bareMemory, programMemory,
        timeRatios, cpuRatios, memoryRatios;
    // One pair first that only fills the caches, the program's own among them; then each pair
    // alternates which one goes first.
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
    std::printf("first frame   %9.1f ms %9.1f ms   %.3fx  (target %.2fx: %s)\n", median(bareTimes),
                median(programTimes), timeRatio, TimeTarget, verdict(timeRatio, TimeTarget));
    // The processor time of the same starts, for a machine too busy for the wall clock.
    std::printf("  cpu time    %9.1f ms %9.1f ms   %.3fx  (to the end)\n", median(bareCpu),
                median(programCpu), median(cpuRatios));
    std::printf("peak memory   %8.2f MiB %8.2f MiB  %.3fx  (target %.2fx: %s)\n",
                median(bareMemory), median(programMemory), memoryRatio, MemoryTarget,
                verdict(memoryRatio, MemoryTarget));
    std::printf("load average afterwards: %s\n", loadAverage().constData());
    // 2 tells a script that a target was missed, 1 that nothing could be measured.
    return timeRatio <= TimeTarget && memoryRatio <= MemoryTarget ? 0 : 2;
}
