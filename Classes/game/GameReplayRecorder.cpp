#include "Classes/game/GameReplayRecorder.h"

#include "Classes/server/DealtGame.h"
#include "engine/base/Random.h"

namespace {
const protocol::GameReplay* gPlayback = nullptr;
}

void GameReplayRecorder::setPlayback(const protocol::GameReplay* replay) {
    gPlayback = replay;
}

const protocol::GameReplay* GameReplayRecorder::playback() {
    return gPlayback;
}

void GameReplayRecorder::start(const std::string& gameDataVersion, const protocol::ReplayLoadout& loadout) {
    replay_ = protocol::GameReplay();
    if (gPlayback) {
        replay_.seed = gPlayback->seed;
        replay_.nonce = gPlayback->nonce;
    } else if (!DealtGame::take(&replay_.seed, &replay_.nonce)) {
        replay_.seed = eng::random::uniform32();  // no server dealt this game
    }
    eng::random::restartFrom(replay_.seed);
    replay_.gameDataVersion = gameDataVersion;
    replay_.loadout = loadout;
    started_ = true;
}

void GameReplayRecorder::record(protocol::ReplayInput kind, float x, float y, int arg) {
    if (!started_ || replay_.ended) return;
    protocol::ReplayEvent e;
    e.frame = replay_.frames;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.arg = arg;
    replay_.events.push_back(e);
}

void GameReplayRecorder::recordFriendCreature(const protocol::ReplayCreature& creature) {
    if (!started_ || replay_.ended) return;
    protocol::ReplayEvent e;
    e.frame = replay_.frames;
    e.kind = protocol::ReplayInput::FriendCreature;
    e.creature = creature;
    replay_.events.push_back(e);
}

bool GameReplayRecorder::endFrame() {
    if (!started_ || replay_.ended) return false;
    ++replay_.frames;
    return replay_.frames % protocol::kReplayHashEvery == 0;
}

void GameReplayRecorder::finish(const protocol::ReplayFigures& figures) {
    if (!started_ || replay_.ended) return;
    replay_.figures = figures;
    replay_.ended = true;
}
