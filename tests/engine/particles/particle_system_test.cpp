// Particle systems from plists: emission, stop and restart, the emitter's
// position type, repeatable runs under one seed, and broken files.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/layout/AssetTestSupport.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

using namespace engine;
using asset_test::AssetTest;

namespace {

// Keeps what would have been drawn.
class QuadRecorder : public Renderer {
public:
    // Quads in the order they were drawn. Nothing empties the list, so drawnCentres() makes a new
    // recorder for each call.
    std::vector<Quad> quads;
    void beginFrame(Color3) override {}
    void drawQuad(const Quad& quad) override { quads.push_back(quad); }
    void endFrame() override {}
    Image readPixels() override { return {}; }
    Size outputSize() const override { return {960, 640}; }
};

// emitter() hangs a system in the running scene, where steps() advances it. drawnCentres() then
// draws it by hand, outside the scene's own frame, to learn where its particles are.
class ParticleSystemTest : public AssetTest {
protected:
    ParticleSystem* emitter(const std::string& plist, Vec2 at = {480, 320}) {
        ParticleSystem* system = ParticleSystem::create(plist);
        // Placed before it joins the scene, so the first particles already start from this
        // position.
        system->setPosition(at);
        scene->addChild(system);
        return system;
    }
    // Centres of the quads drawn this frame, in design space.
    std::vector<Vec2> drawnCentres(ParticleSystem* system) {
        QuadRecorder recorder;
        RenderContext context(recorder);
        system->draw(context, system->nodeToWorld(), 1);
        std::vector<Vec2> centres;
        // A quad's own space starts at its corner, so its middle is half its size: for a 4 x 4
        // quad, the point 2, 2 goes through the transform.
        for (const Quad& q : recorder.quads)
            centres.push_back(q.transform.apply({q.size.width / 2, q.size.height / 2}));
        // The recorder dies on return, so its quads are copied for tests that also check size,
        // opacity or blend.
        lastQuads = recorder.quads;
        return centres;
    }
    // Quads of the latest drawnCentres() call; each call replaces them.
    std::vector<Quad> lastQuads;
};

TEST_F(ParticleSystemTest, ReadsThePlistKeys) {
    ParticleSystem* stars = emitter("particles/stars.plist");
    const ParticleConfig& c = stars->config();
    EXPECT_EQ(c.texture, "pictures/dot.png");
    EXPECT_EQ(c.maxParticles, 50);
    // -1 means no end: the rate test below still finds stars emitting after 210 steps, which is 7
    // seconds.
    EXPECT_DOUBLE_EQ(c.duration, -1);
    EXPECT_DOUBLE_EQ(c.emissionRate, 30);
    EXPECT_DOUBLE_EQ(c.lifespanVariance, 0.25);
    EXPECT_DOUBLE_EQ(c.angleVariance, 30);
    EXPECT_EQ(c.gravity, (Vec2{0, -10}));
    EXPECT_EQ(c.sourceVariance, (Vec2{8, 4}));
    EXPECT_DOUBLE_EQ(c.endSize, 2);
    EXPECT_EQ(c.startColor, (ParticleConfig::Rgba{1, 1, 0.5, 1}));
    EXPECT_EQ(c.startColorVariance, (ParticleConfig::Rgba{0.1, 0.1, 0.1, 0}));
    EXPECT_EQ(c.endColor, (ParticleConfig::Rgba{1, 0.5, 0, 0}));
    EXPECT_DOUBLE_EQ(c.rotationEnd, 180);
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(c.positionType, ParticleConfig::PositionType::Free);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToItsMaximum) {
    ParticleSystem* stars = emitter("particles/stars.plist");
    EXPECT_EQ(stars->particleCount(), 0u);
    steps(10);  // a third of a second at 30 a second
    // That is one particle a step, and none has died yet, since the shortest lifespan is 0.75 s.
    EXPECT_EQ(stars->particleCount(), 10u);
    steps(200);
    // Lifespans of 0.75..1.25 s at 30 a second keep 23..38 alive, never above 50.
    EXPECT_GE(stars->particleCount(), 20u);
    EXPECT_LE(stars->particleCount(), 40u);

    ParticleSystem* burst = emitter("particles/burst.plist");
    // A copy, so the burst system keeps its own limits; it was loaded only to supply this config.
    ParticleConfig crowded = burst->config();
    crowded.maxParticles = 5;
    crowded.duration = -1;
    ParticleSystem* full = ParticleSystem::createWithConfig(crowded);
    scene->addChild(full);
    for (int i = 0; i < 30; ++i) {
        steps(1);
        // Checked after each step, because a brief overshoot could be gone again by the last one.
        ASSERT_LE(full->particleCount(), 5u);
    }
    // The system has to be full as well as limited, so places left by dead particles must be
    // filled again.
    EXPECT_EQ(full->particleCount(), 5u);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndLiveParticlesDieOut) {
    ParticleSystem* stars = emitter("particles/stars.plist");
    steps(30);
    const std::size_t alive = stars->particleCount();
    ASSERT_GT(alive, 0u);
    stars->stop();
    EXPECT_FALSE(stars->isActive());
    steps(1);
    EXPECT_LE(stars->particleCount(), alive);  // nothing new, a few gone
    EXPECT_GT(stars->particleCount(), 0u);     // the rest live out their life
    // The end colour's alpha is 0: the oldest particles fade as they go.
    drawnCentres(stars);
    ASSERT_FALSE(lastQuads.empty());
    // Alpha goes from 1 at birth to 0 at death, so the front quad, drawn for one of the oldest
    // particles, must be more than half faded.
    EXPECT_LT(lastQuads.front().opacity, 0.5);
    EXPECT_EQ(lastQuads.front().blend, Blend::Additive);
    steps(40);  // past the longest lifespan (1.25 s)
    EXPECT_EQ(stars->particleCount(), 0u);
    EXPECT_FALSE(stars->isActive());
}

TEST_F(ParticleSystemTest, RestartClearsAndEmitsAfresh) {
    ParticleSystem* burst = emitter("particles/burst.plist");
    steps(15);  // the half-second duration is over
    EXPECT_FALSE(burst->isActive());
    // The end of the duration stops emission only: the 10 particles emitted in that half second
    // are still alive.
    EXPECT_EQ(burst->particleCount(), 10u);
    steps(15);
    EXPECT_EQ(burst->particleCount(), 0u);

    burst->restart();
    EXPECT_TRUE(burst->isActive());
    steps(3);
    // Ten particles in half a second make 20 a second, so 3 steps, a tenth of a second, give 2.
    EXPECT_EQ(burst->particleCount(), 2u);
    burst->restart();
    EXPECT_EQ(burst->particleCount(), 0u);
    steps(15);
    EXPECT_FALSE(burst->isActive());
    // The broken-off run must not count towards this one. If its 3 steps did, emission would end
    // after 12 more and leave 8 particles instead of 10.
    EXPECT_EQ(burst->particleCount(), 10u);
}

TEST_F(ParticleSystemTest, TheSameSeedRepeatsTheSameParticles) {
    auto run = [&](std::uint32_t seed) {
        // Seeded just before the system is made, so both runs with seed 7 start from the same
        // point in the random sequence.
        engineRandom().reseed(seed);
        ParticleSystem* stars = emitter("particles/stars.plist");
        steps(45);
        std::vector<Vec2> centres = drawnCentres(stars);
        // An emitter left in the scene would go on drawing random numbers during the next run and
        // upset its sequence. The centres are taken first, while the system still hangs in the
        // scene.
        stars->removeFromParent();
        return centres;
    };
    const auto first = run(7);
    const auto second = run(7);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);
    EXPECT_NE(run(8), first);
}

TEST_F(ParticleSystemTest, FreeParticlesStayPutWhileRelativeOnesFollowTheEmitter) {
    struct Case {
        ParticleConfig::PositionType type;
        Vec2 expectedAfterMove;
    };
    // The expected lists below hold a single centre, so this config has to keep exactly one
    // unmoving particle alive through both steps.
    const ParticleConfig still = ParticleSystem::create("particles/still.plist")->config();
    for (Case c : {Case{ParticleConfig::PositionType::Free, {100, 100}},
                   Case{ParticleConfig::PositionType::Relative, {150, 120}}}) {
        ParticleConfig config = still;
        config.positionType = c.type;
        ParticleSystem* system = ParticleSystem::createWithConfig(config);
        system->setPosition(100, 100);
        scene->addChild(system);
        // The particle has to exist before the emitter moves, or both position types would start
        // it at the new place.
        steps(1);
        ASSERT_EQ(drawnCentres(system), (std::vector<Vec2>{{100, 100}}));
        // The move is 50 across and 20 up. A free particle stays at 100, 100, while a relative one
        // is carried along to 150, 120.
        system->setPosition(150, 120);
        steps(1);
        EXPECT_EQ(drawnCentres(system), (std::vector<Vec2>{c.expectedAfterMove}));
        EXPECT_EQ(lastQuads.front().blend, Blend::Alpha);
        EXPECT_EQ(lastQuads.front().size, (Size{4, 4}));
    }
}

TEST_F(ParticleSystemTest, DescribeReportsEmission) {
    ParticleSystem* stars = emitter("particles/stars.plist");
    nlohmann::json out = nlohmann::json::object();
    stars->describe(out);
    EXPECT_EQ(out["particle"]["active"], true);
    stars->stop();
    // The same object is passed again, so describe() has to overwrite the earlier value.
    stars->describe(out);
    EXPECT_EQ(out["particle"]["active"], false);
}

TEST_F(ParticleSystemTest, MissingOrBrokenPlistGivesAQuietSystem) {
    for (const char* file : {"particles/nowhere.plist", "particles/broken.plist", "particles/notplist.plist",
                             "particles/wrongkind.plist"}) {
        SCOPED_TRACE(file);
        logs.clear();
        ParticleSystem* system = emitter(file);
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(loggedOnce(file));
        EXPECT_FALSE(system->isActive());
        // restart() makes a good system active again even after it has ended, so the steps are
        // repeated after it to show that a broken one still has nothing to emit.
        steps(10);
        system->restart();  // a broken system stays quiet
        steps(10);
        EXPECT_FALSE(system->isActive());
        EXPECT_EQ(system->particleCount(), 0u);
        EXPECT_TRUE(drawnCentres(system).empty());
    }
}

}  // namespace

namespace {

// The capped test below parses with this same wrapper, so a refusal comes from the keys inside and
// not from the frame around them.
std::string plist(const std::string& keys) {
    return "<plist><dict>" + keys + "</dict></plist>";
}

TEST(ParticleConfigLimits, NumbersAnIntCannotHoldOrThatAreNotFiniteAreRefused) {
    // 3e9 is past the largest 32-bit int, 2147483647. -1 would fit one but makes no sense as a
    // count. Comparisons with nan are false, so a check written only as "too small or too large"
    // would let it through, and it is refused inside a colour array too.
    for (const char* keys :
         {"<key>maxParticles</key><integer>3e9</integer>", "<key>maxParticles</key><real>-1e300</real>",
          "<key>maxParticles</key><real>-1</real>", "<key>maxParticles</key><real>nan</real>",
          "<key>emissionRate</key><real>inf</real>",
          "<key>startColor</key><array><real>1</real><real>nan</real><real>1</real><real>1</real></array>"}) {
        SCOPED_TRACE(keys);
        const ParticleConfigResult result = parseParticleConfig(plist(keys));
        EXPECT_FALSE(result.config);
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(ParticleConfigLimits, AGreedySystemIsCappedInCountAndRate) {
    // 2000000000 still fits an int, so it is capped with a warning where 3e9 is refused. Count and
    // rate give one warning each; the lifespan of 100 gives none.
    const ParticleConfigResult result = parseParticleConfig(
        plist("<key>maxParticles</key><integer>2000000000</integer><key>emissionRate</key><real>3e8</real>"
              "<key>lifespan</key><real>100</real>"));
    ASSERT_TRUE(result.config) << result.error;
    EXPECT_EQ(result.config->maxParticles, ParticleConfig::kMostParticles);
    EXPECT_EQ(result.config->emissionRate, ParticleConfig::kFastestEmission);
    EXPECT_EQ(result.warnings.size(), 2u);

    // There is no fixture here, so the test resets the Director itself, before and after.
    Director::reset();
    ParticleConfig greedy = *result.config;
    greedy.maxParticles = 2000000000;  // made in code, past the file's caps
    greedy.emissionRate = 3e8;
    // No scene holds this system, so the RefPtr keeps it alive and the loop below advances it by
    // hand.
    RefPtr<ParticleSystem> system = ParticleSystem::createWithConfig(greedy);
    // At 3e8 a second, each step would ask for ten million particles, so the caps must also hold
    // for a config that never went through the parser.
    for (int i = 0; i < 3; ++i) system->stepUpdate(1.0 / 30);
    EXPECT_LE(system->particleCount(), static_cast<std::size_t>(ParticleConfig::kMostParticles));
    // Capped must not mean silent: the system still has to emit in bulk.
    EXPECT_GT(system->particleCount(), 1000u);
    Director::reset();
}

}  // namespace
