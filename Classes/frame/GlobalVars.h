// Process-wide flags and the values the last game left for the screens after it.
#pragma once

struct GlobalVars {
    static bool GuestMode;
    static bool nowMigrationCompleted;
    static bool isGamePause;
    static float goldRatio;
    static float expRatio;
    static int lastTopScore;
    static int lastTopFloor;
    static int lastLev;
    static int lastLevToReview;
    static int lastFloor;

    /// Back to zero/false, except nowMigrationCompleted (the lobby clears that one when it shows it).
    static void clearAll();
};
