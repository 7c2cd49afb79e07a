#include "Classes/game/GameStateHash.h"

#include <cmath>
#include <cstring>

#include "Classes/game/GameBubbleField.h"
#include "Classes/game/GameBubbleManager.h"
#include "Classes/game/GameBubbleQueue.h"
#include "Classes/game/gamelayer.h"
#include "Classes/game/ui_main_top_z.h"

namespace {

class Fnv1a {
  public:
    void add(int64_t v) {
        for (int i = 0; i < 8; ++i) {
            h_ ^= static_cast<uint8_t>(v >> (8 * i));
            h_ *= 16777619u;
        }
    }
    void add(float v) { add(static_cast<int64_t>(std::lround(double(v) * 64))); }
    void add(const eng::Vec2& p) {
        add(p.x);
        add(p.y);
    }
    uint32_t value() const { return h_; }

  private:
    uint32_t h_ = 2166136261u;
};

void addBubble(Fnv1a& h, const GameBubbleManager* b) {
    if (!b) {
        h.add(int64_t(-1));
        return;
    }
    h.add(int64_t(b->getType()));
    h.add(int64_t(b->getBubbleColor()));
    h.add(b->getPosition());
}

}  // namespace

uint32_t gameStateHash(const gamelayer& layer) {
    Fnv1a h;
    if (const GameBubbleField* field = layer.bubbleField()) {
        h.add(field->top());
        h.add(int64_t(field->field().size()));
        for (const GameBubbleManager* b : field->field()) addBubble(h, b);
    }
    if (const GameBubbleQueue* queue = layer.bubbleQueue()) {
        addBubble(h, queue->current());
        addBubble(h, queue->next());
    }
    addBubble(h, const_cast<gamelayer&>(layer).flight().flying());
    if (const ui_main_top_z* top = layer.mainTop()) {
        h.add(int64_t(top->getScore()));
        h.add(int64_t(top->getGold()));
        h.add(int64_t(top->getExp()));
        h.add(int64_t(top->getFloorIndex()));
        h.add(int64_t(top->getRewardSoul()));
    }
    h.add(layer.clock().elapsed());
    h.add(int64_t(layer.feverCounter()));
    h.add(int64_t(layer.isFeverMode()));
    h.add(int64_t(const_cast<gamelayer&>(layer).combo().combo()));
    h.add(int64_t(layer.isTimeOver()) | int64_t(layer.isLastShotMode()) << 1 | int64_t(layer.isEnded()) << 2);
    return h.value();
}
