// One row of the language list: the language's name, and the selection panel when it is the list's choice.
#pragma once

#include <string>

#include "Classes/frame/GameObject.h"

class PopupOptionLangFlat;

class PopupOptionLangFlatItem : public GameObject {
  public:
    static PopupOptionLangFlatItem* create();
    const char* className() const override { return "PopupOptionLangFlatItem"; }

    void setItem(PopupOptionLangFlat* list, const std::string& code);
    void onEnter() override;
    /// Shows "mSelectPanel" exactly when this row's code is the list's selection.
    void updateSelect();
    const std::string& getCode() const { return code_; }

    std::function<void(eng::Ref*)> onResolveControlSelector(const std::string& selectorName) override;
    void onBtnSelect(eng::Ref* sender);

  private:
    void showNameInItsOwnFace();
    std::string code_;
    PopupOptionLangFlat* list_ = nullptr;  // not owning: the row lives inside the list
};
