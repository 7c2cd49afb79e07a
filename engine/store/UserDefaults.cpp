#include "engine/store/UserDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>

#include "engine/base/Json.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/sched/MainThreadQueue.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

const char* const kTag = "UserDefaults";

// Integral-ness matters too: an integer written over an equal double must still be written.
bool sameValue(const Value& a, const Value& b) {
    // getIntegerForKey answers its default for a non-integral value, so taking 3 as already stored
    // because 3.0 is there would leave the integer unreadable.
    return a == b && a.isIntegral() == b.isIntegral();
}

std::string folderOf(const std::string& path) {
    fs::path dir = fs::path(path).parent_path();
    // A bare file name has an empty parent; "." gives the folder calls something they can open.
    return dir.empty() ? "." : dir.string();
}

// The rename changes an entry in the folder, and syncing the file does not cover that, so the
// folder itself is opened and synced.
bool syncFolder(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A store that cannot be read is moved aside under the first free name, so no older copy is replaced.
std::string corruptName(const std::string& path) {
    std::string name = path + ".corrupt";
    std::error_code ec;
    // With ".corrupt" and ".corrupt.1" present the loop ends on ".corrupt.2". Links are not
    // followed, so a dangling link also counts as taken.
    for (int i = 1; i < 100 && fs::symlink_status(name, ec).type() != fs::file_type::not_found; ++i)
        name = path + ".corrupt." + std::to_string(i);
    return name;
}

}  // namespace

UserDefaults& UserDefaults::instance() {
    std::string path = FileUtils::instance().writablePath() + "UserDefault.json";
    static UserDefaults shared(path);
    // The static is built once, with the path of the first call. Later calls compare paths, and a
    // changed folder loads that folder's store in place of the values in memory, without merging.
    if (shared.filePath() != path) shared.reopen(path);
    return shared;
}

UserDefaults::UserDefaults(std::string filePath) : path_(std::move(filePath)) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
}

std::string UserDefaults::filePath() const {
    // reopen can replace `path_`, so the copy is made under the lock.
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

void UserDefaults::reopen(const std::string& filePath) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = filePath;
    loadLocked();
}

void UserDefaults::loadLocked() {
    // The state is reset first, so every early return below leaves a usable empty store.
    values_ = Value::makeDictionary();
    dirty_ = false;
    keepCorruptFile_ = false;

    // A temp file left by an interrupted write never replaced the store: it is garbage.
    std::string temp = path_ + ".tmp";
    if (::unlink(temp.c_str()) == 0) ENG_LOGI(kTag, "removed leftover %s", temp.c_str());

    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return;  // first start: an empty store
        ENG_LOGW(kTag, "cannot read %s (%s); starting empty", path_.c_str(), std::strerror(errno));
        // The file may exist and still hold data, for example when permission is denied, so the
        // next write moves it aside instead of overwriting it.
        keepCorruptFile_ = true;
        return;
    }
    std::string text;
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buf, static_cast<size_t>(n));
    }
    // `n` is 0 at the end of the file and negative after an error. Text cut off by an error must
    // not be parsed as if it were whole.
    bool readFailed = n < 0;
    ::close(fd);

    Value parsed;
    std::string error;
    if (readFailed) {
        error = std::strerror(errno);
    } else if (!parseJson(text, parsed, &error)) {
        // error set by the parser
    } else if (!parsed.isDictionary()) {
        error = "not a JSON object";
    } else {
        values_ = parsed;
        return;
    }
    ENG_LOGW(kTag, "store %s is corrupt (%s); starting empty", path_.c_str(), error.c_str());
    keepCorruptFile_ = true;
}

std::string UserDefaults::getStringForKey(const std::string& key, const std::string& def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = values_.find(key);
    // `v` points into `values_`, so the string is copied out before the lock is released; the
    // other getters also finish with the pointer under the lock.
    return v && v->isString() ? v->stringRef() : def;
}

bool UserDefaults::getBoolForKey(const std::string& key, bool def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = values_.find(key);
    return v && v->isBool() ? v->asBool() : def;
}

int UserDefaults::getIntegerForKey(const std::string& key, int def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = values_.find(key);
    if (!v || !v->isIntegral()) return def;
    int64_t i = v->asInt64();
    // A stored 3000000000 answers `def` rather than a wrapped negative number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(i);
}

double UserDefaults::getDoubleForKey(const std::string& key, double def) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const Value* v = values_.find(key);
    return v && v->isNumber() ? v->asDouble() : def;
}

bool UserDefaults::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return setLocked(key, Value(value));
}

bool UserDefaults::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return setLocked(key, Value(value));
}

bool UserDefaults::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return setLocked(key, Value(value));
}

bool UserDefaults::setDoubleForKey(const std::string& key, double value) {
    // JSON has no infinity or NaN; writing one would make the whole store unreadable.
    if (!std::isfinite(value)) {
        ENG_LOGW(kTag, "refused non-finite value for key \"%s\"", key.c_str());
        // The key keeps its earlier value, in memory and on disk.
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    return setLocked(key, Value(value));
}

bool UserDefaults::hasKey(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.has(key);
}

bool UserDefaults::removeKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An absent key needs no write when the file matches memory. While dirty it does: an earlier
    // removal may have failed to save, leaving the key in the file.
    if (!values_.erase(key) && !dirty_) return true;
    return writeLocked();
}

bool UserDefaults::flush() {
    std::lock_guard<std::mutex> lock(mutex_);
    return dirty_ ? writeLocked() : true;
}

void UserDefaults::setWriteHookForTesting(WriteHook hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The hook runs inside writeLocked with the mutex held, so it must not call this store.
    hook_ = std::move(hook);
}

bool UserDefaults::setLocked(const std::string& key, Value value) {
    const Value* current = values_.find(key);
    // Skipping is right only while the file matches memory. If saving 5 failed, setting 5 again
    // must still write, or true would be a false promise.
    if (current && !dirty_ && sameValue(*current, value)) return true;
    // Memory changes before the write, so after a failed save the getters already answer the new
    // value although the setter returned false.
    values_.set(key, std::move(value));
    return writeLocked();
}

namespace {
std::mutex& listenerMutex() {
    static std::mutex m;
    return m;
}
UserDefaults::SaveFailureListener& saveFailureListener() {
    static UserDefaults::SaveFailureListener listener;
    return listener;
}
// Runs the listener on the main thread, outside every store's lock.
void tellSaveFailure(const std::string& file, const std::string& why) {
    UserDefaults::SaveFailureListener listener;
    {
        std::lock_guard<std::mutex> lock(listenerMutex());
        listener = saveFailureListener();
    }
    if (!listener) return;
    MainThreadQueue::instance().post([listener, file, why] { listener(file, why); });
}
}  // namespace

void UserDefaults::setSaveFailureListener(SaveFailureListener listener) {
    std::lock_guard<std::mutex> lock(listenerMutex());
    saveFailureListener() = std::move(listener);
}

bool UserDefaults::writeLocked() {
    const std::string text = writeJson(values_, true) + "\n";
    const std::string dir = folderOf(path_);
    const std::string temp = path_ + ".tmp";
    auto allowed = [this](WriteStep step) { return !hook_ || hook_(step); };

    int fd = -1;
    // Every failure ends here: the store file was not touched, the temp goes, memory keeps the values.
    auto fail = [&](const char* step, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        const std::string why = std::string(step) + ": " + (err ? std::strerror(err) : "injected fault");
        ENG_LOGE(kTag, "cannot save %s (%s); values kept in memory", path_.c_str(), why.c_str());
        if (!failing_) tellSaveFailure(path_, why);
        failing_ = true;
        dirty_ = true;
        return false;
    };

    std::error_code ec;
    fs::create_directories(dir, ec);  // a failure shows at open

    if (!allowed(WriteStep::Open)) return fail("open", 0);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return fail("open", errno);

    const bool cutShort = !allowed(WriteStep::Write);
    const size_t length = cutShort ? text.size() / 2 : text.size();
    size_t done = 0;
    while (done < length) {
        ssize_t n = ::write(fd, text.data() + done, length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return fail("write", n < 0 ? errno : EIO);
        done += static_cast<size_t>(n);
    }
    if (cutShort) return fail("write", 0);

    if (!allowed(WriteStep::Sync)) return fail("fsync", 0);
    if (::fsync(fd) != 0) return fail("fsync", errno);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail("close", errno);

    if (keepCorruptFile_) {
        std::string aside = corruptName(path_);
        if (::rename(path_.c_str(), aside.c_str()) == 0) {
            ENG_LOGI(kTag, "kept the unreadable store as %s", aside.c_str());
        } else if (errno != ENOENT) {
            return fail("keep corrupt", errno);
        }
        keepCorruptFile_ = false;
    }

    if (!allowed(WriteStep::Rename)) return fail("rename", 0);
    if (::rename(temp.c_str(), path_.c_str()) != 0) return fail("rename", errno);
    dirty_ = false;
    failing_ = false;

    // The new store is in place; without the folder sync it may not survive a power cut, but there is
    // nothing to roll back.
    if (!allowed(WriteStep::SyncFolder) || !syncFolder(dir))
        ENG_LOGW(kTag, "saved %s but could not sync its folder", path_.c_str());
    return true;
}

}  // namespace eng
