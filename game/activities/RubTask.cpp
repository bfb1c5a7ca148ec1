#include "activities/RubTask.h"

#include "app/Music.h"
#include "engine/core/Director.h"
#include "engine/scene/Node.h"
#include "engine/services/Audio.h"

using engine::Node;

RubTask::Outcome RubTask::move(Music& sound, const RubSpec& spec, Node* tool, Node* target, Node* bar, Node* fill) {
    if (!tool || !target || !fill) return Outcome::Apart;
    if (!tool->worldBoundingBox().intersects(target->worldBoundingBox())) return Outcome::Apart;

    if (bar) bar->setVisible(true);
    if (spec.onContact) spec.onContact();
    if (!soundOn_) {
        soundId_ = sound.playEffect(spec.sound, true);
        soundOn_ = true;
    }
    if (fill->scaleX() < 1.0) {
        if (spec.onStep) spec.onStep();
        // The sum in double precision, kept as a float: from 0, 250 steps of
        // 0.004 land just above 1.0, so the 251st move completes.
        fill->setScaleX(static_cast<float>(fill->scaleX() + spec.fillStep));
        if (bar) bar->setVisible(true);
        return Outcome::Counted;
    }

    sound.stopAllEffect();
    fill->setScaleX(0);
    if (bar) bar->setVisible(false);
    soundOn_ = false;
    soundId_ = 0;
    sound.playEffect(spec.completionSound, false);
    if (spec.onComplete) spec.onComplete();
    return Outcome::Completed;
}

void RubTask::release() {
    if (soundOn_) engine::Director::instance().audio().stopEffect(soundId_);
    soundOn_ = false;
    soundId_ = 0;
}
