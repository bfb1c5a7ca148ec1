/*
 * Plays the dress-up scene through ActivityPlay, whose harness run_ points to. The gestures build
 * on each other: putOn is pick followed by carryOntoBaby, and pick first calls open to bring up
 * the right page. pick leaves the finger down, so carryOntoBaby has to follow it to finish the
 * drag.
 */
#include "DressUpPlay.h"

#include "engine/scene/Sprite.h"

namespace dressup_test {

DressUpPlay::DressUpPlay(harness::Options options)
    : play_([] { return GamePlaySceneDressUp::createScene(); }, std::move(options)), run_(&play_.h()) {
    run_->wait(3.5);  // the panel is in and the babies blink
}

std::string DressUpPlay::skinPicture(Figure figure, const std::string& skin) const {
    engine::Sprite* s = scene()->wardrobe().skin(figure, skin);
    return s ? s->textureName() : "";
}

bool DressUpPlay::skinVisible(Figure figure, const std::string& skin) const {
    engine::Sprite* s = scene()->wardrobe().skin(figure, skin);
    return s && s->isVisible();
}

void DressUpPlay::open(int category, int item) {
    run_->tap("btn" + std::to_string(category + 1));
    // Items count from 1 and pages from 0, so item kPerPage is still on page 0 and the next one
    // opens page 1.
    const int page = (item - 1) / GamePlaySceneDressUp::kPerPage;
    if (scene()->currentPage() != page) run_->tap(page == 1 ? "grid/up" : "grid/down");
}

void DressUpPlay::pick(int category, int item) {
    open(category, item);
    run_->down("grid/thumb" + std::to_string(category) + "_" + std::to_string(item));
}

void DressUpPlay::carryOntoBaby() {
    const engine::Vec2 from = run_->targetPoint("selecItem");
    const engine::Vec2 to = run_->targetPoint("rect");
    // Eight equal moves, the last one exactly on the target.
    for (int i = 1; i <= 8; ++i) run_->move(from + (to - from) * (i / 8.0));
    run_->up(to);
}

void DressUpPlay::putOn(int category, int item) {
    pick(category, item);
    carryOntoBaby();
    run_->wait(0.5);
}

void DressUpPlay::switchTo(Baby baby) {
    run_->tap(baby == Baby::Girl ? "select1" : "select2");
    run_->wait(2.5);
}

}  // namespace dressup_test
