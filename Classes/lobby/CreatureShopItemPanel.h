// The creature shop's slot-machine strip: a row of creature cards drifting left inside a clipped window.
// A draw rebuilds the row from the box's grades with the drawn creature as the 27th card, then spins the
// strip (back-in, a long linear run, an ease-out) so that card stops at the centre, and tells the handler.
// Between draws it drifts idly. Runs on the main thread from its per-frame update and its actions.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "Classes/data/CatalogueRecords.h"
#include "Classes/frame/GameObject.h"
#include "engine/base/Ref.h"

class CreatureShopCard;

class CreatureShopItemPanel : public GameObject {
  public:
    static constexpr float kClipWidth = 592;
    static constexpr float kClipHeight = 217;
    static constexpr float kCardSpacing = 155;
    static constexpr float kFirstCardX = -451;
    static constexpr float kCardHalfWidth = 77;
    static constexpr int kCandidateCount = 40;
    static constexpr int kInitialCards = 6;
    /// The drawn creature replaces this candidate: the 27th card placed, which stops at the centre.
    static constexpr int kDrawnCandidate = 26;
    static constexpr float kIdleSpeed = 70;
    static constexpr float kRefillDelay = 2.5f;
    /// The three legs of the spin: distances left and their seconds.
    static constexpr float kLeg1 = 310, kLeg1Seconds = 1.5f;
    static constexpr float kLeg2 = 3239, kLeg2Seconds = 4.75f;
    static constexpr float kLeg3 = 30, kLeg3Seconds = 1.3f;
    static constexpr const char* kSpinMusic = "sound/creature_select1.mp3";
    static constexpr const char* kLobbyMusic = "sound/bgm/lobby_bgm.mp3";

    static CreatureShopItemPanel* create();
    const char* className() const override { return "CreatureShopItemPanel"; }

    /// Every catalogue creature of grade min..max, shuffled with the 48-bit generator, repeated end to end
    /// and cut to kCandidateCount; empty when no creature has such a grade.
    static std::vector<ShopCreatureItem> makeCandidateList(int minGrade, int maxGrade);

    /// Builds the clip and the first cards, and starts drifting (once).
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    /// Spins to `creature` over cards of grades min..max; the handler hears its id when the strip stops.
    void startSelectAni(int minGrade, int maxGrade, const ShopCreatureItem& creature);
    void setHandler(std::function<void(const std::string&)> handler) { handler_ = std::move(handler); }

    bool isSelecting() const { return selecting_; }
    bool isAutoScroll() const { return autoScroll_; }
    float getStripX() const;
    /// The card nearest the centre of the window, or null.
    CreatureShopCard* centreCard() const;
    const std::vector<ShopCreatureItem>& getCandidates() const { return candidates_; }
    const std::deque<eng::RefPtr<CreatureShopCard>>& getCards() const { return cards_; }

  private:
    void setCandidates(int minGrade, int maxGrade);
    void makeInitCardState();
    void setCardPosition(CreatureShopCard* card);
    void endSelectAni();
    void showSelectFrame(bool shown);

    std::vector<ShopCreatureItem> candidates_;
    std::deque<eng::RefPtr<CreatureShopCard>> cards_;
    size_t cursor_ = 0;
    int placedCards_ = 0;
    eng::Node* strip_ = nullptr;  // not owning: a child of the clip's centre node
    ShopCreatureItem drawn_;
    bool autoScroll_ = false;
    bool selecting_ = false;
    float speed_ = kIdleSpeed;
    std::function<void(const std::string&)> handler_;
};
