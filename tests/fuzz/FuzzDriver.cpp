// Runs a libFuzzer target over the files of its seed corpus, so the normal build checks every crash
// that was ever found. Usage: <target> <corpus folder or file>...
// Each input has the same time limit as the fuzzing runs (kSecondsPerInput): a hang fails as a crash does.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr unsigned kSecondsPerInput = 10;
char currentInput[4096] = "(the empty input)";

void onTimeLimit(int) {
    static const char prefix[] = "fuzz driver: an input ran past its time limit: ";
    ssize_t ignored = ::write(2, prefix, sizeof prefix - 1);
    ignored = ::write(2, currentInput, std::char_traits<char>::length(currentInput));
    ignored = ::write(2, "\n", 1);
    (void)ignored;
    ::_exit(70);
}

void runInput(const uint8_t* data, size_t size) {
    ::alarm(kSecondsPerInput);
    LLVMFuzzerTestOneInput(data, size);
    ::alarm(0);
}

int runFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::snprintf(currentInput, sizeof currentInput, "%s", path.c_str());
    runInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    ::signal(SIGALRM, onTimeLimit);
    int runs = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(p)) {
                if (entry.is_regular_file()) runs += runFile(entry.path());
            }
        } else if (std::filesystem::is_regular_file(p)) {
            runs += runFile(p);
        }
    }
    // The empty input too: every target must take it.
    std::snprintf(currentInput, sizeof currentInput, "(the empty input)");
    runInput(nullptr, 0);
    std::printf("ran %d corpus inputs\n", runs);
    return runs > 0 ? 0 : 1;
}
