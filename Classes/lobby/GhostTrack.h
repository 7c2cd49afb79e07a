// The ghost of a ghost climb: a friend's recorded game as the floor and score it showed at each of its
// frames, so the climb can show them beside the player's own, frame by frame. The track is made by playing
// the friend's replay through the replay viewer, undrawn and as fast as a seek runs, before the climb
// starts; the figures are read from the played game itself, never from the replay's word.
// Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Scene.h"

class gamelayer;

class GhostTrack {
  public:
    struct Point {
        int floor = 0;
        int score = 0;
    };

    /// The figures of `layer`'s game now.
    static Point pointOf(const gamelayer& layer);
    /// The scene that plays `bytes` to their end and then calls `done` with the track (index: the game
    /// frame, from 1). Null with `whyKey` set when the replay cannot be shown here.
    static eng::Scene* createScene(const std::string& bytes, std::function<void(std::vector<Point>)> done,
                                   std::string* whyKey);
    /// The point for `frame` of `track` (the last one past its end, nothing before it starts).
    static Point at(const std::vector<Point>& track, int frame);
};
