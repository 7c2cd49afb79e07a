// The fixed measures of the play field, read once from the game data store so that the per-frame field
// code does not go through the store for every bubble. Coordinates are those of the bubble layer: origin at
// its lower-left corner, y upward.
#pragma once

struct BubbleFieldGeometry {
    int bubbleSize = 0;       // diameter and horizontal spacing
    float layerWidth = 0;     // width of the bubble layer
    float layerHeight = 0;    // height of the bubble layer
    int bubblesPerLine = 0;   // columns per row
    float lineHeight = 0;     // vertical distance between rows
    float shiftSpeed = 0;     // points per second of a field shift
    float upLine = 0;         // lowest allowed bubble centre
    float shotTouchLine = 0;  // lower limit of the aiming area and of falling bubbles
    float refillLine = 0;     // a field whose lowest bubble stays above this gets six new rows

    /// The values of the game data store's geometry getters.
    static BubbleFieldGeometry fromDataManager();

    int halfBubble() const { return bubbleSize / 2; }
    int quarterBubble() const { return bubbleSize / 4; }
    /// The field anchor of a new game: half a bubble above the top of the layer.
    float startTop() const { return layerHeight + halfBubble(); }
};
