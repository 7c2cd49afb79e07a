// The phases of one game on the play field, in the order a game goes through them. Magic time takes a
// game from MagicTimeOffer back to Countdown; the pause popup may open over any phase and changes none.
#pragma once

enum class GamePhase {
    /// Before play: the 3-2-1 (or the friendship popup, the bonus intro, magic time's restart); no shot.
    Countdown,
    /// Play with time left.
    Play,
    /// Play with the fever on (the fever of the bonus stage outlasts the clock: see isFeverMode()).
    Fever,
    /// Play while a creature strike is pending or shown.
    Strike,
    /// The clock ran out; no shot until the last one is granted.
    TimeOver,
    /// One more shot granted after time-over.
    LastShot,
    /// The last shot fired; the game ends once the field has settled.
    LastShotFired,
    /// The magic-time popup waits for the player's answer.
    MagicTimeOffer,
    /// The game ended: its results are computed, sent and shown.
    Results,
};
