// The receiver of the common message box's answers: the bridge's interface (its system dialogs answer
// through it too).
#pragma once

#include "bridge/KwGameMsgBoxHandler.h"
