// Every action the engine offers, in one include. Each create() answers an autoreleased action:
// `node->runAction(Sequence::create({MoveBy::create(0.2f, Vec2(0, 40)), RemoveSelf::create()}));`
#pragma once

#include "engine/action/Action.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
