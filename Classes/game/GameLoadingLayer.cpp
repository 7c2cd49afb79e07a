#include "Classes/game/GameLoadingLayer.h"

#include <vector>

#include "Classes/data/InfoManager.h"
#include "Classes/frame/Constants.h"
#include "Classes/frame/GlobalVars.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "Classes/frame/ScreenFlow.h"
#include "Classes/frame/Utils.h"
#include "Classes/server/MyUserInfo.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

using node_content::setText;

}  // namespace

GameLoadingLayer* GameLoadingLayer::create() {
    return eng::autoreleased(new GameLoadingLayer());
}

void GameLoadingLayer::onEnter() {
    BaseLayer::onEnter();
    setLayerName(Constants::LayerName::GameLoading);
    const std::vector<TipInfo>& tips = InfoManager::Inst()->getTipInfoList();
    if (!tips.empty()) {
        shownTip_ = static_cast<int>(eng::random::uniform32() % tips.size());
        showTip(tips[shownTip_]);
    }
    const float wait = Constants::Define::DevMode ? kDevTipSeconds : kTipSeconds;
    scheduleOnce([this](float) { moveToNextScene(); }, wait, kDoneKey);
}

void GameLoadingLayer::onExit() {
    unschedule(kDoneKey);
    BaseLayer::onExit();
}

std::string GameLoadingLayer::creatureFrameName() const {
    const std::vector<CreatureInfo> equipped = MyUserInfo::Inst()->getEquipedCreature();
    std::string image = kDefaultCreature;
    if (!equipped.empty()) {
        const CreatureInfo& pick = equipped[eng::random::uniform32() % equipped.size()];
        image = InfoManager::Inst()->getCreatureItemById(pick.id).image;
    }
    return image.empty() ? std::string() : image + ".png";
}

void GameLoadingLayer::showTip(const TipInfo& tip) {
    namespace member = layout_contract::loading;
    if (tip.ccbi == kNoLayout) {
        setText(getMemberNode(member::mTipDescLabel), tip.text);
        node_content::setFrame(getMemberNode(member::mTipTypeSprite), tip.image);
        if (!GlobalVars::GuestMode)
            node_content::setFrame(getMemberNode(member::mTipCreatureSprite), creatureFrameName());
        return;
    }
    if (eng::Node* panel = getMemberNode(member::mTipNode)) panel->setVisible(false);
    tipLayout_ = Utils::readNodeFromLayout(tip.ccbi, 320, 480);
    if (!tipLayout_) return;
    addChild(tipLayout_);
    setText(tipLayout_->getChildByTag(kTipTextTag), tip.text);
}

void GameLoadingLayer::moveToNextScene() {
    ScreenFlow::toGameFromLoading();
}
