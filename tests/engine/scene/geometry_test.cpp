// Bounding boxes and the view/design/node conversions.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
// Checks node boxes, transforms, view conversion and draw order against values worked out by hand,
// to within 1e-9 where they are coordinates. Each test resets the shared Director before it builds
// its nodes. The draw-order tests then hand a scene to the Director and compare the names that
// drawOrder() returns. Tests that change the frame size or run a scene reset again at the end, so
// the next test inherits neither.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}
}  // namespace

TEST(Geometry, BoundingBoxUnderAnchorScaleAndRotation) {
    Director::reset();
    RefPtr<Node> n = Node::create();
    n->setContentSize({100, 50});
    n->setPosition(200, 300);
    n->setAnchor({0.5, 0.5});
    // The position is where the anchor lands: 200 - 0.5 * 100 = 150 and 300 - 0.5 * 50 = 275.
    expectRect(n->boundingBox(), 150, 275, 100, 50);
    n->setScale(2, 0.5);
    // Scaling works about the anchor, so the centre stays at (200, 300): the box is 200 x 25 and
    // starts at 200 - 100 and 300 - 12.5.
    expectRect(n->boundingBox(), 100, 287.5, 200, 25);
    n->setScale(1);
    n->setRotation(90);
    // A quarter turn swaps the sides to 50 x 100 around the same centre.
    expectRect(n->boundingBox(), 175, 250, 50, 100);
    n->setRotation(0);
    n->setAnchor({0, 1});
    // Anchor (0, 1) pins the top left corner, so the box hangs down from y 300 to 250.
    expectRect(n->boundingBox(), 200, 250, 100, 50);
}

TEST(Geometry, RotationIsClockwise) {
    Director::reset();
    RefPtr<Node> n = Node::create();
    n->setRotation(90);
    Vec2 p = n->nodeToParent().apply({10, 0});
    EXPECT_NEAR(p.x, 0, 1e-9);
    // With y pointing up, clockwise carries the +x axis onto -y.
    EXPECT_NEAR(p.y, -10, 1e-9);
}

TEST(Geometry, NodeAndWorldConversionsAreInverses) {
    Director::reset();
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2, 3);
    parent->setRotation(30);
    Node* child = Node::create();
    child->setPosition(10, 20);
    child->setAnchor({0.5, 0.5});
    child->setContentSize({40, 40});
    child->setRotation(-45);
    // A turned child under a parent scaled 2 by 3 yields a sheared matrix, so undoing it takes a
    // true affine inverse, not just the opposite turn and scale.
    child->setScale(0.5);
    parent->addChild(child);
    for (Vec2 p : {Vec2{0, 0}, Vec2{480, 320}, Vec2{-33.5, 901.25}}) {
        Vec2 back = child->toWorldSpace(child->toNodeSpace(p));
        EXPECT_NEAR(back.x, p.x, 1e-9);
        EXPECT_NEAR(back.y, p.y, 1e-9);
    }
    Rect world = child->worldBoundingBox();
    // (20, 20) is the middle of the 40 x 40 content. An upright box around the four turned corners
    // keeps that centre, whatever its own size.
    Vec2 centre = child->toWorldSpace({20, 20});
    EXPECT_NEAR(world.center().x, centre.x, 1e-9);
    EXPECT_NEAR(world.center().y, centre.y, 1e-9);
}

TEST(Geometry, ViewToDesignStretchesEachAxisAndInverts) {
    Director::reset();
    auto& d = Director::instance();
    d.setFrameSize({1920, 1080});  // not 3:2: stretched, not letterboxed
    struct Case {
        Vec2 view, design;
    };
    // View y runs down and design y runs up. View (192, 108) gives x = 192 * 960 / 1920 = 96 and y
    // = 640 - 108 * 640 / 1080 = 576.
    for (Case c : {Case{{0, 0}, {0, 640}}, Case{{1920, 1080}, {960, 0}}, Case{{960, 540}, {480, 320}},
                   Case{{192, 108}, {96, 576}}}) {
        Vec2 got = d.viewToDesign(c.view);
        EXPECT_NEAR(got.x, c.design.x, 1e-9);
        EXPECT_NEAR(got.y, c.design.y, 1e-9);
        Vec2 back = d.designToView(got);
        EXPECT_NEAR(back.x, c.view.x, 1e-9);
        EXPECT_NEAR(back.y, c.view.y, 1e-9);
    }
    Director::reset();
}

TEST(Geometry, DrawOrderIsGlobalZThenLocalZThenInsertion) {
    Director::reset();
    Scene* scene = Scene::create();
    auto add = [&](const char* name, int z, double gz = 0) {
        Node* n = Node::create();
        n->setName(name);
        n->setGlobalZ(gz);
        scene->addChild(n, z);
        return n;
    };
    add("b1", 1);
    add("a0", 0);
    // Local z -5 alone would draw it first; global z 10 is compared before that and puts it last.
    add("top", -5, 10);
    Node* b2 = add("b2", 1);
    add("neg", -1);
    Node* inner = Node::create();
    inner->setName("inner");
    // A negative local z draws a child before its own parent, so "inner" precedes "b2" yet stays
    // beside it.
    b2->addChild(inner, -1);
    Director::instance().runWithScene(scene);
    std::vector<std::string> names;
    for (Node* n : Director::instance().drawOrder()) names.push_back(n->name());
    // The empty name is the unnamed scene itself, drawn after its negative child. "b1" and "b2"
    // tie on z and keep the order they were added in.
    EXPECT_EQ(names, (std::vector<std::string>{"neg", "", "a0", "b1", "inner", "b2", "top"}));
    Director::reset();
}

// A popup given a global z draws all of itself with it; a part of it given
// its own keeps that; an overlay comes above everything, its own global z
// counting only among overlays.
TEST(Geometry, AGlobalZHoldsForTheWholeSubtreeAndOverlaysDrawLast) {
    Director::reset();
    Scene* scene = Scene::create();
    auto add = [](Node* parent, const char* name, int z) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
        return n;
    };
    Node* screen = add(scene, "screen", 0);
    add(screen, "busy", 100)->setGlobalZ(5);
    Node* popup = add(screen, "popup", 32);
    popup->setGlobalZ(10);
    add(add(popup, "panel", 0), "button", 0);
    // Its own 1 replaces the popup's 10, so it drops below "busy" at 5 and leaves the popup's
    // block.
    add(popup, "under", 1)->setGlobalZ(1);
    Node* dialog = add(screen, "dialog", 30);
    dialog->setOverlay(true);
    add(dialog, "shade", 0);
    // Among overlays -3 comes before the dialog's 0, yet "board" still draws above "loud" with its
    // 1e9.
    add(dialog, "board", 0)->setGlobalZ(-3);
    add(screen, "loud", 99)->setGlobalZ(1e9);
    Director::instance().runWithScene(scene);

    std::vector<std::string> names;
    for (Node* n : Director::instance().drawOrder()) names.push_back(n->name());
    EXPECT_EQ(names, (std::vector<std::string>{"", "screen", "under", "busy", "popup", "panel", "button", "loud",
                                               "board", "dialog", "shade"}));
    Director::reset();
}
