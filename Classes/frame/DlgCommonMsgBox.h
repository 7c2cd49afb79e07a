// The common message box: a text with OK and/or close buttons in one of three looks; its answer goes to
// a KwGameMsgBoxHandler together with the tag the caller chose.
#pragma once

#include <string>

#include "Classes/frame/DlgMessageBox.h"
#include "Classes/frame/MsgBoxHandler.h"

namespace eng {
class Node;
}

class DlgCommonMsgBox : public DlgMessageBox {
  public:
    /// 0: OK only, centred; 1: OK and cancel; 2: the second pair of looks.
    enum BoxType { kOkOnly = 0, kOkCancel = 1, kYesNo = 2 };

    static DlgCommonMsgBox* create();
    const char* className() const override { return "DlgCommonMsgBox"; }

    /// Shows the box on the running layer; null when no layer runs. With tag > 0 and a handlerNode that
    /// is a KwGameMsgBoxHandler, that node hears the answer.
    static DlgCommonMsgBox* createDialog(eng::Node* handlerNode, int tag, const std::string& text,
                                         int boxType);

    /// Sets the buttons' pictures and captions for the type, in the player's language.
    void setMsgBoxType(int type);
    /// The cancel button's picture (its word is drawn in): the Korean one in Korean, else the English one.
    static const char* cancelImage();
    void hideAllBtns();
    void onBtnOk(eng::Ref* sender) override;
    void onBtnClose(eng::Ref* sender) override;

    int getResultTag() const { return tag_; }
    int getMsgBoxType() const { return boxType_; }
    KwGameMsgBoxHandler* getMsgBoxHandler() const { return msgBoxHandler_; }

  private:
    KwGameMsgBoxHandler* msgBoxHandler_ = nullptr;  // not owning
    int tag_ = 0;
    int boxType_ = 0;
};
