// The server tests run with the one Java VM of the test process (tests/bridge/BridgeTestVm) and the
// desktop peers: the client reads the application version and the local time from them, the missions
// and purchase events use their persistent store, and the web-log peer writes every event as one JSON line.
#pragma once

#include <json/value.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace server_test {

/// Points the peers at a fresh, empty data folder for one test.
class FreshPeerData {
  public:
    FreshPeerData();
    const std::string& path() const { return dir_.path(); }
    /// The web-log events written since this folder was set, as {"event":..., "fields":{...}}.
    std::vector<Json::Value> webLogEvents() const;

  private:
    testing_support::TempDir dir_;
};

/// True when the VM runs (the peers answer).
bool vmRunning();

}  // namespace server_test
