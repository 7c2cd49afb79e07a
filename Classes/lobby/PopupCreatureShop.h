// The creature shop: draws from the boxes of the "creatureshop" list. A box asks for confirmation, the
// balance is checked (jewels, gold, souls in that order), the server picks the creature, the strip spins
// to it and its grade's card shows it with a redraw at the box's price. While a draw is out or its strip
// runs the shop is busy and ignores every button and the back key. It also leads to the equipment, the
// monster list, the gold and jewel shops and (closing with kResultUpgradeShop) the upgrade shop, and hosts
// the tutorial's free draw. Main thread only; a failed or unreadable draw frees the shop with a message.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "engine/scene/TableView.h"

class GFTableView;
class CreatureShopItemPanel;

class PopupCreatureShop : public DlgMessageBox,
                          public KwGameMsgBoxHandler,
                          public eng::TableViewDataSource,
                          public eng::TableViewDelegate {
  public:
    /// The opener answers this result by opening the upgrade shop.
    static constexpr int kResultUpgradeShop = 3;
    /// Common message box tags.
    static constexpr int kNoJewelsTag = 1;
    static constexpr int kNoGoldTag = 2;
    static constexpr int kConfirmTag = 3;
    static constexpr float kCellWidth = 180;
    static constexpr float kCellHeight = 220;
    /// The tutorial steps the shop takes part in.
    static constexpr int kTutorialFreeDrawStep = 2;
    static constexpr int kTutorialEquipStep = 3;
    static constexpr const char* kRareSound = "sound/26_rare choose_03.mp3";
    static constexpr const char* kChooseSound = "sound/25_choose_03.mp3";

    /// The box being drawn: at most one price is above 0.
    struct PendingDraw {
        std::string uid;
        int jewelPrice = 0, soulPrice = 0, goldPrice = 0;
        int minGrade = 0, maxGrade = 0;
    };

    static PopupCreatureShop* create();
    const char* className() const override { return "PopupCreatureShop"; }

    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnClose(eng::Ref* sender) override;

    /// Remembers the box and asks for confirmation; ignored while busy.
    void rollingGacha(const std::string& boxUid, int minGrade, int maxGrade, int jewelPrice, int soulPrice,
                      int goldPrice);
    /// Checks the balance and sends the pending draw.
    void rollingGachaInternal();
    /// The strip stopped (or a redraw came back): shows the creature's card and frees the shop.
    void onCompleteSelectAni(const std::string& creatureId);
    void onCreaureShopGachaCardMsg(int result);
    /// The tutorial's free draw from the last box.
    void GachaTutorialStart();
    /// Builds the box table under "mTableViewRoot".
    void inflateItemUsingTblView();

    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    bool isBusy() const { return busy_; }
    bool isQuickRedraw() const { return quickRedraw_; }
    const PendingDraw& getPendingDraw() const { return pending_; }
    GFTableView* getTableView() const { return table_; }
    CreatureShopItemPanel* getPanel() const;

  private:
    void onTutorialMsg(int result);
    void openEquipment();
    void openGoldShop();
    void openJewelShop();
    /// A popup over the shop (the shop stays open below it); null when it cannot open.
    DlgMessageBox* openChild(const std::string& file);
    /// A tutorial page over the shop, shown at once with its pointing text.
    void openTutorialPage(const std::string& file);
    void showMessage(const char* key);
    void refreshBalances();

    PendingDraw pending_;
    bool busy_ = false;
    bool quickRedraw_ = false;
    bool drawOut_ = false;          // a draw this shop sent that the server has not answered
    bool tutorialStepOut_ = false;  // the same for the tutorial step
    GFTableView* table_ = nullptr;  // not owning: a child of "mTableViewRoot"
};
