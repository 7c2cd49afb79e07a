// A pending game request (a gift) from the Facebook kit's incoming-request manager, as the inbox needs it.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"

class IncomingGameRequest : public eng::Ref {
  public:
    std::string requestId;
    std::string senderId;
    std::string senderName;
    int type = 0;           // the kit's request type; gifts are 0
    bool consumed = false;  // already taken by the player
    eng::Value data;        // the request's data dictionary ("sentAt" among it), null when it has none
};

