/*
 * Changes the private flag and the animator's "isPressed" together, so isPressed() matches what
 * was last sent.
 */
#include "characters/input/TouchGestureHandController.h"

void TouchGestureHandController::Press() {
    isPressed_ = true;
    animator.SetBool("isPressed", true);
}

void TouchGestureHandController::HandStop() {
    isPressed_ = false;
    animator.SetBool("isPressed", false);
}
