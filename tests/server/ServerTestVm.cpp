/*
 * Points the peers of the test process's Java VM at a folder of their own through a Java property
 * and reads the web log back line by line; a missing file gives no events, and a line that does
 * not parse is skipped.
 */
#include "tests/server/ServerTestVm.h"

#include <fstream>

#include "platform/desktop/JvmHost.h"
#include "protocol/Envelope.h"
#include "tests/bridge/BridgeTestVm.h"

namespace server_test {

bool vmRunning() { return bridge_test::vm() != nullptr; }

FreshPeerData::FreshPeerData() {
    bridge_test::setJavaProperty(host::JvmHost::kDataDirProperty, dir_.path());
}

std::vector<Json::Value> FreshPeerData::webLogEvents() const {
    std::vector<Json::Value> events;
    std::ifstream in(dir_.file("weblog.jsonl"));
    for (std::string line; std::getline(in, line);) {
        Json::Value event;
        if (protocol::parseJson(line.data(), line.size(), &event)) events.push_back(event);
    }
    return events;
}

}  // namespace server_test
