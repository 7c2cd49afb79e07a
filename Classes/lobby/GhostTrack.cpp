#include "Classes/lobby/GhostTrack.h"

#include <memory>

#include "Classes/game/gamelayer.h"
#include "Classes/game/ui_main_top_z.h"
#include "Classes/lobby/ReplayViewer.h"
#include "engine/scene/Director.h"

GhostTrack::Point GhostTrack::pointOf(const gamelayer& layer) {
    Point p;
    if (const ui_main_top_z* top = layer.mainTop()) {
        p.floor = top->getFloor();
        p.score = top->getScore();
    }
    return p;
}

eng::Scene* GhostTrack::createScene(const std::string& bytes, std::function<void(std::vector<Point>)> done,
                                    std::string* whyKey) {
    eng::Scene* scene = ReplayViewer::createScene(bytes, whyKey);
    ReplayViewer* viewer = scene ? ReplayViewer::viewerOf(scene) : nullptr;
    if (!viewer) return nullptr;
    auto track = std::make_shared<std::vector<Point>>();
    viewer->setFrameObserver([track, viewer, done](const gamelayer& layer) {
        const int frame = layer.replayRecorder().frame();
        if (frame >= 1 && static_cast<size_t>(frame) > track->size()) {
            track->resize(static_cast<size_t>(frame), track->empty() ? Point() : track->back());
            track->back() = pointOf(layer);
        }
        if (viewer->over() && done) {
            viewer->setFrameObserver({});  // once; the callback may replace the scene
            done(*track);
        }
    });
    viewer->seek(viewer->frames());
    return scene;
}

GhostTrack::Point GhostTrack::at(const std::vector<Point>& track, int frame) {
    if (track.empty() || frame < 1) return Point();
    const size_t i = static_cast<size_t>(frame) - 1;
    return i < track.size() ? track[i] : track.back();
}
