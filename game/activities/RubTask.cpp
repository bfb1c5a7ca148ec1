/*
 * Turns each move of a held tool into one of three outcomes, keeping progress in the fill's x
 * scale alone and the loop's sound id for move() and release() to share.
 */
#include "activities/RubTask.h"

#include "base/Music.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/services/Audio.h"

using engine::Node;

RubTask::Outcome RubTask::move(Music& sound, const RubValues& values, Node* tool, Node* target, Node* bar, Node* fill) {
    // The bar may be null, but without a fill there is nowhere to keep progress.
    if (!tool || !target || !fill) return Outcome::Apart;
    if (!tool->worldBoundingBox().intersects(target->worldBoundingBox())) return Outcome::Apart;

    if (bar) bar->setVisible(true);
    if (values.onContact) values.onContact();
    // Sliding off the target leaves the loop running, so contact regained must not start a second
    // one.
    if (!soundOn_) {
        soundId_ = sound.playEffect(values.sound, true);
        soundOn_ = true;
    }
    if (fill->scaleX() < 1.0) {
        if (values.onStep) values.onStep();
        // The sum in double precision, kept as a float: from 0, 250 steps of
        // 0.004 land just above 1.0, so the 251st move completes.
        fill->setScaleX(static_cast<float>(fill->scaleX() + values.fillStep));
        if (bar) bar->setVisible(true);
        return Outcome::Counted;
    }

    // This stops the completion sound as well if it comes after it.
    sound.stopAllEffect();
    fill->setScaleX(0);
    if (bar) bar->setVisible(false);
    soundOn_ = false;
    soundId_ = 0;
    sound.playEffect(values.completionSound, false);
    if (values.onComplete) values.onComplete();
    return Outcome::Completed;
}

void RubTask::release() {
    if (soundOn_) engine::Director::instance().audio().stopEffect(soundId_);
    soundOn_ = false;
    soundId_ = 0;
}
