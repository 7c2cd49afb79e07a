// Hears every server response after it was applied to the player state.
#pragma once

#include <json/value.h>

#include <string>

class ServerRequestHandler {
  public:
    virtual ~ServerRequestHandler() = default;
    virtual void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) {
        (void)pt, (void)succ, (void)errCode, (void)data;
    }
};
