// The small keyed records of the player's private state: invitations, invitation rewards, cookies sent,
// owned game items and owned characters.
#pragma once

#include <string>

#include "Classes/data/EncodeInt.h"

/// A friend the player has invited, with the server time of the invitation.
struct InviteInfo {
    std::string userId;
    EncodeInt timestamp;
};

/// An invitation reward tier (an "invite" row key) and whether it was granted.
struct InvitePresent {
    std::string key;
    bool recv = false;
};

/// The server time of the last cookie sent to one friend.
struct SendCookieInfo {
    std::string userId;
    EncodeInt timestamp;
};

/// An owned game item (an "item" row key) and how many uses are left.
struct GameItemInfo {
    std::string uid;
    EncodeInt cnt;
};

/// An owned character (a "char" row key).
struct CharInfo {
    std::string uid;
};
