// The upgrade shop: the fruit half raises the fruit weapon one level at a time for gold and shows the
// damage now and next, the price and the fruits collected so far; the character half is a sideways list
// of character cards to buy or to play with. The first-time tutorial begins here with a guided upgrade
// and later passes through on its way to the creature shop.
//
// Every balance changes only through the server's answer; each request is sent once while it is on its
// way, and a refused one leaves the shop as it was (the client's error box says why). Catalogue faults
// (a character listed twice, an owned or active character the catalogue lacks, a fruit level outside the
// level table) are shown around and told once with a message box.
#pragma once

#include <string>
#include <vector>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "Classes/lobby/FruitUpgradeFigures.h"
#include "Classes/lobby/UpgradeShopCharacterItemHandler.h"
#include "engine/scene/TableView.h"

class GFTableView;
class UpgradeShopCharacterItem;

class PopupUpgradeShop : public DlgMessageBox,
                         public eng::TableViewDataSource,
                         public eng::TableViewDelegate,
                         public UpgradeShopCharacterItemHandler,
                         public KwGameMsgBoxHandler {
  public:
    /// The opener answers this result by opening the creature shop.
    static constexpr int kResultCreatureShop = 2;
    /// Common message box tags: the two thank-you notes and the three shortages.
    static constexpr int kBuyThanksTag = 1;
    static constexpr int kChangeThanksTag = 2;
    static constexpr int kNoGoldTag = 3;
    static constexpr int kNoJewelTag = 4;
    static constexpr int kNoSoulTag = 5;
    /// Tutorial steps that pass through the shop: the guided upgrade, then the way to the creature shop.
    static constexpr int kTutorialUpgradeStep = 0;
    static constexpr int kTutorialCreatureShopStep = 2;
    static constexpr int kMinCells = 4;
    static constexpr float kCellWidth = 160;
    static constexpr float kCellHeight = 350;
    static constexpr int kCardTag = 1;

    static PopupUpgradeShop* create();
    const char* className() const override { return "PopupUpgradeShop"; }

    /// Builds both halves and starts the tutorial step the player is at.
    void onEnter() override;
    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;

    void refreshPlantsInfos();
    /// Copies the character list again (without repeats) and reloads the cards.
    void refreshCharacterItems();
    void onBtnPlantsUpgrade(eng::Ref* sender);
    void onBtnPlantsDesc(eng::Ref* sender);
    void onBtnCreatureShop(eng::Ref* sender);
    void onBtnGoldShop(eng::Ref* sender);
    void onBtnDiamondShop(eng::Ref* sender);
    void createCharacterInfoPopup(const std::string& characterId);

    void onCharacterSelect(const std::string& characterId, int event) override;
    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    eng::Size cellSizeForTable(eng::TableView* table) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    const std::vector<ShopCharacterItem>& getCharacters() const { return characters_; }
    int getCellCount() const { return cellCount_; }
    const FruitUpgradeFigures& getFigures() const { return figures_; }
    bool isInfoPopupOpen() const { return infoPopupOpen_; }
    bool isUpgradePending() const { return upgradePending_; }
    GFTableView* getTableView() const { return table_; }
    /// The card in cell `index`, when that cell is built.
    UpgradeShopCharacterItem* getCard(unsigned index) const;

  private:
    void copyCharacterList();
    void buildTable();
    void fillFruitGrid();
    void showBalances();
    void startTutorial();
    DlgMessageBox* openChild(const std::string& file, std::function<void(int)> handler = nullptr);
    void onUpgradeResultClosed();
    void onInfoPopupClosed(int result);
    void showShortage(int event);
    void tellDataFault();

    std::vector<ShopCharacterItem> characters_;
    int cellCount_ = kMinCells;
    FruitUpgradeFigures figures_;
    bool infoPopupOpen_ = false;
    bool built_ = false;
    bool dataFault_ = false;  // something the catalogue or profile holds could not be shown as it is
    bool dataFaultTold_ = false;
    bool upgradePending_ = false;  // a "upgradeFruit" of this shop is on its way
    bool tutorialFinishPending_ = false;
    GFTableView* table_ = nullptr;  // not owning: a child of "mCharTableViewArea"
};
