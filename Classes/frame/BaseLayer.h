// The base of every full-screen layer: it binds its layout's named nodes, becomes the running layer
// and the back-key handler while on the stage, ticks the process-wide per-frame services and keeps the
// bookkeeping of which screen entered last.
#pragma once

#include <functional>
#include <string>

#include "Classes/frame/BackBtnHandler.h"
#include "Classes/frame/MemberNodeMap.h"
#include "Classes/server/FBManagerHandler.h"
#include "Classes/server/ServerRequestHandler.h"
#include "engine/layout/LayoutInterfaces.h"
#include "engine/scene/Layer.h"

class BaseLayer : public eng::Layer,
                  public BackBtnHandler,
                  public eng::MemberAssigner,
                  public eng::SelectorResolver,
                  public ServerRequestHandler,
                  public FBManagerHandler {
  public:
    static BaseLayer* create();
    BaseLayer();
    ~BaseLayer() override;
    const char* className() const override { return "BaseLayer"; }

    // Screen bookkeeping ------------------------------------------------------------------------------
    /// Name of the screen that entered last (a Constants::LayerName text).
    static std::string CurrLayer;
    /// The value CurrLayer had before that.
    static std::string PrevLayer;
    /// The full-screen layer that entered last (not owning; cleared when it leaves while still current).
    static BaseLayer* CurrRunningLayer;

    /// PrevLayer <- CurrLayer; CurrLayer <- name.
    static void setLayerName(const std::string& name);
    static BaseLayer* getRunningLayer() { return CurrRunningLayer; }
    static void setRunningLayer(BaseLayer* layer) { CurrRunningLayer = layer; }
    /// Forgets the bookkeeping (test set-up).
    static void resetScreenBookkeeping();

    // Lifecycle ---------------------------------------------------------------------------------------
    /// Becomes the running layer, schedules the tick, takes the back key, hides the wait screen.
    /// Subclasses call this first, then setLayerName with their screen's name.
    void onEnter() override;
    void onExit() override;
    /// The per-frame tick: the sound queue, the guest Facebook simulation and the server clock estimate.
    /// Subclasses that override it call it first.
    void update(float dt) override;

    // Keys --------------------------------------------------------------------------------------------
    /// The device back key: handed to the newest BackBtnManager handler.
    void keyBackClicked() override;
    void onBackBtnClicked() override {}

    // Layout binding ----------------------------------------------------------------------------------
    bool onAssignMember(eng::Ref* target, const std::string& name, eng::Node* node) override;
    /// No handler for any name by default.
    std::function<void(eng::Ref*)> onResolveSelector(eng::Ref* target,
                                                     const std::string& selectorName) override;

    /// The node the layout bound as `name`, or null without a word: for members a layout may leave out.
    /// A member the screen cannot work without is read through GF_MEMBER, which logs its absence.
    eng::Node* getMemberNode(const std::string& name) const { return members_.find(name); }
    const MemberNodeMap& members() const { return members_; }

  protected:
    MemberNodeMap members_;
};

/// The member `name` of a BaseLayer or GameObject as T*; a missing one writes an assertion message with
/// this call's file and line to the error log and answers null. Use it for the members a screen needs;
/// getMemberNode is the silent lookup of optional ones.
#define GF_MEMBER(T, name) memberAs<T>(members_, name, __FILE__, __LINE__)
