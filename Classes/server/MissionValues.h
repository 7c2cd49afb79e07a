// One game's (or one event's) contributions to the daily mission, one counter per mission type.
#pragma once

#include "Classes/data/EncodeInt.h"

struct MissionValues {
    EncodeInt bubbleBlast;    ///< bubbles popped ("misson_bubble_blast")
    EncodeInt getGold;        ///< gold collected ("misson_get_gold")
    EncodeInt playCount;      ///< finished games ("misson_play_count")
    EncodeInt combo20Count;   ///< 20-combos reached ("misson_20combo_count")
    EncodeInt bubble10Blast;  ///< blasts of 10 or more bubbles ("misson_10bubble_blast")
    EncodeInt inviteFriend;   ///< successful invitations ("misson_invite_friend")
};
