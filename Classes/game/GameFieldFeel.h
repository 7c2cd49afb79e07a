// The feel of the play field: what a game shows and plays around its rules, and never feeds back into
// them. Sparks in a popped bubble's colour, a squash of the ball that lands and a small swell of its
// neighbours, fallen bubbles drawn falling with gravity and one bounce off the aiming line, a score figure
// rising where a group popped, a hold and a shake of the whole field scaled by the combo, embers while
// the fever runs, and the launcher arrow at the shooter that shows the aim and recoils at a shot.
//
// It only reads the game (the flying bubble, the ready bubble, the aim, the fever flag, the gold) and
// changes nodes that no rule reads: its own particles and score figures, the scale of field bubbles, the
// opacity of a falling bubble (a falling bubble's stand-in is drawn instead; the pool shows a bubble again
// when it takes it back). Its randomness is its own generator, so the game's draws stay the game's: a
// replay's state hashes are the same with the feel drawn, held back by "Reduce motion", or never drawn.
//
// Effects are capped: at most kMaxParticles particles live, and a new one replaces the oldest, so a huge
// drop never costs more than a full buffer. Particles are pooled sprites of one soft dot and one ring
// picture; without those pictures nothing of them is drawn and one line is logged. Main thread only, like
// every scene node.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class GameBubbleManager;

class GameFieldFeel : public eng::Node {
  public:
    static constexpr size_t kMaxParticles = 320;
    static constexpr size_t kScoreFigures = 6;
    static constexpr size_t kMaxFallers = 64;
    static constexpr size_t kMaxCoins = 24;
    static constexpr const char* kCoinFrame = "gold_coin.png";
    static constexpr const char* kDotFrame = "feel_dot.png";
    static constexpr const char* kRingFrame = "feel_ring.png";
    static constexpr const char* kScoreFont = "font/number_gold.fnt";
    static constexpr const char* kLandSound = "sound/ef_land.mp3";
    static constexpr const char* kBounceSound = "sound/ef_bounce.mp3";
    static constexpr const char* kCoinSound = "sound/ef_coin.mp3";
    /// A chime a step higher for each group popped in one fever.
    static constexpr const char* kFeverSteps[8] = {
        "sound/ef_fever_01.mp3", "sound/ef_fever_02.mp3", "sound/ef_fever_03.mp3", "sound/ef_fever_04.mp3",
        "sound/ef_fever_05.mp3", "sound/ef_fever_06.mp3", "sound/ef_fever_07.mp3", "sound/ef_fever_08.mp3"};

    /// What the feel reads of its game, each frame. Every answer may be null or empty.
    struct Watch {
        std::function<const GameBubbleManager*()> flying;  // the shot in flight
        std::function<const GameBubbleManager*()> ready;   // the ball at the shooter
        std::function<eng::Vec2()> aim;                    // bubble-layer point aimed at; x < 0: none
        std::function<bool()> fever;
        std::function<int()> gold;
        std::function<bool(const GameBubbleManager*)> stillFalling;
    };
    struct Setup {
        eng::Node* bubbleLayer = nullptr;  // the points of every moment are in its space
        eng::Vec2 shooter;                 // bubble-layer point
        float floorY = 0;                  // where fallen bubbles leave the field (the aiming line)
        float fieldWidth = 640;
        eng::Vec2 goldCounter;      // world point of the gold counter's coin icon
        bool reduceMotion = false;  // no hold and no shake
        Watch watch;
    };

    static GameFieldFeel* create() { return eng::autoreleased(new GameFieldFeel()); }
    /// The colour of a bubble colour (1 yellow, 2 blue, 3 red; white for any other), and the lighter
    /// tint its pop flash takes.
    static eng::Color3B colourOf(int colour);
    static eng::Color3B popTint(int colour);
    const char* className() const override { return "GameFieldFeel"; }

    /// A new game: every effect gone, the launcher pointing up.
    void resetForGame(const Setup& setup);

    // The moments the game raises (points in the bubble layer) -----------------------------------------
    void shotFired();
    /// The shot came to rest linked in; `neighbours` swell a little, the shot squashes.
    void bubbleLanded(GameBubbleManager* shot, bool popped);
    void bubblePopped(const eng::Vec2& at, int colour);
    /// A group scored: a rising figure at `at`, and a hold and a shake for a big combo or a big group.
    void groupScored(const eng::Vec2& at, int score, int combo, size_t popped, size_t dropped);
    /// Bubbles that start to fall: each is drawn by a stand-in with gravity and one bounce.
    void dropStarted(const std::vector<GameBubbleManager*>& drop);
    /// A coin appeared at `world`: it flies in an arc into the gold counter's icon, leaving the figure
    /// beside it readable, and rings there. False when it is not shown (too many in the air, no picture):
    /// the game's own coin stays in sight then.
    bool coinDropped(const eng::Vec2& world);
    size_t flyingCoins() const { return coins_.size(); }

    void update(float dt) override;
    void visit(eng::Renderer& renderer, const eng::VisitState& state) override;
    void draw(eng::Renderer& renderer, const eng::AffineTransform& world, uint8_t opacity,
              const eng::Color3B& color) override;

    /// The offset and zoom the field is drawn with this frame (zero and one under "Reduce motion").
    eng::Vec2 shakeOffset() const { return shake_; }
    float punchScale() const { return punch_; }
    /// The centre of the zoom, in the points of the feel's parent.
    eng::Vec2 punchCentre() const { return punchAt_; }

    /// "Reduce motion" for a game already on the stage (a game reads the option when it starts).
    void setReduceMotion(bool on);
    bool reducesMotion() const { return setup_.reduceMotion; }

    size_t aliveParticles() const;
    /// Where the live particles are, oldest first (in the feel's points).
    std::vector<eng::Vec2> particlePositions() const;
    size_t fallingStandIns() const;
    const eng::LabelBMFont* scoreFigure(size_t i) const { return i < figures_.size() ? figures_[i].label.get() : nullptr; }
    int holdFramesLeft() const { return hold_; }
    /// The launcher's direction (unit vector, from the shooter).
    eng::Vec2 launcherDirection() const { return launcherDir_; }

  private:
    struct Particle {
        eng::Vec2 pos, vel;
        float life = 0, maxLife = 0;  // alive while life < maxLife
        float size = 0, gravity = 0, drag = 0;
        eng::Color3B colour;
        bool ring = false;  // an expanding ring instead of a soft dot
    };
    struct Figure {
        eng::RefPtr<eng::LabelBMFont> label;
        float age = -1;  // negative: unused
        eng::Vec2 from;
        float size = 1;  // bigger for a bigger combo
    };
    struct Faller {
        eng::RefPtr<GameBubbleManager> bubble;
        eng::RefPtr<eng::Sprite> standIn;
        float startY = 0, vx = 0, x = 0;  // bubble-layer points
    };
    struct Coin {
        eng::RefPtr<eng::Sprite> sprite;
        eng::Vec2 from, to;
        float age = 0, length = 0, lift = 0;
    };
    struct Squash {
        eng::RefPtr<GameBubbleManager> bubble;
        float age = 0, length = 0, strength = 0;
        eng::Vec2 baseScale;
    };

    eng::Vec2 toLocal(const eng::Vec2& bubbleLayerPoint) const;
    Particle& spawn();
    void burst(const eng::Vec2& at, const eng::Color3B& colour, int count, float speed);
    void stepParticles(float dt);
    void stepFigures(float dt);
    void stepFallers();
    void stepSquashes(float dt);
    void stepShake(float dt);
    void watchFlight();
    void watchReady();
    void watchFever(float dt);
    void watchGold();
    void clearAll();
    float random01();
    void drawLauncher(eng::Renderer& renderer, const eng::AffineTransform& world, uint8_t opacity);

    Setup setup_;
    std::array<Particle, kMaxParticles> particles_{};
    std::vector<eng::RefPtr<eng::Sprite>> particleSprites_;  // one per particle slot; empty: none drawn
    eng::RefPtr<eng::SpriteFrame> dotFrame_, ringFrame_;
    void syncParticleSprites();
    size_t nextParticle_ = 0;  // the oldest slot: the next one taken
    std::vector<Figure> figures_;
    size_t nextFigure_ = 0;
    std::vector<Faller> fallers_;
    std::vector<Squash> squashes_;
    std::vector<Coin> coins_;
    void stepCoins(float dt);
    uint32_t seed_ = 0x9e3779b9u;  // its own sequence, apart from the game's generator
    int hold_ = 0;                 // frames the field is held on a big combo
    float shakeTime_ = 0, shakeLength_ = 0, shakeAmp_ = 0;
    eng::Vec2 shake_;
    float punch_ = 1;
    eng::Vec2 punchAt_;
    eng::Vec2 launcherDir_{0, 1};
    float recoil_ = 0;
    float lastFlightDx_ = 0;
    eng::Vec2 lastFlightPos_;
    const GameBubbleManager* lastFlying_ = nullptr;
    const GameBubbleManager* lastReady_ = nullptr;
    float emberTimer_ = 0;
    int feverStep_ = 0;  // the next chime of this fever
    int lastGold_ = 0;
    int coinQuiet_ = 0;  // frames before the coin sound may play again
};
