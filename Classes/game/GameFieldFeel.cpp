#include "Classes/game/GameFieldFeel.h"

#include <algorithm>
#include <cmath>

#include "Classes/game/GameBubbleManager.h"
#include "bridge/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {
constexpr const char* kLogTag = "GameFieldFeel";
// The sizes of the dot and ring pictures, in points.
constexpr float kDotPicture = 32;
constexpr float kRingPicture = 96;
constexpr float kPi = 3.14159265f;
constexpr float kBubbleRadius = 33;
// A fallen bubble reaches the aiming line at this share of its fall and hops once for the rest.
constexpr float kFirstImpact = 0.62f;
constexpr float kFigureSeconds = 0.9f;
constexpr float kFigureRise = 70;
constexpr float kSquashSeconds = 0.22f;
// A combo from this size, or a shot that pops and drops this many bubbles, holds and shakes the field.
constexpr int kBigCombo = 3;
constexpr size_t kBigGroup = 10;

uint8_t alphaOf(float a, uint8_t opacity) {
    return static_cast<uint8_t>(std::clamp(a, 0.0f, 1.0f) * opacity);
}
eng::Color3B lighter(const eng::Color3B& c, float k) {
    auto up = [k](uint8_t v) { return static_cast<uint8_t>(v + (255 - v) * k); };
    return {up(c.r), up(c.g), up(c.b)};
}
}  // namespace

eng::Color3B GameFieldFeel::colourOf(int colour) {
    switch (colour) {
        case 1: return {255, 214, 60};
        case 2: return {70, 170, 255};
        case 3: return {255, 86, 86};
        default: return {255, 255, 255};
    }
}

eng::Color3B GameFieldFeel::popTint(int colour) {
    return lighter(colourOf(colour), 0.45f);
}

void GameFieldFeel::resetForGame(const Setup& setup) {
    clearAll();
    setup_ = setup;
    if (particleSprites_.empty()) {
        dotFrame_ = eng::SpriteFrameCache::instance().findSpriteFrame(kDotFrame);
        ringFrame_ = eng::SpriteFrameCache::instance().findSpriteFrame(kRingFrame);
        if (dotFrame_ && ringFrame_) {
            for (size_t i = 0; i < kMaxParticles; ++i) {
                eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(dotFrame_.get());
                sprite->setVisible(false);
                addChild(sprite, 2);
                particleSprites_.emplace_back(sprite);
            }
        } else {
            static bool told = false;  // one line for the process, not one per game
            if (!told)
                eng::logFormat(eng::LogLevel::Warn, kLogTag, "no %s or %s: the sparks are not drawn",
                               kDotFrame, kRingFrame);
            told = true;
        }
    }
    for (size_t i = figures_.size(); i < kScoreFigures; ++i) {
        eng::LabelBMFont* label = eng::LabelBMFont::create("0", kScoreFont);
        label->setVisible(false);
        addChild(label, 10);
        figures_.push_back({label, -1, {}, 1});
    }
    scheduleUpdate();
}

void GameFieldFeel::clearAll() {
    for (Particle& p : particles_) p.life = p.maxLife = 0;
    nextParticle_ = 0;
    for (Figure& f : figures_) {
        f.age = -1;
        f.label->setVisible(false);
    }
    for (Faller& f : fallers_) {
        f.bubble->setOpacity(255);
        f.standIn->removeFromParent();
    }
    fallers_.clear();
    for (Squash& s : squashes_) s.bubble->setScale(s.baseScale.x, s.baseScale.y);
    squashes_.clear();
    for (Coin& c : coins_) c.sprite->removeFromParent();
    coins_.clear();
    hold_ = 0;
    shakeTime_ = shakeLength_ = shakeAmp_ = 0;
    shake_ = eng::Vec2();
    punch_ = 1;
    launcherDir_ = eng::Vec2(0, 1);
    recoil_ = 0;
    lastFlightDx_ = 0;
    lastFlying_ = lastReady_ = nullptr;
    emberTimer_ = 0;
    feverStep_ = 0;
    lastGold_ = -1;
    coinQuiet_ = 0;
}

float GameFieldFeel::random01() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

eng::Vec2 GameFieldFeel::toLocal(const eng::Vec2& p) const {
    if (!setup_.bubbleLayer) return p;
    return convertToNodeSpace(setup_.bubbleLayer->convertToWorldSpace(p));
}

GameFieldFeel::Particle& GameFieldFeel::spawn() {
    // The slot after the newest is the oldest one: with the buffer full, it is dropped first.
    Particle& p = particles_[nextParticle_];
    nextParticle_ = (nextParticle_ + 1) % kMaxParticles;
    p = Particle();
    return p;
}

size_t GameFieldFeel::aliveParticles() const {
    return static_cast<size_t>(
        std::count_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.life < p.maxLife; }));
}

std::vector<eng::Vec2> GameFieldFeel::particlePositions() const {
    std::vector<eng::Vec2> out;
    for (size_t i = 0; i < kMaxParticles; ++i) {
        const Particle& p = particles_[(nextParticle_ + i) % kMaxParticles];
        if (p.life < p.maxLife) out.push_back(p.pos);
    }
    return out;
}

void GameFieldFeel::setReduceMotion(bool on) {
    setup_.reduceMotion = on;
    if (!on) return;
    hold_ = 0;
    shakeTime_ = shakeLength_ = 0;
    shake_ = eng::Vec2();
    punch_ = 1;
}

size_t GameFieldFeel::fallingStandIns() const {
    return fallers_.size();
}

// Moments ------------------------------------------------------------------------------------------------

void GameFieldFeel::shotFired() {
    recoil_ = 1;
}

void GameFieldFeel::bubbleLanded(GameBubbleManager* shot, bool popped) {
    if (!shot) return;
    if (!popped) SoundManager::Inst()->playEffect(kLandSound);
    auto squash = [this](GameBubbleManager* b, float strength, float length) {
        for (Squash& s : squashes_)
            if (s.bubble.get() == b) {
                s.age = 0;
                s.strength = strength;
                s.length = length;
                return;
            }
        squashes_.push_back({b, 0, length, strength, eng::Vec2(b->getScaleX(), b->getScaleY())});
        // Flattened in the very frame it hits.
        b->setScale(b->getScaleX() * (1 + strength), b->getScaleY() * (1 - strength));
    };
    squash(shot, 0.24f, kSquashSeconds);
    for (int side = 0; side < kBubbleSideCount; ++side)
        if (GameBubbleManager* n = shot->getNeighbour(static_cast<BubbleSide>(side))) squash(n, 0.08f, 0.3f);
    // A puff of dust where it hit.
    const eng::Vec2 at = toLocal(shot->getPosition());
    for (int i = 0; i < 5; ++i) {
        Particle& p = spawn();
        const float a = kPi * (0.2f + 0.6f * random01()) + kPi;  // downward half
        p.pos = at + eng::Vec2(std::cos(a), std::sin(a)) * kBubbleRadius * 0.8f;
        p.vel = eng::Vec2(std::cos(a), std::sin(a)) * (40 + 40 * random01());
        p.maxLife = 0.25f;
        p.size = 7;
        p.drag = 4;
        p.colour = {255, 255, 255};
    }
}

void GameFieldFeel::burst(const eng::Vec2& at, const eng::Color3B& colour, int count, float speed) {
    for (int i = 0; i < count; ++i) {
        Particle& p = spawn();
        const float a = 2 * kPi * (i + random01() * 0.7f) / count;
        const float v = speed * (0.55f + 0.6f * random01());
        p.pos = at;
        p.vel = eng::Vec2(std::cos(a) * v, std::sin(a) * v + 60);
        p.maxLife = 0.5f + 0.3f * random01();
        p.size = 10 + 8 * random01();
        p.gravity = 900;
        p.drag = 2.2f;
        p.colour = i % 3 == 0 ? lighter(colour, 0.6f) : colour;
    }
}

void GameFieldFeel::bubblePopped(const eng::Vec2& bubbleLayerPoint, int colour) {
    const eng::Vec2 at = toLocal(bubbleLayerPoint);
    const eng::Color3B c = colourOf(colour);
    burst(at, c, 12, 430);
    Particle& ring = spawn();
    ring.pos = at;
    ring.maxLife = 0.28f;
    ring.size = kBubbleRadius;
    ring.ring = true;
    ring.colour = lighter(c, 0.5f);
}

void GameFieldFeel::groupScored(const eng::Vec2& bubbleLayerPoint, int score, int combo, size_t popped,
                                size_t dropped) {
    const eng::Vec2 at = toLocal(bubbleLayerPoint);
    if (score > 0 && !figures_.empty()) {
        Figure& f = figures_[nextFigure_];
        nextFigure_ = (nextFigure_ + 1) % figures_.size();
        f.age = 0;
        f.from = at + eng::Vec2(0, kBubbleRadius);
        f.size = 1 + 0.06f * std::min(std::max(combo - 1, 0), 10);
        f.label->setString("+" + std::to_string(score));
        f.label->setPosition(f.from);
        f.label->setVisible(true);
    }
    if (setup_.watch.fever && setup_.watch.fever()) {
        SoundManager::Inst()->playEffect(kFeverSteps[feverStep_]);
        feverStep_ = std::min(feverStep_ + 1, 7);
    }
    const bool big = combo >= kBigCombo || popped + dropped >= kBigGroup;
    if (!big || setup_.reduceMotion) return;
    // Bigger combos hold longer and shake harder, within bounds a player can still aim through.
    const int weight = std::max(combo, static_cast<int>((popped + dropped) / 4));
    hold_ = std::min(2 + weight / 2, 6);
    shakeAmp_ = std::min(3.0f + 1.2f * weight, 12.0f);
    shakeLength_ = std::min(0.18f + 0.03f * weight, 0.4f);
    shakeTime_ = 0;
    punchAt_ = at + getPosition();
    Particle& flash = spawn();
    flash.pos = at;
    flash.maxLife = 0.35f;
    flash.size = kBubbleRadius * 2.2f;
    flash.ring = true;
    flash.colour = {255, 250, 220};
}

void GameFieldFeel::dropStarted(const std::vector<GameBubbleManager*>& drop) {
    for (GameBubbleManager* b : drop) {
        if (fallers_.size() >= kMaxFallers) break;  // the rest fall as they are, straight
        auto* look = dynamic_cast<eng::Sprite*>(b->getChildByTag(GameBubbleManager::kSpriteTag));
        if (!look || !look->getSpriteFrame()) continue;
        eng::Sprite* standIn = eng::Sprite::createWithSpriteFrame(look->getSpriteFrame());
        if (!standIn) continue;
        Faller f;
        f.bubble = b;
        f.standIn = standIn;
        f.startY = b->getPositionY();
        f.x = b->getPositionX();
        f.vx = (random01() - 0.5f) * 48;
        standIn->setPosition(toLocal(b->getPosition()));
        addChild(standIn, 1);
        b->setOpacity(0);
        fallers_.push_back(f);
    }
}

bool GameFieldFeel::coinDropped(const eng::Vec2& world) {
    if (coins_.size() >= kMaxCoins) return false;
    eng::SpriteFrame* frame = eng::SpriteFrameCache::instance().findSpriteFrame(kCoinFrame);
    if (!frame) return false;  // the game's own coin stays in sight
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(frame);
    Coin c;
    c.sprite = sprite;
    c.from = convertToNodeSpace(world);
    c.to = convertToNodeSpace(setup_.goldCounter);
    c.length = 0.42f + 0.12f * random01();
    c.lift = 40 + 50 * random01();
    sprite->setPosition(c.from);
    sprite->setScale(0.6f);
    addChild(sprite, 5);
    coins_.push_back(c);
    return true;
}

void GameFieldFeel::stepCoins(float dt) {
    size_t kept = 0;
    for (Coin& c : coins_) {
        c.age += dt;
        const float t = std::min(c.age / c.length, 1.0f);
        if (t >= 1) {
            c.sprite->removeFromParent();
            if (coinQuiet_ == 0) {
                SoundManager::Inst()->playEffect(kCoinSound);
                coinQuiet_ = 5;  // a shower of coins rings, it does not buzz
            }
            Particle& ring = spawn();
            ring.pos = c.to;
            ring.maxLife = 0.22f;
            ring.size = 16;
            ring.ring = true;
            ring.colour = {255, 236, 120};
            continue;
        }
        // Up and over, faster as it goes, smaller as it reaches the icon.
        const float u = t * t;
        const eng::Vec2 p = c.from + (c.to - c.from) * u + eng::Vec2(0, c.lift * 4 * t * (1 - t));
        c.sprite->setPosition(p);
        c.sprite->setScale(0.6f - 0.28f * u, (0.6f - 0.28f * u) * (0.6f + 0.4f * std::fabs(std::cos(t * 9))));
        coins_[kept++] = c;
    }
    coins_.resize(kept);
}

// Per frame ---------------------------------------------------------------------------------------------

void GameFieldFeel::update(float dt) {
    watchFlight();
    watchReady();
    watchGold();
    stepFallers();  // they follow the game's own falling bubbles, held or not
    if (hold_ > 0) {
        // The hold: the burst stays still and the field sits zoomed in on the group for a few frames.
        --hold_;
        punch_ = 1.025f;
        return;
    }
    punch_ = 1;
    watchFever(dt);
    stepCoins(dt);
    stepParticles(dt);
    stepFigures(dt);
    stepSquashes(dt);
    stepShake(dt);
    recoil_ = std::max(0.0f, recoil_ - dt * 6);
}

void GameFieldFeel::watchFlight() {
    const GameBubbleManager* flying = setup_.watch.flying ? setup_.watch.flying() : nullptr;
    if (flying != lastFlying_) {
        lastFlying_ = flying;
        lastFlightDx_ = 0;
        if (flying) lastFlightPos_ = flying->getPosition();
        return;
    }
    if (!flying) return;
    // A wall bounce is where the flight turns across: a spark on the wall and the bounce sound.
    const eng::Vec2 pos = flying->getPosition();
    const float dx = pos.x - lastFlightPos_.x;
    if (lastFlightDx_ != 0 && dx != 0 && (dx > 0) != (lastFlightDx_ > 0)) {
        SoundManager::Inst()->playEffect(kBounceSound);
        const float wallX = dx > 0 ? 0.0f : setup_.fieldWidth;
        burst(toLocal(eng::Vec2(wallX, pos.y)), {255, 255, 255}, 6, 160);
    }
    if (dx != 0) lastFlightDx_ = dx;
    lastFlightPos_ = pos;
}

void GameFieldFeel::watchReady() {
    const GameBubbleManager* ready = setup_.watch.ready ? setup_.watch.ready() : nullptr;
    if (ready == lastReady_) return;
    lastReady_ = ready;
    if (!ready) return;
    // The next ball takes its place: a ring in its colour at the shooter.
    Particle& ring = spawn();
    ring.pos = toLocal(setup_.shooter);
    ring.maxLife = 0.25f;
    ring.size = kBubbleRadius * 1.1f;
    ring.ring = true;
    ring.colour = lighter(colourOf(ready->getBubbleColor() > 0 ? ready->getBubbleColor() : ready->getType()), 0.4f);
}

void GameFieldFeel::watchFever(float dt) {
    if (!setup_.watch.fever || !setup_.watch.fever()) {
        feverStep_ = 0;
        return;
    }
    // Embers rise from the aiming line while the fever burns.
    emberTimer_ += dt;
    while (emberTimer_ > 0.02f) {
        emberTimer_ -= 0.02f;
        Particle& p = spawn();
        p.pos = toLocal(eng::Vec2(setup_.fieldWidth * random01(), setup_.floorY));
        p.vel = eng::Vec2((random01() - 0.5f) * 40, 120 + 140 * random01());
        p.maxLife = 1.1f + 0.6f * random01();
        p.size = 6 + 6 * random01();
        p.gravity = -40;
        const float k = random01();
        p.colour = {255, static_cast<uint8_t>(150 + 90 * k), static_cast<uint8_t>(40 + 50 * k)};
    }
}

void GameFieldFeel::watchGold() {
    if (coinQuiet_ > 0) --coinQuiet_;
    const int gold = setup_.watch.gold ? setup_.watch.gold() : 0;
    // Gold won without a coin in the air (a bubble popped above the field) rings at once.
    if (lastGold_ >= 0 && gold > lastGold_ && coinQuiet_ == 0 && coins_.empty()) {
        SoundManager::Inst()->playEffect(kCoinSound);
        coinQuiet_ = 5;  // a shower of coins rings, it does not buzz
    }
    lastGold_ = gold;
}

void GameFieldFeel::stepParticles(float dt) {
    for (Particle& p : particles_) {
        if (p.life >= p.maxLife) continue;
        p.life += dt;
        p.vel.y -= p.gravity * dt;
        p.vel = p.vel * std::max(0.0f, 1 - p.drag * dt);
        p.pos = p.pos + p.vel * dt;
    }
}

void GameFieldFeel::stepFigures(float dt) {
    for (Figure& f : figures_) {
        if (f.age < 0) continue;
        f.age += dt;
        const float t = std::min(f.age / kFigureSeconds, 1.0f);
        if (t >= 1) {
            f.age = -1;
            f.label->setVisible(false);
            continue;
        }
        const float rise = 1 - (1 - t) * (1 - t);  // eases out
        f.label->setPosition(f.from + eng::Vec2(0, kFigureRise * rise));
        const float pop = t < 0.12f ? 1.5f - 0.5f * (t / 0.12f) : 1.0f;
        f.label->setScale(pop * f.size);
        f.label->setOpacity(t < 0.65f ? 255 : static_cast<uint8_t>(255 * (1 - (t - 0.65f) / 0.35f)));
    }
}

void GameFieldFeel::stepFallers() {
    const float floor = setup_.floorY;
    size_t kept = 0;
    for (Faller& f : fallers_) {
        GameBubbleManager* b = f.bubble.get();
        const bool falling = b->isVisible() && (!setup_.watch.stillFalling || setup_.watch.stillFalling(b));
        if (!falling) {
            b->setOpacity(255);
            f.standIn->removeFromParent();
            continue;
        }
        // The game's bubble falls evenly; its stand-in falls from rest with gravity over the same time,
        // meets the line first, and hops once to land there when the game's bubble does.
        const float height = std::max(1.0f, f.startY - floor);
        const float share = std::clamp((f.startY - b->getPositionY()) / height, 0.0f, 1.0f);
        float y;
        if (share < kFirstImpact) {
            const float u = share / kFirstImpact;
            y = f.startY - height * u * u;
        } else {
            const float u = (share - kFirstImpact) / (1 - kFirstImpact);
            const float hop = height * (1 - kFirstImpact) * (1 - kFirstImpact) / (4 * kFirstImpact * kFirstImpact);
            y = floor + hop * 4 * u * (1 - u);
        }
        const float x = std::clamp(f.x + f.vx * share, kBubbleRadius, setup_.fieldWidth - kBubbleRadius);
        f.standIn->setPosition(toLocal(eng::Vec2(x, y)));
        f.standIn->setRotation(f.vx * share * 3);
        fallers_[kept++] = f;
    }
    fallers_.resize(kept);
}

void GameFieldFeel::stepSquashes(float dt) {
    size_t kept = 0;
    for (Squash& s : squashes_) {
        if (!s.bubble->isVisible()) continue;  // back in the pool, which shows it plain again
        s.age += dt;
        if (s.age >= s.length) {
            s.bubble->setScale(s.baseScale.x, s.baseScale.y);
            continue;
        }
        const float t = s.age / s.length;
        // Flattened on the hit, then one spring past round and back.
        const float k = s.strength * std::cos(t * 1.5f * kPi) * (1 - t);
        s.bubble->setScale(s.baseScale.x * (1 + k), s.baseScale.y * (1 - k));
        squashes_[kept++] = s;
    }
    squashes_.resize(kept);
}

void GameFieldFeel::stepShake(float dt) {
    if (shakeTime_ >= shakeLength_) {
        shake_ = eng::Vec2();
        return;
    }
    shakeTime_ += dt;
    const float fade = std::max(0.0f, 1 - shakeTime_ / shakeLength_);
    const float a = shakeAmp_ * fade * fade;
    shake_ = eng::Vec2(std::round(a * std::sin(shakeTime_ * 95)), std::round(a * 0.7f * std::cos(shakeTime_ * 71)));
}

// Drawing ----------------------------------------------------------------------------------------------

void GameFieldFeel::visit(eng::Renderer& renderer, const eng::VisitState& state) {
    // The particles' sprites follow the particles only when the field is drawn.
    if (isVisible()) syncParticleSprites();
    eng::Node::visit(renderer, state);
}

void GameFieldFeel::syncParticleSprites() {
    if (particleSprites_.empty()) return;
    for (size_t i = 0; i < kMaxParticles; ++i) {
        const Particle& p = particles_[i];
        eng::Sprite* sprite = particleSprites_[i].get();
        if (p.life >= p.maxLife) {
            sprite->setVisible(false);
            continue;
        }
        const float t = p.life / p.maxLife;
        sprite->setVisible(true);
        sprite->setPosition(p.pos);
        if (p.ring) {
            // A thin ring that widens and fades.
            sprite->setSpriteFrame(ringFrame_.get());
            sprite->setScale(2 * p.size * (0.6f + 0.8f * t) / kRingPicture);
            sprite->setOpacity(static_cast<uint8_t>(230 * (1 - t)));
        } else {
            // A soft dot, shrinking as it dies.
            sprite->setSpriteFrame(dotFrame_.get());
            sprite->setScale(2 * p.size * (1 - 0.6f * t) / kDotPicture);
            sprite->setOpacity(static_cast<uint8_t>(255 * (1 - t * t)));
        }
        sprite->setColor(p.colour);
    }
}

void GameFieldFeel::draw(eng::Renderer& renderer, const eng::AffineTransform& world, uint8_t opacity,
                         const eng::Color3B&) {
    drawLauncher(renderer, world, opacity);
}

void GameFieldFeel::drawLauncher(eng::Renderer& renderer, const eng::AffineTransform& world, uint8_t opacity) {
    const GameBubbleManager* ready = setup_.watch.ready ? setup_.watch.ready() : nullptr;
    const GameBubbleManager* flying = setup_.watch.flying ? setup_.watch.flying() : nullptr;
    if (!ready && !flying) return;
    const eng::Vec2 aim = setup_.watch.aim ? setup_.watch.aim() : eng::Vec2(-1, -1);
    if (aim.x >= 0 && aim.y >= 0) {
        const eng::Vec2 d = aim - setup_.shooter;
        const float len = d.length();
        if (len > 1) launcherDir_ = d * (1 / len);
    }
    const eng::Vec2 dir = launcherDir_;
    const eng::Vec2 side(-dir.y, dir.x);
    const eng::Vec2 centre = toLocal(setup_.shooter);
    // The arrow stands off the ball and is pulled back at a shot.
    const float from = kBubbleRadius + 8 - 10 * recoil_, tip = from + 34;
    const eng::Color3B edge(120, 60, 20), fill(255, 236, 150);
    const uint8_t a = alphaOf(0.92f, opacity);
    std::vector<eng::Vertex> v;
    auto add = [&](const eng::Vec2& p, const eng::Color3B& c) {
        eng::Vertex out;
        out.position = world.apply(centre + p);
        out.color = eng::Color4B(c, a);
        v.push_back(out);
    };
    // Outline first, then the fill inside it.
    add(dir * (tip + 4), edge);
    add(dir * (from - 3) + side * 19, edge);
    add(dir * (from + 6), edge);
    add(dir * (from - 3) - side * 19, edge);
    add(dir * tip, fill);
    add(dir * from + side * 14, fill);
    add(dir * (from + 8), fill);
    add(dir * from - side * 14, fill);
    renderer.drawTriangles(nullptr, v, {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7});
}
