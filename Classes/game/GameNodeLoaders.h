// The play-field classes that layouts create by name: "gamelayer", "GameBubble", "GameBubbleEffect", the
// top screen "ui_main_top_z" and the monster, fruit, coin, character, fever-gauge and creature-ball nodes.
// The game scene registers them into the shared node-loader library before it reads the play field.
#pragma once

namespace eng {
class NodeLoaderLibrary;
}

void registerGameNodeLoaders(eng::NodeLoaderLibrary& library);
