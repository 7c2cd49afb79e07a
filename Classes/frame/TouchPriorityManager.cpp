/*
 * Creates the one shared counter on first use and keeps it.
 */
#include "Classes/frame/TouchPriorityManager.h"

TouchPriorityManager* TouchPriorityManager::Inst() {
    static TouchPriorityManager* instance = new TouchPriorityManager();
    return instance;
}
