/*
 * Builds the VM's option list, creates the VM through the JNI invocation API and keeps the pointer
 * in vm_, which serves as the running flag. start() sets vm_ only on success, and shutdown()
 * clears it, so a repeated shutdown, such as the destructor's, does nothing. findPeersJar() is
 * independent of that state and only searches the disk for a class path to pass to start().
 */
#include "platform/desktop/JvmHost.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace host {
namespace {

const char* const kTag = "JvmHost";

std::string jniError(jint code) {
    switch (code) {
        case JNI_EVERSION: return "JNI version not supported";
        case JNI_ENOMEM: return "not enough memory";
        case JNI_EEXIST: return "a Java VM already exists in this process";
        case JNI_EINVAL: return "invalid VM options";
        default: return "error " + std::to_string(code);
    }
}

// The prefix ends with "=", so a property whose name merely begins with `property` does not match.
bool setsProperty(const std::vector<std::string>& options, const char* property) {
    std::string prefix = std::string("-D") + property + "=";
    for (const std::string& o : options)
        if (o.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

void setError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

}  // namespace

JvmHost::~JvmHost() { shutdown(); }

std::string JvmHost::propertyOption(const std::string& property, const std::string& value) {
    return "-D" + property + "=" + value;
}

bool JvmHost::start(const std::string& classPath, const std::vector<std::string>& extraOptions,
                    std::string* error) {
    if (vm_) {
        setError(error, "the Java VM is already running");
        return false;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    // Asks JNI itself, because vm_ knows nothing of a VM created by other code in the process.
    if (JNI_GetCreatedJavaVMs(&existing, 1, &count) == JNI_OK && count > 0) {
        setError(error, "a Java VM already ran in this process (HotSpot starts only one)");
        return false;
    }

    std::vector<std::string> texts;
    texts.push_back("-Djava.class.path=" + classPath);
    // The host keeps its own signal handling (Ctrl-C, SIGTERM) and the VM stays small and quick to start.
    texts.push_back("-Xrs");
    texts.push_back("-XX:+UseSerialGC");
    texts.push_back("-XX:TieredStopAtLevel=1");
    texts.push_back("-Djava.awt.headless=true");
    // The writable path is only a fallback; a caller's own data folder keeps it out of the list.
    if (!setsProperty(extraOptions, kDataDirProperty)) {
        std::string dir = eng::FileUtils::instance().writablePath();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        texts.push_back(propertyOption(kDataDirProperty, dir));
    }
    texts.insert(texts.end(), extraOptions.begin(), extraOptions.end());

    // JavaVMOption holds bare pointers into `texts`, so `texts` must be complete here and stay
    // unchanged until JNI_CreateJavaVM returns.
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        options[i].optionString = const_cast<char*>(texts[i].c_str());
        options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the VM does not know makes the start fail instead of being silently skipped.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm) {
        setError(error, "JNI_CreateJavaVM failed: " + jniError(rc));
        ENG_LOGE(kTag, "cannot start the Java VM: %s", jniError(rc).c_str());
        return false;
    }
    vm_ = vm;
    ENG_LOGI(kTag, "Java VM started; peers loaded from %s", classPath.c_str());
    return true;
}

void JvmHost::shutdown() {
    if (!vm_) return;
    // vm_ is cleared before the call, which can block on Java threads, so isRunning() already
    // answers false meanwhile.
    JavaVM* vm = vm_;
    vm_ = nullptr;
    jint rc = vm->DestroyJavaVM();
    if (rc != JNI_OK) ENG_LOGW(kTag, "DestroyJavaVM answered %d", static_cast<int>(rc));
}

std::string JvmHost::findPeersJar(const char* argv0) {
    namespace fs = std::filesystem;
    // The error_code overloads do not throw; a path that cannot be examined just counts as no
    // file.
    std::error_code ec;
    fs::path exe;
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        exe = fs::path(std::string(buf, static_cast<size_t>(n)));
    } else if (argv0 && argv0[0]) {
        exe = fs::absolute(fs::path(argv0), ec);
    }
    if (!exe.empty()) {
        // For /opt/app/bin/host the search goes through /opt/app/bin, /opt/app/bin/java,
        // /opt/app/java, /opt/java and /opt/app/share/bubbleclimb; the first regular file wins.
        fs::path dir = exe.parent_path();
        const fs::path candidates[] = {
            dir / kPeersJarName,
            dir / "java" / kPeersJarName,
            dir / ".." / "java" / kPeersJarName,
            dir / ".." / ".." / "java" / kPeersJarName,
            dir / ".." / "share" / "bubbleclimb" / kPeersJarName,
        };
        for (const fs::path& c : candidates) {
            if (fs::is_regular_file(c, ec)) return fs::weakly_canonical(c, ec).string();
        }
    }
    // Read last, so a jar found near the executable takes precedence over the variable.
    const char* env = std::getenv("BC_PEERS_JAR");
    if (env && env[0] && fs::is_regular_file(fs::path(env), ec)) return fs::absolute(fs::path(env), ec).string();
    return "";
}

}  // namespace host
