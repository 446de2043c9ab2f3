#pragma once
// A stored variant played on the board move by move on a thread of its own.
// The moves are checked and their positions made on the window's thread
// first; the thread then only waits out each step on the clock and shows
// the next position through the host. It stops at a stop request or when
// another problem becomes current, and waits while paused (ANIMATION_PAUSED)
// without touching the window's events.

#include "platform/clock.h"
#include "problems/variants/variant.h"

class TProblem;

// False, having said why, when a move of the variant is illegal: nothing
// moves then. False too while another animation runs. The clock must
// outlive the animation.
bool StartVariantAnimation(TProblem& problem, const TVariant& variant, const TClock& clock);
// The main variant animated; false without one.
bool StartMainVariantAnimation(TProblem& problem, const TClock& clock);
void PauseVariantAnimation();
void ResumeVariantAnimation();
void StopVariantAnimation();
// Waits until the animation thread has ended.
void JoinVariantAnimation();
