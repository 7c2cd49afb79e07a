#include "server/ReplayVerifierPool.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace devserver {
namespace {

constexpr int kExitMismatch = 1;
constexpr int kExitRefused = 3;
constexpr size_t kMaxAnswerBytes = 4096;

// A file only this process can read, removed when it goes out of scope.
class PrivateFile {
  public:
    explicit PrivateFile(const std::string& dir) {
        path_ = (dir.empty() ? std::string("/tmp") : dir) + "/bubbleclimb-verify-XXXXXX";
        fd_ = mkstemp(&path_[0]);  // created 0600
        if (fd_ < 0) path_.clear();
    }
    ~PrivateFile() {
        if (fd_ >= 0) close(fd_);
        if (!path_.empty()) unlink(path_.c_str());
    }
    bool ok() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    bool write(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }
    std::string readBack() const {
        std::string text(kMaxAnswerBytes, '\0');
        const ssize_t n = pread(fd_, &text[0], text.size(), 0);
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    }

  private:
    std::string path_;
    int fd_ = -1;
};

std::string lineStartingWith(const std::string& text, const char* prefix) {
    const size_t at = text.find(prefix);
    if (at == std::string::npos) return "";
    const size_t end = text.find('\n', at);
    return text.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

VerifierVerdict readAnswer(int status, const std::string& out) {
    VerifierVerdict v;
    if (WIFSIGNALED(status)) {
        v.status = VerifierVerdict::Status::Crashed;
        v.detail = std::string("the verifier died of signal ") + std::to_string(WTERMSIG(status));
        return v;
    }
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string ok = lineStartingWith(out, "verify: ok");
    const std::string mismatch = lineStartingWith(out, "verify: mismatch frame ");
    const std::string refused = lineStartingWith(out, "replay refused: ");
    if (code == 0 && !ok.empty()) {
        v.status = VerifierVerdict::Status::Matched;
    } else if (code == kExitMismatch && !mismatch.empty()) {
        v.status = VerifierVerdict::Status::Mismatched;
        v.divergedFrame = std::atoi(mismatch.c_str() + std::strlen("verify: mismatch frame "));
        const size_t colon = mismatch.find(": ", std::strlen("verify: mismatch frame "));
        v.detail = colon == std::string::npos ? mismatch : mismatch.substr(colon + 2);
    } else if (code == kExitRefused && !refused.empty()) {
        v.status = VerifierVerdict::Status::Refused;
        v.detail = refused.substr(std::strlen("replay refused: "));
    } else {
        v.status = VerifierVerdict::Status::Crashed;
        v.detail = "the verifier ended with code " + std::to_string(code) + " and no answer";
    }
    return v;
}

}  // namespace

const char* verdictName(VerifierVerdict::Status status) {
    switch (status) {
        case VerifierVerdict::Status::Matched:
            return "matched";
        case VerifierVerdict::Status::Mismatched:
            return "mismatched";
        case VerifierVerdict::Status::Refused:
            return "refused";
        case VerifierVerdict::Status::TimedOut:
            return "timed out";
        case VerifierVerdict::Status::Crashed:
            return "crashed";
        case VerifierVerdict::Status::Busy:
            return "busy";
        case VerifierVerdict::Status::Unavailable:
            return "unavailable";
    }
    return "unknown";
}

ReplayVerifierPool::ReplayVerifierPool(VerifierSettings settings) : settings_(std::move(settings)) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const int half = std::max(1, cores / 2);
    workers_ = settings_.workers > 0 ? std::min(settings_.workers, half) : half;
    queueLimit_ = settings_.queueLimit;
    if (settings_.maxHolders > 0) {
        workers_ = std::min(workers_, settings_.maxHolders);
        queueLimit_ = std::max(0, std::min(queueLimit_, settings_.maxHolders - workers_));
    }
}

VerifierVerdict ReplayVerifierPool::verify(const std::string& replayBytes) {
    if (settings_.binary.empty()) return {VerifierVerdict::Status::Unavailable, -1, "no verifier is set"};
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (running_ >= workers_ && waiting_ >= queueLimit_)
            return {VerifierVerdict::Status::Busy, -1, "the verifier queue is full"};
        ++waiting_;
        slotFree_.wait(lock, [this] { return running_ < workers_; });
        --waiting_;
        ++running_;
    }
    VerifierVerdict verdict = run(replayBytes);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
    }
    slotFree_.notify_one();
    return verdict;
}

VerifierVerdict ReplayVerifierPool::run(const std::string& replayBytes) {
    PrivateFile replay(settings_.tempDir), answer(settings_.tempDir);
    if (!replay.ok() || !answer.ok() || !replay.write(replayBytes))
        return {VerifierVerdict::Status::Unavailable, -1, "no private file for the replay"};

    // A fixed argument list: nothing from the request reaches it but the bytes in the private file.
    std::vector<std::string> args = {settings_.binary, "--replay", replay.path(), "--verify"};
    if (!settings_.gameDataFile.empty()) {
        args.push_back("--game-data");
        args.push_back(settings_.gameDataFile);
    }
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // No display, no inherited settings: the verifier runs headless on what it is given.
    char path[] = "PATH=/usr/bin:/bin";
    char* envp[] = {path, nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, answer.fd(), 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a kill reaches anything it started.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attr, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, settings_.binary.c_str(), &actions, &attr, argv.data(), envp);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (spawned != 0)
        return {VerifierVerdict::Status::Unavailable, -1,
                std::string("the verifier could not start: ") + std::strerror(spawned)};

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(settings_.timeLimitSeconds));
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return {VerifierVerdict::Status::Crashed, -1, "the verifier could not be waited for"};
        if (Clock::now() >= deadline) {
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return {VerifierVerdict::Status::TimedOut, -1,
                    "the verifier ran past its time limit and was killed"};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return readAnswer(status, answer.readBack());
}

}  // namespace devserver
