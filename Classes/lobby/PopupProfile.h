// A player's card: picture, name and best score, the selected character and the strongest creature. It
// shows any user of the leaderboard, the player included.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"

class PopupProfile : public DlgMessageBox {
  public:
    static PopupProfile* create();
    ~PopupProfile() override;
    const char* className() const override { return "PopupProfile"; }

    /// Shows the user `userId` of the friend lists: setUserInfo, setCharInfo, setCreatureInfo.
    void setUserId(const std::string& userId);
    void setUserInfo(const std::string& userId);
    void setCharInfo(const std::string& userId);
    void setCreatureInfo(const std::string& userId);

    /// The grade badge (1 C to 4 S) and attribute icon (0 none, 1 fire, 2 water, 3 ground); "" outside.
    static std::string gradeFrame(int grade);
    static std::string attributeFrame(int attribute);

    void onEnter() override;
    void onExit() override;
    const std::string& getUserId() const { return userId_; }

  private:
    void applyTexts();
    std::string userId_;
};
