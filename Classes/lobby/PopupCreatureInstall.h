// The creature equipment: three slots over a horizontally scrolling collection of the owned creatures.
// A tile opens the detail popup, whose buttons put the creature into a slot; a slot's button empties it.
// The slots are a working copy: closing sends one "equipCreature" with all three when they differ from
// what they held at opening, and the popup closes when the server has saved them (a refusal keeps it open
// with the edits, and closing again retries). It also ends the first-time tutorial by saving and starting
// a game. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/UserInfo.h"
#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"
#include "engine/scene/TableView.h"

class CreatureInstallDataSource;
class CreatureInstallItem;
class GFTableView;
class PopupCreatureInstallEquip;

class PopupCreatureInstall : public DlgMessageBox, public KwGameMsgBoxHandler, public eng::TableViewDelegate {
  public:
    static constexpr int kSlots = 3;
    static constexpr int kTutorialStep = 3;
    static constexpr int kTutorialDoneStep = 4;
    /// The common message box that starts the first game after the tutorial.
    static constexpr int kPlayGameTag = 1;

    static PopupCreatureInstall* create();
    PopupCreatureInstall();
    ~PopupCreatureInstall() override;
    const char* className() const override { return "PopupCreatureInstall"; }

    void onEnter() override;
    /// Saves changed slots before closing (the back key comes here too).
    void onBtnClose(eng::Ref* sender) override;

    /// Refills slot `index` (0 to 2); an empty id empties it.
    void equipCreature(int index, const std::string& creatureId);
    /// The three slot ids in slot order ("" for an empty slot).
    std::vector<std::string> getEquipCreatureList() const;
    /// Opens the detail popup for a creature; null for an empty id.
    PopupCreatureInstallEquip* previewCreature(const std::string& creatureId);
    void onDlgEquip(int result);

    void onKwGameMsgBoxResult(int tag, int button) override;
    void onServerResponse(std::string pt, bool succ, int errCode, Json::Value data) override;

    CreatureInstallItem* getSlot(int index) const;
    CreatureInstallDataSource* getDataSource() const { return dataSource_.get(); }
    GFTableView* getTableView() const { return table_; }
    bool isSaving() const { return saveOut_; }
    bool isPlayAfterSave() const { return playAfterSave_; }

  private:
    std::vector<CreatureOrderInfo> orderList() const;
    void startTutorial();
    void finishAfterSave();

    std::array<CreatureInstallItem*, kSlots> slots_{};  // not owning: members of the layout
    std::array<std::string, kSlots> openingIds_;
    std::unique_ptr<CreatureInstallDataSource> dataSource_;
    GFTableView* table_ = nullptr;  // not owning: a child of "mTableViewRoot"
    bool playAfterSave_ = false;
    bool saveOut_ = false;
    bool tutorialStepOut_ = false;
    bool leaving_ = false;
};
