/*
 * Plays or loads levels without a person at the controls and reports on them. RunAutoplay drives
 * the frame loop in this process with a bot and prints one report line per level. RunBalance
 * starts the executable again once per level and seed, reads those same report lines back through
 * a pipe and gathers them into per-level statistics. The two are tied by the text of the report
 * line and by the exit code, where 0 and 3 both mean a usable result. CheckLevels plays nothing
 * and only loads the level data in a runtime of its own.
 */
#include "GameTools.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Main/Tools/AutoplayBot.h"
#include "Main/Tools/LevelChecker.h"
#include "platform/core/Paths.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

extern char** environ;

namespace hubrush {

namespace fs = std::filesystem;
using Main::Tools::LevelOutcome;
using Main::Tools::LevelReport;

namespace {
// Resident memory of this process (Linux), MiB; 0 when unknown.
double ResidentMiB() {
    // The first two fields of statm are counts of pages, so the result is scaled by the page size:
    // 25600 resident pages of 4096 bytes give 100 MiB. A failed open leaves resident at 0.
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
}  // namespace

int RunAutoplay(platform::ApplicationOptions options, const ToolOptions& tools) {
    int errors = 0;
    // Counts logged errors and exceptions for the whole run. The counter is a local captured by
    // reference, and the report callback below reads it while the run is still going.
    platform::Application::RegisterRuntimeSetup([&errors](platform::Runtime& runtime, const platform::ApplicationOptions&) {
        runtime.GetLog().Subscribe([&errors](const platform::LogMessage& m) {
            if (m.level == platform::LogLevel::Error || m.level == platform::LogLevel::Exception) ++errors;
        });
    });
    Main::Tools::AutoplayBot::Options bot;
    bot.levels = tools.levels.count;
    bot.levelTimeout = tools.levelTimeout;
    bot.seed = options.seed;
    int played = 0;
    Main::Tools::AutoplayBot player(bot, [&](const LevelReport& r) {
        std::printf("%s\n", r.Line().c_str());
        // The test for zero comes first, so 0 neither advances the counter nor divides by it. With
        // 50, the line appears after levels 50, 100 and so on.
        if (tools.memoryEvery > 0 && ++played % tools.memoryEvery == 0)
            std::printf("memory: levels %d rss %.1f MiB errors %d\n", played, ResidentMiB(), errors);
        // Output to a pipe or file is buffered in blocks, so without the flush a finished level
        // would show up late, or be lost if the process crashed.
        std::fflush(stdout);
    });
    platform::Application::SetFrameDriver([&player](platform::Runtime& rt) { return player.Frame(rt); });
    const int rc = platform::Application::Run(options);
    // The driver refers to the local player, so it is taken out before that object goes away.
    platform::Application::SetFrameDriver({});

    int won = 0, lost = 0, timeouts = 0;
    double gameTime = 0.0;
    for (const LevelReport& r : player.Reports()) {
        won += r.outcome == LevelOutcome::Won;
        lost += r.outcome == LevelOutcome::Lost;
        timeouts += r.outcome == LevelOutcome::Timeout;
        gameTime += r.duration;
    }
    std::printf("autoplay: %zu of %d levels played: %d won, %d lost, %d timed out, %.1f s of game time, %d errors\n",
                player.Reports().size(), tools.levels.count, won, lost, timeouts, gameTime, errors);
    if (rc != 0) return rc;
    // The order sets the priority: a failing run code first, then errors or missing levels, then
    // timeouts. Nine of ten levels played with one timed out gives 2, not 3.
    if (errors > 0 || static_cast<int>(player.Reports().size()) < tools.levels.count) return 2;
    return timeouts > 0 ? 3 : 0;
}

namespace {

// A started process and the read end of its pipe. Copies share the same descriptor and nothing
// closes it on destruction, so Collect must be called exactly once per started child.
struct Child {
    pid_t pid = -1;
    int out = -1;
    int32_t level = 0;
    std::string text;
};

// Starts one autoplayed level in its own process, its output on a pipe.
bool Spawn(const std::vector<std::string>& args, Child& child) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is redirected; the child's standard error still goes where this
    // process's does.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::vector<char*> argv;
    // The pointers borrow the strings of args, which must stay unchanged until the spawn returns.
    // The list ends with a null pointer, and argv[0] is used as a path with no search of PATH.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must drop its copy of the write end, or the read in Collect would never see the
    // end of the output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return false;
    }
    child.out = fds[0];
    return true;
}

// Reads the child's output to its end and waits for it.
int Collect(Child& child) {
    char buffer[4096];
    // Reading comes before waiting: a child that filled the pipe would block on its write and
    // never exit.
    ssize_t n;
    while ((n = read(child.out, buffer, sizeof buffer)) > 0) child.text.append(buffer, static_cast<size_t>(n));
    close(child.out);
    int status = 0;
    waitpid(child.pid, &status, 0);
    // A child ended by a signal has no exit code; 128 stands in and counts as a failure in
    // RunBalance.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Interpolates linearly between the two nearest sorted values. For 10, 20, 30, 40 and q 0.9 the
// position is 2.7, giving 30 + 10 * 0.7 = 37. The list is taken by value because it is sorted
// here.
double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // Keeps the upper index inside the list when the position is the last element, as with a
    // single value.
    const size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

}  // namespace

int RunBalance(const std::string& executable, const platform::ApplicationOptions& options, const ToolOptions& tools) {
    std::error_code ec;
    const fs::path work = fs::temp_directory_path(ec) / ("hubrush-balance-" + std::to_string(getpid()));
    fs::create_directories(work, ec);
    if (ec) {
        std::fprintf(stderr, "hubrush: cannot make a work folder for the balance runs: %s\n", ec.message().c_str());
        return 1;
    }
    struct Job {
        int32_t level;
        uint64_t seed;
    };
    std::vector<Job> jobs;
    // Each level gets the same seeds, so levels are compared on equal terms: seed 7 with three
    // runs uses 7, 8 and 9.
    for (int32_t level = tools.levels.first; level <= tools.levels.last; ++level)
        for (int32_t run = 0; run < tools.runs; ++run) jobs.push_back({level, options.seed + static_cast<uint64_t>(run)});

    std::map<int32_t, std::vector<LevelReport>> results;
    // Runs still to finish per level; reaching zero triggers that level's progress line.
    std::map<int32_t, int32_t> pending;
    for (const Job& j : jobs) ++pending[j.level];
    // hardware_concurrency may return 0 when the count is unknown, and at least one child must run
    // for the loop to advance.
    const size_t parallel = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::pair<Child, Job>> running;
    size_t next = 0;
    int failures = 0;
    auto finishOne = [&](std::pair<Child, Job>& entry) {
        Child& child = entry.first;
        const int rc = Collect(child);
        LevelReport report;
        bool parsed = false;
        size_t start = 0;
        // Tries every output line as a report, since the child also prints a summary. A last line
        // without a newline is still read.
        while (start < child.text.size()) {
            const size_t end = child.text.find('\n', start);
            const std::string line = child.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (LevelReport::Parse(line, report)) parsed = true;
            if (end == std::string::npos) break;
            start = end + 1;
        }
        // Exit code 3 is a timeout, a valid result that belongs in the statistics. Any other
        // nonzero code discards the run even if a report was read.
        if (!parsed || (rc != 0 && rc != 3)) {
            ++failures;
            std::fprintf(stderr, "hubrush: level %d with seed %llu failed (exit %d)\n", entry.second.level,
                         static_cast<unsigned long long>(entry.second.seed), rc);
        } else {
            results[entry.second.level].push_back(report);
        }
        // Failed runs count down too, so the level still completes, with fewer runs shown than
        // were asked for.
        if (--pending[entry.second.level] == 0) {
            const auto& rs = results[entry.second.level];
            int won = 0;
            for (const auto& r : rs) won += r.outcome == LevelOutcome::Won;
            std::printf("balance: level %d done (%zu runs, %d won)\n", entry.second.level, rs.size(), won);
            std::fflush(stdout);
        }
    };
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && running.size() < parallel) {
            const Job job = jobs[next++];
            // One data folder per run keeps the saved progress of parallel children apart.
            const std::string dataDir = (work / (std::to_string(job.level) + "-" + std::to_string(job.seed))).string();
            std::vector<std::string> args = {executable, "--headless", "--autoplay", "--quiet",
                                             "--level", std::to_string(job.level), "--levels", "1",
                                             "--seed", std::to_string(job.seed), "--data-dir", dataDir,
                                             "--level-timeout", std::to_string(tools.levelTimeout)};
            if (!options.assetRoot.empty()) {
                args.push_back("--assets");
                args.push_back(options.assetRoot);
            }
            Child child;
            child.level = job.level;
            if (!Spawn(args, child)) {
                std::fprintf(stderr, "hubrush: cannot start %s: %s\n", executable.c_str(), std::strerror(errno));
                fs::remove_all(work, ec);
                return 1;
            }
            running.emplace_back(child, job);
        }
        // The oldest run first: its output is read to the end, so none blocks on a full pipe for long.
        finishOne(running.front());
        // Erased only after finishOne, which works on a reference to this entry.
        running.erase(running.begin());
    }
    fs::remove_all(work, ec);

    nlohmann::json levels = nlohmann::json::array();
    std::printf("%-6s %5s %8s %9s %9s %8s %8s\n", "level", "runs", "win %", "median s", "p90 s", "spawned", "enemy");
    for (int32_t level = tools.levels.first; level <= tools.levels.last; ++level) {
        const auto& rs = results[level];
        int won = 0;
        std::vector<double> durations;
        double spawned = 0, enemy = 0;
        for (const auto& r : rs) {
            won += r.outcome == LevelOutcome::Won;
            durations.push_back(r.duration);
            spawned += r.spawnedPlayer;
            enemy += r.spawnedEnemy;
        }
        // A level whose runs all failed divides by 1 and so shows zeros.
        const double n = rs.empty() ? 1.0 : static_cast<double>(rs.size());
        const double winRate = rs.empty() ? 0.0 : 100.0 * won / n;
        std::printf("%-6d %5zu %7.0f%% %9.1f %9.1f %8.1f %8.1f\n", level, rs.size(), winRate, Quantile(durations, 0.5),
                    Quantile(durations, 0.9), spawned / n, enemy / n);
        // The win rate is a fraction here but a percentage in the table: 7 wins of 10 give 0.7 and
        // 70%.
        levels.push_back({{"level", level},
                          {"runs", rs.size()},
                          {"won", won},
                          {"winRate", winRate / 100.0},
                          {"medianDuration", Quantile(durations, 0.5)},
                          {"p90Duration", Quantile(durations, 0.9)},
                          {"meanSpawnedPlayer", spawned / n},
                          {"meanSpawnedEnemy", enemy / n}});
    }
    if (!tools.json.empty()) {
        std::ofstream out(tools.json, std::ios::binary | std::ios::trunc);
        out << nlohmann::json({{"seed", options.seed}, {"runsPerLevel", tools.runs}, {"levels", levels}}).dump(1) << "\n";
        // A failed write returns 1 and takes precedence over the 2 for failed runs.
        if (!out) {
            std::fprintf(stderr, "hubrush: cannot write %s\n", tools.json.c_str());
            return 1;
        }
    }
    return failures > 0 ? 2 : 0;
}

int CheckLevels(const platform::ApplicationOptions& options) {
    platform::RuntimeOptions ro;
    ro.assetRoot = options.assetRoot;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.headless = true;
    platform::Runtime runtime(ro);
    // Keeps routine log lines out of the echo so the problem list stays readable.
    runtime.GetLog().SetMinimumEchoLevel(platform::LogLevel::Warning);
    Main::Tools::LevelChecker checker(runtime);
    const auto problems = checker.CheckContainer("data/LevelsContainer.json");
    for (const auto& p : problems) std::printf("%s\n", p.Line().c_str());
    std::printf("check-levels: %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace hubrush
