// The games an account has open: each "readyGame" (and the tutorial's last step, and a cleared
// mission's bonus stage) opens one, deals its seed and a nonce, and records the loadout the server sold
// for it: the items it was paid for, the character, fruit level, experience, tutorial step, equipped
// creatures, whether it is a bonus stage, and the magic time sold during it. A result names its game by
// the nonce and is taken once: the record is erased when the result is credited or disproved.
//
// Records live as account entries (kind "game", key the nonce), so they are in the database like every
// balance and follow its locks. At most kMaxOpenGames are kept; opening another drops the oldest. Pure
// functions over an Account; no locking of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/Account.h"

namespace devserver {

struct OpenGame {
    std::string nonce;
    uint32_t seed = 0;
    int64_t openedAt = 0;
    bool bonusStage = false;
    std::string character;
    int64_t fruitLevel = 1, exp = 0, tutorialStep = 0;
    std::vector<std::pair<std::string, int64_t>> creatures;  ///< equipped: id and level
    std::vector<std::string> freeItems;                      ///< items taken from owned free uses
    int64_t paidGold = 0, paidSoul = 0;                      ///< what the other items cost
    int64_t magicTimesSold = 0;
};

/// Opens a game on `a` with a fresh seed and nonce and the account's loadout as it stands; answers it.
/// The nonce is empty when the random generator failed (the game is then not opened).
OpenGame openDealtGame(Account* a, int64_t now, bool bonusStage, std::vector<std::string> freeItems = {},
                       int64_t paidGold = 0, int64_t paidSoul = 0);
/// The open game named `nonce`, if any.
std::optional<OpenGame> findOpenGame(const Account& a, const std::string& nonce);
/// The most recently opened game that is not a bonus stage, if any.
std::optional<OpenGame> newestOpenGame(const Account& a);
/// The oldest open game, bonus stages first when `bonusStageFirst`, if any.
std::optional<OpenGame> oldestOpenGame(const Account& a, bool bonusStageFirst);
/// Takes the account's equipped creatures, as they stand, into its newest open game (not a bonus stage).
void recordEquipment(Account* a);
/// Writes `g` back (after a change such as a magic time sold).
void saveOpenGame(Account* a, const OpenGame& g);
void closeOpenGame(Account* a, const std::string& nonce);

}  // namespace devserver
