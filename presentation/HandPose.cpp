// Switching the hand's picture when its pose changes.
#include "presentation/HandPose.h"

#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

// Follows the animator's "press" flag and changes the picture and scale only when the pose differs
// from the last one drawn; starting from -1 forces the first draw.
void HandPose::LateUpdate() {
    if (anim == nullptr || image == nullptr)
        return;
    int pose = anim->GetBool("press") ? 1 : 0;
    if (pose == shown_)
        return;
    shown_ = pose;
    image->sprite = pose == 1 ? pressSprite : pointSprite;
    float s = pose == 1 ? pressScale : 1.0f;
    image->transform().SetLocalScale({s, s, 1});
}
