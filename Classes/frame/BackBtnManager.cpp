/*
 * Keeps plain handler pointers in a vector whose back is the newest, so a handler must be popped
 * before it is destroyed.
 */
#include "Classes/frame/BackBtnManager.h"

#include <algorithm>

BackBtnManager* BackBtnManager::Inst() {
    static BackBtnManager* instance = new BackBtnManager();
    return instance;
}

void BackBtnManager::pushHandler(BackBtnHandler* handler) {
    handlers_.push_back(handler);
}

void BackBtnManager::popHandler(BackBtnHandler* handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handler), handlers_.end());
}

BackBtnHandler* BackBtnManager::getCurrHandler() const {
    return handlers_.empty() ? nullptr : handlers_.back();
}

void BackBtnManager::process() {
    // The stack is not touched after the call, so a handler may pop itself while it runs.
    if (BackBtnHandler* handler = getCurrHandler()) handler->onBackBtnClicked();
}
