#include "Classes/lobby/CreatureTutorialPage.h"

#include "Classes/data/StringTable.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/LayoutContracts.h"
#include "Classes/frame/NodeContent.h"
#include "engine/layout/TimelineManager.h"

namespace creature_tutorial {

DlgMessageBox* openPage(eng::Node* parent, const std::string& file) {
    // A page opened while its parent still pops in would keep the parent's shrunken origin and point
    // beside its button: the parent finishes its pop-in first.
    if (auto* popup = dynamic_cast<DlgMessageBox*>(parent)) {
        popup->stopAllActions();
        popup->setScale(1.0f);
    }
    DlgMessageBox* page = DlgMessageBox::openOver(parent, file);
    if (!page) return nullptr;
    page->stopAllActions();
    page->setScale(1.0f);
    eng::Node* hand = page->getMemberNode(kHandMember);
    if (auto* timelines = hand ? dynamic_cast<eng::TimelineManager*>(hand->getUserObject()) : nullptr)
        timelines->runAnimationsForSequenceNamed(kHandTimeline);
    return page;
}

DlgMessageBox* openPointingPage(eng::Node* parent, const std::string& file) {
    namespace L = layout_contract::creature_shop;
    DlgMessageBox* page = openPage(parent, file);
    if (!page) return nullptr;
    if (eng::Node* point = page->getChildByTag(L::tutorialPointTag)) {
        point->setPosition(L::tutorialPointX, point->getPosition().y);
        node_content::setText(point, StringTable::String("str_tutorial_touch"));
    }
    return page;
}

}  // namespace creature_tutorial
