// The play-field classes that layouts create by name: "gamelayer", "GameBubble" and "GameBubbleEffect".
// The game scene registers them into the shared node-loader library before it reads the play field.
#pragma once

namespace eng {
class NodeLoaderLibrary;
}

void registerGameNodeLoaders(eng::NodeLoaderLibrary& library);
