// The play-field classes that layouts create by name: "gamelayer", "GameBubble", "GameBubbleEffect", the
// top screen "ui_main_top_z" and the gold coin "GameGold". The game scene registers them into the shared
// node-loader library before it reads the play field (the monster, fruit, character, fever-gauge and
// creature-ball nodes are registered with the screens, as popups outside the game read them too).
#pragma once

namespace eng {
class NodeLoaderLibrary;
}

void registerGameNodeLoaders(eng::NodeLoaderLibrary& library);
