/*
 * Holds the storage for the shared flags and last-game values.
 */
#include "Classes/frame/GlobalVars.h"

bool GlobalVars::GuestMode = false;
bool GlobalVars::nowMigrationCompleted = false;
bool GlobalVars::isGamePause = false;
float GlobalVars::goldRatio = 0;
float GlobalVars::expRatio = 0;
int GlobalVars::lastTopScore = 0;
int GlobalVars::lastTopFloor = 0;
int GlobalVars::lastLev = 0;
int GlobalVars::lastLevToReview = 0;
int GlobalVars::lastFloor = 0;

// Clearing isGamePause also lets GameApplication restart the loop on the next return to the
// foreground.
void GlobalVars::clearAll() {
    GuestMode = false;
    lastLev = 0;
    lastLevToReview = 0;
    lastTopScore = 0;
    lastTopFloor = 0;
    lastFloor = 0;
    expRatio = 0;
    goldRatio = 0;
    isGamePause = false;
}
