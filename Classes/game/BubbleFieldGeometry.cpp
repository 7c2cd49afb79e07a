/*
 * Takes a snapshot of the play field's measures from DataManager's static getters. The result is a
 * plain value with no link back, so a later change in the store shows only in a struct made
 * afterwards.
 */
#include "Classes/game/BubbleFieldGeometry.h"

#include "Classes/data/DataManager.h"

BubbleFieldGeometry BubbleFieldGeometry::fromDataManager() {
    BubbleFieldGeometry g;
    g.bubbleSize = DataManager::getBubbleSize();
    g.layerWidth = static_cast<float>(DataManager::getBubbleLayerWidth());
    g.layerHeight = static_cast<float>(DataManager::getBubbleLayerHeight());
    g.bubblesPerLine = DataManager::getMaximumBubblesPerLine();
    g.lineHeight = DataManager::getBubbleLineDHeight();
    g.shiftSpeed = DataManager::getBubblePositionUpdateSpeed();
    g.upLine = DataManager::getMaginotLineForBubblesMoveUpSide();
    g.shotTouchLine = DataManager::getMaginotLineForBubbleShotTouchArea();
    g.refillLine = DataManager::getMaginotLineForAddDefaultBubbleAndBubblesMoveDownSide();
    return g;
}
