/*
 * Counts scoring landings and turns the field to fever and back. onScoringLanding raises the
 * counter, checkFeverStart compares it with fireCount, and updateFeverTiming runs the clock until
 * endFever restores the look. The counter stands still during a fever and goes back to 0 at its
 * end, so the next fever has to be earned from the start.
 */
#include "Classes/game/GameFever.h"

#include "Classes/data/SettingVal.h"
#include "Classes/frame/TimelineLayer.h"
#include "Classes/frame/Utils.h"
#include "Classes/game/FeverBarManager.h"
#include "Classes/game/GameShotRecords.h"
#include "bridge/SoundManager.h"

GameFever::GameFever() = default;

GameFever::~GameFever() {
    if (animation_) animation_->removeFromParent();
}

void GameFever::resetForGame(const Setup& setup) {
    if (animation_) animation_->removeFromParent();
    animation_.reset();
    setup_ = setup;
    active_ = warned_ = false;
    elapsed_ = 0;
    // A full counter does not start the fever by itself; the next checkFeverStart does.
    counter_ = setup_.startFull ? setup_.fireCount : 0;
    if (setup_.colourLayer) setup_.colourLayer->setVisible(false);
    if (setup_.feverLayer) {
        const char* file = SettingVal::isLowSpecModeOn() ? kLowSpecAnimationFile : kAnimationFile;
        animation_ = dynamic_cast<TimelineLayer*>(Utils::readNodeFromLayout(file, 0, 0));
        if (animation_) {
            animation_->setVisible(false);
            setup_.feverLayer->addChild(animation_.get(), 0, kAnimationName);  // named for scripts
        }
    }
    if (setup_.records) setup_.records->setFeverMode(false);
}

int GameFever::onScoringLanding() {
    if (active_) return -1;
    // The note is the count before this landing: the first one answers 0 and leaves the counter at
    // 1.
    const int note = counter_;
    counter_ += 1;
    if (setup_.gauge) setup_.gauge->setFeverCnt(counter_, setup_.fireCount);
    return note;
}

void GameFever::onComboLapsed() {
    counter_ = 0;
    if (setup_.gauge) setup_.gauge->setFeverCnt(0, setup_.fireCount);
}

void GameFever::checkFeverStart() {
    // The test is for equality, so this has to run after each landing that raises the counter,
    // before another raises it further.
    if (active_ || counter_ != setup_.fireCount) return;
    SoundManager* sound = SoundManager::Inst();
    sound->playEffect(kStartEffect);
    if (!setup_.bonusStage) {
        sound->playBGM(kFeverMusic, kMusicPlay, true);
        sound->setBGMVolume(kMusicVolume);
    }
    warned_ = false;
    active_ = true;
    elapsed_ = 0;
    if (auto* colour = dynamic_cast<TimelineLayer*>(setup_.colourLayer)) colour->runTimeLine("fever_color");
    if (setup_.colourLayer) setup_.colourLayer->setVisible(true);
    if (animation_) {
        animation_->setVisible(true);
        animation_->runTimeLine("in");
    }
    if (setup_.gauge) setup_.gauge->playFeverMode();
    setFeverLook(true);
}

bool GameFever::updateFeverTiming(float dt) {
    if (!active_) return false;
    // In a bonus stage the clock stays at 0, so the fever never reaches its duration.
    if (!setup_.bonusStage) elapsed_ += dt;
    if (elapsed_ <= setup_.duration) {
        // With a duration of 7, "out" starts once 4 seconds have passed. warned_ lets it start
        // only once per fever.
        if (!warned_ && setup_.duration - elapsed_ <= kWarnSeconds) {
            warned_ = true;
            if (animation_) animation_->runTimeLine("out");
        }
        return true;
    }
    // The main music returns here and not in endFever, because endAtTimeOver also calls endFever
    // and must leave the music as it is.
    if (!setup_.bonusStage) {
        SoundManager::Inst()->playBGM(kMainMusic, kMusicPlay, true);
        SoundManager::Inst()->setBGMVolume(kMusicVolume);
    }
    endFever();
    return false;
}

void GameFever::endAtTimeOver() {
    if (active_ && !setup_.bonusStage) endFever();
}

void GameFever::endFever() {
    active_ = false;
    // Without this the counter would still equal fireCount and the next checkFeverStart would
    // start the fever again.
    counter_ = 0;
    if (setup_.colourLayer) {
        setup_.colourLayer->setVisible(false);
        setup_.colourLayer->stopAllActions();
    }
    if (animation_) {
        animation_->setVisible(false);
        animation_->stopAllActions();
    }
    if (setup_.gauge) {
        setup_.gauge->playFeverEnd();
        setup_.gauge->setFeverCnt(0, setup_.fireCount);
    }
    setFeverLook(false);
}

void GameFever::setFeverLook(bool on) {
    if (setup_.grass) setup_.grass->setVisible(!on);
    if (setup_.feverWall) setup_.feverWall->setVisible(on);
    if (setup_.records) setup_.records->setFeverMode(on);
}
