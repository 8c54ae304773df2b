/*
 * Exercises the car scene's visual parts, from nitro flames and ropes to the camera, record line
 * and upgrade popup, and reads back what they did to the scene. A test sets a component's public
 * fields, then lets it start through the fixture's Start, a frame or SetActive. The order matters,
 * because several parts take saved levels or offsets as they start.
 */
#include <gtest/gtest.h>

#include "engine/fx/MeshRenderer.h"
#include "game/car/CamFollow.h"
#include "game/car/CarVisualiser.h"
#include "game/car/FakeRope.h"
#include "game/car/FakeRopeBot.h"
#include "game/car/HighScoreLine.h"
#include "tests/car/CarFixture.h"

namespace {

using cartest::CarFixture;

TEST(NitroControllerTest, CalmsOnceAndRestoresTheSceneSpeeds) {
  CarFixture f;
  f.Build();
  auto& nitro = *f.clm->nitros[1]->GetComponent<game::NitroController>();
  eng::ParticleSystem& flame = *nitro.nitros[0];
  // Repeated calls must change nothing: 8 to 12 is halved once to 4 to 6, where halving twice
  // would give 2 to 3.
  nitro.SetMin();
  nitro.SetMin();
  EXPECT_FLOAT_EQ(flame.startSpeed.min, 4.0f);
  EXPECT_FLOAT_EQ(flame.startSpeed.max, 6.0f);
  nitro.SetMax();
  nitro.SetMax();
  EXPECT_FLOAT_EQ(flame.startSpeed.min, 8.0f);
  EXPECT_FLOAT_EQ(flame.startSpeed.max, 12.0f);
}

class CarVisualiserTest : public ::testing::Test {
 protected:
  // The object's name is also the prefix of its store keys, so "Car" reads "Carlock". The question
  // mark is no child of the car, so it stays visible when the car's object is switched off.
  game::CarVisualiser& Display(const std::string& name) {
    eng::SceneObject& o = f.world.CreateObject(name);
    auto& d = o.AddComponent<game::CarVisualiser>();
    d.nitros = f.Models(o, "Nitro", 3);
    d.wheels = f.Models(o, "Wheel", 4);
    d.rollers = f.Models(o, "Roller", 3);
    d.questionMark = &f.world.CreateObject(name + "Question");
    d.questionMark->SetActive(false);
    return d;
  }
  CarFixture f;
};

TEST_F(CarVisualiserTest, NeverDrivenCarShowsOnlyTheQuestionMark) {
  auto& d = Display("Car");
  f.world.Frame(CarFixture::kDt);
  EXPECT_TRUE(d.questionMark->activeSelf());
  EXPECT_FALSE(d.object().activeSelf());
}

TEST_F(CarVisualiserTest, DrivenCarShowsItsSavedParts) {
  // Saved before the first frame, when the display reads them. Wheel levels count from 1, so level
  // 3 shows model 2; nitro and roller levels are the index itself, so roller 1 shows model 1.
  f.store.SetInt("Carlock", 1);
  f.store.SetInt("Carnitrolevel", 2);
  f.store.SetInt("CarwheelLevel", 3);
  f.store.SetInt("CarrollerLevel", 1);
  auto& d = Display("Car");
  f.world.Frame(CarFixture::kDt);
  EXPECT_FALSE(d.questionMark->activeSelf());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(d.wheels[i]->activeSelf(), i == 2) << i;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(d.nitros[i]->activeSelf(), i == 2) << i;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(d.rollers[i]->activeSelf(), i == 1) << i;
  EXPECT_EQ(d.wheelLevel, 3);
}

TEST(FakeRopeTest, DrumAndRopeFollowTheCarBothWays) {
  CarFixture f;
  f.Build();
  eng::SceneObject& drum = f.Child(*f.car, "Drum");
  eng::SceneObject& ropeMesh = f.Child(*f.car, "Rope");
  auto& mesh = ropeMesh.AddComponent<eng::MeshRenderer>();
  auto& rope = f.car->AddComponent<game::FakeRope>();
  rope.roller = &drum;
  rope.rope = &ropeMesh;
  rope.rotateSens = 2.0f;
  rope.tilingSens = 0.5f;
  f.Start();
  EXPECT_EQ(rope.car.get(), f.car);
  // Both values follow the car's z: 20 x rotateSens 2 turns the drum 40 degrees, and 20 x
  // tilingSens 0.5 gives offset 10. Back at z 12 they unwind to 24 and 6.
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 20.0f});
  f.Frames(1);
  EXPECT_NEAR(drum.transform().localEulerAngles().x, 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(mesh.material().GetTextureOffset("_MainTex").y, 10.0f);
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 12.0f});
  f.Frames(1);
  EXPECT_NEAR(drum.transform().localEulerAngles().x, 24.0f, 1e-3f);
  EXPECT_FLOAT_EQ(mesh.material().GetTextureOffset("_MainTex").y, 6.0f);
}

TEST(FakeRopeTest, BotRopeShowsItselfAndFollowsTheBot) {
  CarFixture f;
  eng::SceneObject& bot = f.world.CreateObject("Bot");
  eng::SceneObject& drum = f.Child(bot, "Drum");
  eng::SceneObject& ropeMesh = f.Child(bot, "Rope", false);
  auto& mesh = ropeMesh.AddComponent<eng::MeshRenderer>();
  eng::SceneObject& holder = f.world.CreateObject("BotRope");
  // Inactive while the fields are filled in, so the component wakes with its references set.
  // Switching the holder on shows the hidden rope mesh at once, before a frame has run.
  holder.SetActive(false);
  auto& rope = holder.AddComponent<game::FakeRopeBot>();
  rope.roller = &drum;
  rope.rope = &ropeMesh;
  rope.car = &bot;
  rope.tilingSens = 1.0f;
  holder.SetActive(true);
  EXPECT_TRUE(ropeMesh.activeSelf());
  bot.transform().SetLocalPosition({0.0f, 0.0f, 3.0f});
  f.Frames(1);
  EXPECT_FLOAT_EQ(mesh.material().GetTextureOffset("_MainTex").y, 3.0f);
}

TEST(CamFollowTest, ClosesTheGapBySpeedTimesFrameTime) {
  // The goal is z 24 - 4 = 20. The share of the gap closed is speed x frame time, held at 1: at
  // 1/60 s, speed 30 closes half and reaches 15, while 120 gives 2, cut to 1, so the camera does
  // not overshoot to 30.
  struct Case {
    float speed;
    float expectedZ;
  };
  // The camera starts 10 units behind its goal.
  for (const Case c : {Case{120.0f, 20.0f}, Case{0.0f, 10.0f}, Case{30.0f, 15.0f}}) {
    CarFixture f;
    eng::SceneObject& target = f.world.CreateObject("Target");
    eng::SceneObject& cam = f.world.CreateObject("Cam");
    cam.transform().SetPosition({0.0f, 4.0f, 10.0f});
    auto& follow = cam.AddComponent<game::CamFollow>();
    follow.target = &target;
    follow.speed = c.speed;
    follow.offset = {0.0f, 4.0f, -4.0f};
    target.transform().SetPosition({0.0f, 0.0f, 24.0f});
    f.Frames(1);
    EXPECT_NEAR(cam.transform().position().z, c.expectedZ, 1e-4f) << "speed " << c.speed;
    EXPECT_NEAR(cam.transform().position().y, 4.0f, 1e-4f);
  }
}

TEST(CamFollowTest, TakesItsOffsetFromTheLayout) {
  CarFixture f;
  eng::SceneObject& target = f.world.CreateObject("Target");
  target.transform().SetPosition({1.0f, 0.0f, 5.0f});
  eng::SceneObject& cam = f.world.CreateObject("Cam");
  // The offset is taken when the object is switched on, so the flag must be set before that. It is
  // camera minus target, (1,3,-2) - (1,0,5) = (0,3,-7), and replaces the nines.
  cam.SetActive(false);
  cam.transform().SetPosition({1.0f, 3.0f, -2.0f});
  auto& follow = cam.AddComponent<game::CamFollow>();
  follow.target = &target;
  follow.referenceFirstOffset = true;
  follow.offset = {9.0f, 9.0f, 9.0f};
  cam.SetActive(true);
  EXPECT_EQ(follow.offset, glm::vec3(0.0f, 3.0f, -7.0f));
}

class HighScoreLineTest : public ::testing::Test {
 protected:
  game::HighScoreLine& Line(bool enabled) {
    f.Build();
    if (enabled) f.remote->SetValue("is_highscore_line_enabled", true);
    eng::SceneObject& o = f.Child(*f.track, "HighScoreLine");
    o.transform().SetLocalPosition({3.0f, 0.5f, 0.0f});
    auto& line = o.AddComponent<game::HighScoreLine>();
    line.carlenght = 2.0f;
    return line;
  }
  float LineZ(const game::HighScoreLine& l) const {
    return l.object().transform().localPosition().z;
  }
  CarFixture f;
};

TEST_F(HighScoreLineTest, StaysACarLengthPastTheBestFront) {
  f.options.origin = {0.0f, 0.0f, -5.0f};  // the car's front starts behind the saved best
  auto& line = Line(true);
  f.Start();
  EXPECT_FLOAT_EQ(LineZ(line), 2.0f);
  EXPECT_FALSE(f.store.HasKey("highScore"));
  // At z 10 the car saves a best of 12, and the line stands carlenght 2 past it, at 14. Its x
  // keeps the 3 it was placed at.
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 10.0f});
  f.world.Frame(CarFixture::kDt);
  EXPECT_FLOAT_EQ(f.store.GetFloat("highScore"), 12.0f);
  EXPECT_FLOAT_EQ(LineZ(line), 14.0f);
  EXPECT_FLOAT_EQ(line.object().transform().localPosition().x, 3.0f);
  f.car->transform().SetLocalPosition({0.0f, 0.0f, 4.0f});
  f.world.Frame(CarFixture::kDt);
  EXPECT_FLOAT_EQ(f.store.GetFloat("highScore"), 12.0f) << "rolling back changes nothing";
  EXPECT_FLOAT_EQ(LineZ(line), 14.0f);
}

TEST_F(HighScoreLineTest, SavedBestPlacesTheLineAndDisabledLineHides) {
  f.store.SetFloat("highScore", 40.0f);
  auto& line = Line(true);
  f.Start();
  EXPECT_FLOAT_EQ(LineZ(line), 42.0f);

  // A second scene, built by hand because Line works on f. With the remote flag left unset the
  // line hides itself and saves no best.
  CarFixture g;
  g.Build();
  eng::SceneObject& o = g.Child(*g.track, "HighScoreLine");
  o.AddComponent<game::HighScoreLine>();
  g.Start();
  g.Frames(3);
  EXPECT_FALSE(o.activeSelf());
  EXPECT_FALSE(g.store.HasKey("highScore"));
}

class UpgradePopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without roller models the restore makes three calls instead of four. The popup stays silent
    // for the restore's calls, so a test's own first level change is the first to show.
    f.options.rollerModels = 0;
    f.Build();
    f.Start();  // the car's own restore makes the first three calls
  }
  eng::Animation& Anim() { return *f.popup->object().GetComponent<eng::Animation>(); }
  CarFixture f;
};

TEST_F(UpgradePopupTest, SilentForTheScenesFirstThreeCalls) {
  EXPECT_FALSE(Anim().IsPlaying());
  EXPECT_FALSE(f.popup->wheelUI->activeSelf());
  // The old level shown is the new one less 1, so 3 gives "lv.2" and "lv.3".
  f.clm->SetWheelLevel(3);
  EXPECT_TRUE(Anim().IsPlaying());
  EXPECT_TRUE(f.popup->wheelUI->activeSelf());
  EXPECT_FALSE(f.popup->nitroUI->activeSelf());
  EXPECT_EQ(f.popup->previousLevelText->text, "lv.2");
  EXPECT_EQ(f.popup->reachedLevelText->text, "lv.3");
}

TEST_F(UpgradePopupTest, LeavesAfterTheDefaultDuration) {
  f.clm->SetNitroLevel(1);
  EXPECT_TRUE(f.popup->nitroUI->activeSelf());
  // 170 frames are about 2.83 s and 185 about 3.08 s, so the leaving clip has to start between
  // them.
  f.Frames(170);
  EXPECT_FALSE(Anim().IsPlaying("UPGRADEVIS 1"));
  f.Frames(15);
  EXPECT_TRUE(Anim().IsPlaying("UPGRADEVIS 1"));
}

// A car with roller looks restores four parts at start; none of them shows the popup (it
// used to open every level with "lv.0" > "lv.1" for the roller), the first upgrade does.
TEST(UpgradePopupRollerTest, RollerRestoreStaysSilentAndTheFirstUpgradeShows) {
  CarFixture f;
  f.Build();
  f.store.SetInt("CarrollerLevel", 1);
  f.Start();
  EXPECT_FALSE(f.popup->rollerUI->activeSelf());
  EXPECT_FALSE(f.popup->object().GetComponent<eng::Animation>()->IsPlaying());
  f.clm->SetRollerLevel(2);
  EXPECT_TRUE(f.popup->rollerUI->activeSelf());
  EXPECT_EQ(f.popup->previousLevelText->text, "lv.1");
  EXPECT_EQ(f.popup->reachedLevelText->text, "lv.2");
}

}  // namespace
