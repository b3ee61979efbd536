// The money system: credits with their labels and count-up, spending, the text refresh and the
// periodic save.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/signals/signals.h"
#include "game/player_fixture.h"

using player_testing::CloudScene;
using player_testing::SceneOptions;

namespace {

template <class S, class... A>
void Send(A... a) {
  platform::Signals::Get<S>().Dispatch(a...);
}

struct MoneyTest : ::testing::Test {
  CloudScene scene;
  // Start-up may write the record, so the counter is cleared after the first frame and tests count
  // only their own saves.
  void SetUp() override {
    scene.Start();
    scene.Frames(1);
    scene.saves = 0;
  }
  const std::string& Text() const { return scene.moneyText->text(); }
  // std::stoi throws on text that does not start with a number, so this must not be called while
  // the text is a placeholder.
  int Shown() const { return std::stoi(Text()); }
  // Runs frames until the count has ended (or `limit` frames), recording every text change.
  std::vector<std::pair<int, int>> CountFrames(int limit = 60) {
    std::vector<std::pair<int, int>> changes;  // (frame, value)
    std::string last = Text();
    // All `limit` frames are run; the default of 60 is a full second, about twice the length of a
    // count. Frames are numbered from 1.
    for (int f = 1; f <= limit; ++f) {
      scene.Frames(1);
      if (Text() != last) {
        last = Text();
        changes.emplace_back(f, Shown());
      }
    }
    return changes;
  }
  // The last active label in pool order, so it is the newest one only if earlier labels have faded
  // or sit before it in the pool.
  UIMoney* LastLabel() const {
    UIMoney* found = nullptr;
    for (UIMoney* l : scene.money->moneyPool->pooledObjects)
      if (l->gameObject()->activeInHierarchy()) found = l;
    return found;
  }
};

TEST_F(MoneyTest, InitMakesSixtyHiddenLabelsUnderTheMoneyIcon) {
  auto& labels = scene.money->moneyPool->pooledObjects;
  ASSERT_EQ(labels.size(), 60u);
  for (UIMoney* l : labels) {
    EXPECT_FALSE(l->gameObject()->activeSelf());
    EXPECT_EQ(l->gameObject()->parent()->parent(), scene.moneyIcon->gameObject());
  }
  EXPECT_EQ(Text(), "25") << "a fresh record's balance is shown at start";
}

TEST_F(MoneyTest, ACreditAddsTheMoneyShowsALabelAndCountsUpToTheExactBalance) {
  Send<GetMoneySignal>(100);
  EXPECT_EQ(scene.Player().Money, 125);
  EXPECT_EQ(scene.saves, 0) << "credits wait for the periodic save";
  UIMoney* label = LastLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text->text(), "+100");
  EXPECT_EQ(label->rectTransform, &label->transform());
  EXPECT_EQ(scene.ActiveLabels(), 1);

  auto changes = CountFrames();
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back().second, 125);
  EXPECT_LE(changes.back().first, 31) << "about half a second";
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_GE(changes[i].second, 25);
    EXPECT_LE(changes[i].second, 125);
    if (i == 0) continue;
    EXPECT_GT(changes[i].second, changes[i - 1].second) << "counts up";
    // The last change is exempt from the spacing: the exact balance is written when the count
    // ends, which may fall less than 3 frames after the previous refresh.
    if (i + 1 < changes.size()) {
      EXPECT_GE(changes[i].first - changes[i - 1].first, 3) << "at most one refresh per 0.05 s";
    }
  }
}

TEST_F(MoneyTest, TheCountEasesInQuadratically) {
  Send<GetMoneySignal>(1000);  // 25 -> 1025
  scene.Frames(15);            // t = 0.5: an eased count shows about a quarter of the way
  const int shown = Shown();
  // A quadratic ease at t = 0.5 gives 0.25, hence at most 25 + 250 = 275. The lower bound of 150
  // leaves room for a text that lags by one refresh. A linear count would show about 525 and fail.
  EXPECT_LE(shown, 25 + 1000 / 4);
  EXPECT_GE(shown, 25 + 1000 / 8);
}

TEST_F(MoneyTest, LabelsArePlacedAndFadedByTheDrawsInOrder) {
  platform::Random::Seed(4242);
  // Repeats the system's draws from the same seed, so the order matters: x offset, y offset, fade
  // time in seconds, height of the rise.
  platform::RandomGenerator mirror(4242);
  const int dx = mirror.Range(-30, 200);
  const int dy = mirror.Range(-25, 25);
  const float d = mirror.Range(0.2f, 0.4f);
  const float r = mirror.Range(30.0f, 120.0f);

  Send<GetMoneySignal>(50);
  UIMoney* label = LastLabel();
  ASSERT_NE(label, nullptr);
  const platform::Vector3 icon = scene.moneyIcon->transform().position();
  EXPECT_EQ(label->transform().position(), icon + platform::Vector3(float(dx), float(dy), 0));
  EXPECT_EQ(label->text->text(), "+50");

  // The fade in frames plus two spare. With d = 0.25 that is 15 + 2 = 17: the label must still be
  // active after 14 frames and hidden after 17.
  const int fadeFrames = static_cast<int>(d * 60) + 2;
  scene.Frames(fadeFrames - 3);
  EXPECT_TRUE(label->gameObject()->activeSelf()) << "still fading";
  EXPECT_GT(label->text->alpha(), 0.0f);
  scene.Frames(3);
  EXPECT_FALSE(label->gameObject()->activeSelf()) << "back in the pool once the coin has faded";
  EXPECT_NEAR(label->transform().position().y, icon.y + float(dy) + r, 1e-3f);
  EXPECT_EQ(label->text->alpha(), 0.0f);
  EXPECT_EQ(label->coinImage->alpha(), 0.0f);
}

TEST_F(MoneyTest, OffsetsStayInTheirRanges) {
  const platform::Vector3 icon = scene.moneyIcon->transform().position();
  for (int i = 0; i < 40; ++i) {
    Send<GetMoneySignal>(1);
    const platform::Vector3 p = LastLabel()->transform().position() - icon;
    EXPECT_GE(p.x, -30);
    // The offsets are whole numbers drawn with the upper end left out, so 200 and 25 are never
    // reached and 199 and 24 are the largest.
    EXPECT_LE(p.x, 199);
    EXPECT_GE(p.y, -25);
    EXPECT_LE(p.y, 24);
    scene.Frames(30);  // every label has faded
  }
}

TEST_F(MoneyTest, AReusedLabelIsOpaqueWhiteAgain) {
  Send<GetMoneySignal>(5);
  UIMoney* label = LastLabel();
  // The longest fade is 0.4 s, so after 0.5 s the label is back in the pool whatever was drawn.
  scene.Seconds(0.5f);
  ASSERT_FALSE(label->gameObject()->activeSelf());
  Send<GetMoneySignal>(6);
  EXPECT_EQ(LastLabel(), label) << "the hidden copy is handed out again";
  EXPECT_EQ(label->text->color(), platform::Color::White());
  EXPECT_EQ(label->coinImage->color(), platform::Color::White());
  EXPECT_EQ(label->text->text(), "+6");
}

TEST_F(MoneyTest, ACreditOfZeroStillShowsALabelAndRestartsTheCount) {
  Send<GetMoneySignal>(7);
  scene.Frames(5);
  // The handle is kept to show that the second credit starts a new routine and stops this one,
  // rather than letting two counts write the text in turn.
  const platform::RoutineHandle first = scene.money->coinAnimation;
  Send<GetMoneySignal>(0);
  EXPECT_EQ(LastLabel()->text->text(), "+0");
  EXPECT_NE(scene.money->coinAnimation, first);
  EXPECT_FALSE(scene.s.engine.routines.IsRunning(first)) << "the earlier count was stopped";
  scene.Frames(40);
  EXPECT_EQ(Text(), "32");
}

TEST_F(MoneyTest, ASecondCreditCountsFromTheBalanceBeforeItAndEndsExact) {
  Send<GetMoneySignal>(100);  // 25 -> 125
  scene.Frames(10);
  EXPECT_LT(Shown(), 125);
  Send<GetMoneySignal>(50);  // 125 -> 175
  auto changes = CountFrames();
  ASSERT_FALSE(changes.empty());
  // The new count starts from the 125 held before the second credit, not from the lower number on
  // screen, so the text jumps forward and never shows less than 125 again.
  for (auto& c : changes) EXPECT_GE(c.second, 125) << "frame " << c.first;
  EXPECT_EQ(changes.back().second, 175);
  EXPECT_EQ(scene.Player().Money, 175);
}

TEST_F(MoneyTest, ASpendDuringACountShowsTheNewBalanceAndTheCountEndsOnIt) {
  Send<GetMoneySignal>(100);  // 25 -> 125
  scene.Frames(10);
  Send<SpendMoneySignal>(60);
  EXPECT_EQ(Text(), "65") << "at once";
  auto changes = CountFrames();
  // The running count was heading for 125, but after the spend no frame may show more than the 65
  // that is left.
  for (auto& c : changes) EXPECT_LE(c.second, 65);
  EXPECT_EQ(Text(), "65");
}

TEST_F(MoneyTest, SpendingDebitsRefreshesAndSavesWithoutCheckingTheBalance) {
  struct Case {
    // The balance carries over from row to row: 25, 15, then -5, since a debit larger than the
    // balance still goes through.
    int amount, money;
    const char* text;
  } cases[] = {{0, 25, "25"}, {10, 15, "15"}, {20, -5, "-5"}, {0, -5, "-5"}};
  int saves = 0;
  for (const Case& c : cases) {
    // The placeholder makes a missed refresh visible even where the balance does not change, as
    // when spending 0.
    scene.moneyText->SetText("stale");
    Send<SpendMoneySignal>(c.amount);
    ++saves;
    EXPECT_EQ(scene.Player().Money, c.money) << "spend " << c.amount;
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(scene.saves, saves) << "every spend writes the record";
  }
  EXPECT_EQ(scene.ActiveLabels(), 0) << "spending shows no label";
}

TEST_F(MoneyTest, TheSavedRecordHoldsTheBalanceAfterASpend) {
  Send<SpendMoneySignal>(5);
  Velbrook::PlayerData stored;
  // Reads the record back from storage, so this checks what was written and not the live record in
  // memory.
  ASSERT_EQ(Velbrook::SaveExtension::TryLoad("saveKey", stored, nullptr), Velbrook::SaveExtension::LoadStatus::Loaded);
  EXPECT_EQ(stored.Money, 20);
}

TEST_F(MoneyTest, UpdateTextRefreshesTheBalanceText) {
  // Set directly, past the money system, so nothing but the signal can bring the new number to the
  // screen.
  scene.Player().Money = 321;
  Send<UpdateTextSignal>();
  EXPECT_EQ(Text(), "321");
  EXPECT_EQ(scene.saves, 0);
}

TEST_F(MoneyTest, ATutorialSaleCreditsLikeAnEarningAndSavesAtOnce) {
  Send<TutorialSellSignal>(40);
  EXPECT_EQ(scene.Player().Money, 65);
  EXPECT_EQ(scene.saves, 1);
  EXPECT_EQ(LastLabel()->text->text(), "+40");
  scene.Frames(40);
  EXPECT_EQ(Text(), "65");
}

TEST_F(MoneyTest, TheMoneyButtonCreditsThroughTheSignal) {
  int heard = 0;
  // The test listens beside the money system. Hearing 15 shows that the button goes through the
  // signal, and the balance of 40 that it was credited once.
  platform::Signals::Get<GetMoneySignal>().Subscribe([&](int amount) { heard += amount; });
  scene.money->AddMoneyButton(15);
  EXPECT_EQ(heard, 15);
  EXPECT_EQ(scene.Player().Money, 40);
}

TEST_F(MoneyTest, AFrameLongerThanHalfASecondEndsTheCountOnItsSecondFrame) {
  // Frame time is cut to this maximum, so it is raised to let a frame of 0.6 s through whole and
  // pass the end of the count in one step.
  scene.s.engine.time.maximumDeltaTime = 1;
  Send<GetMoneySignal>(100);
  EXPECT_EQ(Text(), "25");
  scene.Frames(1, 0.6f);
  EXPECT_EQ(Text(), "125");
  EXPECT_FALSE(scene.s.engine.routines.IsRunning(scene.money->coinAnimation));
}

TEST_F(MoneyTest, WhenEveryLabelIsBusyThePoolMakesAnother) {
  for (int i = 0; i < 61; ++i) Send<GetMoneySignal>(1);
  EXPECT_EQ(scene.money->moneyPool->pooledObjects.size(), 61u);
  EXPECT_EQ(scene.ActiveLabels(), 61);
  EXPECT_EQ(scene.Player().Money, 86);
}

TEST(MoneySaveTest, ThePlayerRecordIsSavedPeriodically) {
  struct Case {
    float timeToSave;
    int frames, saves;
  } cases[] = {{5, 720, 2}, {5, 290, 0}, {1, 125, 2}, {0, 30, 30}, {-1, 30, 30}};
  for (const Case& c : cases) {
    CloudScene scene;
    scene.money->timeToSave = c.timeToSave;
    scene.Start();
    scene.Frames(1);
    scene.saves = 0;
    // The first frame already added to the timer, so it is cleared together with the counter to
    // start the interval from zero.
    scene.money->time = 0;
    scene.Frames(c.frames);
    EXPECT_EQ(scene.saves, c.saves) << "timeToSave " << c.timeToSave << " over " << c.frames << " frames";
  }
}

}  // namespace
