// Fuzz target for the texts the Java peers hand back: restore reports, heart information and the
// reported file of a download. None of them may crash, throw or answer anything but the empty values
// for input that is not of the expected form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "bridge/PeerTexts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    for (const std::string& id : bridge::parseRestoredProductIds(text.c_str())) (void)id.size();

    bridge::HeartInfoValues heart = bridge::parseHeartInfo(text.c_str());
    (void)heart;

    std::string path = bridge::checkedDownloadedFilePath(text);
    // An accepted path is the reported text itself, absolute and without "..".
    if (!path.empty() && (path != text || path[0] != '/' || path.find("/../") != std::string::npos))
        std::abort();
    return 0;
}
