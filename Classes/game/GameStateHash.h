// A hash of everything in a game that decides its outcome: the field's bubbles (type, colour, place),
// the shooter's bubbles, the flight, the score, gold, experience, floor and souls, the clock, the fever,
// the combo and the flow flags. Two runs of one game agree on it frame by frame or have diverged.
// Bubbles are visited in their serial order and places are rounded to 1/64 point, so neither node
// addresses nor the last bits of a float's print decide it.
#pragma once

#include <cstdint>

class gamelayer;

uint32_t gameStateHash(const gamelayer& layer);
