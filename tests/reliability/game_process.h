#pragma once
// Starting the game binary from a test as a player would, and reading what it left behind. Used by the
// tests of this folder; header-only because only *_test.cpp files of a folder are compiled.

#include <fcntl.h>
#include <linux/capability.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

extern char** environ;

namespace cr::reliability {

namespace fs = std::filesystem;

// A fresh folder under the temporary directory, removed with everything in it when the object goes.
class TempDir {
public:
    explicit TempDir(const std::string& name) {
        std::string pattern = (fs::temp_directory_path() / ("chromaring-" + name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const fs::path& Path() const { return path_; }
    fs::path operator/(const std::string& child) const { return path_ / child; }

private:
    fs::path path_;
};

inline std::optional<std::string> ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct RunOptions {
    // The game cannot read past permission bits even when the tests run as root, as a player's own game meets a
    // file that another user (root, after a run under sudo) left behind: the game starts without the two
    // capabilities through which root reads and searches whatever it likes. Other users never have them.
    bool boundByFilePermissions = false;
    // Address space the game may take, in MiB (0: no limit), so a file that slips through and makes the game
    // build a table of gigabytes fails its test instead of taking the machine's memory. Not under
    // AddressSanitizer, whose shadow memory alone is terabytes of address space.
    std::size_t memoryLimitMiB = 0;
    // A run still going after this long is killed and counts as not finished (exit code -1): a run that never
    // ends fails its test instead of stopping the whole suite.
    int timeoutSeconds = 120;
};

namespace detail {

// In the child between fork and exec: only system calls. Dropped from the bounding set (and from the inherited
// and ambient sets, which could bring them back), the capabilities are gone from the program started next.
// Without the right to drop them (not root) these calls fail, and there was nothing to drop.
inline void DropPermissionOverride() {
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) == 0) {
        const std::uint32_t dac = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
        data[0].inheritable &= ~dac;
        ::syscall(SYS_capset, &header, data);
    }
}

}  // namespace detail

// Starts the game with these arguments; its standard output and error go to the given files (or nowhere).
// Gives the process id, or -1 when it could not be started.
inline pid_t StartGame(const std::vector<std::string>& args, const std::string& outFile = "/dev/null",
                       const std::string& errFile = "/dev/null", const RunOptions& options = {}) {
    std::vector<std::string> all{CHROMARING_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

#if defined(__SANITIZE_ADDRESS__)
    const std::size_t memoryLimitMiB = 0;
#else
    const std::size_t memoryLimitMiB = options.memoryLimitMiB;
#endif
    if (options.boundByFilePermissions || memoryLimitMiB > 0) {
        // posix_spawn can neither drop capabilities nor set limits, so a fork that does nothing but that before
        // the exec.
        const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        pid_t pid = in < 0 || out < 0 || err < 0 ? -1 : ::fork();
        if (pid == 0) {
            if (options.boundByFilePermissions) detail::DropPermissionOverride();
            if (memoryLimitMiB > 0) {
                const rlimit limit{memoryLimitMiB << 20, memoryLimitMiB << 20};
                ::setrlimit(RLIMIT_AS, &limit);
            }
            if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0)
                ::_exit(127);
            ::execve(argv[0], argv.data(), environ);
            ::_exit(127);
        }
        for (int fd : {in, out, err})
            if (fd >= 0) ::close(fd);
        return pid;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// The wait status of a finished process, retrying when a signal interrupts the wait.
inline int WaitFor(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

struct Finished {
    int exitCode = -1;  // -1: did not exit normally (see status)
    int status = 0;
    bool timedOut = false;  // killed after RunOptions::timeoutSeconds
    std::string out;  // standard output
    std::string err;  // standard error
    std::vector<std::string> ErrLines() const { return Lines(err); }
    std::vector<std::string> OutLines() const { return Lines(out); }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t from = 0;
        while (from < text.size()) {
            std::size_t end = text.find('\n', from);
            if (end == std::string::npos) end = text.size();
            lines.push_back(text.substr(from, end - from));
            from = end + 1;
        }
        return lines;
    }
};

// Runs the game to its end and collects what it wrote.
inline Finished RunGame(const std::vector<std::string>& args, const RunOptions& options = {}) {
    TempDir io("io");
    const fs::path out = io / "stdout", err = io / "stderr";
    Finished f;
    const pid_t pid = StartGame(args, out.string(), err.string(), options);
    if (pid < 0) return f;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    for (;;) {
        const pid_t done = ::waitpid(pid, &f.status, WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            f.status = WaitFor(pid);
            f.timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(f.status)) f.exitCode = WEXITSTATUS(f.status);
    f.out = ReadBytes(out).value_or("");
    f.err = ReadBytes(err).value_or("");
    return f;
}

// The lines of a text that contain a piece of text.
inline std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& piece) {
    std::vector<std::string> found;
    for (const std::string& l : lines)
        if (l.find(piece) != std::string::npos) found.push_back(l);
    return found;
}

inline nlohmann::json ReadSummary(const fs::path& file) {
    const std::optional<std::string> text = ReadBytes(file);
    return nlohmann::json::parse(text.value_or(""), nullptr, false);
}

// Everything in a folder, by name; empty when the folder does not exist.
inline std::vector<std::string> Listing(const fs::path& dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) names.push_back(e.path().filename().string());
    return names;
}

}  // namespace cr::reliability
