// The real client against the loopback game server, on a stage with a running screen (the wait screen
// and the error dialog attach to it). The test thread plays the main thread: it steps frames, and the
// frames deliver the HTTP completions.
#pragma once

#include <json/value.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Classes/frame/BaseLayer.h"
#include "Classes/server/ServerRequest.h"
#include "Classes/server/ServerRequestHandler.h"
#include "tests/server/LoopbackGameServer.h"
#include "tests/server/RecordingHandler.h"
#include "tests/server/ServerTestVm.h"
#include "tests/support/StageFixture.h"

namespace server_test {

class ServerClientFixture : public testing_support::StageFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// Steps frames until `done()` or the limit; answers done().
    template <class Pred>
    bool pumpUntil(Pred done, int limitMs = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    /// Keeps stepping for a while: a late second dispatch would show up here.
    void pumpFor(int ms) {
        pumpUntil([] { return false; }, ms);
    }
    /// Sends through `send` and waits for the handler to hear one more response.
    template <class Send>
    bool exchange(Send send) {
        size_t before = handler_.calls.size();
        send();
        return pumpUntil([&] { return handler_.calls.size() > before; });
    }

    /// The texts of the common message boxes now on the running screen.
    std::vector<std::string> openDialogTexts() const;
    bool waitScreenShown() const;

    ServerRequest* client() { return ServerRequest::Inst(); }

    FreshPeerData peers_;
    LoopbackGameServer server_;
    RecordingHandler handler_;
    BaseLayer* layer_ = nullptr;
};

}  // namespace server_test
